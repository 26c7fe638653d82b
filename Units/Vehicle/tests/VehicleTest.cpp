// What every vehicle shares, on a running game of the small test map: its
// creation from the vehicle table, construction, damage, commands and
// tasks, the turning body, the saved form, and the manager's lists and
// counters.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Units/Vehicle/tests/ProbeVehicle.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "logic/tests/GameFixture.h"

namespace
{
// Puts probe vehicles on a running game and compares what the vehicle code and its manager report
// with worked-out values. Set-up starts the game and then registers the probe class as creator for
// the vehicle types under test, so whatever the manager makes can be read through the probe's
// extra access. A test adds vehicles through the manager, drives them by direct calls or posted
// events, and lets game ticks carry out what is delayed. Creators, player records and the vehicle
// table are shared state outside the fixture, so changes made by one test have to be undone in
// tear-down.
class VehicleTest : public GameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
        for (int type = VEHICLE_WARSHIP; type <= VEHICLE_CART; ++type)
            for (int people = 0; people < 3; ++people)
                CVehicleMgr::SetCreator(type, people, &CProbeVehicle::Make);
    }
    void TearDown() override
    {
        // Covers more pairs than set-up registers, because one test also sets a creator for people
        // 3.
        for (int type = 0; type < VEHICLE_TYPE_COUNT; ++type)
            for (int people = 0; people < CVehicleInfoMgr::PEOPLE_COUNT; ++people)
                CVehicleMgr::SetCreator(type, people, nullptr);
        // A test may have written into the shared vehicle table, as the one with zero boards and
        // iron bars does, so the table is initialised again before the game goes down.
        CVehicleInfoMgr::GetInstance().Init(true, false);
        GameFixture::TearDown();
    }

    static CVehicleMgr& Manager() { return CVehicleMgr::GetInstance(); }
    // The cast is unchecked: it holds for ids of vehicles made through the probe creator. An id
    // without an entity gives null, which a static_cast passes on.
    static CProbeVehicle* Vehicle(int id) { return static_cast<CProbeVehicle*>(g_pMapObjectMgr->GetEntity(id)); }
    // The defaults give a finished cart of player 1. A refused creation records a failure but does
    // not stop the test, so callers assert on the returned pointer before using it.
    CProbeVehicle* Add(int x, int y, int type = VEHICLE_CART, bool underConstruction = false, int player = 1)
    {
        const int id = Manager().AddVehicle(x, y, player, type, 0, underConstruction);
        EXPECT_NE(id, 0);
        return id ? Vehicle(id) : nullptr;
    }
    void RunTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
};

// Player 1 gets race 0 and player 2 race 1, though the caller names just the player; health,
// animation and projectile kind then have to match the row of that people and type.
TEST_F(VehicleTest, CreationTakesTheRowOfThePlayersPeople)
{
    CProbeVehicle* cart = Add(30, 20);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetKind(), EntityKind::VEHICLE);
    EXPECT_EQ(cart->GetRace(), 0);
    EXPECT_EQ(cart->GetHealth(), 75);
    EXPECT_EQ(cart->GetStateFlags() & EntityFlag::CATEGORY_MASK, 9u);
    EXPECT_TRUE(cart->HasStateFlags(EntityFlag::COMMANDABLE));
    EXPECT_TRUE(cart->HasStateFlags(0x4000));  // the cart's ready flag
    EXPECT_EQ(cart->m_wAnimation, 37);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(30, 20)), cart->GetId());

    CProbeVehicle* ship = Add(34, 32, VEHICLE_WARSHIP, false, 2);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetKind(), EntityKind::SHIP);
    EXPECT_EQ(ship->GetRace(), 1);
    EXPECT_EQ(ship->GetInfo().ProjectileKind, 3);

    // A site is seen on the map but takes no commands yet. Its six needed goods are the boards and
    // iron bars of the row added up.
    CProbeVehicle* site = Add(36, 20, VEHICLE_WARMACHINE, true);
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->IsUnderConstruction());
    EXPECT_TRUE(site->HasStateFlags(EntityFlag::VISIBLE));
    EXPECT_FALSE(site->HasStateFlags(EntityFlag::COMMANDABLE));
    EXPECT_EQ(site->GetNeeded(), 6);
    EXPECT_EQ(site->GetConstructionPercent(), 0);
}

