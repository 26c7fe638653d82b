// The world's one life cycle: the game object's create and destroy orders,
// the services and objects a world holds while it exists and none after,
// and the same world on every build in one process.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistInStream.h"
#include "BaseLib/PersistOutStream.h"
#include "Pathing/WalkingBase.h"
#include "libs/support/VHFileException.h"
#include "BaseLib/PersistentClassTable.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/EntityTask.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldCore/IDecoObjectCreator.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "Units/Building/BarrackRole.h"
#include "Units/Building/CastleRole.h"
#include "Units/Settler/BuilderRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/DiggerRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/DoorRole.h"
#include "Units/Settler/FleeRole.h"
#include "Units/Settler/FreeWorkerRole.h"
#include "Units/Settler/GardenerRole.h"
#include "Units/Settler/GeologistRole.h"
#include "Units/Settler/HouseWorkerRole.h"
#include "Units/Settler/HunterRole.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/PioneerRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SlaveRole.h"
#include "Units/Settler/TowerSoldier.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/Tiling.h"
#include "economy/DarkTribe.h"
#include "economy/ESMgr.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/PlayerTables.h"
#include "logic/GameSelection.h"
#include "logic/InputProcessor.h"
#include "logic/GameWorld.h"
#include "logic/LumenforgeScreenPositions.h"
#include "logic/PersistentClassList.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// Steps come out in table order. With builtOnly set, a step whose m_pRun is null is dropped, so
// one table can be checked twice: once for its whole order and once for the part that has a
// function to run.
std::vector<std::string> Names(std::span<const SGameWorldStep> steps, bool builtOnly = false)
{
    std::vector<std::string> names;
    for (const SGameWorldStep& step : steps)
        if (!builtOnly || step.m_pRun)
            names.push_back(step.m_pName);
    return names;
}

// The listed slots are joined by ||, so a single false result shows that all of them are empty.
bool AnyServiceInstalled()
{
    return TServiceSlot<ITiling>::IsInstalled() || TServiceSlot<IEntityGroups>::IsInstalled() ||
           TServiceSlot<IDecoObjectCreator>::IsInstalled() ||
           TServiceSlot<IEcoSectorListener>::IsInstalled() ||
           TServiceSlot<IGameSelection>::IsInstalled() || TServiceSlot<IGameSelection>::IsInstalled() ||
           TServiceSlot<ISettlerMgrService>::IsInstalled() || TServiceSlot<IDarkTribe>::IsInstalled() ||
           TServiceSlot<IGameSelection>::IsInstalled();
}

// The chunk bytes go into the caller's vectors because FromChunks gets only pointers and sizes;
// with local vectors those pointers would dangle on return. Keep both vectors alive and unchanged
// while the returned map is in use. A second call with the same vectors replaces their contents
// and so ends the use of the earlier map.
SWorldMap Chunks(const CMapSource& map, std::vector<uint8_t>& land, std::vector<uint8_t>& objects)
{
    land = map.GetLandscapeChunk();
    objects = map.GetObjectChunk();
    return SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size());
}
// Counts occupied cells, not objects: each comparison adds 0 or 1. The layer pointer is
// dereferenced for every cell, so call this only while a world with a map exists.
int StaticObjectCells()
{
    int cells = 0;
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        cells += (*g_WorldManager.GetStaticObjectLayer())[size_t(cell)] != 0;
    return cells;
}

// Every people's settler types have their own first sprite, so every type
// has a default job list.
class CSpriteIndex final : public IGfxSpriteIndex
{
public:
    // People 0 with group 3 gives 1003 and people 1 with group 3 gives 2003, so the results stay
    // distinct as long as groups lie in 0 to 999. The + 1 keeps people 0 away from index 0.
    int GetFirstSpriteIndex(int people, int group) override { return 1000 * (people + 1) + group; }
};

// The installation's folder for the tests that read its data, and the
// default folder again afterwards.
class CGameFolder
{
public:
    // The folder is static state shared by the whole process, so a test that set it by hand would
    // pass it on to the next one. As a scoped object it is also put back when an ASSERT leaves the
    // test early.
    explicit CGameFolder(const char* folder) { CGameWorld::SetGameFolder(folder); }
    // This sets the default, not the folder that was in force before, so two nested guards would
    // both end at the default.
    ~CGameFolder() { CGameWorld::SetGameFolder("."); }
    // A copy would put the default folder back at its own end, while the first object's scope
    // still needs the installation's folder.
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;
};
}  // namespace

