/*
 * Registers a variable by section and key on construction, before its derived part exists, and
 * unbinds it on destruction.
 */
#include "BaseLib/StaticConfigVar.h"

#include "BaseLib/ConfigManager.h"

CStaticConfigVar::CStaticConfigVar(const char* pszSection, const char* pszKey, uint8_t uKind, uint8_t uCount)
    : CConfigVar(1, uKind, uCount)
{
    CConfigManager::GetInstance()->RegisterVar(pszSection, pszKey, this);
}

CStaticConfigVar::~CStaticConfigVar()
{
    CConfigManager::GetInstance()->UnbindStaticVar(this);
}
