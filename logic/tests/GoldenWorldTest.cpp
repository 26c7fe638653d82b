// Golden digest of the built world. For each bundled map (data/Map/*.txt,
// read by the map tool's reader exactly as from a map file) it builds a
// game's world as the game does, reading the installation's data: the
// layers and the tiling, the map's decorations, its settlers and its piles;
// then it runs a fixed workload driven only by the game
// random generator from its fixed start state: the fog of war with sight
// from player 1's units, a few hundred tile route searches and cell
// searches, and a few thousand ticks of the scheduling ring whose units walk
// to random targets (walker steps, stepping aside), with the future events
// and the effects stepped after the map objects, while cells are blocked,
// unblocked and change owner. Everything the simulation holds is folded into
// one 64-bit FNV-1a digest per map, in fixed order: every layer's bytes,
// every tile record with its link list, the tile and sector tables, the
// economy sectors, every search result, every walk result and position,
// every saved chunk (world layers 200-210, map objects 170, fog 0x87), every
// entity's saved bytes (the units with their walkers, the map's settlers and
// decorations), and the ring's sync value and random state. Water-cell updates and worn-path ground changes are left out: their
// rules are being corrected on their own, each with its own tests.
//
// A refactor must leave these digests unchanged. A deliberate change of the
// simulation or of a saved format updates the constants below, with the
// reason stated in the commit message.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/EntityGrid.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/AStar64.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/Fogging.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingBase.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// FNV-1a over explicit little-endian bytes, so the digest does not depend
// on the host's byte order or on struct padding.
class CDigest
{
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            m_uValue ^= p[i];
            m_uValue *= 0x100000001B3ull;
        }
    }
    void U8(uint32_t v) { const uint8_t b = uint8_t(v); Bytes(&b, 1); }
    void U16(uint32_t v) { U8(v); U8(v >> 8); }
    void U32(uint32_t v) { U16(v); U16(v >> 16); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    uint64_t Value() const { return m_uValue; }

private:
    uint64_t m_uValue = 0xCBF29CE484222325ull;
};

int32_t Pos(int x, int y) { return int32_t(uint32_t(x) | uint32_t(y) << 16); }
int PosX(int32_t p) { return int(uint32_t(p) & 0xFFFF); }
int PosY(int32_t p) { return int(uint32_t(p) >> 16); }

bool IsFreeLand(int x, int y)
{
    const int cell = g_WorldManager.GetCellIndex(x, y);
    return g_WorldManager.GetGroundType(cell) > 8 && !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) &&
           g_WorldManager.GetMovingEntityId(cell) == 0;
}

// A random cell at least `margin` cells inside the map.
int32_t RandomCell(int margin)
{
    const int span = g_WorldManager.GetWidth() - 2 * margin;
    const int x = margin + int(GameRandomDraw() % uint32_t(span));
    const int y = margin + int(GameRandomDraw() % uint32_t(span));
    return Pos(x, y);
}

// A random free land cell, or -1 after a few misses.
int32_t RandomLand(int margin)
{
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const int32_t p = RandomCell(margin);
        if (IsFreeLand(PosX(p), PosY(p)))
            return p;
    }
    return -1;
}

// A random free land cell within `radius` of the centre, of the owner
// unless the owner is -1; -1 after a few misses.
int32_t RandomLandNear(int32_t centre, int radius, int owner)
{
    const int width = g_WorldManager.GetWidth();
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const int x = std::clamp(PosX(centre) + int(GameRandomDraw() % uint32_t(2 * radius + 1)) - radius, 2, width - 3);
        const int y = std::clamp(PosY(centre) + int(GameRandomDraw() % uint32_t(2 * radius + 1)) - radius, 2, width - 3);
        if (IsFreeLand(x, y) && (owner < 0 || g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(x, y)) == owner))
            return Pos(x, y);
    }
    return -1;
}

// A unit of the ring that walks to random targets; every wake-up folds its
// walk result and position into the digest.
class CGoldenUnit : public IMovingEntity
{
public:
    static constexpr const char* CLASS_NAME = "CGoldenUnit";
    static constexpr uint32_t CLASS_ID = 4100;
    static uint32_t s_uClassID;
    static CDigest* s_pDigest;