TEST(GameWorldTest, StepsRunInTheGameObjectsOrder)
{
    // Whole lists are compared, so a step that is added, renamed or moved fails here, not only one
    // that is missing. Of these 17 names, the list of built steps further down lacks three: the
    // logic ring buffer, the statistics reset and the magic reset.
    EXPECT_EQ(Names(CGameWorld::GetCreateSteps()),
              (std::vector<std::string>{"world services", "job-list table", "map-object manager", "settler values",
                                        "building data", "object data", "vehicle data", "game script manager",
                                        "computer players: init", "logic object: future events, effects",
                                        "group manager reset", "input processor reset", "logic ring buffer",
                                        "player set-up", "statistics reset", "international trader reset",
                                        "magic reset"}));
    // These steps have a table of their own because they need a map to work on, for example to
    // populate it with animals.
    EXPECT_EQ(Names(CGameWorld::GetAfterMapSteps()),
              (std::vector<std::string>{"computer players: activate", "local player slot", "map script start",
                                        "animals: populate map"}));
    EXPECT_EQ(Names(CGameWorld::GetDestroySteps()),
              (std::vector<std::string>{"fog of war done", "graphics object-layer access cleared",
                                        "computer players: done", "game script manager deleted",
                                        "job-list table deleted", "map-object manager deleted", "animal lists freed",
                                        "logic object deleted", "logic ring buffer deleted", "player manager reset",
                                        "tiling done", "world layers freed"}));
    EXPECT_EQ(Names(CGameWorld::GetLogicResetSteps()),
              (std::vector<std::string>{"animal counters", "decoration tables", "piles", "buildings",
                                        "settler counters", "vehicle counters", "economy sectors", "statistics",
                                        "future events deleted", "effects deleted"}));
    // What is built so far.
    EXPECT_EQ(Names(CGameWorld::GetCreateSteps(), true),
              (std::vector<std::string>{"world services", "job-list table", "map-object manager", "settler values",
                                        "building data", "object data", "vehicle data", "game script manager",
                                        "computer players: init", "logic object: future events, effects",
                                        "group manager reset", "input processor reset", "player set-up",
                                        "international trader reset"}));
    // Eleven of the twelve destroy steps are expected to have a function; the logic ring buffer is
    // the one without.
    EXPECT_EQ(Names(CGameWorld::GetDestroySteps(), true),
              (std::vector<std::string>{"fog of war done", "graphics object-layer access cleared",
                                        "computer players: done", "game script manager deleted",
                                        "job-list table deleted", "map-object manager deleted",
                                        "animal lists freed", "logic object deleted", "player manager reset",
                                        "tiling done", "world layers freed"}));
    // Here the built list equals the full one: all ten reset steps are expected to have a
    // function.
    EXPECT_EQ(Names(CGameWorld::GetLogicResetSteps(), true),
              (std::vector<std::string>{"animal counters", "decoration tables", "piles", "buildings",
                                        "settler counters", "vehicle counters", "economy sectors", "statistics",
                                        "future events deleted", "effects deleted"}));
}

