#pragma once
// A static configuration variable holding a fixed number of ints.

#include "BaseLib/StaticConfigVar.h"

#include <array>
#include <initializer_list>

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
