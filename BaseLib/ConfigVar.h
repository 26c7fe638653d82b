#pragma once
// Configuration variables: named values of the configuration manager. The
// root answers every query with an empty value; each kind answers its own.

#include <cstdint>
#include <memory>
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

class CConfigIntArrayVar : public CConfigVar
{
public:
    // Copies uCount values; a null list gives zeros.
    CConfigIntArrayVar(const int* piValues, uint8_t uCount);
    int* GetIntArray() override { return m_piValues.get(); }

private:
    std::unique_ptr<int[]> m_piValues;
};
