// Feeds arbitrary bytes to the reader of chunk 164: it must either build
// the decorations or throw CKZInvalidMapException without creating any.
// Whatever loaded is then run for a ring turn, drawn and stored again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/Persistence.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Entity.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/WorldManager.h"
#include "logic/GameInfoRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGameInfoRecord s_Clock;
    static bool s_bReady = false;
    if (!s_bReady)
    {
        RegisterPersistentClasses();
        g_pGameInfoRecord = &s_Clock;
        g_WorldManager.Create(32, 32);
        s_bReady = true;
    }
    ResetEntityGrid();
    auto mgr = std::make_unique<CMapObjectMgr>();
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
        mgr.reset();
        ShutdownEntityGrid();
        return 0;
    }
    for (int t = 0; t < CMapObjectMgr::RING_SIZE; ++t)
        mgr->LogicUpdate();
    for (int id = 1; id <= mgr->GetUpperMark(); ++id)
        if (IEntity* entity = mgr->GetEntity(id); entity && entity->GetKind() == EntityKind::DECORATION)
            entity->GetDrawInfo();
    DecoObjMgr::Get().StoreText();
    mgr.reset();
    ShutdownEntityGrid();
    return 0;
}
