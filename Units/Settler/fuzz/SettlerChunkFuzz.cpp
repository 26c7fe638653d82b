// Feeds arbitrary bytes to the settlers' readers of outside input: the
// first byte chooses map chunk 7 (start settlers and vehicles, the record
// count taken from the size) or saved-game chunk 161. Each must load or
// throw CKZInvalidMapException; a rejected chunk 161 must leave the entity
// table and the settler count as they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerSymbols.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "logic/GameWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// Answers each lookup with the group number itself, so no graphics data is needed.
class CSprites final : public IGfxSpriteIndex
{
public:
    int GetFirstSpriteIndex(int, int group) override { return group; }
};

// One world shared by all inputs. The members are initialised before the constructor body runs, so
// the sprite service is already installed when the managers are created.
struct SWorld
{
    SWorld()
    {
        symbols.AddDefines(g_aSettlerDefines, SETTLER_DEFINE_COUNT);
        symbols.AddDefines(g_aJobListDefines, JOB_LIST_DEFINE_COUNT);
        symbols.AddDefines(g_aJobDefines, JOB_DEFINE_COUNT);
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &clock);
        BuildMap();
        objects = g_pMapObjectMgr;
        // The 4s are the lengths of the two texts without their terminating zero.
        jobs = std::make_unique<CJobInfoMgr>(symbols, "<j/>", 4, "<s/>", 4);
        g_pJobInfoMgr = jobs.get();
        const char values[] = "<v><race id=\"RACE_ROMAN\"><settler id=\"SETTLER_WOODCUTTER\"><role>FREE_WORKER_ROLE"
                              "</role><health>20</health></settler></race></v>";
        // One less than sizeof leaves out the literal's terminating zero.
        CSettlerMgr::LoadSettlerValues(symbols, values, sizeof values - 1);
        settlers = std::make_unique<CSettlerMgr>();
    }
    // The settlers go first, the global job pointer is cleared before its object is freed, and the
    // world they stand on goes last.
    ~SWorld()
    {
        settlers.reset();
        g_pJobInfoMgr = nullptr;
        jobs.reset();
        CGameWorld::Destroy();
    }

    // 64 by 64 cells of grass, the north half player 1's.
    static void BuildMap()
    {
        CGameWorld::BuildNewWorld(SWorldMap::Blank(64));
        // Cells 0 to 2047 get tile value 1, cells 2048 to 4095 get 0.
        for (int cell = 0; cell < 64 * 64; ++cell)
        {
            (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byGroundType = 16;
            g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), MoveCost::NORMAL);
            (*g_WorldManager.GetTileLayer())[size_t(cell)] = uint16_t(cell < 64 * 32 ? 1 : 0);
        }
        // Comes after the loop, so the tiling is handed ground types and owners that are already
        // set.
        g_Tiling.Init(64, g_WorldManager.GetRenderLayer()->GetCells(), g_WorldManager.GetFlagLayer()->GetCells(),
                      g_WorldManager.GetTileLayer()->GetCells(), g_WorldManager.GetTilingWorkLayer()->GetCells(),
                      g_WorldManager.GetTilingScratchLayer()->GetCells(), false);
    }

    CConfigManager symbols;
    CSprites sprites;
    TScopedService<IGfxSpriteIndex> spritesSlot{&sprites};
    CGameInfoRecord clock;
    CMapObjectMgr* objects = nullptr;
    std::unique_ptr<CJobInfoMgr> jobs;
    std::unique_ptr<CSettlerMgr> settlers;
};

// Visits each id up to and including the upper mark and skips empty slots, because the mark alone
// would also count the gaps left by deleted entities.
int CountEntities(const CMapObjectMgr& objects)
{
    int count = 0;
    for (int id = FIRST_ENTITY_ID; id <= objects.GetUpperMark(); ++id)
        count += objects.GetEntity(id) != nullptr ? 1 : 0;
    return count;
}

// Everything but the placeholders goes, so that each input starts alike.
void Clear(SWorld& world)
{
    for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id <= world.objects->GetUpperMark(); ++id)
        if (world.objects->GetEntity(id) != nullptr)
            world.objects->DeleteEntity(id);
    world.settlers = std::make_unique<CSettlerMgr>();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first call and kept for later ones, so whatever an input leaves behind must be
    // removed by Clear.
    static SWorld s_World;
    // An empty input has no byte to choose the chunk with.
    if (size == 0)
        return 0;
    const uint8_t* payload = data + 1;
    const size_t length = size - 1;
    if (data[0] % 2 == 0)
    {
        try
        {
            // The division rounds down, so the count never claims more records than the payload
            // holds; spare bytes at the end are still passed in the length.
            s_World.settlers->PlaceMapSettlers(payload, length, uint32_t(length / CSettlerMgr::MAP_RECORD_SIZE));
        }
        catch (const CKZInvalidMapException&)
        {
        }
    }
    else
    {
        // Both counts are taken before the load, as the state a rejected chunk must leave.
        const int entities = CountEntities(*s_World.objects);
        const int alive = s_World.settlers->GetAliveCount();
        try
        {
            s_World.settlers->LoadText(reinterpret_cast<const char*>(payload), length);
        }
        catch (const CKZInvalidMapException&)
        {
            // Aborting makes the fuzzer report the input; any other exception type escapes the
            // handler and is reported too.
            if (CountEntities(*s_World.objects) != entities || s_World.settlers->GetAliveCount() != alive)
                std::abort();
        }
    }
    // What loaded must run.
    for (int t = 0; t < 40; ++t)
    {
        // The clock moves on before each update, so no two updates see the same tick. This also
        // runs after a rejected input.
        ++s_World.clock.m_uTick;
        s_World.objects->LogicUpdate();
    }
    Clear(s_World);
    return 0;
}
