/*
 * Stores a small world through the chunk table, loads it into an emptied one and compares state,
 * chunk order and bytes, then does the same with chunks left out. The fixture builds the world in
 * SetUp; ChangeTheWorld fills it and keeps ids as plain numbers, FreshWorld replaces it, and
 * StoreTo and LoadFrom carry it through a file on disk. Two further tests leave the game's own
 * rows aside and build tables from probe rows, to show how step numbers and the required flag
 * steer the table. The probes report through one shared call list, which has to be cleared before
 * each phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "BaseLib/Persistence.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/PlayerTables.h"
#include "Pathing/Fogging.h"
#include "Pathing/tests/WorldFixture.h"
#include "logic/GameWorld.h"
#include "logic/WorldChunkTable.h"

namespace
{
// The size must agree with the map size SetUp writes into the clock and with the 32 that LoadFrom
// passes on. The pile, the animal and the decorations of ChangeTheWorld lie in rows 12 to 20,
// clear of the water in rows 0 to 5.
const char* const MAP = R"(
size 32
fill ground 16
rect ground 0 0 31 5 5        # water along the top
cell ground 10 10 28          # a path
cell resource 14 14 0x63
rect owner 16 16 25 25 2
)";

// A scheduled object the ring can hold; the entity table owns it.
class CRingEntity : public IAnimatedEntity
{
public:
    explicit CRingEntity(int id) : IAnimatedEntity(id) {}
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    // Nothing to do here: the tests call no update themselves, they only look at which bucket of
    // the ring an entity sits in.
    void LogicUpdate() override {}
};

// Per process: other test runs on the machine use the same names.
std::string TempPath(const std::string& name)
{
    // For process 4711 the name "wct_first.sav" becomes "4711_wct_first.sav" in the system's
    // temporary folder.
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)).string();
}

// Gives a copy of the chunk's bytes. A chunk that can't be loaded and one of length zero both come
// back as an empty vector, so a caller comparing two files has to check for emptiness as well.
std::vector<uint8_t> ChunkBytes(KZ::CMapFile& file, uint16_t id)
{
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(id, 0, nullptr, &length);
    // The bytes are copied before the chunk is released, so the result doesn't depend on the
    // file's buffer. Only a chunk that was really loaded is released.
    std::vector<uint8_t> bytes = data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>{};
    if (data)
        file.ReleaseChunk(id, 0);
    return bytes;
}

// Opens the file by itself, so whoever wrote it must have closed it first. The ids are neither
// sorted nor made unique, so a comparison with the result checks the order and repeated entries
// too.
std::vector<uint16_t> ChunkIdsInFileOrder(const std::string& path)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_READ, true);
    std::vector<uint16_t> ids;
    for (const KZ::SChunkInfo& chunk : file.ListChunks())
        ids.push_back(chunk.m_uType);
    file.Close();
    return ids;
}

// A world on a small map with a map-object manager, its position grid and
// the fog, built and torn down as the game does between two games.
class CWorldChunkTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock comes first because CGameWorld::Create takes its address. It belongs to the
        // fixture and so outlives the Destroy in TearDown.
        m_pClock = std::make_unique<CGameInfoRecord>();
        m_pClock->m_iMapSize = m_pClock->m_iMapSize2 = 32;
        // A saved game carries the installation's player logo.
        CGameWorld::SetGameFolder(KS_GAME_DIR);
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), m_pClock.get());
        m_pMgr = g_pMapObjectMgr;
        BuildWorld(MAP);
        DecoWorldRows::Create();
    }

    void TearDown() override
    {
        // The world goes first and the borrowed manager pointer is cleared with it. The files are
        // removed last; the result of the removal is ignored, so a path that was noted but never
        // written does no harm.
        CGameWorld::Destroy();
        m_pMgr = nullptr;
        DecoWorldRows::Destroy();
        for (const std::string& path : m_Files)
            std::remove(path.c_str());
    }

    // Everything a saved game fills, empty: no layers, a new manager.
    void FreshWorld()
    {
        // The reset brings a new manager, so the cached pointer has to be read again. Entity
        // pointers taken before this call must not be used after it; ids kept as numbers can be
        // looked up again once a game is loaded.
        CGameWorld::Reset();
        m_pMgr = g_pMapObjectMgr;
    }

    std::string NewPath(const std::string& name)
    {
        // The path is noted before any file exists, so TearDown removes the file even when an
        // assertion ends the test early.
        m_Files.push_back(TempPath(name));
        return m_Files.back();
    }

    // Writes the whole table to one file and closes it, so that the same path can be opened for
    // reading straight afterwards.
    void StoreTo(const std::string& path, const CWorldChunkTable& table)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
        table.Store(file);
        file.Close();
    }

    // An exception from the table's load passes through to the caller; the tests of refused loads
    // rely on that.
    void LoadFrom(const std::string& path, const CWorldChunkTable& table)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        table.Load(file, SWorldLoadArgs{32});
        file.Close();
    }

    // A copy of the saved game without one chunk.
    void CopyWithout(const std::string& from, const std::string& to, uint16_t dropped)
    {
        // Chunks are copied one by one in the order of the source, so the copy differs only by the
        // dropped id. An id the source doesn't hold drops nothing: with 0 the copy is complete.
        KZ::CMapFile source;
        source.Open(from, KZ::CMapFile::OPEN_READ, true);
        KZ::CMapFile copy;
        copy.Open(to, KZ::CMapFile::OPEN_WRITE, false);
        for (const KZ::SChunkInfo& chunk : source.ListChunks())
        {
            if (chunk.m_uType == dropped)
                continue;
            const std::vector<uint8_t> bytes = ChunkBytes(source, chunk.m_uType);
            // Reading and writing both use 0 as the second argument, so this copies one chunk for
            // each listed id.
            copy.WriteChunk(chunk.m_uType, 0, uint32_t(bytes.size()), bytes.data());
        }
        copy.Close();
        source.Close();
    }

    // Some state in every part: icons, ids on cells, a blocked cell, fog
    // shown, entities in the update ring and ids handed out.
    void ChangeTheWorld()
    {
        CWorldManager& w = g_WorldManager;
        // The 77 is written straight into the cell and isn't an id handed out by the manager. The
        // round trip looks for the same number in the same cell.
        w.SetMovingEntityId(w.GetCellIndex(20, 20), 77);
        w.GetIconLayer()->Insert(5, 8, 17);
        g_Tiling.BlockCell(22, 22);
        g_Fogging.RevealAll(true);
        g_Fogging.RevealAll(false);
        m_iLastingEffect = CEffects::GetEffects()->CreateEffect(11, 7, 9);
        std::vector<CRingEntity*> entities;
        for (int i = 0; i < 3; ++i)
            entities.push_back(new CRingEntity(m_pMgr->GetFreeEntityId()));
        // The first entity gets a delay of its own, so its bucket holds it alone and can be
        // compared with a list of one id. The other two share a delay and so give the ring a
        // bucket with more than one entry.
        entities[0]->ScheduleUpdate(3);
        entities[1]->ScheduleUpdate(5);
        entities[2]->ScheduleUpdate(5);
        m_wScheduled = entities[0]->GetId();
        // The bucket is remembered as a number, since the entity itself is gone once the world is
        // replaced.
        m_iBucket = entities[0]->GetRingBucket();
        g_pFutureEvents->PostEvent(3, 40, entities[1]->GetId(), 1, 2);
        // Five goods of type 22 at (12, 12); the amount of five is what the round trip checks
        // after the load.
        m_iPile = g_cPileMgr.CreatePile(12, 12, 22, 5, PileKind::STORAGE, 0, 0, 0, 0);
        m_iAnimal = g_cAnimalMgr.AddAnimal(16, 14, 1);
        // Decorations: two cells of a shared tree, a stone, a growing tree.
        DecoObjMgr::Get().CreateObject(8, 20, 3, 0, true);
        // Same type as the cell to its left. Both cells are expected to name one object, and the
        // round trip checks that they still do after the load.
        DecoObjMgr::Get().CreateObject(9, 20, 3, 0, true);
        // The 5 here is the health that the round trip reads back from the stone.
        DecoObjMgr::Get().AddObject(10, 20, 41, 5, true);
        DecoObjMgr::Get().AddObject(12, 20, 5, 0, false);
    }

    std::unique_ptr<CGameInfoRecord> m_pClock;
    // Borrowed from the world, not owned. It has to follow g_pMapObjectMgr whenever the world is
    // reset or destroyed.
    CMapObjectMgr* m_pMgr = nullptr;
    std::vector<std::string> m_Files;
    // This and the ids below are set by ChangeTheWorld and are meaningful only after it has run.
    int m_iBucket = -1;
    int m_iLastingEffect = 0;
    uint16_t m_wScheduled = 0;
    int m_iPile = 0;
    int m_iAnimal = 0;
};
}  // namespace

// The two orders are independent. The international trade is saved last but loaded sixth, and the
// computer players are saved seventh but loaded last. Of the 21 saved rows 18 have a load step, so
// a new row must be entered in the lists here for each order it takes part in.
TEST_F(CWorldChunkTableTest, WorldOrdersAreTheSavedGames)
{
    const CWorldChunkTable& table = CWorldChunkTable::World();
    std::vector<std::string> save;
    for (const SWorldChunkRow* row : table.GetSaveOrder())
        save.push_back(row->m_pszName);
    std::vector<std::string> load;
    for (const SWorldChunkRow* row : table.GetLoadOrder())
        load.push_back(row->m_pszName);
    const std::vector<std::string> saveOrder = {
        "general information", "player logos", "logic ring", "world map", "future events", "effects",
        "computer players", "sectors", "map objects", "decorations", "piles", "animals", "buildings", "settlers",
        "vehicles", "script", "players", "statistics", "groups", "fog of war", "international trade"};
    // The general information, the logos and the ring are read by the
    // saved-game load itself, or not at all.
    const std::vector<std::string> loadOrder = {
        "world map", "sectors", "map objects", "piles", "animals", "international trade", "buildings", "settlers",
        "vehicles", "future events", "effects", "decorations", "script", "players", "statistics", "groups",
        "fog of war", "computer players"};
    EXPECT_EQ(save, saveOrder);
    EXPECT_EQ(load, loadOrder);
    // The saved game's trace names of the steps; the logos' step has none.
    std::vector<std::string> saveTraces;
    // A std::string can't be built from a null pointer, so a row without a trace name is entered
    // as an empty string.
    for (const SWorldChunkRow* row : table.GetSaveOrder())
        saveTraces.push_back(row->m_pszSaveTrace ? row->m_pszSaveTrace : "");
    EXPECT_EQ(saveTraces, (std::vector<std::string>{
                              "GeneralInfo", "", "MapFile", "SaveWorldMap", "GAME_CHUNK_FUTURE_EVENTS",
                              "GAME_CHUNK_EFFECTS", "GAME_CHUNK_AI", "g_cESMgr", "g_pMapObjectMgr", "g_cDecoObjMgr",
                              "g_cPileMgr", "g_cAnimalMgr", "g_cBuildingMgr", "g_cSettlerMgr", "g_cVehicleMgr",
                              "GAME_CHUNK_SCRIPT", "GAME_CHUNK_PLAYER_GAMEDATA", "GAME_CHUNK_STATISTIC",
                              "GAME_CHUNK_GROUP", "GAME_CHUNK_FOGMAP", "GAME_CHUNK_InternationalTrader"}));
    std::vector<std::string> loadTraces;
    // There is no such fallback here: every row with a load step must have a load trace name.
    for (const SWorldChunkRow* row : table.GetLoadOrder())
        loadTraces.push_back(row->m_pszLoadTrace);
    EXPECT_EQ(loadTraces, (std::vector<std::string>{
                              "LoadMap", "EsMgr", "MapObjectMgr", "PileMgr", "AnimalMgr",
                              "GAME_CHUNK_InternationalTrader", "BuildingMrg", "SettlerMgr", "VehicleMgr",
                              "FUTURE_EVENTS", "GAME_CHUNK_EFFECTS", "DecoObjMgr", "GAME_CHUNK_SCRIPT",
                              "GAME_CHUNK_PLAYER_GAMEDATA", "GAME_CHUNK_STATISTIC", "GAME_CHUNK_GROUP",
                              "GAME_CHUNK_FOGMAP", "GAME_CHUNK_AI"}));
}

TEST_F(CWorldChunkTableTest, StoreLoadIntoAFreshWorldAndStoreAgainGivesTheSameBytes)
{
    ChangeTheWorld();
    // Both values are taken before the world is replaced, as the manager they come from doesn't
    // survive FreshWorld.
    const uint32_t sync = m_pMgr->GetSyncValue();
    const int hint = m_pMgr->GetFreeIdHint();
    const std::string first = NewPath("wct_first.sav");
    const std::string second = NewPath("wct_second.sav");
    StoreTo(first, CWorldChunkTable::World());

    FreshWorld();
    LoadFrom(first, CWorldChunkTable::World());
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(20, 20)), 77);
    EXPECT_EQ(m_pMgr->GetSyncValue(), sync);
    EXPECT_EQ(m_pMgr->GetFreeIdHint(), hint);
    // Exactly one id is expected: the entity scheduled with a delay of 3 must be back in the same
    // bucket, with nothing beside it.
    EXPECT_EQ(m_pMgr->GetUpdateBucket(m_iBucket), CMapObjectMgr::TBucket{m_wScheduled});
    EXPECT_EQ(g_pFutureEvents->GetPendingCount(), 1);
    ASSERT_NE(PileMgr::GetPile(m_iPile), nullptr);
    EXPECT_EQ(PileMgr::GetPile(m_iPile)->GetAmount(), 5);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
    EXPECT_EQ(CEffects::GetEffects()->GetEffectCount(11), 1);
    EXPECT_EQ(CEffects::GetEffects()->GetRecord(m_iLastingEffect).m_iX, 7);
    ASSERT_NE(m_iAnimal, 0);
    ASSERT_NE(dynamic_cast<CLandAnimal*>(m_pMgr->GetEntity(m_iAnimal)), nullptr);
    // A position packs x in the low 16 bits and y above them: 16 | 14 << 16 is 917520, the cell
    // (16, 14).
    EXPECT_EQ(m_pMgr->GetEntity(m_iAnimal)->GetPosition(), int32_t(16 | 14 << 16));
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(8, 20)),
              g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(9, 20)));
    const IEntity* stone = m_pMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(10, 20)));
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->GetHealth(), 5);
    // The second file is written from the loaded world, so anything lost or changed by the load
    // shows up as a difference between the two files.
    StoreTo(second, CWorldChunkTable::World());

    // The chunks stand in the file in the save order of the rows, each
    // row's chunks in its own order.
    const std::vector<uint16_t> order = {130, 138, 136, 132, 200, 201, 202, 204, 205, 206, 208, 207, 209, 210, 142,
                                         143, 180, 170, 164, 163, 165, 162, 182, 161, 166, 131, 140, 133, 137, 134, 135,
                                         167};
    EXPECT_EQ(ChunkIdsInFileOrder(first), order);
    EXPECT_EQ(ChunkIdsInFileOrder(second), order);
    // The rows name exactly the chunks their stores write, but for the
    // computer players, which write none yet.
    std::vector<uint16_t> named;
    for (const SWorldChunkRow* row : CWorldChunkTable::World().GetSaveOrder())
        for (const uint16_t id : row->m_ChunkIds)
            if (id != 150)
                named.push_back(id);
    std::vector<uint16_t> written = order;
    // Both lists are sorted because only the set of ids matters here; the order in the file has
    // been checked above.
    std::sort(named.begin(), named.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(named, written);
    KZ::CMapFile a;
    KZ::CMapFile b;
    a.Open(first, KZ::CMapFile::OPEN_READ, true);
    b.Open(second, KZ::CMapFile::OPEN_READ, true);
    for (uint16_t id : order)
    {
        if (id == 130)
            continue;  // it holds the date of the saving
        const std::vector<uint8_t> bytes = ChunkBytes(a, id);
        // Without this check a chunk that is unreadable in both files would pass as equal, since
        // both sides would be empty vectors.
        EXPECT_FALSE(bytes.empty()) << id;
        EXPECT_EQ(bytes, ChunkBytes(b, id)) << "chunk " << id;
    }
}

// The world map has the first load step, so a world still without layers after the exception shows
// that the chunks are checked before the first row loads. The unchanged sync value says the same
// of the map objects.
TEST_F(CWorldChunkTableTest, AMissingChunkOfAnyRowRefusesTheLoadBeforeAnythingLoads)
{
    ChangeTheWorld();
    const std::string saved = NewPath("wct_saved.sav");
    StoreTo(saved, CWorldChunkTable::World());
    for (uint16_t dropped : {200, 207, 210, 180, 170, 164, 163, 165, 162, 182, 161, 131, 140, 133, 137, 134, 135})
    {
        const std::string damaged = NewPath("wct_damaged_" + std::to_string(dropped) + ".sav");
        CopyWithout(saved, damaged, dropped);
        // Each round starts from an emptied world. Otherwise the layers of the round before would
        // still be there and HasLayers would say nothing about this load.
        FreshWorld();
        const uint32_t freshSync = m_pMgr->GetSyncValue();
        EXPECT_THROW(LoadFrom(damaged, CWorldChunkTable::World()), CKZInvalidMapException) << dropped;
        EXPECT_FALSE(g_WorldManager.HasLayers()) << dropped;
        EXPECT_EQ(m_pMgr->GetSyncValue(), freshSync) << dropped;
    }
    // The future events, the effects, the computer players, the vehicles
    // and the trader may be missing.
    for (uint16_t dropped : {142, 143, 150, 166, 167})
    {
        const std::string lighter = NewPath("wct_without_" + std::to_string(dropped) + ".sav");
        // Chunk 150 is never written, so for that id the copy is complete and the load shows that
        // its absence is accepted.
        CopyWithout(saved, lighter, dropped);
        FreshWorld();
        EXPECT_NO_THROW(LoadFrom(lighter, CWorldChunkTable::World())) << dropped;
    }
    // The copy itself is sound: with nothing dropped it loads.
    const std::string whole = NewPath("wct_whole.sav");
    CopyWithout(saved, whole, 0);
    FreshWorld();
    EXPECT_NO_THROW(LoadFrom(whole, CWorldChunkTable::World()));
    EXPECT_EQ(CEffects::GetEffects()->GetEffectCount(11), 1);
    // Without the effects the game loads with none.
    const std::string noEffects = NewPath("wct_no_effects.sav");
    CopyWithout(saved, noEffects, uint16_t(CEffects::CHUNK_ID));
    FreshWorld();
    EXPECT_NO_THROW(LoadFrom(noEffects, CWorldChunkTable::World()));
    EXPECT_EQ(CEffects::GetEffects()->GetEffectCount(11), 0);
    EXPECT_TRUE(g_WorldManager.HasLayers());
}

namespace
{
// The probes are plain functions without state of their own, so they record their calls here.
std::vector<std::string> g_Calls;

// The number serves as the name in the call list, the chunk id and the single byte of content.
// StoreProbe<3> records "store 3" and writes chunk 3 holding the byte 3.
template <int ID>
void StoreProbe(KZ::CMapFile& file)
{
    g_Calls.push_back("store " + std::to_string(ID));
    const uint8_t byte = uint8_t(ID);
    file.WriteChunk(uint16_t(ID), 0, 1, &byte);
}

// Reads nothing from the file; an entry in the list only proves that the table reached this row's
// load step.
template <int ID>
void LoadProbe(KZ::CMapFile&, const SWorldLoadArgs&)
{
    g_Calls.push_back("load " + std::to_string(ID));
}

constexpr uint16_t IDS_1[] = {1};
constexpr uint16_t IDS_2[] = {2};
constexpr uint16_t IDS_3[] = {3, 30};
constexpr uint16_t IDS_4[] = {4};
}  // namespace

// The two numbers in a row are its save step and its load step, and the flag after them says
// whether its chunks are required. Save steps 2, 1, 4, 3 give the order two, one, four, three.
// Load steps 3, 1, 2, 0 would give two, three, one, with row four left out.
TEST_F(CWorldChunkTableTest, StoresAndLoadsInTheirOwnOrders)
{
    // Row 3 stores a chunk 3 but not 30, so its load finds it incomplete.
    const SWorldChunkRow rows[] = {
        {"one", "one", "one", IDS_1, 2, 3, true, &StoreProbe<1>, &LoadProbe<1>},
        {"two", "two", "two", IDS_2, 1, 1, true, &StoreProbe<2>, &LoadProbe<2>},
        {"three", "three", "three", IDS_3, 4, 2, false, &StoreProbe<3>, &LoadProbe<3>},
        {"four", "four", "four", IDS_4, 3, 0, true, &StoreProbe<4>, &LoadProbe<4>},
    };
    const CWorldChunkTable table(rows);
    const std::string path = NewPath("wct_probe.sav");
    g_Calls.clear();
    StoreTo(path, table);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"store 2", "store 1", "store 4", "store 3"}));
    EXPECT_EQ(ChunkIdsInFileOrder(path), (std::vector<uint16_t>{2, 1, 4, 3}));

    // The optional row with a missing chunk is skipped, the row without a
    // load step is not read back.
    g_Calls.clear();
    LoadFrom(path, table);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"load 2", "load 1"}));

    // A required row with a missing chunk stops the load before any row.
    const SWorldChunkRow required[] = {
        {"two", "two", "two", IDS_2, 1, 1, true, &StoreProbe<2>, &LoadProbe<2>},
        {"three", "three", "three", IDS_3, 2, 2, true, &StoreProbe<3>, &LoadProbe<3>},
    };
    // Cleared so that an empty list afterwards proves something: row two comes first and its chunk
    // is present, so a check made row by row would have left "load 2" here.
    g_Calls.clear();
    EXPECT_THROW(LoadFrom(path, CWorldChunkTable(required)), CKZInvalidMapException);
    EXPECT_TRUE(g_Calls.empty());
}

// Each table breaks one rule and is otherwise valid, so the exception can be traced to that rule.
// The constructor itself refuses the table, before any file is involved.
TEST_F(CWorldChunkTableTest, RefusesATableWhoseStepsClash)
{
    const SWorldChunkRow sharedSave[] = {
        {"one", "one", "one", IDS_1, 1, 1, true, &StoreProbe<1>, &LoadProbe<1>},
        {"two", "two", "two", IDS_2, 1, 2, true, &StoreProbe<2>, &LoadProbe<2>},
    };
    const SWorldChunkRow sharedLoad[] = {
        {"one", "one", "one", IDS_1, 1, 2, true, &StoreProbe<1>, &LoadProbe<1>},
        {"two", "two", "two", IDS_2, 2, 2, true, &StoreProbe<2>, &LoadProbe<2>},
    };
    // A save step of 0 is refused even for a single row: unlike the load step, it can't be left
    // out.
    const SWorldChunkRow noSaveStep[] = {
        {"one", "one", "one", IDS_1, 0, 1, true, &StoreProbe<1>, &LoadProbe<1>},
    };
    // A load step of 0 means the row isn't loaded, so two rows may share it without clashing.
    const SWorldChunkRow twoUnloaded[] = {
        {"one", "one", "one", IDS_1, 1, 0, true, &StoreProbe<1>, &LoadProbe<1>},
        {"two", "two", "two", IDS_2, 2, 0, true, &StoreProbe<2>, &LoadProbe<2>},
    };
    EXPECT_THROW(CWorldChunkTable{sharedSave}, std::logic_error);
    EXPECT_THROW(CWorldChunkTable{sharedLoad}, std::logic_error);
    EXPECT_THROW(CWorldChunkTable{noSaveStep}, std::logic_error);
    EXPECT_NO_THROW(CWorldChunkTable{twoUnloaded});
}
