#pragma once
// Reads a persistence stream's buffer as the classic locale's formatted and
// unformatted input would, with the same stream states: the sentry fails on
// a stream that is not good, and reaching the end of the text marks it. The
// stream's position moves on when the cursor goes out of scope.

#include "BaseLib/PersistInStream.h"

#include <cstddef>
#include <cstdint>
#include <ios>
#include <limits>
#include <string>
#include <string_view>

class CPersistBufferCursor
{
public:
    explicit CPersistBufferCursor(CPersistInStream& stream)
        : m_Stream(stream), m_p(stream.Cursor()), m_pEnd(stream.End())
    {
    }
    ~CPersistBufferCursor() { m_Stream.MoveTo(m_p); }
    CPersistBufferCursor(const CPersistBufferCursor&) = delete;
    CPersistBufferCursor& operator=(const CPersistBufferCursor&) = delete;

    // The sentry of formatted input: skips white space when asked to.
    bool Enter(bool skipWhiteSpace)
    {
        if (!m_Stream.good())
        {
            m_Stream.setstate(std::ios::failbit);
            return false;
        }
        if (skipWhiteSpace)
            while (m_p != m_pEnd && IsSpace(*m_p))
                ++m_p;
        if (m_p == m_pEnd)
        {
            m_Stream.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        return true;
    }
    bool EnterFormatted() { return Enter((m_Stream.flags() & std::ios::skipws) != 0); }

    // istream::get(): the next character, or eof with the fail state.
    int Get()
    {
        if (!m_Stream.good())
        {
            m_Stream.setstate(std::ios::failbit);
            return std::char_traits<char>::eof();
        }
        if (m_p == m_pEnd)
        {
            m_Stream.setstate(std::ios::eofbit | std::ios::failbit);
            return std::char_traits<char>::eof();
        }
        return static_cast<unsigned char>(*m_p++);
    }
    char Take() { return *m_p++; }

    // What peek and get give when they skip blanks and then take up to max
    // characters before the next blank; the end of the text met on the way
    // marks the stream, no character at all fails it.
    std::string_view Token(size_t max)
    {
        if (!m_Stream.good())
        {
            m_Stream.setstate(std::ios::failbit);
            return {};
        }
        while (m_p != m_pEnd && *m_p == ' ')
            ++m_p;
        const char* const start = m_p;
        while (m_p != m_pEnd && *m_p != ' ' && static_cast<size_t>(m_p - start) < max)
            ++m_p;
        std::ios::iostate state = m_p == m_pEnd ? std::ios::eofbit : std::ios::goodbit;
        if (m_p == start)
            state |= std::ios::failbit;
        if (state != std::ios::goodbit)
            m_Stream.setstate(state);
        return {start, static_cast<size_t>(m_p - start)};
    }

    // num_get in the classic locale, decimal: an optional sign and the
    // digits, all of them taken even past an overflow.
    template <typename T>
    bool Number(T& value)
    {
        using TLimits = std::numeric_limits<T>;
        const bool negative = *m_p == '-';
        if (negative || *m_p == '+')
            ++m_p;
        const uint64_t max = TLimits::is_signed ? (negative ? uint64_t(TLimits::max()) + 1 : uint64_t(TLimits::max()))
                                                : uint64_t(TLimits::max());
        const uint64_t beforeLastDigit = max / 10;
        uint64_t result = 0;
        bool overflow = false;
        const char* const digits = m_p;
        for (; m_p != m_pEnd && static_cast<unsigned>(static_cast<unsigned char>(*m_p) - '0') < 10u; ++m_p)
        {
            const unsigned digit = static_cast<unsigned>(*m_p - '0');
            if (result > beforeLastDigit)
                overflow = true;
            else
            {
                result *= 10;
                overflow |= result > max - digit;
                result += digit;
            }
        }
        std::ios::iostate state = m_p == m_pEnd ? std::ios::eofbit : std::ios::goodbit;
        const bool ok = m_p != digits && !overflow;
        if (ok)
            value = static_cast<T>(negative ? uint64_t(0) - result : result);
        else
            state |= std::ios::failbit;
        if (state != std::ios::goodbit)
            m_Stream.setstate(state);
        return ok;
    }

    // White space as the classic locale classifies it.
    static bool IsSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

private:
    CPersistInStream& m_Stream;
    const char* m_p;
    const char* const m_pEnd;
};
