// The world's one life cycle: the game object's create and destroy orders,
// the services and objects a world holds while it exists and none after,
// and the same world on every build in one process.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistentClassTable.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/Effects/Effects.h"
#include "MapObjects/Animal/LandAnimal.h"
#include "MapObjects/EntityEvent.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/EntityTask.h"
#include "MapObjects/GameInfoRecord.h"
#include "MapObjects/IScreenPositions.h"
#include "MapObjects/ISelectionBox.h"
#include "MapObjects/ITiling.h"
#include "MapObjects/IWalkingLoader.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/Pile/Pile.h"
#include "MapObjects/Pile/TradePileRole.h"
#include "MapObjects/Settler/DoorRole.h"
#include "MapObjects/Settler/FleeRole.h"
#include "MapObjects/Settler/Settler.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingLoader.h"
#include "economy/ESMgr.h"
#include "logic/BoxSelection.h"
#include "logic/GameWorld.h"
#include "logic/LumenforgeScreenPositions.h"
#include "logic/PersistentClassList.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
std::vector<std::string> Names(std::span<const SGameWorldStep> steps, bool builtOnly = false)
{
    std::vector<std::string> names;
    for (const SGameWorldStep& step : steps)
        if (!builtOnly || step.m_pRun)
            names.push_back(step.m_pName);
    return names;
}

bool AnyServiceInstalled()
{
    return TServiceSlot<ITiling>::IsInstalled() || TServiceSlot<IFogging>::IsInstalled() ||
           TServiceSlot<IEcoSectorListener>::IsInstalled() || TServiceSlot<IWalkingLoader>::IsInstalled() ||
           TServiceSlot<ISelectionBox>::IsInstalled() || TServiceSlot<IScreenPositions>::IsInstalled();
}

SWorldMap Chunks(const CMapSource& map, std::vector<uint8_t>& land, std::vector<uint8_t>& objects)
{
    land = map.GetLandscapeChunk();
    objects = map.GetObjectChunk();
    return SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size());
}
}  // namespace

TEST(GameWorldTest, StepsRunInTheGameObjectsOrder)
{
    EXPECT_EQ(Names(CGameWorld::GetCreateSteps()),
              (std::vector<std::string>{"world services", "job-list table", "map-object manager", "settler values",
                                        "building data", "object data", "vehicle data", "game script manager",
                                        "computer players: init", "logic object: future events, effects",
                                        "group manager reset", "input processor reset", "logic ring buffer",
                                        "player set-up", "statistics reset", "international trader reset",
                                        "magic reset"}));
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
              (std::vector<std::string>{"world services", "map-object manager",
                                        "logic object: future events, effects", "group manager reset",
                                        "input processor reset", "player set-up"}));
    EXPECT_EQ(Names(CGameWorld::GetDestroySteps(), true),
              (std::vector<std::string>{"fog of war done", "graphics object-layer access cleared",
                                        "map-object manager deleted", "animal lists freed", "logic object deleted",
                                        "player manager reset", "tiling done", "world layers freed"}));
}

