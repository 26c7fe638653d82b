#pragma once
// A configuration variable the manager created for a string value.

#include "BaseLib/ConfigVar.h"

#include <string>

class CConfigStringVar : public CConfigVar
{
public:
    explicit CConfigStringVar(std::string sValue)
        : CConfigVar(0, CONFIG_KIND_STRING, 1), m_sValue(std::move(sValue)) {}
    std::string& GetString(std::string& sOut) const override { sOut = m_sValue; return sOut; }
    void SetString(const std::string& sValue) override { m_sValue = sValue; }
    void SetString(const char* pszValue) override { m_sValue = pszValue ? pszValue : ""; }

private:
    std::string m_sValue;
};
