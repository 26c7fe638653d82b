#pragma once
// One named section of the configuration: keys (case-sensitive, byte-wise
// order) bound to configuration variables.

#include "BaseLib/ConfigVar.h"

#include <map>
#include <memory>
#include <string>

class CFile;

class CConfigSection
{
public:
    explicit CConfigSection(std::string sName) : m_sName(std::move(sName)) {}
    ~CConfigSection();
    CConfigSection(const CConfigSection&) = delete;
    CConfigSection& operator=(const CConfigSection&) = delete;

    const std::string& GetName() const { return m_sName; }
    size_t GetKeyCount() const { return m_mapVars.size(); }

    CConfigVar* FindVar(const std::string& sKey) const;
    // Binds the key to pVar unless it is bound already; true when bound now.
    bool BindVar(const std::string& sKey, CConfigVar* pVar);
    void UnbindVar(const CConfigVar* pVar);

    void SetInt(const std::string& sKey, int iValue);
    void SetFloat(const std::string& sKey, float fValue);
    void SetString(const std::string& sKey, const std::string& sValue);
    // A bound variable takes the values only when it is an array of uCount
    // values; a null list writes zeros.
    void SetIntArray(const std::string& sKey, const int* piValues, uint8_t uCount);

    // Writes the section as configuration text; throws CVHFileException
    // cause 2 when the file cannot be created.
    void Save(const char* pszPath) const;

private:
    // Binds a manager-created variable, which the section then owns.
    void BindOwned(const std::string& sKey, std::unique_ptr<CConfigVar> pVar);
    void WriteEntry(CFile& file, const std::string& sKey, CConfigVar& var) const;

    std::string m_sName;
    std::map<std::string, CConfigVar*> m_mapVars;
};