    CGoldenUnit(int id, int player, int walkKind) : IMovingEntity(id)
    {
        m_byKind = EntityKind::SETTLER;
        SetPlayerAndRace(player, 0);
        SetWalker(CreateWalking(walkKind, player).release(), true);
    }
    explicit CGoldenUnit(std::istream& stream) : IMovingEntity(stream) {}

    uint32_t GetClassID() const override { return s_uClassID; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }

    void LogicUpdate() override
    {
        auto& walker = *static_cast<CWalkingBase*>(GetWalker());
        const uint8_t r = walker.Walk(GetPosition());
        const int dir = r & 0x0F;
        if (dir < 6)
        {
            const int32_t next = int32_t(uint32_t(GetPosition()) + g_auDirPackedStep[dir]);
            const int cell = g_WorldManager.GetCellIndex(PosX(next), PosY(next));
            if (g_WorldManager.GetMovingEntityId(cell) == 0 && !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED))
            {
                RemoveFromMap();
                PlaceOnMap(next);
            }
        }
        if (r & (WalkResult::ARRIVED | WalkResult::ASIDE | WalkResult::STOP))
        {
            const int32_t target = walker.GetKind() == WalkKind::WORKER
                                       ? RandomLandNear(GetPosition(), 12, GetPlayer())
                                       : RandomLand(2);
            if (target >= 0)
                walker.SetTarget(target, 0);
        }
        if (s_pDigest)
        {
            s_pDigest->U16(m_wId);
            s_pDigest->U8(r);
            s_pDigest->I32(GetPosition());
            s_pDigest->I32(walker.GetWalkState());
            s_pDigest->I32(walker.GetNextCell());
        }
        ScheduleUpdate(1 + int(GameRandomDraw() % 3));
    }
};

uint32_t CGoldenUnit::s_uClassID = CPersistence::NO_CLASS_ID;
CDigest* CGoldenUnit::s_pDigest = nullptr;

constexpr uint32_t SOLDIER_CATEGORY = 2;
constexpr int TILE_SEARCHES = 120;
constexpr int CELL_SEARCHES = 120;
constexpr int UNITS = 24;
constexpr int RING_TICKS = 3000;

class GoldenWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = (std::filesystem::temp_directory_path() /
                  ("ks-golden-" + std::to_string(::getpid()) + ".sav")).string();
    }

    void TearDown() override
    {
        EndGame();
        std::remove(m_Path.c_str());
    }

    // A fresh running game through the world's life cycle, on a clock
    // record with the generator's start state; every player his own team.
    void StartGame()
    {
        m_pClock = std::make_unique<CGameInfoRecord>();
        CGameWorld::SetGameFolder(KS_GAME_DIR);
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_ALL), m_pClock.get());
        CPersistence::RegisterClass(&CGoldenUnit::s_uClassID, &CPersistence::Create<CGoldenUnit>,
                                    CGoldenUnit::CLASS_ID);
        int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
        m_pMgr = g_pMapObjectMgr;
    }

    void EndGame()
    {
        if (!m_pClock)
            return;
        CGoldenUnit::s_pDigest = nullptr;
        CGameWorld::Destroy();
        CGameWorld::SetGameFolder(".");
        m_pMgr = nullptr;
        m_pClock.reset();
    }

    static void BuildMap(const char* name)
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name);
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        const auto settlers = map.GetSettlerChunk();
        const auto piles = map.GetPileChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size())
                .WithSettlers(settlers.data(), settlers.size(), map.GetSettlerCount())
                .WithPiles(piles.data(), piles.size(), map.GetPileCount()));
    }

    static void HashLayers(CDigest& d)
    {
        CWorldManager& w = g_WorldManager;
        const size_t n = size_t(w.GetCellCount());
        d.U32(uint32_t(w.GetWidth()));
        d.U32(uint32_t(w.GetHeight()));
        const T_GFX_MAP_ELEMENT* render = w.GetRenderLayer()->GetCells();
        for (size_t i = 0; i < n; ++i)
        {
            d.U8(render[i].m_byHeight);
            d.U8(render[i].m_byGroundType);
            d.U8(render[i].m_byLandscapeFlags);
            d.U8(render[i].m_byGfxInfo);
        }
        for (size_t i = 0; i < n; ++i)
        {
            d.U16((*w.GetStaticObjectLayer())[i]);
            d.U16((*w.GetMovingEntityLayer())[i]);
            d.U8((*w.GetFlagLayer())[i]);
            d.U8((*w.GetResourceLayer())[i]);
            d.U16((*w.GetTileLayer())[i]);
            d.U16((*w.GetTilingWorkLayer())[i]);
            d.U8((*w.GetWalkCountLayer())[i]);
            d.U8((*w.GetTilingScratchLayer())[i]);
            d.U32(uint32_t(w.GetCellOwner(int(i))));
        }
    }

    static void HashTiling(CDigest& d)
    {
        const CTiling& t = g_Tiling;
        d.I32(t.GetTilesInUse());
        d.I32(t.GetHighestId());
        d.I32(t.GetWalkSectorsInUse());
        d.I32(t.GetLandCellCount());
        d.I32(t.GetNonLandCellCount());
        for (int owner = 0; owner <= 8; ++owner)
            d.I32(t.GetOwnerLandCells(owner));
        for (uint32_t id = 0; id < uint32_t(CTiles::TILE_COUNT); ++id)
        {
            const STile& tile = t.GetTile(id);
            d.U32(tile.m_uKind);
            d.U32(tile.m_uSector);
            d.U32(tile.m_uPosition);
            d.U16(tile.m_wPrev);
            d.U16(tile.m_wNext);
            d.U32(tile.m_uLinks);
            if (!t.IsTile(id))
                continue;
            const uint32_t list = tile.m_uLinks;
            const int count = t.GetLinkCount(list);
            d.I32(count);
            d.U16(t.GetLinkOwner(list));
            for (int i = 0; i < count; ++i)
                d.U16(t.GetLink(list, i));
        }
        for (int block = 0; block < CTilesEx::BLOCK_COLUMNS * CTilesEx::BLOCK_ROWS; ++block)
        {
            d.U16(t.GetBlockFirstTile(block));
            d.U8(t.GetBlockOwners(block));
            d.U8(t.GetBlockOwnersAround(block));
        }
        for (int id = 0; id < CTiling::WALK_SECTOR_COUNT; ++id)
            d.I32(t.GetWalkSectorSize(id));
        for (int id = 0; id < CTiling::ECO_SECTOR_COUNT; ++id)
        {
            d.I32(t.GetEcoSectorSize(id));
            d.I32(g_ESMgr.IsInUse(id) ? 1 : 0);
            d.I32(g_ESMgr.GetOwner(id));
            d.I32(g_ESMgr.GetCellCount(id));
        }
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        {
            d.U16(t.GetWalkSector(cell));
            d.U16(t.GetEcoSector(cell));
            d.U16(t.GetClearanceSector(cell));
        }
    }

    static void HashSearches(CDigest& d)
    {
        static const uint32_t TILE_FLAGS[] = {
            1 | TileSearch::Mode(TileSearch::MODE_LAND),
            2 | TileSearch::Mode(TileSearch::MODE_LAND) | TileSearch::NEAREST,
            1 | TileSearch::Mode(TileSearch::MODE_CLEARANCE),
            1 | TileSearch::Mode(TileSearch::MODE_COST_OWN),
        };
        for (int i = 0; i < TILE_SEARCHES; ++i)
        {
            const int32_t start = RandomLand(1);
            const int32_t goal = RandomLand(1);
            if (start < 0 || goal < 0)
                continue;
            SAStarPath path;
            const uint32_t flags = TILE_FLAGS[i % 4];
            d.I32(AStarTiling::FindPath(start, goal, path, flags));
            d.I32(path.m_iTarget);
            d.I32(path.m_iCost);
            d.I32(path.m_iPushed);
            d.I32(path.m_iStored);
            d.U8(path.m_bComplete);
            for (int k = 0; k < path.m_iStored; ++k)
                d.I32(path.GetWaypoint(k));
        }
        const int width = g_WorldManager.GetWidth();
        for (int i = 0; i < CELL_SEARCHES; ++i)
        {
            const int32_t start = RandomLand(1);
            if (start < 0)
                continue;
            const int gx = std::clamp(PosX(start) + int(GameRandomDraw() % 61) - 30, 1, width - 2);
            const int gy = std::clamp(PosY(start) + int(GameRandomDraw() % 61) - 30, 1, width - 2);
            SDirPath path;
            CAStar64& search = i % 2 ? static_cast<CAStar64&>(CAStar64Worker::s_Instance)
                                     : static_cast<CAStar64&>(CAStar64Normal::s_Instance);
            d.U8(search.FindPath(start, Pos(gx, gy), path) ? 1 : 0);
            d.U8(path.m_byCount);
            while (!path.IsEmpty())
                d.U8(path.Pop());
        }
    }

    void RunRing(CDigest& d)
    {
        // The local player's fog sees through player 1's units, as it would
        // through soldiers.
        LocalPlayer = 1;
        const int width = g_WorldManager.GetWidth();
        for (int i = 0; i < UNITS; ++i)
        {
            // Workers start and stay on their player's land.
            const int player = 1 + i % 2;
            const bool worker = i % 3 == 2;
            const int32_t p = worker ? RandomLandNear(Pos(width / 2, width / 2), width / 2, player) : RandomLand(2);
            if (p < 0)
                continue;
            auto* unit = new CGoldenUnit(m_pMgr->GetFreeEntityId(), player, worker ? WalkKind::WORKER : WalkKind::NORMAL);
            unit->PlaceOnMap(p);
            const int32_t target = worker ? RandomLandNear(p, 12, player) : RandomLand(2);
            if (target >= 0)
                static_cast<CWalkingBase*>(unit->GetWalker())->SetTarget(target, 0);
            unit->ScheduleUpdate(1 + i % 5);
            if (player == 1)
                unit->SetStateFlags(EntityFlag::COMMANDABLE | SOLDIER_CATEGORY);
        }
        g_Fogging.Rebuild();
        CGoldenUnit::s_pDigest = &d;
        std::vector<int32_t> blocked;
        for (int tick = 0; tick < RING_TICKS; ++tick)
        {
            // The world objects' part of the game's tick, in its order.
            m_pMgr->LogicUpdate();
            g_pFutureEvents->ProcessTick();
            CEffects::GetEffects()->Cleanup();
            g_Tiling.Tick();
            if (tick % 25 == 0)
            {
                const int32_t p = RandomLand(3);
                if (p >= 0)
                {
                    g_Tiling.BlockCell(PosX(p), PosY(p));
                    blocked.push_back(p);
                }
            }
            if (tick % 25 == 12 && blocked.size() > 4)
            {
                const int32_t p = blocked.front();
                blocked.erase(blocked.begin());
                g_Tiling.UnblockCell(PosX(p), PosY(p));
            }
            if (tick % 40 == 20)
            {
                const int32_t p = RandomCell(3);
                g_Tiling.SetCellOwner(PosX(p), PosY(p), int(GameRandomDraw() % 3));
            }
            d.U32(m_pMgr->GetSyncValue());
        }
        CGoldenUnit::s_pDigest = nullptr;
        d.U32(g_pGameInfoRecord->m_uRandomState);
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        {
            const int x = cell % width, y = cell / width;
            d.U8(g_Fogging.IsVisible(x, y) ? 1 : 0);
        }
        d.I32(g_Fogging.GetPhase());
        d.I32(g_Fogging.GetStep());
        d.I32(g_Fogging.GetFadingStep());
    }

    // Chunk 170 holds the ring; the units with their walkers are saved one
    // by one, in id order.
    void HashEntities(CDigest& d) const
    {
        for (int id = 0; id < ENTITY_TABLE_SIZE; ++id)
        {
            const IEntity* entity = m_pMgr->GetEntity(id);
            if (!entity)
                continue;
            CPersistOutStream stream;
            entity->Store(stream);
            const std::string bytes = stream.str();
            d.I32(id);
            d.U32(uint32_t(bytes.size()));
            d.Bytes(bytes.data(), bytes.size());
        }
    }

    void HashChunks(CDigest& d)
    {
        {
            KZ::CMapFile file;
            file.Open(m_Path, KZ::CMapFile::OPEN_WRITE, false);
            g_WorldManager.SaveMap(file);
            m_pMgr->Store(file);
            file.SaveChunkObject(CFogging::CHUNK_ID, 0, g_Fogging);
            file.Close();
        }
        KZ::CMapFile file;
        file.Open(m_Path, KZ::CMapFile::OPEN_READ, true);
        const std::vector<KZ::SChunkInfo> chunks = file.ListChunks();
        d.U32(uint32_t(chunks.size()));
        for (const KZ::SChunkInfo& info : chunks)
        {
            d.U16(info.m_uType);
            d.U16(info.m_uSubId);
            uint32_t count = 0, length = 0;
            const uint8_t* data = file.LoadChunk(info.m_uType, info.m_uSubId, &count, &length);
            ASSERT_NE(data, nullptr) << "chunk " << info.m_uType;
            d.U32(count);
            d.U32(length);
            d.Bytes(data, length);
            file.ReleaseChunk(info.m_uType, info.m_uSubId);
        }
        file.Close();
    }

    uint64_t RunMap(const char* name)
    {
        CDigest d;
        StartGame();
        BuildMap(name);
        // The digest covers the map's own objects only while they are there.
        const int settlers = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
        EXPECT_GT(settlers, 0) << name;
        EXPECT_GT(g_cPileMgr.GetPileCount(), 0) << name;
        // Decorations take the ids beyond the settlers and piles.
        EXPECT_GT(m_pMgr->GetUpperMark(), CMapObjectMgr::PLACEHOLDER_COUNT + settlers + g_cPileMgr.GetPileCount())
            << name;
        HashLayers(d);
        HashTiling(d);
        HashSearches(d);
        RunRing(d);
        HashLayers(d);
        HashTiling(d);
        HashSearches(d);
        HashEntities(d);
        HashChunks(d);
        EndGame();
        return d.Value();
    }

    std::unique_ptr<CGameInfoRecord> m_pClock;
    CMapObjectMgr* m_pMgr = nullptr;
    std::string m_Path;
};

