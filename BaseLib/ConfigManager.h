#pragma once
// The configuration manager: sections of configuration variables filled
// from configuration text (the Config files and the command line), the
// symbol table of names usable in values, and writing sections back.
//
// Configuration text:
//   ; a comment line
//   [SECTION]
//   {
//       IntKey = 12
//       NamedKey = <GOOD_LOG>
//       FloatKey = 1.5
//       StringKey = "some text"
//       ArrayKey[3] = 1, 2, 3,
//   }

#include "BaseLib/ConfigSection.h"
#include "BaseLib/DefinePair.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IConfigManager
{
public:
    virtual ~IConfigManager() = default;
    virtual bool LoadFile(const char* pszPath) = 0;
    virtual bool ReadCommandLine(const char* pszSection, int iArgc, const char* const* ppszArgv) = 0;
    virtual int GetInt(const char* pszSection, const char* pszKey, int iDefault) = 0;
    virtual float GetFloat(const char* pszSection, const char* pszKey, float fDefault) = 0;
    virtual std::string& GetString(std::string& sOut, const char* pszSection, const char* pszKey,
                                   const std::string& sDefault) = 0;
    virtual CConfigVar* FindVar(const char* pszSection, const char* pszKey) = 0;
    virtual void AddDefines(const SDefinePair* pTable, int iCount) = 0;
    virtual int GetDefineValue(const char* pszName) const = 0;
    virtual bool SaveSection(const char* pszSection, const char* pszPath) = 0;
    virtual int GetKeyCount(const char* pszSection) = 0;
    virtual bool Exists(const char* pszSection, const char* pszKey) = 0;
    virtual void RegisterVar(const char* pszSection, const char* pszKey, CConfigVar* pVar) = 0;
    virtual int PeekInt(const char* pszSection, const char* pszKey, int iDefault) = 0;
    virtual float PeekFloat(const char* pszSection, const char* pszKey, float fDefault) = 0;
    virtual std::string& PeekString(std::string& sOut, const char* pszSection, const char* pszKey,
                                    const std::string& sDefault) = 0;
};

class CConfigManager : public IConfigManager
{
public:
    // Marker characters of configuration text.
    static constexpr char SECTION_OPEN = '[';
    static constexpr char SECTION_CLOSE = ']';
    static constexpr char BLOCK_OPEN = '{';
    static constexpr char BLOCK_CLOSE = '}';
    static constexpr char ASSIGN = '=';
    static constexpr char COMMENT = ';';
    static constexpr const char* LINE_END = "\r\n";

    // The process-wide manager, created on first use and never destroyed.
    static CConfigManager* GetInstance();

    CConfigManager() = default;
    ~CConfigManager() override;
    CConfigManager(const CConfigManager&) = delete;
    CConfigManager& operator=(const CConfigManager&) = delete;

    bool LoadFile(const char* pszPath) override;
    bool ReadCommandLine(const char* pszSection, int iArgc, const char* const* ppszArgv) override;
    int GetInt(const char* pszSection, const char* pszKey, int iDefault) override;
    float GetFloat(const char* pszSection, const char* pszKey, float fDefault) override;
    std::string& GetString(std::string& sOut, const char* pszSection, const char* pszKey,
                           const std::string& sDefault) override;
    CConfigVar* FindVar(const char* pszSection, const char* pszKey) override;
    void AddDefines(const SDefinePair* pTable, int iCount) override;
    int GetDefineValue(const char* pszName) const override;
    bool SaveSection(const char* pszSection, const char* pszPath) override;
    int GetKeyCount(const char* pszSection) override;
    bool Exists(const char* pszSection, const char* pszKey) override;
    void RegisterVar(const char* pszSection, const char* pszKey, CConfigVar* pVar) override;
    int PeekInt(const char* pszSection, const char* pszKey, int iDefault) override;
    float PeekFloat(const char* pszSection, const char* pszKey, float fDefault) override;
    std::string& PeekString(std::string& sOut, const char* pszSection, const char* pszKey,
                            const std::string& sDefault) override;

    // Reads configuration text of iLength bytes (no terminator needed).
    void ParseText(const char* pText, size_t iLength);
    // Forgets a static variable that is being destroyed.
    void UnbindStaticVar(const CConfigVar* pVar);

    CConfigSection* FindOrAddSection(const char* pszName);

    // One line of configuration text split into its parts.
    struct SKeyLine
    {
        uint8_t uKind = CONFIG_KIND_NONE;
        std::string sKey;
        std::string sValue;   // value text; for arrays the values text
        int iCount = 0;       // arrays: the declared number of values
    };
    static SKeyLine ParseKeyLine(const std::string& sLine);

private:
    struct SCursor;
    static bool ReadLine(SCursor& cur, std::string& sLine);
    static std::string ReadSectionHeader(SCursor& cur);
    void ReadSectionBody(SCursor& cur, CConfigSection& section);
    void StoreKeyLine(SCursor* pCur, CConfigSection& section, const SKeyLine& line);
    int ParseArrayValues(const std::string& sText, int* piValues, int iHave, int iCount) const;
    int ResolveDefine(const std::string& sValue) const;
    int ParseIntValue(const std::string& sValue) const;

    std::map<std::string, int> m_mapDefines;
    // Sections in creation order; the index finds them by name (its keys
    // view the sections' own names, which live as long as the sections).
    std::vector<std::unique_ptr<CConfigSection>> m_vecSections;
    std::map<std::string_view, CConfigSection*> m_mapSectionIndex;
};