TEST_F(VehicleTest, ManagerRefusesVehiclesWithoutClassOrRow)
{
    const int dark = 3;
    g_aPlayerRecords[2].m_iRace = dark;
    // Set-up registers peoples 0 to 2. With a creator for people 3 as well, the refusal can come
    // just from the missing table row and not from a missing class.
    CVehicleMgr::SetCreator(VEHICLE_WARSHIP, dark, &CProbeVehicle::Make);
    // The data define no Dark Tribe war ship: nothing is made or counted.
    EXPECT_EQ(Manager().AddVehicle(34, 32, 2, VEHICLE_WARSHIP, 0, false), 0);
    EXPECT_EQ(Manager().GetCount(2, VEHICLE_WARSHIP, CVehicleMgr::MADE_COMPLETE), 0);
    // The reverse case: the cart's row for people 0 exists, but its creator is taken away.
    CVehicleMgr::SetCreator(VEHICLE_CART, 0, nullptr);
    EXPECT_EQ(Manager().AddVehicle(30, 20, 1, VEHICLE_CART, 0, false), 0);
    EXPECT_EQ(Manager().AddVehicle(30, 20, 1, 6, 0, false), 0);
    // Type and creator are good here, as other tests make this machine for player 1; the player
    // number 9 alone is at fault.
    EXPECT_EQ(Manager().AddVehicle(30, 20, 9, VEHICLE_WARMACHINE, 0, false), 0);
    // A refusal must leave no half-made vehicle behind in the manager's list.
    EXPECT_EQ(Manager().GetListHead(1, VEHICLE_CART), 0);
}

TEST_F(VehicleTest, ConstructionCompletesWhenEveryGoodArrived)
{
    CProbeVehicle* catapult = Add(36, 20, VEHICLE_WARMACHINE, true);
    ASSERT_NE(catapult, nullptr);
    CProbeVehicle* other = Add(40, 20, VEHICLE_WARMACHINE, false);
    ASSERT_NE(other, nullptr);
    // The finished machine leads the list at first, so finding the catapult in front at the end
    // proves that completion moved it.
    EXPECT_EQ(Manager().GetListHead(1, VEHICLE_WARMACHINE), other->GetId());

    struct SStep
    {
        int iGood;
        bool bNeededBefore;
        int iDelivered;
        // The percentage does not grow evenly: the first of six goods gives 28 and the last adds
        // 10. It is no plain share of delivered by needed.
        int iPercent;
    };
    // Five boards and an iron bar; stones and a sixth board change nothing.
    const SStep steps[] = {{7, true, 1, 28}, {32, false, 1, 28}, {7, true, 2, 50}, {7, true, 3, 66},
                           {7, true, 4, 80}, {7, true, 5, 90},   {7, false, 5, 90}, {20, true, 6, 100}};
    for (const SStep& s : steps)
    {
        EXPECT_EQ(catapult->NeedsConstructionGood(s.iGood), s.bNeededBefore) << s.iGood;
        // Handed over even when the vehicle has just said it needs no such good, so the call
        // itself must ignore it: good 32 leaves the count at 1 and the percentage at 28.
        catapult->AddConstructionGood(s.iGood);
        EXPECT_EQ(catapult->GetDelivered(), s.iDelivered);
        EXPECT_EQ(catapult->GetConstructionPercent(), s.iPercent);
    }
    // The last good brings 100 percent, and the change to a finished vehicle is then awaited over
    // some ticks of updates.
    RunTicks(17);
    EXPECT_FALSE(catapult->IsUnderConstruction());
    EXPECT_TRUE(catapult->HasStateFlags(VehicleFlag::COMPLETE));
    EXPECT_TRUE(catapult->HasStateFlags(VehicleFlag::HALF_SPEED));
    EXPECT_EQ(catapult->m_iStarts, 1);
    // Completion moves it to the front; its creation stays counted as made
    // under construction.
    EXPECT_EQ(Manager().GetListHead(1, VEHICLE_WARMACHINE), catapult->GetId());
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_WARMACHINE, CVehicleMgr::MADE_UNDER_CONSTRUCTION), 1);
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_WARMACHINE, CVehicleMgr::MADE_COMPLETE), 1);
}

