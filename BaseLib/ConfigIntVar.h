#pragma once
// A configuration variable the manager created for an int value.

#include "BaseLib/ConfigVar.h"

class CConfigIntVar : public CConfigVar
{
public:
    explicit CConfigIntVar(int iValue) : CConfigVar(0, CONFIG_KIND_INT, 1), m_iValue(iValue) {}
    int GetInt() const override { return m_iValue; }
    float GetFloat() const override { return static_cast<float>(m_iValue); }
    void SetInt(int iValue) override { m_iValue = iValue; }
    void SetFloat(float fValue) override { m_iValue = ConfigFloatToInt(fValue); }

private:
    int m_iValue;
};
