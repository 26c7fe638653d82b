#pragma once
// Text built in a fixed buffer without heap, locks or the C formatter, so
// a crash handler can use it. Text that does not fit is cut.

#include <cstddef>
#include <cstdint>

namespace TallowkitLib {

template <size_t N>
class CFixedText {
public:
    CFixedText() { m_szText[0] = '\0'; }

    CFixedText& Text(const char* text) {
        for (const char* p = text ? text : ""; *p; ++p) Char(*p);
        return *this;
    }

    CFixedText& Char(char c) {
        if (m_uLength + 1 < N) {
            m_szText[m_uLength++] = c;
            m_szText[m_uLength] = '\0';
        }
        return *this;
    }

    // At least digits hex digits, lower case unless upper.
    CFixedText& Hex(uint64_t value, int digits, bool upper = false) {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char reversed[16];
        int count = 0;
        do {
            reversed[count++] = set[value & 15];
            value >>= 4;
        } while (value != 0 && count < 16);
        for (int i = count; i < digits; ++i) Char('0');
        while (count > 0) Char(reversed[--count]);
        return *this;
    }

    // Decimal, at least digits wide with leading zeros.
    CFixedText& Dec(uint64_t value, int digits = 1) {
        char reversed[20];
        int count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 20);
        for (int i = count; i < digits; ++i) Char('0');
        while (count > 0) Char(reversed[--count]);
        return *this;
    }

    const char* Get() const { return m_szText; }
    size_t Length() const { return m_uLength; }
    void Clear() {
        m_uLength = 0;
        m_szText[0] = '\0';
    }

private:
    char m_szText[N];
    size_t m_uLength = 0;
};

}  // namespace TallowkitLib