TEST(GameWorldTest, AWorldHoldsItsObjectsAndServicesOnlyWhileItExists)
{
    EXPECT_FALSE(CGameWorld::Exists());
    EXPECT_FALSE(AnyServiceInstalled());
    for (int round = 0; round < 3; ++round)
    {
        g_BoxSelection.m_Selection.push_back(40);
        CGameWorld::Create();
        ASSERT_TRUE(CGameWorld::Exists());
        ASSERT_NE(g_pMapObjectMgr, nullptr);
        ASSERT_NE(g_pGameInfoRecord, nullptr);
        EXPECT_EQ(g_pGameInfoRecord->m_uRandomState, CGameInfoRecord::RANDOM_START);
        // Ids 1..6 hold the role-less placeholder settlers.
        for (int id = 1; id <= CMapObjectMgr::PLACEHOLDER_COUNT; ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            ASSERT_NE(dynamic_cast<const CSettler*>(e), nullptr) << id;
            EXPECT_EQ(e->GetType(), CMapObjectMgr::PLACEHOLDER_SETTLER_TYPE);
        }
        EXPECT_EQ(g_pMapObjectMgr->GetFreeEntityId(), 7);
        EXPECT_TRUE(IsEntityGridActive());
        EXPECT_NE(CEffects::GetEffects(), nullptr);
        EXPECT_TRUE(g_BoxSelection.m_Selection.empty());
        EXPECT_EQ(&Service<ITiling>(), &g_Tiling);
        EXPECT_EQ(&Service<IFogging>(), &g_Fogging);
        EXPECT_EQ(&Service<IEcoSectorListener>(), &g_ESMgr);
        EXPECT_EQ(&Service<ISelectionBox>(), &g_InputSelectionBox);
        EXPECT_EQ(&Service<IWalkingLoader>(), &g_WalkingLoader);
        EXPECT_EQ(&Service<IScreenPositions>(), &g_LumenforgeScreenPositions);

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

TEST(GameWorldTest, TheSameMapBuildsTheSameWorldEveryTime)
{
    const CMapSource map = CMapSource::Parse("size 64\nfill ground 16\nrect ground 20 20 30 40 5\nrect owner 2 2 12 12 1\n"
                                             "rect owner 40 40 60 60 2\n");
    std::vector<uint8_t> land, objects;
    struct SWorldPrint
    {
        int m_iTiles, m_iSectors, m_iOwner1, m_iOwner2;
        bool operator==(const SWorldPrint&) const = default;
    };
    std::vector<SWorldPrint> prints;
    for (int round = 0; round < 3; ++round)
    {
        CGameInfoRecord clock;
        CGameWorld::Create(Chunks(map, land, objects), &clock);
        EXPECT_EQ(g_pGameInfoRecord, &clock);
        prints.push_back({g_Tiling.GetTilesInUse(), g_ESMgr.GetSectorCount(), g_Tiling.GetOwnerLandCells(1),
                          g_Tiling.GetOwnerLandCells(2)});
        // A reset keeps the clock record and drops the map.
        CGameWorld::Reset();
        EXPECT_EQ(g_pGameInfoRecord, &clock);
        EXPECT_FALSE(g_WorldManager.HasLayers());
        EXPECT_EQ(g_ESMgr.GetSectorCount(), 0);
        CGameWorld::Destroy();
    }
    EXPECT_EQ(prints[0].m_iSectors, 2);
    EXPECT_EQ(prints[0].m_iOwner1, 11 * 11);
    EXPECT_EQ(prints[1], prints[0]);
    EXPECT_EQ(prints[2], prints[0]);
}

TEST(GameWorldTest, AMapThatFailsItsChecksLeavesTheObjectsForDestroy)
{
    // A landscape chunk one byte short of a 64 by 64 map.
    std::vector<uint8_t> land(64 * 64 * 4 - 1), objects(64 * 64 * 4);
    EXPECT_THROW(CGameWorld::Create(SWorldMap::FromChunks(64, land.data(), land.size(), objects.data(), objects.size())),
                 CKZInvalidMapException);
    EXPECT_TRUE(CGameWorld::Exists());
    EXPECT_NE(g_pMapObjectMgr, nullptr);
    CGameWorld::Destroy();
    EXPECT_EQ(g_pMapObjectMgr, nullptr);
    EXPECT_FALSE(AnyServiceInstalled());
    // A blank map's side must be a whole number of blocks.
    EXPECT_THROW(CGameWorld::Create(SWorldMap::Blank(40)), CKZInvalidMapException);
    CGameWorld::Destroy();
    CGameWorld::Create(SWorldMap::Blank(48));
    EXPECT_EQ(g_WorldManager.GetWidth(), 48);
    CGameWorld::Destroy();
}

TEST(GameWorldTest, EveryBuiltPersistentClassHasItsFixedId)
{
    RegisterPersistentClasses();
    const std::span<const CPersistence::SClassEntry> list = GetPersistentClassList();
    ASSERT_EQ(list.size(), PERSISTENT_CLASS_NAMES.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].m_Name, PERSISTENT_CLASS_NAMES[i]) << i;
    EXPECT_EQ(CEntityTask::s_uClassID, 64u);
    EXPECT_EQ(CEntityEvent::s_uClassID, 65u);
    // Classes not built yet refuse their objects as bad classes.
    EXPECT_EQ(CPile::s_uClassID, 3u);
    EXPECT_EQ(CTradePileRole::s_uClassID, 15u);
    EXPECT_EQ(CLandAnimal::s_uClassID, 4u);
    EXPECT_EQ(CSettler::s_uClassID, 2u);
    EXPECT_EQ(CDoorRole::s_uClassID, 42u);
    EXPECT_EQ(CFleeRole::s_uClassID, 43u);
    for (const char* text : {" 20 1 ", " 16 1 ", " 73 1 ", " 37 1 "})
    {
        std::istringstream in(text);
        EXPECT_THROW(CPersistence::CreateFromStream(in), CPersistence::BadClassID) << text;
    }
}
