#pragma once
// A configuration variable the manager created for an array of ints.

#include "BaseLib/ConfigVar.h"

#include <memory>

class CConfigIntArrayVar : public CConfigVar
{
public:
    // Copies uCount values; a null list gives zeros.
    CConfigIntArrayVar(const int* piValues, uint8_t uCount);
    int* GetIntArray() override { return m_piValues.get(); }

private:
    std::unique_ptr<int[]> m_piValues;
};
