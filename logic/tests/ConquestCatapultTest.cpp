// The siege's second way, commanded only through the players' commands:
// player 1's vehicle hall builds a catapult with the boards and the iron
// bar carriers bring from the map's piles; the finished catapult drives
// to a pile of stones on the map and loads, then is ordered onto player
// 2's small tower, hits it and the tower smokes. The run is the same every
// time and goes on the same after a save and a load.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Vehicle/Catapult.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/CommandLookups.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

#include <string>
#include <vector>

namespace
{
using namespace PlayerCommand;

constexpr int MAX_TICKS = 4000;
constexpr int SMALL_TOWER = 46;
constexpr int VEHICLE_HALL = 23;
constexpr int ORDER_TICK = 3;
constexpr int GOOD_HAMMER = 18;
constexpr int GOOD_BOARD = 7;
constexpr int GOOD_IRONBAR = 20;
constexpr int CATAPULT_BOARDS = 5;
constexpr int GOOD_AMMO = 2;
constexpr int AMMO_UNITS = 6;
constexpr int FUTURE_FIRE = 6;
constexpr int TOWER_X = 44;
constexpr int TOWER_Y = 32;
constexpr int CATAPULT_REACH = 20;
// The hall stands in player 1's land south of the stones, its working
// position at (21, 41); the finished catapult is driven to two cells short
// of the stones and loads there, the tower within its reach.
constexpr int HALL_X = 16;
constexpr int HALL_Y = 38;
constexpr int AMMO_X = 26;
constexpr int AMMO_Y = 26;
constexpr int FILL_X = 24;
constexpr int FILL_Y = 26;

// Player 1 (Romans) in the west with a vehicle hall, a hammer for its
// worker, the catapult's boards and iron bar, ten carriers and a pile of
// stones; player 2 (Romans) in the east: a small tower manned by one
// bowman.
std::string BombardmentMap()
{
    std::string source = R"(
size 64
players 2
fill ground 16
rect owner 0 0 27 63 1
player 1 roman 6 32 "West"
player 2 roman 58 32 "East"
setup 0 "Bombardment" human:0 human:1
building 44 32 46 2 manned 0 0 0 1 0 0 0 0 0
)";
    const auto pile = [&source](int x, int y, int good, int amount) {
        source += "pile " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(good) + " " +
                  std::to_string(amount) + " anywhere\n";
    };
    source += "building " + std::to_string(HALL_X) + " " + std::to_string(HALL_Y) + " " + std::to_string(VEHICLE_HALL) + " 1\n";
    pile(20, 28, GOOD_HAMMER, 1);
    pile(22, 30, GOOD_BOARD, CATAPULT_BOARDS);
    pile(24, 30, GOOD_IRONBAR, 1);
    for (int i = 0; i < 10; ++i)
        source += "settler " + std::to_string(16 + i) + " 42 " + std::to_string(SETTLER_CARRIER) + " 1\n";
    pile(AMMO_X, AMMO_Y, GOOD_AMMO, AMMO_UNITS);
    return source;
}

struct SMilestones
{
    int iStarted = -1;    // the catapult stands on the hall's working position
    int iFinished = -1;   // the catapult complete
    int iLoaded = -1;     // stones on board
    int iFirstFire = -1;  // its fire event pending
    int iFirstHit = -1;   // the tower's health lower
    int iSmoke = -1;      // the tower smokes
    int iAmmunitionLoaded = 0;
    int iTowerHealth = 0;
    bool operator==(const SMilestones&) const = default;
};

struct SRun
{
    bool bOrdered = false;
    bool bToPile = false;
    bool bOntoTower = false;
    SMilestones at;
    std::vector<uint32_t> sync;
};

class ConquestCatapultTest : public RoundTripFixture
{
protected:
    void StartBombardment() { StartBombardment(m_Map); }
    void StartBombardment(const std::string& map)
    {
        StartGame(map);
        m_iTower = GetBuildingMgr().GetFirstBuildingId(2, SMALL_TOWER);
        ASSERT_NE(m_iTower, 0);
        m_iTowerFullHealth = Tower()->GetHealth();
        m_iHall = GetBuildingMgr().GetFirstBuildingId(1, VEHICLE_HALL);
        ASSERT_NE(m_iHall, 0);
        m_iCatapult = 0;
    }
    CBuilding* Tower() const { return GetBuilding(m_iTower); }
    CBuilding* Hall() const { return GetBuilding(m_iHall); }
    const CWorkshopBuildingRole& HallRole() const { return dynamic_cast<CWorkshopBuildingRole&>(*Hall()->GetRole()); }
    const CMilitaryBuildingRole& TowerRole() const { return dynamic_cast<CMilitaryBuildingRole&>(*Tower()->GetRole()); }
    CCatapult* Machine() const { return dynamic_cast<CCatapult*>(g_pMapObjectMgr->GetEntity(m_iCatapult)); }