TEST_F(VehicleTest, VehicleThatNeedsNothingCompletesAtItsFirstUpdate)
{
    // The row is changed before the cart is made, and for the whole table, not for one vehicle.
    // With nothing needed the percentage must be 100, not a division by zero.
    SVehicleInfo& row = *GetVehicleInfoForWrite(0, VEHICLE_CART);
    row.Boards = row.Ironbars = 0;
    CProbeVehicle* cart = Add(30, 20, VEHICLE_CART, true);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetConstructionPercent(), 100);
    RunTicks(17);
    EXPECT_FALSE(cart->IsUnderConstruction());
}

// The losses follow one rule: armour 2 comes off, the rest is halved and rounded down, and a
// positive hit costs at least 1. So 50 gives (50 - 2) / 2 = 24, 7 gives 5 / 2 = 2, and 3 would
// give 0 but costs 1. Zero and negative damage cost nothing.
TEST_F(VehicleTest, ArmourTakesItsShareOfEveryHit)
{
    struct SCase
    {
        int iDamage;
        int iLost;
    };
    const SCase cases[] = {{3, 1}, {50, 24}, {2, 1}, {0, 0}, {-5, 0}, {4, 1}, {7, 2}};
    for (const SCase& c : cases)
    {
        CProbeVehicle* cart = Add(30, 20);
        ASSERT_NE(cart, nullptr);
        cart->Damage(c.iDamage);
        EXPECT_EQ(cart->GetHealth(), 75 - c.iLost) << c.iDamage;
        // The next case puts a new, undamaged cart on the same cell, so the old one is deleted and
        // given time to go.
        Manager().DeleteVehicle(cart->GetId());
        RunTicks(32);
    }
}

TEST_F(VehicleTest, KilledVehicleLeavesListCountsAndCells)
{
    CProbeVehicle* first = Add(30, 20, VEHICLE_WARMACHINE, true);
    CProbeVehicle* second = Add(36, 20, VEHICLE_WARMACHINE);
    ASSERT_TRUE(first && second);
    const int firstId = first->GetId(), secondId = second->GetId();
    // Both machines stand three cells from (33, 20).
    EXPECT_EQ(Manager().FindNearestVehicle(1, VEHICLE_WARMACHINE, 33, 20), secondId);  // equal: the front wins
    second->Damage(255);
    EXPECT_TRUE(second->IsKilled() || second->HasStateFlags(EntityFlag::KILLED));
    // No tick runs between the hit and these checks: list, counter and cell must be cleared within
    // the damage call itself.
    EXPECT_EQ(Manager().GetListHead(1, VEHICLE_WARMACHINE), firstId);
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_WARMACHINE, CVehicleMgr::MADE_COMPLETE), 0);
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_WARMACHINE, CVehicleMgr::MADE_UNDER_CONSTRUCTION), 1);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(36, 20)), 0);
    // The search starts on the very cell where the killed machine stood and must still pass it
    // over. The one found is unfinished, so sites count in this search too.
    EXPECT_EQ(Manager().FindNearestVehicle(1, VEHICLE_WARMACHINE, 36, 20), firstId);
    Manager().DeleteVehicle(firstId);
    EXPECT_EQ(Manager().GetListHead(1, VEHICLE_WARMACHINE), 0);
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_WARMACHINE, CVehicleMgr::MADE_UNDER_CONSTRUCTION), 0);
}

