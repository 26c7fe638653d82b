#include "BaseLib/ConfigNumber.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
// Skips leading white space and one sign, as atoi and atof do.
const char* SkipSpaceAndSign(const char* p, bool& bNegative)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bNegative = *p == '-';
    return *p == '+' || *p == '-' ? p + 1 : p;
}
} // namespace

int ConfigAtoi(const char* pszText)
{
    if (!pszText)
        return 0;
    bool bNegative = false;
    const char* p = SkipSpaceAndSign(pszText, bNegative);
    const long long llLimit = bNegative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    long long llValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        llValue = llValue * 10 + (*p - '0');
        if (llValue > llLimit)
        {
            llValue = llLimit;
            break;
        }
    }
    return static_cast<int>(bNegative ? -llValue : llValue);
}

float ConfigAtof(const char* pszText)
{
    if (!pszText)
        return 0.0f;
    bool bNegative = false;
    const char* p = SkipSpaceAndSign(pszText, bNegative);
    if (*p == '+' || *p == '-')
        return 0.0f;
    double dValue = 0.0;
    const auto result = std::from_chars(p, p + std::strlen(p), dValue, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0f;
    if (result.ec == std::errc::result_out_of_range)
        dValue = std::strtod(p, nullptr); // infinity on overflow, 0 or a tiny value on underflow
    const float fValue = static_cast<float>(dValue);
    return bNegative ? -fValue : fValue;
}
