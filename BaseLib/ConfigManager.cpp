#include "BaseLib/ConfigManager.h"

#include "BaseLib/ConfigTextBuffer.h"

#include <cstring>

CConfigManager* CConfigManager::GetInstance()
{
    // Created on first use by the first static variable and kept to the end
    // of the process, so that static variables may bind and unbind in any
    // order of static construction and destruction.
    static CConfigManager* s_pInstance = new CConfigManager();
    return s_pInstance;
}

CConfigManager::~CConfigManager() = default;

CConfigSection* CConfigManager::FindOrAddSection(const char* pszName)
{
    const char* pszSection = pszName ? pszName : "";
    const auto it = m_mapSectionIndex.find(std::string_view(pszSection));
    if (it != m_mapSectionIndex.end())
        return it->second;
    m_vecSections.push_back(std::make_unique<CConfigSection>(pszSection));
    CConfigSection* pSection = m_vecSections.back().get();
    m_mapSectionIndex.emplace(std::string_view(pSection->GetName()), pSection);
    return pSection;
}

bool CConfigManager::LoadFile(const char* pszPath)
{
    CConfigTextBuffer buffer;
    if (!buffer.Load(pszPath))
        return false;
    ParseText(buffer.GetText(), buffer.GetLength());
    return true;
}

// Each argument that holds the assignment marker becomes one key of the
// section, read by the rules of a key line. An argument is never parsed as
// configuration text, so no argument can open a section, close the block or
// set a key of another section; one that holds a line end is refused whole.
bool CConfigManager::ReadCommandLine(const char* pszSection, int iArgc, const char* const* ppszArgv)
{
    CConfigSection& section = *FindOrAddSection(pszSection);
    for (int i = 0; ppszArgv && i < iArgc; ++i)
    {
        const char* pszArg = ppszArgv[i];
        if (!pszArg || std::strpbrk(pszArg, "\r\n"))
            continue;
        std::string sLine(pszArg);
        const size_t iFirst = sLine.find_first_not_of(" \t");
        sLine.erase(0, iFirst == std::string::npos ? sLine.size() : iFirst);
        if (pszArg[0] != COMMENT)
            StoreKeyLine(nullptr, section, ParseKeyLine(sLine));
    }
    return true;
}

namespace
{
// The variable bound to the key; an unbound key is first bound to a new
// manager variable that bindDefault makes holding the default.
template <typename TBindDefault>
CConfigVar& BoundVar(CConfigSection& section, const char* pszKey, TBindDefault bindDefault)
{
    const std::string sKey = pszKey ? pszKey : "";
    if (!section.FindVar(sKey))
        bindDefault(section, sKey);
    return *section.FindVar(sKey);
}
} // namespace

int CConfigManager::GetInt(const char* pszSection, const char* pszKey, int iDefault)
{
    return BoundVar(*FindOrAddSection(pszSection), pszKey,
                    [iDefault](CConfigSection& section, const std::string& sKey) { section.SetInt(sKey, iDefault); })
        .GetInt();
}

float CConfigManager::GetFloat(const char* pszSection, const char* pszKey, float fDefault)
{
    return BoundVar(*FindOrAddSection(pszSection), pszKey,
                    [fDefault](CConfigSection& section, const std::string& sKey) { section.SetFloat(sKey, fDefault); })
        .GetFloat();
}

std::string& CConfigManager::GetString(std::string& sOut, const char* pszSection, const char* pszKey,
                                       const std::string& sDefault)
{
    return BoundVar(*FindOrAddSection(pszSection), pszKey,
                    [&sDefault](CConfigSection& section, const std::string& sKey) { section.SetString(sKey, sDefault); })
        .GetString(sOut);
}

int CConfigManager::PeekInt(const char* pszSection, const char* pszKey, int iDefault)
{
    CConfigVar* pVar = FindVar(pszSection, pszKey);
    return pVar ? pVar->GetInt() : iDefault;
}

float CConfigManager::PeekFloat(const char* pszSection, const char* pszKey, float fDefault)
{
    CConfigVar* pVar = FindVar(pszSection, pszKey);
    return pVar ? pVar->GetFloat() : fDefault;
}

std::string& CConfigManager::PeekString(std::string& sOut, const char* pszSection, const char* pszKey,
                                        const std::string& sDefault)
{
    if (CConfigVar* pVar = FindVar(pszSection, pszKey))
        return pVar->GetString(sOut);
    sOut = sDefault;
    return sOut;
}

CConfigVar* CConfigManager::FindVar(const char* pszSection, const char* pszKey)
{
    return FindOrAddSection(pszSection)->FindVar(pszKey ? pszKey : "");
}

bool CConfigManager::Exists(const char* pszSection, const char* pszKey)
{
    CConfigSection& section = *FindOrAddSection(pszSection);
    return !pszKey || section.FindVar(pszKey) != nullptr;
}

int CConfigManager::GetKeyCount(const char* pszSection)
{
    return static_cast<int>(FindOrAddSection(pszSection)->GetKeyCount());
}

void CConfigManager::RegisterVar(const char* pszSection, const char* pszKey, CConfigVar* pVar)
{
    if (pVar)
        FindOrAddSection(pszSection)->BindVar(pszKey ? pszKey : "", pVar);
}

void CConfigManager::UnbindStaticVar(const CConfigVar* pVar)
{
    for (const auto& pSection : m_vecSections)
        pSection->UnbindVar(pVar);
}

void CConfigManager::AddDefines(const SDefinePair* pTable, int iCount)
{
    if (!pTable)
        return;
    for (int i = 0; i < iCount; ++i)
        if (pTable[i].pszName)
            m_mapDefines[pTable[i].pszName] = pTable[i].iValue;
}

int CConfigManager::GetDefineValue(const char* pszName) const
{
    if (!pszName || !*pszName)
        return -1;
    const auto it = m_mapDefines.find(pszName);
    return it == m_mapDefines.end() ? -1 : it->second;
}

bool CConfigManager::SaveSection(const char* pszSection, const char* pszPath)
{
    FindOrAddSection(pszSection)->Save(pszPath);
    return true;
}
