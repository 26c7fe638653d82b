#pragma once
// A configuration variable the manager created for a float value.

#include "BaseLib/ConfigVar.h"

class CConfigFloatVar : public CConfigVar
{
public:
    explicit CConfigFloatVar(float fValue) : CConfigVar(0, CONFIG_KIND_FLOAT, 1), m_fValue(fValue) {}
    int GetInt() const override { return ConfigFloatToInt(m_fValue); }
    float GetFloat() const override { return m_fValue; }
    void SetInt(int iValue) override { m_fValue = static_cast<float>(iValue); }
    void SetFloat(float fValue) override { m_fValue = fValue; }

private:
    float m_fValue;
};
