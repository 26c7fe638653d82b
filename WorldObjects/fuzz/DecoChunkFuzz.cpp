// Feeds arbitrary bytes to the reader of chunk 164: it must either build
// the decorations or throw CKZInvalidMapException without creating any.
// Whatever loaded is then run for a ring turn, drawn and stored again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/Persistence.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh game on a blank 32 by 32 map for every input, torn down before
    // the input ends: the program-lifetime pools it uses may already be gone
    // when static destructors run at exit.
    static CGameInfoRecord s_Clock;
    CGameWorld::Create(SWorldMap::Blank(32).WithData(WORLD_DATA_NONE), &s_Clock);
    const struct SEnd
    {
        ~SEnd() { CGameWorld::Destroy(); }
    } end;
    CMapObjectMgr* const mgr = g_pMapObjectMgr;
    DecoObjMgr::Get().Reset();
    const int before = mgr->GetUpperMark();
    try
    {
        DecoObjMgr::Get().LoadText(reinterpret_cast<const char*>(data), size);
    }
    catch (const CKZInvalidMapException&)
    {
        if (mgr->GetUpperMark() != before)
            std::abort();
        return 0;
    }
    for (int t = 0; t < CMapObjectMgr::RING_SIZE; ++t)
        mgr->LogicUpdate();
    for (int id = 1; id <= mgr->GetUpperMark(); ++id)
        if (IEntity* entity = mgr->GetEntity(id); entity && entity->GetKind() == EntityKind::DECORATION)
            entity->GetDrawInfo();
    DecoObjMgr::Get().StoreText();
    return 0;
}