TEST_F(VehicleTest, CommandsBuildTheTaskList)
{
    using namespace VehicleCommand;
    struct SCommand
    {
        int iX, iY, iFlags;
        // What AddCommandTask returns: true asks the caller to start the next task, false leaves
        // the running task alone or means that nothing was added.
        bool bStarts;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<SCommand> commands;
        std::vector<uint8_t> tasks;  // the codes, in order
        // Both are positions in the task list counted from 1, with 0 for none. In the queued
        // patrol the move is task 1, so the patrol starts at 2.
        int iCurrent, iPatrolStart;
    };
    const SCase cases[] = {
        {"move", {{40, 20, 0, true}}, {7}, 1, 0},
        {"attack move", {{40, 20, ATTACK, true}}, {6}, 1, 0},
        {"move replaces", {{40, 20, 0, true}, {41, 20, 0, true}}, {7}, 1, 0},
        {"queued move", {{40, 20, 0, true}, {41, 20, QUEUE, false}}, {7, 7}, 1, 0},
        {"patrol replaces the tasks", {{40, 20, 0, true}, {41, 21, PATROL, true}}, {8, 8}, 1, 1},
        {"second patrol appends", {{41, 21, PATROL, true}, {42, 22, PATROL, false}}, {8, 8, 8}, 1, 1},
        {"queued move ignored on patrol", {{41, 21, PATROL, true}, {40, 20, QUEUE, false}}, {8, 8}, 1, 1},
        {"plain move ends the patrol", {{41, 21, PATROL, true}, {40, 20, 0, true}}, {7}, 1, 0},
        {"queued patrol keeps the tasks", {{40, 20, 0, true}, {41, 21, PATROL | QUEUE, false}}, {7, 8, 8}, 1, 2},
        {"scrap", {{40, 20, 0, true}, {5, 5, SCRAP, true}}, {36}, 1, 0},
        {"no move to the corner", {{0, 0, 0, false}}, {}, 0, 0},
        {"stop", {{40, 20, 0, true}, {0, 0, STOP, true}}, {}, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CProbeVehicle* cart = Add(30, 20);
        ASSERT_NE(cart, nullptr);
        for (const SCommand& command : c.commands)
        {
            const bool starts = cart->AddCommandTask(command.iX, command.iY, command.iFlags);
            EXPECT_EQ(starts, command.bStarts) << command.iX << "," << command.iY << " flags " << command.iFlags;
            // Starting the task makes it the current one, and later commands of the same case
            // depend on that. A first patrol command adds two tasks, one for each end of the
            // route; a further one adds a single point.
            if (starts)
                cart->StartNextTask();
        }
        std::vector<uint8_t> codes;
        for (const CEntityTask& task : cart->GetTasks())
            codes.push_back(task.m_byTask);
        EXPECT_EQ(codes, c.tasks);
        EXPECT_EQ(cart->GetCurrentTask(), c.iCurrent);
        EXPECT_EQ(cart->GetPatrolStart(), c.iPatrolStart);
        Manager().DeleteVehicle(cart->GetId());
        RunTicks(32);
    }
}

TEST_F(VehicleTest, StopOrderLeavesTheVehicleStandingWhereItIs)
{
    CProbeVehicle* cart = Add(30, 20);
    ASSERT_NE(cart, nullptr);
    cart->PostEvent(CEntityEvent(VehicleEvent::COMMAND_AT, 0, 0, 40, 20));
    RunTicks(30);
    const int32_t driven = cart->GetPosition();
    // Makes sure the cart has really left its cell; otherwise the distance check at the end would
    // prove nothing.
    EXPECT_NE(driven, int32_t(PackMapPos(30, 20)));
    cart->PostEvent(CEntityEvent(VehicleEvent::COMMAND_AT, 0, VehicleCommand::STOP, 0, 0));
    RunTicks(30);
    EXPECT_EQ(cart->GetAction(), VehicleAction::STAND);
    EXPECT_TRUE(cart->GetTasks().empty());
    // A moving vehicle may still finish its step after the order, so up to two cells from the
    // place noted before the stop are allowed.
    EXPECT_LE(GetHexDistance(cart->GetX() - MapPosX(uint32_t(driven)), cart->GetY() - MapPosY(uint32_t(driven))), 2);
}

// Six directions lie unevenly on a ring of 16 orientations: 0 to 5 stand at 0, 2, 6, 8, 10 and 14.
// From 0 to 4 it is six steps down through 15 against ten up, so it goes down. From 0 to 3 both
// ways take eight steps, and the turn goes up.
TEST_F(VehicleTest, BodyTurnsTheShortWayThroughItsOrientations)
{
    struct SCase
    {
        int iFrom, iTo;
        std::vector<int> orientations;  // after the first step, then one a tick
    };
    const SCase cases[] = {
        {0, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, 4, {15, 14, 13, 12, 11, 10}},
        {2, 1, {5, 4, 3, 2}},
        {5, 0, {15, 0}},
        {1, 1, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.iFrom << " to " << c.iTo);
        CProbeVehicle* cart = Add(30, 20);
        ASSERT_NE(cart, nullptr);
        cart->m_byDirection = uint8_t(c.iFrom);
        const int steps = cart->TurnTo(c.iTo);
        // TurnTo takes the first step at once and returns those still to come: 0 to 3 passes eight
        // orientations and returns 7. No turn at all also gives 0, so the result alone does not
        // tell it from a turn of one step.
        EXPECT_EQ(steps, c.orientations.empty() ? 0 : int(c.orientations.size()) - 1);
        std::vector<int> seen;
        if (!c.orientations.empty())
            seen.push_back(cart->GetOrientation() & 0x0F);
        while (cart->GetTurnSteps() > 0)
        {
            EXPECT_EQ(cart->ConsumeTurn(1), 0);
            // The low four bits hold the place on the ring of 16.
            seen.push_back(cart->GetOrientation() & 0x0F);
        }
        EXPECT_EQ(seen, c.orientations);
        Manager().DeleteVehicle(cart->GetId());
        RunTicks(32);
    }
}

TEST_F(VehicleTest, TurnPicturesFollowTheOrientation)
{
    CProbeVehicle* cart = Add(30, 20);
    ASSERT_NE(cart, nullptr);
    struct SCase
    {
        int iFrom, iTo, iTicks;
        SVehicleTurnSprite expected;
    };
    // The cart's standing entry is 37, its first turn entry 39.
    const SCase cases[] = {
        {0, 1, 0, {39 + 4, 2, 0}},  // orientation 1: turn picture 5
        {0, 3, 3, {39 + 5, 2, 1}},  // orientation 4: the sixth, frame 1
        {0, 3, 7, {37, 3, 0}},      // orientation 8: standing, direction 3
        {0, 4, 2, {39 + 2, 2, 2}},  // orientation 13: the third, frame 2
    };
    for (const SCase& c : cases)
    {
        // One cart serves all cases. TurnTo sets out from m_byDirection, so writing it is enough
        // to begin anew even when the case before left its turn unfinished.
        cart->m_byDirection = uint8_t(c.iFrom);
        cart->TurnTo(c.iTo);
        // These ticks come on top of the step TurnTo has made: three ticks from 0 towards 3 reach
        // 1 + 3 = 4, and two ticks towards 4 reach 15 - 2 = 13.
        cart->ConsumeTurn(c.iTicks);
        const SVehicleTurnSprite sprite = cart->GetTurnSprite();
        EXPECT_EQ(sprite.m_iEntry, c.expected.m_iEntry) << c.iTo << "/" << c.iTicks;
        EXPECT_EQ(sprite.m_iDirection, c.expected.m_iDirection) << c.iTo << "/" << c.iTicks;
        EXPECT_EQ(sprite.m_iFrame, c.expected.m_iFrame) << c.iTo << "/" << c.iTicks;
    }
}

// The hit lands when the turn, the shot's delay and the missile's flight
// are over, counted from the two cells alone.
TEST_F(VehicleTest, ShotHitsAfterTurnDelayAndFlight)
{
    CProbeVehicle* catapult = Add(30, 20, VEHICLE_WARMACHINE);
    CProbeVehicle* target = Add(50, 24, VEHICLE_CART, false, 2);
    ASSERT_TRUE(catapult && target);
    catapult->AddAmmunition(3);
    const int flight = CEffects::GetProjectileFlightTime(catapult->GetInfo().ProjectileKind, 30, 20, 50, 24);
    EXPECT_GT(flight, 1);
    const uint32_t start = g_pGameInfoRecord->m_uTick;
    // The result is the ammunition left: one of the three shots is spent when the order is given,
    // not when the missile lands.
    EXPECT_EQ(catapult->FireAt(target->GetId()), 2);
    const int turn = catapult->GetTurnSteps();
    EXPECT_EQ(catapult->GetReadyTick(), start + 28);
    const uint32_t due = start + uint32_t(turn + catapult->GetInfo().FireDelay + flight + 1);
    // Health is checked on each tick up to the one before the due tick, so a hit that comes too
    // early fails with its tick number. The two ticks that follow let it land.
    while (g_pGameInfoRecord->m_uTick < due - 1)
    {
        Tick();
        ASSERT_EQ(target->GetHealth(), 75) << "tick " << g_pGameInfoRecord->m_uTick;
    }
    RunTicks(2);
    // 50 at the player's strength off its own land, then armour 2.
    EXPECT_EQ(g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(30, 20)), 0);
    // Strength counts in 256ths, and the 127 rounds to the nearest. At strength 256 the damage
    // stays 50, of which armour lets 24 through, leaving 51 of 75.
    const int damage = std::max(1, (50 * Service<IStatistic>().GetFightingStrength(1, false) + 127) >> 8);
    EXPECT_EQ(target->GetHealth(), 75 - (damage - 2) / 2);
}

