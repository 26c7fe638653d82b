#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Units/Building/BarrackRole.h"
#include "Units/Building/BigTempleRole.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/CastleRole.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/EyeCatcherRole.h"
#include "Units/Building/GatherBuildingRole.h"
#include "Units/Building/LookoutTowerRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/MineRole.h"
#include "Units/Building/NullBuildingRole.h"
#include "Units/Building/ProductionBuildingRole.h"
#include "Units/Building/ResidenceBuildingRole.h"
#include "Units/Building/SimpleBuildingRole.h"
#include "Units/Building/SmallTempleRole.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/WorkUpBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/IEcoSectorService.h"

namespace
{
constexpr int SAWMILL = 3;
constexpr int COALMINE = 17;
constexpr int TOOLSMITH = 21;
constexpr int STORAGEAREA = 34;
constexpr int SMALLTEMPLE = 43;
constexpr int BIGTEMPLE = 44;
constexpr int VEHICLE_HALL = 23;
constexpr int BARRACKS = 24;
constexpr int DARK_PLAYER = 4;
constexpr uint32_t EVERY_FINISHED_KIND = 0x1FFFFE;

class StandInRoleLoadTest : public WorkerBuildingFixture
{
protected:
    // A finished building as a build without its role kept it.
    int AddStandIn(int x, int type, int health, int player = 1)
    {
        const int id = GetBuildingMgr().AddBuilding(x, CY, player, type, false);
        CBuilding* building = GetBuilding(id);
        auto role = std::make_unique<CNullBuildingRole>(building->GetRole()->GetRoleKind());
        CNullBuildingRole& standIn = *role;
        building->ReplaceRole(std::move(role));
        standIn.Init(*building);
        building->SetHealth(health);
        // The piles the building's real role laid out never existed then.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (const int pile = g_WorldManager.GetPileAt(cell))
                g_cPileMgr.DeletePile(pile);
        for (int i = 0; i < 40; ++i)
            Tick();
        return id;
    }

