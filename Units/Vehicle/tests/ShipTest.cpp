// The ship every water vehicle shares, on the lake map: its cell in the
// moving-entity layer and the ship grid, its steps, its repair, its draw
// record and its saved form.

#include <gtest/gtest.h>

#include <sstream>

#include "BaseLib/StaticConfigVarInt.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/WarShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr uint16_t VEHICLE_CHUNK[] = {166};
constexpr int SHIPYARD_VARIANT = 58;

class ShipTest : public LakeGameFixture
{
protected:
    void TearDown() override
    {
        CShip::RepairRate().SetInt(1);
        LakeGameFixture::TearDown();
    }
    static CTransportShip* Add(int x, int y) { return AddShip<CTransportShip>(x, y, ROMANS, VEHICLE_TRANSPORTSHIP); }
    static bool Registered(int x, int y) { return g_ShipGrid.IsShipRegistered(PackMapPos(x, y)); }
    static std::string Stored(const CVehicle& vehicle)
    {
        std::ostringstream out;
        vehicle.Store(out);
        return out.str();
    }
};

TEST_F(ShipTest, ShipHoldsItsCellAndSailsWhereCommanded)
{
    CTransportShip* ship = Add(24, 32);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(MovingAt(24, 32), ship->GetId());
    EXPECT_TRUE(Registered(24, 32));
    // A new ship starts with a move to its own cell.
    ASSERT_EQ(ship->GetTasks().size(), 1u);
    EXPECT_EQ(ship->GetTasks()[0].m_byTask, VehicleTask::MOVE);
    EXPECT_EQ(ship->GetTasks()[0].m_sX, 24);

    ship->SendCommandEvent(40, 32);
    RunTicks(20);
    EXPECT_GT(ship->GetX(), 24) << "under way";
    EXPECT_EQ(ship->GetAction(), VehicleAction::DRIVE);
    RunTicks(200);
    EXPECT_EQ(ship->GetX(), 40);
    EXPECT_EQ(ship->GetY(), 32);
    EXPECT_EQ(ship->GetAction(), VehicleAction::STAND);
    EXPECT_EQ(MovingAt(40, 32), ship->GetId());
    EXPECT_EQ(MovingAt(24, 32), 0);
    EXPECT_TRUE(Registered(40, 32));
    EXPECT_FALSE(Registered(24, 32));
}

// A cell that holds a ship makes the walker wait (the result unchanged); a
// grid block that holds four ships refuses a fifth (blocked, 0x88).
TEST_F(ShipTest, StepIntoATakenCellOrAFullBlockLeavesTheShipWhereItIs)
{
    const int west = 3;  // direction of x - 1
    CTransportShip* ship = Add(32, 30);
    CTransportShip* other = Add(31, 30);
    ASSERT_TRUE(ship && other);
    ship->ApplyWalkStep(west);
    EXPECT_EQ(ship->GetStepResult(), west);
    EXPECT_EQ(ship->GetX(), 32);
    EXPECT_EQ(MovingAt(31, 30), other->GetId());

    // The block of x, y 16..31 with four ships and its cell 31, 29 free.
    other->ReleaseCells(other->GetPosition());
    other->SetPosition(int32_t(PackMapPos(28, 26)));
    other->OccupyCells(other->GetPosition());
    for (const auto& [x, y] : {std::pair{28, 28}, {30, 28}, {28, 30}})
        ASSERT_NE(Add(x, y), nullptr);
    CTransportShip* fifth = Add(32, 29);
    ASSERT_NE(fifth, nullptr);
    fifth->ApplyWalkStep(west);
    EXPECT_EQ(fifth->GetStepResult(), west | 0x88);
    EXPECT_EQ(fifth->GetX(), 32);
    EXPECT_EQ(MovingAt(32, 29), fifth->GetId());
    EXPECT_EQ(MovingAt(31, 29), 0);
    EXPECT_TRUE(Registered(32, 29));

    // Open water: the step moves the ship, its cell and its grid entry.
    ship->ApplyWalkStep(0);
    EXPECT_EQ(ship->GetStepResult(), 0);
    EXPECT_EQ(ship->GetX(), 33);
    EXPECT_EQ(ship->m_byStepRemainder, IMovingEntity::STEP_BEGUN);
    EXPECT_EQ(MovingAt(33, 30), ship->GetId());
    EXPECT_EQ(MovingAt(32, 30), 0);
    EXPECT_TRUE(Registered(33, 30));
    EXPECT_FALSE(Registered(32, 30));
}