TEST(GameWorldTest, AWorldHoldsItsObjectsAndServicesOnlyWhileItExists)
{
    // The world is process-wide state, so these two checks also fail when an earlier test in the
    // same process left its world behind.
    EXPECT_FALSE(CGameWorld::Exists());
    EXPECT_FALSE(AnyServiceInstalled());
    // One round would show only that a world can be built and destroyed. The repeats show that
    // nothing of a destroyed world reaches the next one.
    for (int round = 0; round < 3; ++round)
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
        ASSERT_TRUE(CGameWorld::Exists());
        ASSERT_NE(g_pMapObjectMgr, nullptr);
        // No clock record was passed to Create, so the world has to supply one itself, with the
        // generator at its start state.
        ASSERT_NE(g_pGameInfoRecord, nullptr);
        EXPECT_EQ(g_pGameInfoRecord->m_uRandomState, CGameInfoRecord::RANDOM_START);
        // Ids 1..6 hold the role-less placeholder settlers.
        for (int id = 1; id <= CMapObjectMgr::PLACEHOLDER_COUNT; ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            // The cast gives null both for an empty id and for an entity of another class, so this
            // assertion also guards the call through e on the next line.
            ASSERT_NE(dynamic_cast<const CSettler*>(e), nullptr) << id;
            EXPECT_EQ(e->GetType(), CMapObjectMgr::PLACEHOLDER_SETTLER_TYPE);
        }
        // The first free id follows the placeholders: 6 + 1 = 7.
        EXPECT_EQ(g_pMapObjectMgr->GetFreeEntityId(), 7);
        EXPECT_TRUE(IsEntityGridActive());
        EXPECT_NE(CEffects::GetEffects(), nullptr);
        EXPECT_TRUE(GetInputProcessor().GetSelection().empty()) << "the last round's selection";
        // Addresses are compared, so the slot must lead to the global object itself and not to an
        // equal one.
        EXPECT_EQ(&Service<ITiling>(), &g_Tiling);
        EXPECT_EQ(&Service<IEcoSectorListener>(), &g_ESMgr);
        EXPECT_EQ(&Service<IDarkTribe>(), static_cast<IDarkTribe*>(&g_DarkTribe));
        EXPECT_EQ(&Service<IGameSelection>(), &GetGameSelection());
        // The id is left selected on purpose. The next round expects an empty selection right
        // after Create, which holds only if the selection is cleared between the two worlds.
        GetInputProcessor().AddToSelection(1);
        EXPECT_EQ(GetInputProcessor().GetSelection().size(), 1u);
        {
            // The world's path finding reads a stored walker back.
            CPersistOutStream out;
            // The walker goes out through its own Save and comes back through the tiling service,
            // so the two sides must agree on the byte format, including how the kind is stored.
            CreateWalking(WalkKind::WORKER, 2)->Save(out);
            CPersistInStream in(out.str());
            const std::unique_ptr<CWalking> loaded = Service<ITiling>().LoadWalking(in);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetKind(), WalkKind::WORKER);
        }
        // Equal pointers mean that the service hands out the input processor's own container, so a
        // later change of the selection shows through the service without an update.
        EXPECT_EQ(Service<IGameSelection>().GetSelectedIds(), &GetInputProcessor().GetSelection());

        CGameWorld::Destroy();
        EXPECT_FALSE(CGameWorld::Exists());
        EXPECT_EQ(g_pMapObjectMgr, nullptr);
        EXPECT_EQ(g_pGameInfoRecord, nullptr);
        EXPECT_FALSE(IsEntityGridActive());
        EXPECT_EQ(CEffects::GetEffects(), nullptr);
        EXPECT_FALSE(g_WorldManager.HasLayers());
        EXPECT_FALSE(AnyServiceInstalled());
    }
    // Destroying without a world does nothing.
    CGameWorld::Destroy();
    EXPECT_FALSE(CGameWorld::Exists());
}

TEST(GameWorldTest, TheEffectsCoverTheMapOfTheClockRecord)
{
    // The world works on this very record and does not replace it, so the record must outlive the
    // world: Destroy comes before the end of the scope.
    CGameInfoRecord clock;
    // No map is passed, so these sides are the only source of the bounds that the effects check
    // against.
    clock.m_iMapSize = clock.m_iMapSize2 = 64;
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &clock);
    ASSERT_NE(CEffects::GetEffects(), nullptr);
    CEffects& effects = *CEffects::GetEffects();
    // With a side of 64 the valid coordinates are 0 to 63, so (63, 63) is the last cell.
    // CreateEffect answers 0 for a refused effect, and the next two calls step over the edge in x
    // alone and in y alone.
    EXPECT_NE(effects.CreateEffect(1, 63, 63), 0);
    EXPECT_EQ(effects.CreateEffect(1, 64, 63), 0);
    EXPECT_EQ(effects.CreateEffect(1, 63, 64), 0);
    CGameWorld::Destroy();
}