TEST_F(VehicleTest, AmmunitionStaysWithinTheRow)
{
    CProbeVehicle* catapult = Add(30, 20, VEHICLE_WARMACHINE);
    ASSERT_NE(catapult, nullptr);
    catapult->AddAmmunition(0);
    catapult->AddAmmunition(-4);
    EXPECT_FALSE(catapult->HasAmmunition());
    // 39 and 5 would make 44, but the load stops at the row's 40.
    catapult->AddAmmunition(39);
    catapult->AddAmmunition(5);
    EXPECT_EQ(catapult->GetAmmunition(), 40);
    EXPECT_EQ(catapult->UseAmmunition(), 39);
    CProbeVehicle* cart = Add(36, 20);
    ASSERT_NE(cart, nullptr);
    cart->AddAmmunition(3);
    // Three shots kept in full would leave two after this use; the cart holds no such load, and
    // the count does not fall below zero.
    EXPECT_EQ(cart->UseAmmunition(), 0);
}

TEST_F(VehicleTest, SavedFormReadsBackAndRefusesWhatNoVehicleWrites)
{
    CProbeVehicle* cart = Add(30, 20);
    ASSERT_NE(cart, nullptr);
    cart->AddCommandTask(41, 21, VehicleCommand::PATROL);
    cart->AddCommandTask(42, 22, VehicleCommand::PATROL);
    cart->AddGroupBits(0x24);
    cart->AddAmmunition(2);
    std::ostringstream stored;
    cart->Store(stored);
    const std::string text = stored.str();
    const int id = cart->GetId();
    // The stored cart is gone before its copy is read, so the two never stand in the game
    // together.
    Manager().DeleteVehicle(id);
    RunTicks(32);
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);

    std::istringstream in(text);
    ReadUInt32(in);  // the class id, which the class registry reads
    std::unique_ptr<CProbeVehicle> loaded;
    // The handlers exist to show the reason for a refused load. FAIL leaves the test, so the code
    // below can rely on a loaded vehicle.
    try
    {
        loaded.reset(new CProbeVehicle(in));
    }
    catch (const CPersistence::Error& e)
    {
        FAIL() << e.GetText();
    }
    catch (const std::exception& e)
    {
        FAIL() << e.what();
    }
    catch (...)
    {
        FAIL() << "other";
    }
    EXPECT_EQ(loaded->GetTasks().size(), 3u);
    EXPECT_EQ(loaded->GetPatrolStart(), 1);
    EXPECT_EQ(loaded->GetCurrentTask(), 1);
    EXPECT_EQ(loaded->GetGroupMask(), 0x24u);
    std::ostringstream again;
    loaded->Store(again);
    // Comparing the whole text also covers stored values that have no check of their own above.
    EXPECT_EQ(again.str(), text);
}

