#pragma once
// One entry of a symbol table: a name and the number it stands for.

#include <cstdint>

struct SDefinePair
{
    int32_t iValue;
    const char* pszName;
};
