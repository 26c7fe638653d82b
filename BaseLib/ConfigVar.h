#pragma once
// Configuration variables: named values of the configuration manager. The
// root answers every query with an empty value; each kind answers its own.

#include <cstdint>
#include <string>

// Kinds of configuration variables, as stored in CConfigVar::m_uKind.
enum EConfigVarKind : uint8_t
{
    CONFIG_KIND_NONE = 0,
    CONFIG_KIND_INT = 1,
    CONFIG_KIND_INT_ARRAY = 2,
    CONFIG_KIND_FLOAT = 3,
    CONFIG_KIND_STRING = 4,
};

class CConfigVar
{
public:
    CConfigVar(uint8_t uStatic, uint8_t uKind, uint8_t uCount)
        : m_uStatic(uStatic), m_uKind(uKind), m_uCount(uCount) {}
    virtual ~CConfigVar() = default;
    CConfigVar(const CConfigVar&) = delete;
    CConfigVar& operator=(const CConfigVar&) = delete;

    virtual int GetInt() const { return 0; }
    virtual float GetFloat() const { return 0.0f; }
    virtual std::string& GetString(std::string& sOut) const { sOut.clear(); return sOut; }
    virtual int* GetIntArray() { return nullptr; }
    virtual void SetString(const std::string& /*sValue*/) {}
    virtual void SetString(const char* /*pszValue*/) {}
    virtual void SetFloat(float /*fValue*/) {}
    virtual void SetInt(int /*iValue*/) {}

    bool IsStatic() const { return m_uStatic != 0; }
    uint8_t GetKind() const { return m_uKind; }
    uint8_t GetCount() const { return m_uCount; }

protected:
    uint8_t m_uStatic;   // 1: declared in code, never deleted by the manager
    uint8_t m_uKind;     // EConfigVarKind
    uint8_t m_uCount;    // 1 for scalars, number of values for arrays
    uint8_t m_uReserved = 0;
};

// Truncation toward zero that stays defined for values outside the int range.
int ConfigFloatToInt(float fValue);
