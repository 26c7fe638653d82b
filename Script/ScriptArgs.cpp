/*
 * Turns the stack slots of a native call into C++ numbers and text without ever raising a
 * conversion error. Number checks that the slot exists and picks a reading by Lua type, sending
 * strings through ParseDecimal; Int passes that result on to ToInt. Text takes its own path and
 * works on a pushed copy. Nothing is cached, so each read sees the stack as it is at that moment.
 */
#include "Script/ScriptArgs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool CScriptArgs::ParseDecimal(const char* pText, size_t length, double& value)
{
    const char* p = pText;
    const char* end = pText + length;
    while (p < end && IsBlank(*p))
        ++p;
    while (end > p && IsBlank(end[-1]))
        --end;
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p < end && IsDigit(*p))
        ++p;
    size_t count = static_cast<size_t>(p - digits);
    if (p < end && *p == '.')
    {
        ++p;
        const char* fraction = p;
        while (p < end && IsDigit(*p))
            ++p;
        count += static_cast<size_t>(p - fraction);
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // blank text fail.
    if (count == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* exponent = p;
        while (p < end && IsDigit(*p))
            ++p;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (p == exponent)
            return false;
    }
    if (p != end)
        return false;
    // from_chars reads no leading '+' and never consults the locale.
    const char* from = *start == '+' ? start + 1 : start;
    const auto result = std::from_chars(from, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too large reads as infinity, too small as zero, as strtod does.
        bool negative = *start == '-';
        const char* e = from;
        while (e < end && *e != 'e' && *e != 'E')
            ++e;
        const bool tiny = e < end && e + 1 < end && e[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            value = -value;
        return true;
    }
    return result.ec == std::errc() && result.ptr == end;
}

int32_t CScriptArgs::ToInt(double value)
{
    // NaN must be caught first, because both comparisons below are false for it and casting it to
    // an integer is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Zero and negative positions are refused here, since Lua would read a negative index from the top
// of the stack.
bool CScriptArgs::Present(int i) const { return i >= 1 && i <= lua_gettop(m_pState); }

double CScriptArgs::Number(int i) const
{
    if (!Present(i))
        return 0;
    switch (lua_type(m_pState, i))
    {
    case LUA_TNUMBER:
        return lua_tonumber(m_pState, i);
    case LUA_TBOOLEAN:
        return lua_toboolean(m_pState, i) ? 1 : 0;
    // Strings go to ParseDecimal rather than lua_tonumber, whose own conversion also accepts forms
    // such as "0x10".
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* text = lua_tolstring(m_pState, i, &length);
        double value = 0;
        return ParseDecimal(text, length, value) ? value : 0;
    }
    default:
        return 0;
    }
}

int32_t CScriptArgs::Int(int i) const { return ToInt(Number(i)); }

std::string CScriptArgs::Text(int i, size_t maxLength) const
{
    if (!Present(i))
        return {};
    const int type = lua_type(m_pState, i);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return {};
    // A copy, so that a number parameter stays a number.
    lua_pushvalue(m_pState, i);
    size_t length = 0;
    const char* text = lua_tolstring(m_pState, -1, &length);
    // The bytes must be copied before the pop, as Lua guarantees the pointer only while the value
    // stays on the stack.
    std::string result(text, std::min(length, maxLength));
    lua_pop(m_pState, 1);
    return result;
}
