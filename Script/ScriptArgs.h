#pragma once
// The parameters of a running native call, read by position (1 first).
// A number reads as itself; a text reads as a number only when it holds a
// plain decimal (digits with an optional sign, point and exponent, blanks
// around), whatever the host's locale; booleans read 1 and 0; anything
// else (nil, a table, "0x10", "inf", "nan", a missing parameter) reads 0.

#include "Script/LuaApi.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CScriptArgs
{
public:
    explicit CScriptArgs(lua_State* L) : m_pState(L) {}

    // Given by the script, an explicit nil included.
    bool Present(int i) const;
    double Number(int i) const;
    // Number truncated toward zero; NaN reads 0, values beyond 32 bits
    // saturate.
    int32_t Int(int i) const;
    // The parameter's text (a number as the interpreter prints it), cut at
    // maxLength bytes; empty for anything else.
    std::string Text(int i, size_t maxLength) const;

    static bool ParseDecimal(const char* pText, size_t length, double& value);
    static int32_t ToInt(double value);

private:
    lua_State* m_pState;
};