// Every 20 ticks a ship within 15 cells of a shipyard, of any player, gains
// the repair rate, never past its full health.
TEST_F(ShipTest, ServiceNearAShipyardRepairs)
{
    CTransportShip* near = Add(20, 32);
    CTransportShip* far = Add(40, 32);
    ASSERT_TRUE(near && far);
    ASSERT_NE(GetBuildingMgr().AddBuilding(8, 32, VIKINGS, SHIPYARD_VARIANT, false), 0);
    ASSERT_NE(near->FindShipyard(), 0);
    EXPECT_EQ(far->FindShipyard(), 0);
    const int full = near->GetInfo().Hitpoints;
    struct SCase
    {
        int iRate, iHealth, iExpected;
    };
    const SCase cases[] = {{1, full - 1, full}, {3, full - 5, full - 2}, {3, full - 1, full}, {1, full, full}};
    uint32_t now = 1000;
    for (const SCase& c : cases)
    {
        CShip::RepairRate().SetInt(c.iRate);
        near->SetHealth(c.iHealth);
        far->SetHealth(c.iHealth);
        now += 21;
        near->Service(now);
        far->Service(now);
        EXPECT_EQ(near->GetHealth(), c.iExpected) << c.iRate << " " << c.iHealth;
        EXPECT_EQ(far->GetHealth(), c.iHealth);
        EXPECT_EQ(near->GetLastService(), now);
    }
    // Not again within 20 ticks.
    near->SetHealth(full - 1);
    near->Service(now + 20);
    EXPECT_EQ(near->GetHealth(), full - 1);
    EXPECT_EQ(near->GetLastService(), now);
}

TEST_F(ShipTest, HealthBarAndDrawRecord)
{
    CTransportShip* ship = Add(24, 32);
    ASSERT_NE(ship, nullptr);
    const int full = ship->GetInfo().Hitpoints;
    for (const auto& [health, bar] : {std::pair{full, 81}, {0, 88}, {full / 2, 88 - full / 2 * 7 / full}})
    {
        ship->SetHealth(health);
        EXPECT_EQ(ship->GetHealthBar(), bar) << health;
    }
    ship->SetHealth(full);
    RunTicks(5);
    const std::string before = Stored(*ship);
    SGfxObjectInfo* record = ship->GetDrawInfo();
    EXPECT_EQ(record->m_byKind, 2);
    EXPECT_EQ(record->m_byPlayer, ROMANS);
    EXPECT_EQ(record->m_wSprite, ship->GetInfo().StandSprite);
    EXPECT_EQ(record->m_byHighlight, 1);
    EXPECT_EQ(record->m_byBadge, 0);
    EXPECT_EQ(record->m_byHealthBar, 0);
    ship->SetStateFlags(EntityFlag::SELECTED_A);
    EXPECT_EQ(ship->GetDrawInfo()->m_byBadge, CShip::BADGE_SELECTED);
    ship->ClearStateFlags(EntityFlag::SELECTED_A);
    ship->SetStateFlags(EntityFlag::SELECTED_B);
    record = ship->GetDrawInfo();
    EXPECT_EQ(record->m_byBadge, CShip::BADGE_HIGHLIGHTED);
    EXPECT_EQ(record->m_byHealthBar, 81);
    ship->ClearStateFlags(EntityFlag::SELECTED_B);
    ship->SetStateFlags(EntityFlag::HIDDEN);
    EXPECT_EQ(ship->GetDrawInfo()->m_byHighlight, 0);
    ship->ClearStateFlags(EntityFlag::HIDDEN);
    EXPECT_EQ(Stored(*ship), before) << "drawing changes nothing";
}

