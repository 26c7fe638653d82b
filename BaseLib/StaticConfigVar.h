#pragma once
// Configuration variables declared in code as static objects. Each binds
// itself to the configuration manager when it is constructed, so every later
// load of its section and key writes into it.

#include "BaseLib/ConfigVar.h"

#include <array>
#include <initializer_list>

class CStaticConfigVar : public CConfigVar
{
public:
    CStaticConfigVar(const char* pszSection, const char* pszKey, uint8_t uKind, uint8_t uCount);
    // Unbinds, so that a variable with a shorter life than the manager leaves
    // no dangling binding behind.
    ~CStaticConfigVar() override;
};

class CStaticConfigVarInt : public CStaticConfigVar
{
public:
    CStaticConfigVarInt(const char* pszSection, const char* pszKey, int iDefault)
        : CStaticConfigVar(pszSection, pszKey, CONFIG_KIND_INT, 1), m_iValue(iDefault) {}

    int GetInt() const override { return m_iValue; }
    float GetFloat() const override { return static_cast<float>(m_iValue); }
    void SetInt(int iValue) override { m_iValue = iValue; }
    void SetFloat(float fValue) override { m_iValue = ConfigFloatToInt(fValue); }

    operator int() const { return m_iValue; }

private:
    int m_iValue;
};

// Common part of the fixed-size int arrays: the pointer to the values.
class TStaticConfigIntArrayBase
{
public:
    explicit TStaticConfigIntArrayBase(int* piValues) : m_piValues(piValues) {}
    int operator[](int i) const { return m_piValues[i]; }

protected:
    int* m_piValues;
};

template <int N>
class TStaticConfigIntArray : public TStaticConfigIntArrayBase, public CStaticConfigVar
{
    static_assert(N >= 1 && N <= 255, "a configuration array holds 1 to 255 values");

public:
    TStaticConfigIntArray(const char* pszSection, const char* pszKey, std::initializer_list<int> defaults)
        : TStaticConfigIntArrayBase(nullptr),
          CStaticConfigVar(pszSection, pszKey, CONFIG_KIND_INT_ARRAY, static_cast<uint8_t>(N))
    {
        m_piValues = m_aiValues.data();
        int i = 0;
        for (int iValue : defaults)
            if (i < N)
                m_aiValues[i++] = iValue;
    }

    int* GetIntArray() override { return m_aiValues.data(); }
    using TStaticConfigIntArrayBase::operator[];

private:
    std::array<int, N> m_aiValues{};
};