TEST(GameWorldTest, TheSameMapBuildsTheSameWorldEveryTime)
{
    // Rectangles include both corners: 2 to 12 is 11 cells a side. The two owner areas lie apart
    // and have different owners, which gives the two economy sectors expected below.
    const CMapSource map = CMapSource::Parse("size 64\nfill ground 16\nrect ground 20 20 30 40 5\nrect owner 2 2 12 12 1\n"
                                             "rect owner 40 40 60 60 2\n");
    std::vector<uint8_t> land, objects;
    struct SWorldPrint
    {
        int m_iTiles, m_iSectors, m_iOwner1, m_iOwner2;
        // The defaulted operator compares all members, so a value added to the struct joins the
        // comparison of the rounds by itself.
        bool operator==(const SWorldPrint&) const = default;
    };
    std::vector<SWorldPrint> prints;
    for (int round = 0; round < 3; ++round)
    {
        // A fresh record in each round gives every build the same starting point. Reusing one
        // would carry its state from round to round and make a difference hard to place.
        CGameInfoRecord clock;
        CGameWorld::Create(Chunks(map, land, objects).WithData(WORLD_DATA_NONE), &clock);
        EXPECT_EQ(g_pGameInfoRecord, &clock);
        // The values follow the order of the struct's members. They must be read before Reset,
        // which drops the map and leaves no sectors to count.
        prints.push_back({g_Tiling.GetTilesInUse(), g_ESMgr.GetSectorCount(), g_Tiling.GetOwnerLandCells(1),
                          g_Tiling.GetOwnerLandCells(2)});
        // A reset keeps the clock record and drops the map.
        CGameWorld::Reset();
        EXPECT_EQ(g_pGameInfoRecord, &clock);
        EXPECT_FALSE(g_WorldManager.HasLayers());
        EXPECT_EQ(g_ESMgr.GetSectorCount(), 0);
        CGameWorld::Destroy();
    }
    // The first round is held to known numbers and the others to the first. Without the fixed
    // numbers, three equally wrong builds would pass.
    EXPECT_EQ(prints[0].m_iSectors, 2);
    EXPECT_EQ(prints[0].m_iOwner1, 11 * 11);
    EXPECT_EQ(prints[1], prints[0]);
    EXPECT_EQ(prints[2], prints[0]);
}

// A program whose first call is a world's create and which never destroys
// it ends cleanly: the world left at the end is destroyed once, while its
// state is still there. The child starts afresh, so this create is its first.
TEST(GameWorldTest, AProgramThatLeavesItsFirstWorldEndsCleanly)
{
    // The threadsafe style runs the test program again for the child instead of only forking it. A
    // plain fork would inherit the state that earlier tests left, and the child's create would not
    // be the first in its process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The outer parentheses turn the two calls into one comma expression, so the macro takes them
    // as a single argument. std::exit runs the destructors of static objects, which is where a
    // leftover world has to be torn down; a crash there ends the child with a signal instead of
    // code 0.
    EXPECT_EXIT((CGameWorld::Create(SWorldMap::Blank(64).WithData(WORLD_DATA_NONE)), std::exit(0)),
                ::testing::ExitedWithCode(0), "");
}

TEST(GameWorldTest, AMapThatFailsItsChecksLeavesTheObjectsForDestroy)
{
    // A landscape chunk one byte short of a 64 by 64 map.
    std::vector<uint8_t> land(64 * 64 * 4 - 1), objects(64 * 64 * 4);
    // At four bytes a cell the map needs 64 * 64 * 4 = 16384 bytes, and the landscape has 16383.
    // The object chunk has its full size, so only the landscape can cause the refusal.
    EXPECT_THROW(CGameWorld::Create(SWorldMap::FromChunks(64, land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE)),
                 CKZInvalidMapException);
    // The exception comes after the world's objects were made and does not undo them. A caller
    // that catches it still has to call Destroy.
    EXPECT_TRUE(CGameWorld::Exists());
    EXPECT_NE(g_pMapObjectMgr, nullptr);
    CGameWorld::Destroy();
    EXPECT_EQ(g_pMapObjectMgr, nullptr);
    EXPECT_FALSE(AnyServiceInstalled());
    // A blank map's side must be a whole number of blocks.
    EXPECT_THROW(CGameWorld::Create(SWorldMap::Blank(40).WithData(WORLD_DATA_NONE)), CKZInvalidMapException);
    // Destroy does nothing when there is no world, so it can follow a refused create whatever that
    // create left.
    CGameWorld::Destroy();
    // The passing size lies close to the refused one, which ties the refusal to the block rule and
    // not to a map being small.
    CGameWorld::Create(SWorldMap::Blank(48).WithData(WORLD_DATA_NONE));
    EXPECT_EQ(g_WorldManager.GetWidth(), 48);
    CGameWorld::Destroy();
}