    void Drive(int x, int y) const
    {
        const uint16_t id = uint16_t(m_iCatapult);
        g_pLogicRingBuffer->Push(Make(MOVE_UNITS, PackPosition(x, y), 0, 1, &id, 1));
    }

    static bool FirePending(int entity)
    {
        const auto* events = dynamic_cast<const CFutureEvents*>(g_pFutureEvents);
        for (int i = CFutureEvents::FIRST_EVENT; events && i < CFutureEvents::RECORD_COUNT; ++i)
            if (events->GetRecord(i).m_byHandler == FUTURE_FIRE && events->GetRecord(i).m_wEntityId == entity)
                return true;
        return false;
    }

    // The player's orders: a catapult from the hall, with a share of the
    // iron bars for the halls (the built-in share is none); once it is
    // finished the drive to the stones, then, once loaded, the drive onto
    // the tower.
    void Play(SRun& run) const
    {
        if (!run.bOrdered && int(m_pClock->m_uTick) == ORDER_TICK)
        {
            run.bOrdered = true;
            const int flag = Hall()->GetFlagPos();
            const int sector = CommandLookup::GetCellSector(MapPosX(uint32_t(flag)), MapPosY(uint32_t(flag)));
            g_pLogicRingBuffer->Push(Make(CHANGE_VEHICLE_ORDER, (m_iHall << 16) | VEHICLE_WARMACHINE, 1, 1));
            g_pLogicRingBuffer->Push(Make(CHANGE_SUPPLY_SHARE, Pack(GOOD_IRONBAR, VEHICLE_HALL), Pack(sector, 50), 1));
        }
        else if (!run.bToPile && run.at.iFinished >= 0)
        {
            run.bToPile = true;
            Drive(FILL_X, FILL_Y);
        }
        else if (!run.bOntoTower && run.at.iLoaded >= 0)
        {
            run.bOntoTower = true;
            Drive(TOWER_X, TOWER_Y);
        }
    }

    void Observe(SRun& run)
    {
        const int tick = int(m_pClock->m_uTick);
        SMilestones& at = run.at;
        const auto mark = [tick](int& milestone, bool reached) {
            if (milestone < 0 && reached)
                milestone = tick;
        };
        if (m_iCatapult == 0)
            m_iCatapult = HallRole().GetVehicle();
        const CCatapult* catapult = Machine();
        mark(at.iStarted, catapult != nullptr);
        if (at.iStarted == tick)
        {
            EXPECT_EQ(catapult->GetPosition(), Hall()->GetWorkAreaPos());
        }
        mark(at.iFinished, catapult && !catapult->IsUnderConstruction());
        mark(at.iLoaded, catapult && catapult->GetAmmunition() > 0);
        if (at.iLoaded == tick)
            at.iAmmunitionLoaded = catapult->GetAmmunition();
        mark(at.iFirstFire, at.iLoaded >= 0 && FirePending(m_iCatapult));
        at.iTowerHealth = Tower()->GetHealth();
        mark(at.iFirstHit, at.iTowerHealth < m_iTowerFullHealth);
        mark(at.iSmoke, TowerRole().GetSmokeStage() > 0);
    }

    void Run(SRun& run, int stop)
    {
        while (int(m_pClock->m_uTick) < stop && run.at.iSmoke < 0)
        {
            Play(run);
            Tick();
            run.sync.push_back(g_pMapObjectMgr->GetSyncValue());
            Observe(run);
        }
    }

    SRun Straight()
    {
        SRun run;
        StartBombardment();
        if (!HasFatalFailure())
            Run(run, MAX_TICKS);
        return run;
    }

    const std::string m_Map = WriteTestMap("bombardment", BombardmentMap());
    // The same with a strait between the players and a ford too narrow for
    // a vehicle: the tower's side is land the catapult cannot drive to.
    const std::string m_StraitMap =
        WriteTestMap("bombardment-strait", BombardmentMap() + "rect ground 36 0 37 63 0\nrect ground 36 8 37 10 16\n");
    int m_iHall = 0;
    int m_iTower = 0;
    int m_iCatapult = 0;
    int m_iTowerFullHealth = 0;
};