    // Stores the buildings, builds a fresh world and loads them back as a
    // saved game whose build kept the kinds given in the stand-in form.
    std::string Reload(uint32_t standInKinds)
    {
        const std::string text = GetBuildingMgr().StoreBuildingsText();
        const std::vector<uint8_t> digger = GetBuildingMgr().StoreDiggerBytes();
        m_Settlers.reset();
        CGameWorld::Destroy();
        m_bWorld = false;
        m_Towers.m_Towers.clear();
        BuildWorld(m_sSource);
        TServiceSlot<IEcoSectorService>::Install(&m_Promising);
        m_Settlers.emplace();
        GetBuildingMgr().SetStoredStandInKinds(standInKinds);
        GetBuildingMgr().LoadChunks(text.data(), text.size(), digger.data(), digger.size());
        GetBuildingMgr().SetStoredStandInKinds(0);
        return text;
    }
};

TEST_F(StandInRoleLoadTest, AGameSavedWithStandInRolesLoadsThemAsJustFinished)
{
    const int smith = AddStandIn(CX, TOOLSMITH, 40);
    const int mine = AddStandIn(CX - 8, COALMINE, 200);
    const int mill = AddStandIn(CX + 8, SAWMILL, 255);
    for (const int id : {smith, mine, mill})
        ASSERT_EQ(PileMgr::GetPile(g_WorldManager.GetPileAt(GetBuilding(id)->GetFlagCellIndex())), nullptr);
    Reload(EVERY_FINISHED_KIND);

    const auto* toolsmith = dynamic_cast<CProductionBuildingRole*>(GetBuilding(smith)->GetRole());
    const auto* coal = dynamic_cast<CMineRole*>(GetBuilding(mine)->GetRole());
    const auto* sawmill = dynamic_cast<CWorkUpBuildingRole*>(GetBuilding(mill)->GetRole());
    ASSERT_NE(toolsmith, nullptr);
    ASSERT_NE(coal, nullptr);
    ASSERT_NE(sawmill, nullptr);
    // Piles laid out, waiting for a worker, the health as saved.
    EXPECT_FALSE(toolsmith->GetOutputPiles().empty());
    EXPECT_NE(PileMgr::GetPile(toolsmith->GetOutputPiles()[0]), nullptr);
    EXPECT_NE(PileMgr::GetPile(coal->GetOutputPile()), nullptr);
    EXPECT_EQ(coal->GetResourceKind(), 0x10);
    EXPECT_NE(PileMgr::GetPile(sawmill->GetOutputPile()), nullptr);
    for (const IBuildingRole* role : {static_cast<const IBuildingRole*>(toolsmith),
                                      static_cast<const IBuildingRole*>(coal), static_cast<const IBuildingRole*>(sawmill)})
        EXPECT_EQ(role->GetState(), IWorkerBuildingRole::WAIT_FOR_WORKER);
    EXPECT_EQ(GetBuilding(smith)->GetHealth(), 40);
    EXPECT_EQ(GetBuilding(mine)->GetHealth(), 200);
    // They go to work: each asks its sector for its worker.
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(m_Promising.m_Requested.size(), 3u);

    // Saved again by this build, they load in their own form.
    const std::string text = Reload(EVERY_FINISHED_KIND & ~(1u << CProductionBuildingRole::KIND | 1u << CMineRole::KIND |
                                                          1u << CWorkUpBuildingRole::KIND));
    EXPECT_EQ(GetBuildingMgr().StoreBuildingsText(), text);
    EXPECT_NE(dynamic_cast<CMineRole*>(GetBuilding(mine)->GetRole()), nullptr);
}

// Every role kind of a finished building has its role in this build: it
// lists no kind as a stand-in, and a building of every kind saved by it
// loads in its own form.
TEST_F(StandInRoleLoadTest, ThisBuildKeepsNoKindAsAStandIn)
{
    for (int kind = 1; kind <= HouseKind::LAST; ++kind)
        EXPECT_FALSE(CBuildingMgr::IsStandInKind(kind)) << kind;
    EXPECT_FALSE(CBuildingMgr::IsStandInKind(0));
    EXPECT_FALSE(CBuildingMgr::IsStandInKind(HouseKind::LAST + 1));
}

// The storage area and the temples saved in the stand-in form come back as
// their roles, set up as just finished.
TEST_F(StandInRoleLoadTest, StorageAreasAndTemplesLoadAsJustFinished)
{
    const int storage = AddStandIn(CX - 8, STORAGEAREA, 100);
    const int small = AddStandIn(CX, SMALLTEMPLE, 100);
    const int big = AddStandIn(CX + 9, BIGTEMPLE, 100);
    Reload(EVERY_FINISHED_KIND);
    const auto* area = dynamic_cast<CStorageBuildingRole*>(GetBuilding(storage)->GetRole());
    const auto* temple = dynamic_cast<CSmallTempleRole*>(GetBuilding(small)->GetRole());
    ASSERT_NE(area, nullptr);
    ASSERT_NE(temple, nullptr);
    EXPECT_NE(dynamic_cast<CBigTempleRole*>(GetBuilding(big)->GetRole()), nullptr);
    EXPECT_NE(area->GetFreePileId(), 0) << "its places laid out";
    EXPECT_NE(PileMgr::GetPile(temple->GetPile()), nullptr) << "its offering pile laid out";
}

// The gathering, farm, simple, lookout, residence and eye-catcher roles
// too: each loads as one just finished, its output pile laid out.
TEST_F(StandInRoleLoadTest, TheGatheringAndHeaderOnlyKindsLoadAsJustFinished)
{
    const int types[] = {1, 2, 11, 40, 45, 64};  // woodcutter, forester, farm, residence, lookout, eye-catcher
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(AddStandIn(CX - 36 + 12 * i, types[i], 100));
    Reload(EVERY_FINISHED_KIND);
    for (const int id : {ids[0], ids[2]})
    {
        const auto* gather = dynamic_cast<const CGatherBuildingRole*>(GetBuilding(id)->GetRole());
        ASSERT_NE(gather, nullptr) << id;
        EXPECT_NE(PileMgr::GetPile(gather->GetOutputPile()), nullptr) << "the output pile is laid out";
        EXPECT_EQ(gather->GetState(), IWorkerBuildingRole::WAIT_FOR_WORKER);
    }
    EXPECT_NE(dynamic_cast<const CSimpleBuildingRole*>(GetBuilding(ids[1])->GetRole()), nullptr);
    const auto* residence = dynamic_cast<const CResidenceBuildingRole*>(GetBuilding(ids[3])->GetRole());
    ASSERT_NE(residence, nullptr);
    EXPECT_EQ(residence->GetRemainingSettlers(), GetBuilding(ids[3])->GetInfo().m_iDummyValue);
    EXPECT_NE(dynamic_cast<const CLookoutTowerRole*>(GetBuilding(ids[4])->GetRole()), nullptr);
    EXPECT_EQ(GetBuilding(ids[4])->GetRole()->GetState(), IWorkerBuildingRole::WAIT_FOR_WORKER);
    EXPECT_NE(dynamic_cast<const CEyeCatcherRole*>(GetBuilding(ids[5])->GetRole()), nullptr);
}

// The military buildings, the barracks, the vehicle hall and the Dark
// Tribe's temple and mushroom farm saved in the stand-in form come back as
// their roles set up as finishing sets them up: a tower or castle with its
// places free and its guard in the door, the barracks and the hall with
// their piles laid out, the hall, the temple and the farm waiting.
TEST_F(StandInRoleLoadTest, MilitaryWorkshopAndDarkTribeKindsLoadAsJustFinished)
{
    const int tower = AddStandIn(CX - 40, BuildingType::GUARDTOWERSMALL, 90);
    const int castle = AddStandIn(CX - 24, BuildingType::CASTLE, 100);
    const int barracks = AddStandIn(CX - 6, BARRACKS, 100);
    const int hall = AddStandIn(CX + 10, VEHICLE_HALL, 100);
    const int temple = AddStandIn(CX + 26, BuildingType::DARKTEMPLE, 100, DARK_PLAYER);
    const int farm = AddStandIn(CX + 42, BuildingType::MUSHROOMFARM, 100, DARK_PLAYER);
    for (const int id : {tower, castle, barracks, hall, temple, farm})
        ASSERT_NE(dynamic_cast<const CNullBuildingRole*>(GetBuilding(id)->GetRole()), nullptr) << id;
    Reload(EVERY_FINISHED_KIND);

    for (const int id : {tower, castle})
    {
        SCOPED_TRACE(id);
        const CBuilding& building = *GetBuilding(id);
        const auto* role = dynamic_cast<const CMilitaryBuildingRole*>(building.GetRole());
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(dynamic_cast<const CCastleRole*>(role) != nullptr, id == castle);
        EXPECT_EQ(role->GetPlaces(), std::vector<uint16_t>(building.GetInfo().m_bySettlerNumber, 0));
        EXPECT_FALSE(role->IsWorkerPresent());
        const CSettler* guard = SettlerWorld::LookUpSettler(role->GetDoorGuard());
        ASSERT_NE(guard, nullptr) << "a guard in the door";
        EXPECT_EQ(guard->GetPosition(), building.GetDoorPos());
        EXPECT_EQ(guard->GetRole()->GetHomeBuilding(), id);
    }
    EXPECT_EQ(GetBuilding(castle)->GetRole()->GetRoleKind(), HouseKind::CASTLE);
    EXPECT_EQ(GetBuilding(tower)->GetHealth(), 90);

    const auto* barrack = dynamic_cast<const CBarrackRole*>(GetBuilding(barracks)->GetRole());
    const auto* workshop = dynamic_cast<const CWorkshopBuildingRole*>(GetBuilding(hall)->GetRole());
    ASSERT_NE(barrack, nullptr);
    ASSERT_NE(workshop, nullptr);
    for (const auto& [id, piles] : {std::pair{barracks, &barrack->GetPiles()}, std::pair{hall, &workshop->GetPiles()}})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(piles->size(), size_t(GetBuilding(id)->GetInfo().m_byPileNumber));
        EXPECT_FALSE(piles->empty());
        for (const uint16_t pile : *piles)
            EXPECT_NE(PileMgr::GetPile(pile), nullptr);
    }
    EXPECT_EQ(workshop->GetState(), CWorkshopBuildingRole::WAITING_FOR_WORKER);
    EXPECT_EQ(workshop->GetVehicle(), 0);

    const auto* dark = dynamic_cast<const CDarkTempleRole*>(GetBuilding(temple)->GetRole());
    const auto* mushrooms = dynamic_cast<const CDarkMushroomFarmRole*>(GetBuilding(farm)->GetRole());
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(mushrooms, nullptr);
    EXPECT_NE(dark->GetSpawnPos(), 0);
    EXPECT_EQ(dark->GetLastFarmerTick(), CDarkTempleRole::NO_FARMER_YET);
    EXPECT_TRUE(dark->GetWaiting().empty());
    EXPECT_EQ(mushrooms->GetState(), CDarkMushroomFarmRole::NO_WORKER);
    EXPECT_GE(mushrooms->GetCapacity(), 1);
}
}  // namespace