// The vehicle's own part of a stored vehicle as its numbers, after the
// moving entity's part, and the text put together again.
struct SStoredVehicle
{
    std::string m_Base;
    std::vector<std::string> m_Own;  // passengers (version, count), then the vehicle's version ...

    // The spacing may differ from the stored text; that does no harm, as reading numbers from a
    // stream skips white space.
    std::string Text() const
    {
        std::string text = m_Base;
        for (const std::string& number : m_Own)
            text += " " + number + " ";
        return text;
    }
};

TEST_F(VehicleTest, DamagedSavedFormIsRefused)
{
    CProbeVehicle* cart = Add(30, 20);
    ASSERT_NE(cart, nullptr);
    cart->AddCommandTask(41, 21, 0);
    cart->AddGroupBits(0x3);
    std::ostringstream whole, base;
    cart->Store(whole);
    // The qualified call goes past the vehicle's own Store and writes the moving entity's part
    // alone. The check further down that this is the beginning of the whole text makes it right to
    // cut there.
    cart->IMovingEntity::Store(base);
    const int id = cart->GetId();
    Manager().DeleteVehicle(id);
    RunTicks(32);
    ASSERT_EQ(whole.str().compare(0, base.str().size(), base.str()), 0);
    SStoredVehicle stored{base.str(), {}};
    std::istringstream numbers(whole.str().substr(base.str().size()));
    for (std::string number; numbers >> number;)
        stored.m_Own.push_back(number);
    // Places in m_Own: the two passenger numbers come first, so the version is at 2, the current
    // task at 11 and the patrol start at 12. A change to the stored order has to be followed here.
    constexpr size_t VERSION = 2, CURRENT_TASK = VERSION + 9, PATROL_START = VERSION + 10;
    ASSERT_EQ(stored.m_Own[VERSION], "2");

    struct SCase
    {
        const char* pszName;
        size_t iAt;
        const char* pszValue;
        // The group bits are the last number of the form, so dropping the last entry gives the
        // shape of version 1, which loads with a mask of 0.
        bool bDropGroupBits;
        bool bLoads;
    };
    // The stored cart has one task, so position 2 is the first one past its list.
    const SCase cases[] = {
        {"as stored", VERSION, "2", false, true},
        {"version 1 has no group bits", VERSION, "1", true, true},
        {"version 3", VERSION, "3", false, false},
        {"current task past the list", CURRENT_TASK, "2", false, false},
        {"patrol start past the list", PATROL_START, "2", false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SStoredVehicle variant = stored;
        variant.m_Own[c.iAt] = c.pszValue;
        if (c.bDropGroupBits)
            variant.m_Own.pop_back();
        std::istringstream in(variant.Text());
        ReadUInt32(in);
        if (c.bLoads)
        {
            const std::unique_ptr<CProbeVehicle> loaded(new CProbeVehicle(in));
            EXPECT_EQ(loaded->GetGroupMask(), c.bDropGroupBits ? 0u : 0x3u);
            EXPECT_EQ(loaded->GetTasks().size(), 1u);
        }
        else
        {
            EXPECT_THROW(new CProbeVehicle(in), CKZInvalidMapException);
            // A constructor that throws must not leave a half-read vehicle registered under the
            // stored id.
            EXPECT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);
        }
    }
}
}  // namespace