TEST(GameWorldTest, EveryBuiltPersistentClassHasItsFixedId)
{
    RegisterPersistentClasses();
    const std::span<const CPersistence::SClassEntry> list = GetPersistentClassList();
    // This must stop the test, since the loop below uses one index for both lists and would read
    // past the end of the shorter one.
    ASSERT_EQ(list.size(), PERSISTENT_CLASS_NAMES.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].m_Name, PERSISTENT_CLASS_NAMES[i]) << i;
    // The ids are written out as numbers instead of being derived from the list. If a class moved
    // in both lists together, the loop above would still pass, and these lines would catch the
    // changed id.
    EXPECT_EQ(CEntityTask::s_uClassID, 64u);
    EXPECT_EQ(CEntityEvent::s_uClassID, 65u);
    EXPECT_EQ(CPile::s_uClassID, 3u);
    EXPECT_EQ(CTradePileRole::s_uClassID, 15u);
    EXPECT_EQ(CLandAnimal::s_uClassID, 4u);
    EXPECT_EQ(CSettler::s_uClassID, 2u);
    EXPECT_EQ(CDoorRole::s_uClassID, 42u);
    EXPECT_EQ(CFleeRole::s_uClassID, 43u);
    EXPECT_EQ(CBuilderRole::s_uClassID, 36u);
    EXPECT_EQ(CCarrierRole::s_uClassID, 37u);
    EXPECT_EQ(CDiggerRole::s_uClassID, 39u);
    EXPECT_EQ(CHunterRole::s_uClassID, 40u);
    EXPECT_EQ(CFreeWorkerRole::s_uClassID, 44u);
    EXPECT_EQ(CHouseWorkerRole::s_uClassID, 47u);
    EXPECT_EQ(CBarrackRole::s_uClassID, 17u);
    EXPECT_EQ(CCastleRole::s_uClassID, 20u);
    EXPECT_EQ(CMilitaryBuildingRole::s_uClassID, 26u);
    EXPECT_EQ(CTowerSoldier::s_uClassID, 56u);
    EXPECT_EQ(CPioneerRole::s_uClassID, 49u);
    EXPECT_EQ(CDonkeyRole::s_uClassID, 41u);
    EXPECT_EQ(CDarkGardenerRole::s_uClassID, 38u);
    EXPECT_EQ(CGardenerRole::s_uClassID, 45u);
    EXPECT_EQ(CGeologistRole::s_uClassID, 46u);
    EXPECT_EQ(CSlaveRole::s_uClassID, 53u);
}

