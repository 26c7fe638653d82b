#pragma once
// The base of configuration variables declared in code as static objects.
// Each binds itself to the configuration manager when it is constructed, so
// every later load of its section and key writes into it.

#include "BaseLib/ConfigVar.h"

class CStaticConfigVar : public CConfigVar
{
public:
    CStaticConfigVar(const char* pszSection, const char* pszKey, uint8_t uKind, uint8_t uCount);
    // Unbinds, so that a variable with a shorter life than the manager leaves
    // no dangling binding behind.
    ~CStaticConfigVar() override;
};
