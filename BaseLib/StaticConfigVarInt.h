/*
 * Keeps one int and converts it for float access; the base constructor registers the variable
 * before m_iValue receives its default.
 */
#pragma once
// A static configuration variable holding one int.

#include "BaseLib/StaticConfigVar.h"

class CStaticConfigVarInt : public CStaticConfigVar
{
public:
    CStaticConfigVarInt(const char* pszSection, const char* pszKey, int iDefault)
        : CStaticConfigVar(pszSection, pszKey, CONFIG_KIND_INT, 1), m_iValue(iDefault) {}

    int GetInt() const override { return m_iValue; }
    // Above 2^24 a float cannot hold every int: 16777217 reads back as 16777216.
    float GetFloat() const override { return static_cast<float>(m_iValue); }
    void SetInt(int iValue) override { m_iValue = iValue; }
    void SetFloat(float fValue) override { m_iValue = ConfigFloatToInt(fValue); }

    operator int() const { return m_iValue; }

private:
    int m_iValue;
};