// A game's world reads the installation's data: the job lists, the settler
// values with the settler manager, the object data with the decorations'
// creator; the map's decorations, settlers and piles stand on the map; the
// group manager answers for the entities' groups (an entity that dies
// leaves them through that service). All of it is gone again
// after Destroy, and the next game builds the same.
TEST(GameWorldTest, AGameWorldReadsTheInstallationAndPlacesTheMapsObjects)
{
    const CGameFolder folder(KS_GAME_DIR);
    CSpriteIndex sprites;
    // Declared after the sprites it points to, so it is destroyed first and the slot never holds a
    // dead object.
    const TScopedService<IGfxSpriteIndex> spriteService(&sprites);
    const CMapSource map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/TestSmall.txt");
    std::vector<uint8_t> land, objects;
    // These vectors must live as long as the world description below, which gets pointers into
    // them and is used for every build of this test.
    const std::vector<uint8_t> settlers = map.GetSettlerChunk();
    const std::vector<uint8_t> piles = map.GetPileChunk();
    // With no settlers or no piles in the map, the later counts would agree at zero and prove
    // nothing.
    ASSERT_GT(map.GetSettlerCount(), 0u);
    ASSERT_GT(map.GetPileCount(), 0u);
    const SWorldMap world = Chunks(map, land, objects)
                                .WithSettlers(settlers.data(), settlers.size(), map.GetSettlerCount())
                                .WithPiles(piles.data(), piles.size(), map.GetPileCount());

    // This world has the same map but no data. Its counts are the baseline for the later
    // comparisons, so the test need not assume that a map without object data leaves the static
    // layer empty.
    CGameInfoRecord bare;
    CGameWorld::Create(world.WithData(WORLD_DATA_NONE), &bare);
    EXPECT_EQ(CGameWorld::GetData(), uint32_t(WORLD_DATA_NONE));
    EXPECT_EQ(g_pJobInfoMgr, nullptr);
    EXPECT_EQ(g_pSettlerMgr, nullptr);
    EXPECT_FALSE(TServiceSlot<IDecoObjectCreator>::IsInstalled());
    const int bareObjectCells = StaticObjectCells();
    // The lowest free id serves as a measure of how many entities were placed; it is compared with
    // the full world's at the end.
    const int bareEntities = g_pMapObjectMgr->GetFreeEntityId();
    CGameWorld::Destroy();

    // Each part of the data brings its own objects only.
    for (const uint32_t data : {uint32_t(WORLD_DATA_SETTLERS), uint32_t(WORLD_DATA_OBJECTS)})
    {
        SCOPED_TRACE(data);
        CGameInfoRecord clock;
        CGameWorld::Create(world.WithData(data), &clock);
        // This flag hides the vector of the same name inside the loop. The map's settler bytes are
        // still in use through the world description.
        const bool settlers = data == WORLD_DATA_SETTLERS;
        // Comparing with the flag checks both directions: the settler data must bring the table,
        // and the object data alone must not.
        EXPECT_EQ(g_pJobInfoMgr != nullptr, settlers);
        EXPECT_EQ(g_pSettlerMgr != nullptr, settlers);
        EXPECT_EQ(TServiceSlot<ISettlerMgrService>::IsInstalled(), settlers);
        EXPECT_EQ(TServiceSlot<IDecoObjectCreator>::IsInstalled(), !settlers);
        // The > is evaluated before the comparison with the flag: object data must raise the cell
        // count above the baseline, and settler data alone must not.
        EXPECT_EQ(StaticObjectCells() > bareObjectCells, !settlers);
        CGameWorld::Destroy();
    }

    std::vector<int> entityCounts;
    for (int round = 0; round < 2; ++round)
    {
        CGameInfoRecord clock;
        // No WithData here: the description then asks for WORLD_DATA_ALL, as the next line checks.
        CGameWorld::Create(world, &clock);
        EXPECT_EQ(CGameWorld::GetData(), uint32_t(WORLD_DATA_ALL));
        ASSERT_NE(g_pJobInfoMgr, nullptr);
        ASSERT_NE(g_pSettlerMgr, nullptr);
        EXPECT_EQ(&Service<ISettlerMgrService>(), &g_pSettlerMgr->GetService());
        EXPECT_TRUE(TServiceSlot<IDecoObjectCreator>::IsInstalled());
        EXPECT_TRUE(DecoObjMgr::Get().HasObjectInfo());
        EXPECT_EQ(&Service<IEntityGroups>(), static_cast<IEntityGroups*>(&g_cGroupMgr));
        EXPECT_GT(StaticObjectCells(), bareObjectCells);
        // The six placeholders are settlers too, but this count leaves them out; otherwise it
        // would be six above the map's number.
        EXPECT_EQ(g_pSettlerMgr->GetAliveCount(), int(map.GetSettlerCount()));
        // A pile record on a cell that a settler took stays off the map.
        int freePileCells = 0;
        // Each record starts with x and then y as 16-bit values, low byte first: the bytes 20, 0,
        // 30, 0 mean cell (20, 30), and 44, 1 would mean 44 + 256 = 300. Only records whose cell
        // holds no moving entity are counted.
        for (size_t i = 0; i < piles.size(); i += PileMgr::MAP_RECORD_SIZE)
            freePileCells += g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(
                                 piles[i] | piles[i + 1] << 8, piles[i + 2] | piles[i + 3] << 8)) == 0;
        EXPECT_GT(freePileCells, 0);
        EXPECT_EQ(g_cPileMgr.GetPileCount(), freePileCells);
        // Taken before Reset, which removes the map's entities.
        entityCounts.push_back(g_pMapObjectMgr->GetFreeEntityId());

        // Every map settler has its job list.
        int mapSettlers = 0;
        // The scan starts behind the placeholders, which pass the cast but have no role, and
        // includes the upper mark itself. An empty id or an entity of another class gives a null
        // cast and is skipped.
        for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const auto* settler = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id)))
            {
                ++mapSettlers;
                // Checked on its own because the comparison below would also pass if both sides
                // were null.
                EXPECT_NE(settler->GetJobList(), nullptr) << id;
                EXPECT_EQ(settler->GetJobList(), g_pJobInfoMgr->GetJobList(settler->GetRace(), settler->GetType()))
                    << id;
            }
        // Shows that the scan met every map settler, so the checks inside it cannot have passed by
        // finding nothing.
        EXPECT_EQ(mapSettlers, int(map.GetSettlerCount()));

        // A fresh world in its place reads the same data, without the map.
        CGameWorld::Reset();
        EXPECT_EQ(CGameWorld::GetData(), uint32_t(WORLD_DATA_ALL));
        ASSERT_NE(g_pSettlerMgr, nullptr);
        EXPECT_EQ(g_pSettlerMgr->GetAliveCount(), 0);
        // The manager is looked up again after Reset: the slot must lead to the manager that
        // exists now, not to the one from before.
        EXPECT_EQ(&Service<ISettlerMgrService>(), &g_pSettlerMgr->GetService());
        EXPECT_NE(g_pJobInfoMgr, nullptr);
        EXPECT_TRUE(TServiceSlot<IDecoObjectCreator>::IsInstalled());
        EXPECT_EQ(g_pGameInfoRecord, &clock);

        CGameWorld::Destroy();
        EXPECT_EQ(g_pJobInfoMgr, nullptr);
        EXPECT_EQ(g_pSettlerMgr, nullptr);
        EXPECT_EQ(g_cPileMgr.GetPileCount(), 0);
        EXPECT_FALSE(AnyServiceInstalled());
    }
    // The first round must exceed the baseline and the second must equal the first, so a build
    // that places nothing fails even though its rounds agree.
    EXPECT_GT(entityCounts[0], bareEntities);
    EXPECT_EQ(entityCounts[0], entityCounts[1]);
}

