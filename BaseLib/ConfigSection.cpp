#include "BaseLib/ConfigSection.h"

#include "BaseLib/ConfigFloatVar.h"
#include "BaseLib/ConfigIntArrayVar.h"
#include "BaseLib/ConfigIntVar.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigStringVar.h"
#include "BaseLib/File.h"

#include <charconv>
#include <memory>
#include <cstdio>
#include <string>

CConfigSection::~CConfigSection()
{
    for (auto& [sKey, pVar] : m_mapVars)
        if (!pVar->IsStatic())
            delete pVar;
}

CConfigVar* CConfigSection::FindVar(const std::string& sKey) const
{
    const auto it = m_mapVars.find(sKey);
    return it == m_mapVars.end() ? nullptr : it->second;
}

bool CConfigSection::BindVar(const std::string& sKey, CConfigVar* pVar)
{
    return m_mapVars.emplace(sKey, pVar).second;
}

void CConfigSection::UnbindVar(const CConfigVar* pVar)
{
    std::erase_if(m_mapVars, [pVar](const auto& entry) { return entry.second == pVar; });
}

void CConfigSection::BindOwned(const std::string& sKey, std::unique_ptr<CConfigVar> pVar)
{
    if (BindVar(sKey, pVar.get()))
        pVar.release(); // owned by the section from now on, deleted by its destructor
}

void CConfigSection::SetInt(const std::string& sKey, int iValue)
{
    if (CConfigVar* pVar = FindVar(sKey))
        pVar->SetInt(iValue);
    else
        BindOwned(sKey, std::make_unique<CConfigIntVar>(iValue));
}

void CConfigSection::SetFloat(const std::string& sKey, float fValue)
{
    if (CConfigVar* pVar = FindVar(sKey))
        pVar->SetFloat(fValue);
    else
        BindOwned(sKey, std::make_unique<CConfigFloatVar>(fValue));
}

void CConfigSection::SetString(const std::string& sKey, const std::string& sValue)
{
    if (CConfigVar* pVar = FindVar(sKey))
        pVar->SetString(sValue);
    else
        BindOwned(sKey, std::make_unique<CConfigStringVar>(sValue));
}

void CConfigSection::SetIntArray(const std::string& sKey, const int* piValues, uint8_t uCount)
{
    CConfigVar* pVar = FindVar(sKey);
    if (!pVar)
    {
        BindOwned(sKey, std::make_unique<CConfigIntArrayVar>(piValues, uCount));
        return;
    }
    int* piTarget = pVar->GetIntArray();
    if (pVar->GetKind() != CONFIG_KIND_INT_ARRAY || pVar->GetCount() != uCount || !piTarget)
        return;
    for (uint8_t i = 0; i < uCount; ++i)
        piTarget[i] = piValues ? piValues[i] : 0;
}

namespace
{
void WriteText(CFile& file, const std::string& sText)
{
    file.Write(sText.data(), 1, static_cast<uint32_t>(sText.size()));
}

// Shortest text that reads back as the same float, always with a decimal
// point so that it loads again as a float.
std::string FormatFloat(float fValue)
{
    char acBuffer[64];
    const auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), fValue, std::chars_format::fixed);
    std::string sText(acBuffer, result.ptr);
    if (sText.find('.') == std::string::npos)
        sText += ".0";
    return sText;
}
} // namespace

void CConfigSection::WriteEntry(CFile& file, const std::string& sKey, CConfigVar& var) const
{
    std::string sLine = "    " + sKey;
    switch (var.GetKind())
    {
    case CONFIG_KIND_INT:
        sLine += " = " + std::to_string(var.GetInt());
        break;
    case CONFIG_KIND_INT_ARRAY:
    {
        const int* piValues = var.GetIntArray();
        if (!piValues || var.GetCount() == 0)
            return;
        sLine += CConfigManager::SECTION_OPEN + std::to_string(var.GetCount()) + CConfigManager::SECTION_CLOSE + " =";
        // Every value, the last one too, is followed by the separator: the
        // reader takes only values that a comma follows.
        for (uint8_t i = 0; i < var.GetCount(); ++i)
            sLine += " " + std::to_string(piValues[i]) + ",";
        break;
    }
    case CONFIG_KIND_FLOAT:
        sLine += " = " + FormatFloat(var.GetFloat());
        break;
    case CONFIG_KIND_STRING:
    {
        std::string sValue;
        sLine += " = \"" + var.GetString(sValue) + "\"";
        break;
    }
    default:
        return;
    }
    WriteText(file, sLine + CConfigManager::LINE_END);
}

void CConfigSection::Save(const char* pszPath) const
{
    CFile file;
    file.Open(pszPath, FILE_MODE_WRITE | FILE_MODE_BINARY, __FILE__, __LINE__);
    WriteText(file, std::string(1, CConfigManager::COMMENT) + " Keystead configuration" + CConfigManager::LINE_END);
    char acSection[512];
    std::snprintf(acSection, sizeof(acSection), "%c%s%c%s%c%s", CConfigManager::SECTION_OPEN, m_sName.c_str(),
                  CConfigManager::SECTION_CLOSE, CConfigManager::LINE_END, CConfigManager::BLOCK_OPEN,
                  CConfigManager::LINE_END);
    WriteText(file, acSection);
    for (const auto& [sKey, pVar] : m_mapVars)
        WriteEntry(file, sKey, *pVar);
    WriteText(file, std::string(1, CConfigManager::BLOCK_CLOSE));
    file.Close(__FILE__, __LINE__);
}
