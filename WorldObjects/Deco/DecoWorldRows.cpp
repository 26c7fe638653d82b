/*
 * Passes the world's store, load, create and destroy calls to the decoration manager and offers it
 * as object creator.
 */
#include "WorldObjects/Deco/DecoWorldRows.h"

#include "BaseLib/ServiceInstallations.h"

namespace
{
CServiceInstallations& Installed()
{
    static CServiceInstallations s_Installed;
    return s_Installed;
}
}  // namespace

namespace DecoWorldRows
{
void Store(KZ::CMapFile& file) { DecoObjMgr::Get().Store(file); }
void Load(KZ::CMapFile& file, const SWorldLoadArgs&) { DecoObjMgr::Get().Load(file); }

void Create()
{
    DecoObjMgr::Get().Create();
    Installed().Install<IDecoObjectCreator>(DecoObjMgr::Get());
}

void Destroy()
{
    // The service goes first, so it never hands out a destroyed manager.
    Installed().Clear();
    DecoObjMgr::Get().Destroy();
}
}  // namespace DecoWorldRows