// A world that asks for data needs the installation folder: a folder
// without its game.lib fails with that name, and Destroy frees what was
// built; a world without data needs no
// installation at all.
TEST(GameWorldTest, TheDataComeFromTheGameFolderOnly)
{
    // The folder must not exist on the machine that runs the test, since the error below is
    // expected to be a missing file.
    const CGameFolder folder("/nonexistent-keystead-folder");
    CGameWorld::Create(SWorldMap::Blank(48).WithData(WORLD_DATA_NONE));
    EXPECT_TRUE(g_WorldManager.HasLayers());
    CGameWorld::Destroy();

    for (const uint32_t data : {uint32_t(WORLD_DATA_SETTLERS), uint32_t(WORLD_DATA_OBJECTS)})
    {
        try
        {
            // The second pass calls Create on top of what the first failed one left, with no
            // Destroy between them. One Destroy after the loop has to clear it all.
            CGameWorld::Create(SWorldMap::Data(data));
            // Reached only when Create does not throw. Without it, a build that wrongly succeeds
            // would pass unnoticed, as the checks sit in the catch block.
            ADD_FAILURE() << "no installation, yet a world with data " << data << " was built";
        }
        catch (const CVHFileException& error)
        {
            // EXPECT_THROW would check only the type; the catch block also checks the cause and
            // the file name, which must be the set folder joined with game.lib.
            EXPECT_EQ(error.Cause(), CVHFileException::CAUSE_FILE_NOT_FOUND);
            EXPECT_STREQ(error.FileName(), "/nonexistent-keystead-folder/game.lib");
        }
    }
    EXPECT_TRUE(CGameWorld::Exists());
    EXPECT_EQ(g_pJobInfoMgr, nullptr);
    CGameWorld::Destroy();
    EXPECT_FALSE(AnyServiceInstalled());
    EXPECT_EQ(g_pMapObjectMgr, nullptr);
}

// The animals draw on the game's random numbers: a world populates them only
// when its data name the animal configuration, as a game's world does.
TEST(GameWorldTest, OnlyAWorldWithTheAnimalDataPopulatesItsAnimals)
{
    const CGameFolder folder(KS_GAME_DIR);
    CSpriteIndex sprites;
    const TScopedService<IGfxSpriteIndex> spriteService(&sprites);
    const CMapSource map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/TestSmall.txt");
    std::vector<uint8_t> land, objects;
    // Settlers and piles are left out because the test asks only about the animals.
    const SWorldMap world = Chunks(map, land, objects);
    for (const uint32_t data : {uint32_t(WORLD_DATA_ALL), uint32_t(WORLD_DATA_ANIMALS), uint32_t(WORLD_DATA_GAME)})
    {
        SCOPED_TRACE(data);
        CGameInfoRecord clock;
        CGameWorld::Create(world.WithData(data), &clock);
        // WORLD_DATA_ALL does not include the animal data, despite its name; the other two values
        // do. A new use of WORLD_DATA_ALL must not count on animals being there.
        EXPECT_EQ(g_cAnimalMgr.IsPopulated(), data != WORLD_DATA_ALL);
        CGameWorld::Destroy();
        EXPECT_FALSE(g_cAnimalMgr.IsPopulated());
    }
    // Without a map there is nothing to populate.
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_GAME));
    EXPECT_FALSE(g_cAnimalMgr.IsPopulated());
    CGameWorld::Destroy();
}

