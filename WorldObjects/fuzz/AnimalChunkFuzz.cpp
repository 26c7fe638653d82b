// Feeds arbitrary bytes to the reader of chunk 165 on a small grass map: it
// must either load them or throw CKZInvalidMapException without leaving an
// animal behind, and what loaded must live on for a hundred ticks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BaseLib/KZInvalidMapException.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"

namespace
{
int AnimalCount(const CMapObjectMgr& mgr)
{
    int count = 0;
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (const IEntity* e = mgr.GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL)
            ++count;
    return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh game on a blank 64 by 64 grass map for every input, torn down before
    // the input ends: the program-lifetime pools it uses may already be gone
    // when static destructors run at exit.
    static CGameInfoRecord s_Clock;
    CGameWorld::Create(SWorldMap::Blank(64).WithData(WORLD_DATA_NONE), &s_Clock);
    const struct SEnd
    {
        ~SEnd() { CGameWorld::Destroy(); }
    } end;
    for (int i = 0; i < g_WorldManager.GetCellCount(); ++i)
        (*g_WorldManager.GetRenderLayer())[size_t(i)].m_byGroundType = 0x10;
    CMapObjectMgr* const mgr = g_pMapObjectMgr;
    try
    {
        g_cAnimalMgr.LoadChunkText(reinterpret_cast<const char*>(data), size);
    }
    catch (const CKZInvalidMapException&)
    {
        if (AnimalCount(*mgr) != 0)
            std::abort();
        return 0;
    }
    for (int t = 0; t < 100; ++t)
    {
        ++s_Clock.m_uTick;
        mgr->LogicUpdate();
    }
    return 0;
}
