// Feeds arbitrary bytes to the reader of chunk 165 on a small grass map: it
// must either load them or throw CKZInvalidMapException without leaving an
// animal behind, and what loaded must live on: a hundred ticks of the
// animals, then they are removed again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/Persistence.h"
#include "MapObjects/Animal/AnimalMgr.h"
#include "MapObjects/Entity.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/WorldManager.h"
#include "logic/GameInfoRecord.h"

namespace
{
int AnimalCount()
{
    int count = 0;
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL)
            ++count;
    return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGameInfoRecord s_Clock;
    static std::unique_ptr<CMapObjectMgr> s_pMgr;
    if (!s_pMgr)
    {
        RegisterPersistentClasses();
        g_pGameInfoRecord = &s_Clock;
        g_WorldManager.Create(64, 64);
        for (int i = 0; i < 64 * 64; ++i)
            (*g_WorldManager.GetRenderLayer())[size_t(i)].m_byGroundType = 0x10;
        ResetEntityGrid();
        s_pMgr = std::make_unique<CMapObjectMgr>();
    }
    try
    {
        g_cAnimalMgr.LoadChunkText(reinterpret_cast<const char*>(data), size);
    }
    catch (const CKZInvalidMapException&)
    {
        if (AnimalCount() != 0)
            std::abort();
        return 0;
    }
    for (int t = 0; t < 100; ++t)
    {
        ++s_Clock.m_uTick;
        s_pMgr->LogicUpdate();
    }
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        if (IEntity* e = s_pMgr->GetEntity(id); e && e->GetKind() == EntityKind::ANIMAL)
        {
            e->RemoveFromMapIfPlaced();
            s_pMgr->DeleteEntity(id);
        }
    return 0;
}