// The building data bring the buildings' services and the map's buildings;
// a world without them keeps neither, and the same records place nothing.
TEST(GameWorldTest, OnlyAWorldWithTheBuildingDataPlacesTheMapsBuildings)
{
    const CGameFolder folder(KS_GAME_DIR);
    const CMapSource map = CMapSource::Parse("size 64\nfill ground 16\nrect owner 10 10 30 30 1\n"
                                             "building 20 20 48 1\nbuilding 40 40 48 2\n");
    const std::vector<uint8_t> buildings = map.GetBuildingChunk();
    ASSERT_EQ(map.GetBuildingCount(), 2u);
    std::vector<uint8_t> land, objects;
    // The count of 2 is the one asserted above. The building bytes stay in their vector, which
    // must outlive both builds.
    const SWorldMap world = Chunks(map, land, objects).WithBuildings(buildings.data(), buildings.size(), 2);
    for (const uint32_t data : {uint32_t(WORLD_DATA_NONE), uint32_t(WORLD_DATA_BUILDINGS)})
    {
        SCOPED_TRACE(data);
        const bool reads = data == WORLD_DATA_BUILDINGS;
        CGameInfoRecord clock;
        // The world is first made without a map, and BuildNewWorld adds the map later. The gap
        // between them is needed to set the player records, which decide whose buildings are
        // placed.
        CGameWorld::Create(SWorldMap::Data(data), &clock);
        EXPECT_EQ(TServiceSlot<IBuildingService>::IsInstalled(), reads);
        EXPECT_EQ(TServiceSlot<IBuildingService>::IsInstalled(), reads);
        if (reads)
        {
            EXPECT_TRUE(BuildingInfoTable::Get().IsLoaded());
        }
        // Only player 1 takes part: the second record is of nobody.
        g_aPlayerRecords[1].m_iRace = 0;
        // A race of -1 keeps player 2 out while player 1 plays with race 0, so of the two building
        // records only the one at (20, 20) can be placed.
        g_aPlayerRecords[2].m_iRace = -1;
        CGameWorld::BuildNewWorld(world);
        // One building, not two, shows that the record of the absent player was skipped; zero
        // shows that without building data even player 1's record has no effect.
        EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), reads ? 1 : 0);
        if (reads)
        {
            const CBuilding* castle = GetBuilding(GetBuildingMgr().GetFirstBuildingId(1, BuildingType::CASTLE));
            // The look-up goes through an id, so a missing castle shows up as a null building; the
            // test must stop before reading its position.
            ASSERT_NE(castle, nullptr);
            EXPECT_EQ(castle->GetX(), 20);
            EXPECT_EQ(castle->GetY(), 20);
        }
        CGameWorld::Destroy();
        EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), 0);
        EXPECT_FALSE(TServiceSlot<IBuildingService>::IsInstalled());
        EXPECT_FALSE(TServiceSlot<IBuildingService>::IsInstalled());
    }
}

// The map's record count is held to what its bytes hold.
TEST(GameWorldTest, MapBuildingsReadNoMoreRecordsThanTheCountOrTheBytesHold)
{
    const CGameFolder folder(KS_GAME_DIR);
    const CMapSource map = CMapSource::Parse("size 64\nfill ground 16\nbuilding 20 20 48 1\nbuilding 40 40 48 1\n");
    const std::vector<uint8_t> records = map.GetBuildingChunk();
    // Fixes the byte side of the comparison: the chunk holds exactly two records, so a count of 3
    // claims one more than there is.
    ASSERT_EQ(records.size(), 2u * CBuildingMgr::MAP_RECORD_SIZE);
    std::vector<uint8_t> land, objects;
    // Each pair is the claimed count and the buildings expected, which is the smaller of the count
    // and the two stored records: 0 gives 0, 1 gives 1, 2 gives 2, and 3 still gives 2.
    for (const auto& [count, placed] : {std::pair{0u, 0}, std::pair{1u, 1}, std::pair{2u, 2}, std::pair{3u, 2}})
    {
        SCOPED_TRACE(count);
        CGameInfoRecord clock;
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_BUILDINGS), &clock);
        // Both records belong to player 1, so this one player is enough and no record is lost for
        // want of an owner. It is set after Create, whose steps include the player set-up.
        g_aPlayerRecords[1].m_iRace = 0;
        // The full byte size is passed every time and only the count changes, so a lower result
        // can come only from the count.
        CGameWorld::BuildNewWorld(Chunks(map, land, objects).WithBuildings(records.data(), records.size(), count));
        EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), placed);
        CGameWorld::Destroy();
    }
}
