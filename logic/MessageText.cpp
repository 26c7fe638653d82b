/*
 * Builds a text from a printf-style format and a list of typed arguments. FormatMessageText copies
 * plain characters and hands each conversion to ReadConversion, then to Print, which rebuilds it
 * for snprintf. The argument's own type decides what is passed on, so a wrong letter or length in
 * the format cannot misread it. Arguments are used in order, and a conversion with none left
 * prints nothing.
 */
#include "logic/MessageText.h"

#include <cstdio>
#include <cstring>

namespace
{
// One conversion of the format: flags, width, precision, length letters and
// the conversion letter, kept to rebuild a safe conversion for the value.
struct SConversion
{
    std::string m_Flags;
    int m_iWidth = -1;
    int m_iPrecision = -1;
    char m_cLetter = 0;
};

const char* ReadConversion(const char* p, SConversion& c)
{
    // The test of *p is needed because strchr also finds the terminating zero.
    while (*p && std::strchr("-+ #0", *p))
        c.m_Flags.push_back(*p++);
    auto number = [&p]() {
        int n = 0;
        // Stops once n reaches 1000 and skips the remaining digits, so 12345 gives 1234 and n
        // cannot overflow.
        while (*p >= '0' && *p <= '9' && n < 1000)
            n = n * 10 + (*p++ - '0');
        while (*p >= '0' && *p <= '9')
            ++p;
        return n;
    };
    if (*p >= '0' && *p <= '9')
        c.m_iWidth = number();
    if (*p == '.')
    {
        ++p;
        c.m_iPrecision = number();
    }
    while (*p && std::strchr("hlLqjzt", *p))
        ++p;
    c.m_cLetter = *p;
    return *p ? p + 1 : p;
}

std::string Print(const SConversion& c, const SMessageArg& arg)
{
    std::string format = "%" + c.m_Flags;
    if (c.m_iWidth >= 0)
        format += std::to_string(c.m_iWidth);
    if (c.m_iPrecision >= 0)
        format += "." + std::to_string(c.m_iPrecision);
    char buffer[1100];
    if (arg.m_bText)
    {
        format += "s";
        std::snprintf(buffer, sizeof(buffer), format.c_str(), arg.m_Text.c_str());
        return buffer;
    }
    const bool hex = c.m_cLetter == 'x' || c.m_cLetter == 'X';
    format += hex ? (c.m_cLetter == 'x' ? "llx" : "llX") : "lld";
    std::snprintf(buffer, sizeof(buffer), format.c_str(), static_cast<long long>(arg.m_iValue));
    return buffer;
}
}  // namespace

std::string FormatMessageText(const char* format, std::span<const SMessageArg> args, size_t capacity)
{
    std::string out;
    size_t next = 0;
    for (const char* p = format ? format : ""; *p;)
    {
        if (*p != '%')
        {
            out.push_back(*p++);
            continue;
        }
        if (p[1] == '%')
        {
            out.push_back('%');
            p += 2;
            continue;
        }
        SConversion c;
        p = ReadConversion(p + 1, c);
        if (c.m_cLetter && next < args.size())
            out += Print(c, args[next++]);
        if (capacity > 0 && out.size() >= capacity)
            break;
    }
    if (capacity == 0)
        return {};
    // A capacity of 0 has returned above, so the subtraction cannot wrap. One character is left
    // for a terminator: capacity 8 keeps 7.
    if (out.size() > capacity - 1)
        out.resize(capacity - 1);
    return out;
}