TEST_F(ConquestCatapultTest, TheHallsCatapultLoadsAtThePileAndMakesTheTowerSmoke)
{
    const SRun first = Straight();
    ASSERT_FALSE(HasFatalFailure());
    const SMilestones& at = first.at;
    ASSERT_GE(at.iFinished, 0) << "the hall never finished its catapult";
    ASSERT_GE(at.iSmoke, 0) << "the tower never smoked; its health " << at.iTowerHealth << " of " << m_iTowerFullHealth;
    EXPECT_LT(at.iStarted, at.iFinished);
    EXPECT_LT(at.iFinished, at.iLoaded);
    // Six stones of four shots each, below the machine's maximum of 40.
    EXPECT_EQ(at.iAmmunitionLoaded, AMMO_UNITS * 4);
    EXPECT_LT(at.iLoaded, at.iFirstFire);
    EXPECT_LT(at.iFirstFire, at.iFirstHit);
    EXPECT_LE(at.iFirstHit, at.iSmoke);
    EXPECT_LT(at.iTowerHealth, m_iTowerFullHealth);
    EXPECT_EQ(Tower()->GetPlayer(), 2) << "stones alone take no tower";
    EXPECT_EQ(Machine()->GetPlayer(), 1);
    // The golden ticks and the tower's health after the first stone (its
    // first hit already brings the smoke): they move only with a change of
    // the rules, the data or the orders.
    EXPECT_EQ(at.iStarted, 195);
    EXPECT_EQ(at.iFinished, 1891);
    EXPECT_EQ(at.iLoaded, 2036);
    EXPECT_EQ(at.iFirstFire, 2044);
    EXPECT_EQ(at.iFirstHit, 2065);
    EXPECT_EQ(at.iSmoke, 2065);
    EXPECT_EQ(at.iTowerHealth, 78);

    EndGame();
    const SRun second = Straight();
    EXPECT_TRUE(second.at == first.at);
    EXPECT_EQ(second.sync, first.sync);
}

// Stored while the hall builds, with the catapult loaded, with its first
// stone fired and the tick before it lands, loaded, and played on.
TEST_F(ConquestCatapultTest, ABombardmentSavedAndLoadedGoesOnAsTheOneThatNeverStopped)
{
    const SRun straight = Straight();
    const SMilestones& at = straight.at;
    ASSERT_GE(at.iSmoke, 0);
    EndGame();
    for (const int stop : {(at.iStarted + at.iFinished) / 2, at.iLoaded, at.iFirstFire, at.iFirstHit - 1})
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        ASSERT_GT(stop, 0);
        StartBombardment();
        SRun resumed;
        Run(resumed, stop);
        ASSERT_EQ(int(m_pClock->m_uTick), stop);
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        Run(resumed, MAX_TICKS);
        EXPECT_TRUE(resumed.at == straight.at);
        EXPECT_EQ(resumed.sync, straight.sync);
        EndGame();
    }
}

// A loaded catapult placed in player 1's land and ordered onto the tower:
// from beyond its reach it drives until the tower is within reach and
// fires from there, across a strait from its own shore; from within reach
// it fires where it stands, also right by the tower, where no clearance
// tile lets it drive.
TEST_F(ConquestCatapultTest, ACatapultOrderedOntoTheTowerDrivesIntoReachAndFires)
{
    constexpr int ORDER_AT = 2;
    constexpr int GIVE_UP_TICKS = 1500;
    struct SCase
    {
        int iX, iY;
        bool bStrait;
    };
    for (const SCase c : {SCase{24, 32, false}, SCase{22, 32, false}, SCase{22, 25, false}, SCase{12, 28, false},
                          SCase{47, 32, false}, SCase{22, 32, true}})
    {
        const int away = GetHexDistance(TOWER_X - c.iX, TOWER_Y - c.iY);
        SCOPED_TRACE("from (" + std::to_string(c.iX) + ", " + std::to_string(c.iY) + "), " + std::to_string(away) +
                     " cells away" + (c.bStrait ? ", across the strait" : ""));
        StartBombardment(c.bStrait ? m_StraitMap : m_Map);
        ASSERT_FALSE(HasFatalFailure());
        m_iCatapult = CVehicleMgr::GetInstance().AddVehicle(c.iX, c.iY, 1, VEHICLE_WARMACHINE, 0, false);
        ASSERT_NE(Machine(), nullptr);
        Machine()->DeliverGoods(GOOD_AMMO, AMMO_UNITS);
        const int32_t start = Machine()->GetPosition();
        int fired = -1;
        int firedFrom = -1;
        for (int tick = 0; tick < GIVE_UP_TICKS && fired < 0; ++tick)
        {
            if (tick == ORDER_AT)
                Drive(TOWER_X, TOWER_Y);
            Tick();
            if (FirePending(m_iCatapult))
            {
                fired = tick;
                firedFrom = GetHexDistance(TOWER_X - Machine()->GetX(), TOWER_Y - Machine()->GetY());
            }
        }
        ASSERT_GE(fired, 0) << "the catapult never fired; it stands at (" << Machine()->GetX() << ", "
                            << Machine()->GetY() << ")";
        EXPECT_LE(firedFrom, CATAPULT_REACH);
        if (away <= CATAPULT_REACH)
        {
            EXPECT_EQ(Machine()->GetPosition(), start) << "within reach it fires where it stands";
        }
        else
        {
            EXPECT_EQ(firedFrom, CATAPULT_REACH) << "it drives only as close as it must";
        }
        EndGame();
    }
}
}  // namespace