struct SGolden
{
    const char* m_pMap;
    uint64_t m_uDigest;
};

// Since the world reads the installation's data, the maps' decorations,
// settlers and piles stand on the map before the workload: they take cells
// and entity ids, block ground, and are saved with the entities and
// chunks, so every digest moved once with that completion of the build.
// TestSmall moved again when the second player's start settlers were put
// beside its store instead of on it (its piles were refused before).
// All moved once more when a world without graphics sets gave its settlers
// their built-in job lists (every type standing in sprite 1, as the sets
// answer for a missing file set): the map's settlers used to stand without
// a list, never scheduled; now they idle on their WAIT parts like a game's.
// All moved when the fog took its sight from the entity table itself: the
// local player's units are seen at their own ids' bands of the sight cycle,
// and the map's start settlers of player 1 see too. And once more when the
// maps' soldiers got their role: they look for enemies and step aside every
// tick instead of idling.
constexpr SGolden GOLDEN[] = {
    {"TestSmall.txt", 0xC0A49E13FA5698B4ull},
    {"TwoIslands.txt", 0xC45A804B853EDCB0ull},
    {"Varied512.txt", 0x2462BBD2E8792DB8ull},
};
constexpr uint64_t GOLDEN_OVERALL = 0xAEDC3AF8AA637B7Full;

std::string Hex(uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016llXull", static_cast<unsigned long long>(v));
    return text;
}
}  // namespace

TEST_F(GoldenWorldTest, BundledMapsKeepTheirDigests)
{
    CDigest overall;
    for (const SGolden& golden : GOLDEN)
    {
        const uint64_t digest = RunMap(golden.m_pMap);
        if (HasFatalFailure())
            return;
        overall.U32(uint32_t(digest));
        overall.U32(uint32_t(digest >> 32));
        EXPECT_EQ(Hex(digest), Hex(golden.m_uDigest)) << golden.m_pMap;
    }
    EXPECT_EQ(Hex(overall.Value()), Hex(GOLDEN_OVERALL)) << "overall";
}