// The health bar: the transport ship and the ferry show it while
// highlighted, the war ship while selected either way. Drawing ships of
// every kind, selected and under way, leaves the vehicle chunk as it was.
TEST_F(ShipTest, HealthBarsAndDrawingOnlyReads)
{
    CShip* ships[] = {Add(24, 28), AddShip<CFerryShip>(24, 36, ROMANS, VEHICLE_FERRY),
                      AddShip<CWarShip>(30, 30, ROMANS, VEHICLE_WARSHIP)};
    for (CShip* ship : ships)
        ASSERT_NE(ship, nullptr);
    ships[0]->SendCommandEvent(40, 28);
    RunTicks(9);
    struct SCase
    {
        int iShip;
        uint32_t uFlag;
        bool bBar;
    };
    const SCase cases[] = {{0, EntityFlag::SELECTED_A, false}, {0, EntityFlag::SELECTED_B, true},
                           {1, EntityFlag::SELECTED_A, false}, {1, EntityFlag::SELECTED_B, true},
                           {2, EntityFlag::SELECTED_A, true},  {2, EntityFlag::SELECTED_B, true}};
    const SChunkBytes before = StoredChunks(VEHICLE_CHUNK);
    for (const SCase& c : cases)
    {
        CShip* ship = ships[c.iShip];
        ship->SetStateFlags(c.uFlag);
        EXPECT_EQ(ship->GetDrawInfo()->m_byHealthBar, c.bBar ? 81 : 0) << c.iShip << " " << c.uFlag;
        ship->ClearStateFlags(c.uFlag);
    }
    EXPECT_EQ(StoredChunks(VEHICLE_CHUNK), before);
}

// A saved game gives the ships back on their cells, in the grid, with
// their service tick, and the chunk reads back byte for byte.
TEST_F(ShipTest, ShipsComeBackFromTheSavedGame)
{
    CTransportShip* ship = Add(24, 32);
    CTransportShip* site = AddShip<CTransportShip>(40, 32, VIKINGS, VEHICLE_TRANSPORTSHIP, true);
    ASSERT_TRUE(ship && site);
    const int id = ship->GetId(), siteId = site->GetId();
    ship->SendCommandEvent(30, 32);
    RunTicks(45);
    const int x = ship->GetX();
    const uint32_t service = ship->GetLastService();
    EXPECT_GT(service, 0u);
    const SChunkBytes before = StoredChunks(VEHICLE_CHUNK);
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    ship = Get<CTransportShip>(id);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetX(), x);
    EXPECT_EQ(ship->GetLastService(), service);
    EXPECT_EQ(MovingAt(x, 32), id);
    EXPECT_TRUE(Registered(x, 32));
    ASSERT_NE(Get<CTransportShip>(siteId), nullptr);
    EXPECT_TRUE(Get<CTransportShip>(siteId)->IsUnderConstruction());
    EXPECT_EQ(StoredChunks(VEHICLE_CHUNK), before);
    RunTicks(100);
    EXPECT_EQ(ship->GetX(), 30) << "the voyage goes on";
}

// A ship whose cell has become land by the time the game is loaded sinks.
TEST_F(ShipTest, ShipOnLandSinksOnLoad)
{
    CTransportShip* stranded = Add(24, 32);
    CTransportShip* afloat = Add(30, 32);
    ASSERT_TRUE(stranded && afloat);
    const int strandedId = stranded->GetId(), afloatId = afloat->GetId();
    RunTicks(5);
    g_WorldManager.GetRenderLayer()->At(stranded->GetX(), stranded->GetY()).m_byGroundType = 16;
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    RunTicks(CMapObjectMgr::RING_SIZE + 1);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(strandedId), nullptr);
    EXPECT_NE(Get<CTransportShip>(afloatId), nullptr);
    EXPECT_EQ(CVehicleMgr::GetInstance().GetListHead(ROMANS, VEHICLE_TRANSPORTSHIP), afloatId);
}
}  // namespace
