/*
 * Checks the donkey role in its two jobs: carrying goods in two baskets between trading buildings,
 * and fetching a load from a pile for a vehicle. The basket, shuttle and stream tests call the
 * role directly, while the fetch tests send an event to the settler and run ticks through
 * announcement, pickup and delivery. Trade, vehicle and cargo services are recorders whose log
 * lines show who was told what. Tests that break off an errand count the goods on the ground
 * afterwards, because a load must neither vanish nor double.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/NullSettlerRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/WorkerRole.h"
#include "Units/Settler/tests/RoleFixture.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/InfoRecords/VehicleLoadInfo.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int BOARD = 7;
constexpr int STONE = 32;
constexpr int FISH = 11;

// Writes each donkey notification into one log, so a test can compare both the calls and their
// order.
class CRecordingTrade final : public CNullTradeBuildingService
{
public:
    void RegisterDonkey(int b, int d, bool i) override { Log("register", b, d, i); }
    // The last field is filled with 0 where a call has no third value, which gives each line the
    // same four-part form.
    void UnregisterDonkey(int b, int d) override { Log("unregister", b, d, 0); }
    void OnDonkeyArrived(int b, int d) override { Log("arrived", b, d, 0); }
    void OnDonkeyKilled(int b, int d) override { Log("killed", b, d, 0); }
    std::vector<std::string> m_Log;

private:
    void Log(const char* what, int a, int b, int c)
    {
        m_Log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
};

// Records which settler a vehicle was told to drop.
class CPassengerVehicles final : public CNullVehicleService
{
public:
    int AddVehicle(int, int, int, int) override { return 0; }
    int FindFerryShipNear(int, int) override { return 0; }
    int BoardPassenger(int, int, int) override { return 2; }
    bool IsFerryShip(int) override { return false; }
    void RemovePassenger(int vehicle, int settler) override
    {
        m_Log.push_back("remove " + std::to_string(vehicle) + " " + std::to_string(settler));
    }
    // Goes into the same log as the removals, so a test that compares the whole log also notices
    // an unexpected harnessing.
    void TakeDonkeyAboard(int cart, int donkey) override
    {
        m_Log.push_back("harness " + std::to_string(cart) + " " + std::to_string(donkey));
    }
    std::vector<std::string> m_Log;
};

class DonkeyRoleTest : public RoleFixture
{
protected:
    // Done in the constructor, which runs before SetUp, so the recorder is already in place when
    // the fixture is set up.
    DonkeyRoleTest() { m_VehicleParts.m_pFerries = &m_Passengers; }

    CSettler* Donkey(int x = 5, int y = 5) { return Create(x, y, 1, SETTLER_DONKEY); }
    // The cast result is dereferenced unchecked: call this only for a settler that holds a donkey
    // role.
    static CDonkeyRole& Role(CSettler* s) { return *dynamic_cast<CDonkeyRole*>(s->GetRole()); }

    CRecordingTrade m_Trade;
    CPassengerVehicles m_Passengers;
    // Declared after the recorder it points to. Members are destroyed in reverse order, so the
    // slot goes before the recorder does.
    TScopedService<ITradeBuildingService> m_TradeSlot{&m_Trade};
};

TEST_F(DonkeyRoleTest, TheManagerGivesADonkeyItsRoleSetUpByInit)
{
    CSettler* donkey = Donkey();
    ASSERT_NE(dynamic_cast<CDonkeyRole*>(donkey->GetRole()), nullptr);
    EXPECT_EQ(donkey->GetRole()->GetRoleType(), RoleKind::DONKEY);
    EXPECT_TRUE(donkey->HasStateFlags(0x4000));
    EXPECT_FALSE(donkey->HasStateFlags(0x200 | 0x2000 | 0x10000 | 0x20000));
    EXPECT_TRUE(donkey->IsAwaitingWork());
    EXPECT_EQ(CDonkeyRole::Of(donkey->GetId()), &Role(donkey));
    EXPECT_EQ(Role(donkey).GetPlayer(), 1);

    // A donkey a saving build kept in the stand-in's form: the base part
    // under the kind's class id, read into the real role.
    std::ostringstream stream;
    // The qualified call bypasses the override and writes the base part alone, with no donkey data
    // after it.
    CNullSettlerRole(RoleKind::DONKEY).ISettlerRole::Store(stream);
    // The id has to be listed before loading, since that is how the loader can tell this short
    // stream from a full donkey stream.
    CSettlerMgr::SetStandInSettlers({uint16_t(donkey->GetId())});
    std::istringstream in(stream.str());
    const std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(in, RoleKind::DONKEY, donkey->GetId());
    // The list is not tied to this fixture, so it is emptied again before it can affect other
    // loads.
    CSettlerMgr::SetStandInSettlers({});
    auto* role = dynamic_cast<CDonkeyRole*>(loaded.get());
    ASSERT_NE(role, nullptr);
    // With no donkey data in the stream, the role starts with no trade and empty baskets.
    EXPECT_EQ(role->GetTradeState(), 0);
    EXPECT_FALSE(role->HasGoods());
}

TEST_F(DonkeyRoleTest, BasketsTakeEightEachAndCountWhatGoesIntoEmptyOnes)
{
    CDonkeyRole& donkey = Role(Donkey());
    // Ten boards fill the first basket with 8 and put 2 into the second. The return value is what
    // found no room, here 0.
    EXPECT_EQ(donkey.AddGood(BOARD, 10), 0);
    EXPECT_EQ(donkey.GetBaskets()[0].m_iAmount, 8);
    EXPECT_EQ(donkey.GetBaskets()[1].m_iAmount, 2);
    EXPECT_EQ(donkey.GetMovedCounter(), 10);
    // Room is left only in the second basket: 8 - 2 = 6.
    EXPECT_EQ(donkey.GetFreeSpaceForGood(BOARD), 6);
    EXPECT_EQ(donkey.GetEmptySlotSpace(), 0);
    // Six units are free, but both baskets hold boards and a basket takes a single good, so stone
    // has no place.
    EXPECT_FALSE(donkey.CanLoadGood(STONE));
    EXPECT_TRUE(donkey.CanLoadGood(BOARD));
    // Topping up a basket of the good is no move into an empty basket.
    EXPECT_EQ(donkey.AddGood(BOARD, 7), 1);
    EXPECT_EQ(donkey.GetGoodAmount(BOARD), 16);
    EXPECT_EQ(donkey.GetMovedCounter(), 10);
    EXPECT_FALSE(donkey.CanLoadGood(BOARD));
    // Here the return value is the part that could not be supplied: 20 asked, 16 held, 4 missing.
    EXPECT_EQ(donkey.RemoveGood(BOARD, 20), 4);
    EXPECT_FALSE(donkey.HasGoods());
    EXPECT_EQ(donkey.GetBaskets()[0].m_iGood, 0) << "an emptied basket loses its good";
    // Removal counts in full: 10 from the first loading plus 16 taken out.
    EXPECT_EQ(donkey.GetMovedCounter(), 26);
    // Good numbers must lie above 0 and below GOODS; outside that range the whole amount comes
    // back.
    EXPECT_EQ(donkey.AddGood(0, 3), 3);
    EXPECT_EQ(donkey.AddGood(CDonkeyRole::GOODS, 3), 3);
}

TEST_F(DonkeyRoleTest, FullnessDependsOnTheMode)
{
    struct SCase
    {
        bool m_bShuttle;
        int m_aLoad[2][2];  // good, amount per basket
        bool m_bFull;
    };
    // One unit short of 16 is not full in either mode, and neither is a donkey with one basket
    // full and the other empty.
    const SCase cases[] = {
        {true, {{BOARD, 8}, {STONE, 8}}, true},   // two goods, 16 units
        {true, {{BOARD, 8}, {STONE, 7}}, false},
        {false, {{BOARD, 8}, {0, 0}}, false},     // one empty basket
        {false, {{BOARD, 8}, {STONE, 8}}, true},
        {false, {{BOARD, 8}, {STONE, 7}}, false},
    };
    for (const SCase& c : cases)
    {
        CSettler* settler = Donkey();
        CDonkeyRole& donkey = Role(settler);
        donkey.SetShuttleMode(c.m_bShuttle);
        for (const auto& basket : c.m_aLoad)
            if (basket[0] != 0)
                donkey.AddGood(basket[0], basket[1]);
        EXPECT_EQ(donkey.IsFull(), c.m_bFull) << c.m_bShuttle << " " << c.m_aLoad[1][1];
        // The next case creates its donkey on the same cell, so this one is removed first.
        m_pSettlers->KillSettler(settler->GetId());
    }
}

// Switching shuttle mode on is not idempotent. The first call starts leg 1 and each further call
// swaps between 1 and 2, so a repeated call sends the donkey the other way; switching off resets
// the leg to 0.
TEST_F(DonkeyRoleTest, ShuttleModeSwitchesTheLegAndEndsIt)
{
    CDonkeyRole& donkey = Role(Donkey());
    donkey.SetShuttleMode(true);
    EXPECT_EQ(donkey.GetLeg(), 1);
    donkey.SetShuttleMode(true);
    EXPECT_EQ(donkey.GetLeg(), 2);
    donkey.SetShuttleMode(true);
    EXPECT_EQ(donkey.GetLeg(), 1);
    donkey.SetShuttleMode(false);
    EXPECT_EQ(donkey.GetLeg(), 0);
    EXPECT_FALSE(donkey.IsShuttleMode());
}

TEST_F(DonkeyRoleTest, GoodsLeftWhenTheRouteEndsFallInHeapsOfEight)
{
    CSettler* settler = Donkey(8, 4);
    CDonkeyRole& donkey = Role(settler);
    // Eleven stones lie in the baskets as 8 and 3.
    ASSERT_EQ(donkey.AddGood(STONE, 11), 0);
    donkey.RestartDefaultJob();
    EXPECT_FALSE(donkey.HasGoods());
    EXPECT_EQ(DroppedAround(8, 4, STONE), 11);
    std::vector<int> heaps;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            if (LyingAt(x, y, STONE) > 0)
                heaps.push_back(LyingAt(x, y, STONE));
    // Sorted because the test fixes the heap sizes, not which cell receives which heap.
    std::sort(heaps.begin(), heaps.end());
    EXPECT_EQ(heaps, (std::vector<int>{3, 8}));
}

TEST_F(DonkeyRoleTest, AHitTakesNoHealthAndOnlyALoadedDonkeyReacts)
{
    CSettler* settler = Donkey();
    CDonkeyRole& donkey = Role(settler);
    // The list pointer is kept to show that a hit on an empty donkey leaves it on the very same
    // job list.
    const CJobList* idle = settler->GetJobList();
    EXPECT_EQ(donkey.ModifyDamage(25), 0);
    EXPECT_EQ(settler->GetJobList(), idle);
    donkey.AddGood(FISH, 5);
    EXPECT_EQ(donkey.ModifyDamage(25), 0);
    EXPECT_EQ(settler->GetJobList(), g_pJobInfoMgr->GetJobList(0, CDonkeyRole::LIST_ATTACKED));
    // The reaction ends with the load on the ground, none of it lost.
    ASSERT_GE(TicksUntil([&] { return !donkey.HasGoods(); }, 100), 0);
    EXPECT_EQ(DroppedAround(settler->GetX(), settler->GetY(), FISH), 5);
    // Further ticks would expose a second drop or a pile that disappears after the first count.
    Ticks(40);
    EXPECT_EQ(Lying(FISH), 5);
}

TEST_F(DonkeyRoleTest, StreamsOfVersionsOneToFiveLoadAndOthersAreRefused)
{
    CSettler* settler = Donkey();
    CDonkeyRole& donkey = Role(settler);
    donkey.AddGood(BOARD, 10);
    donkey.SetHomeTradingBuilding(300);
    donkey.SetDestinationBuilding(301);
    donkey.SetShuttleMode(true);
    std::ostringstream full;
    donkey.Store(full);
    std::istringstream in(full.str());
    // The class id stands in front and is read by the caller; the constructor expects the stream
    // just behind it.
    ReadUInt32(in);
    const CDonkeyRole copy(in);
    std::ostringstream again;
    copy.Store(again);
    // Comparing the texts also covers stored fields that the checks below do not ask for.
    EXPECT_EQ(again.str(), full.str());
    EXPECT_EQ(copy.GetGoodAmount(BOARD), 10);
    EXPECT_EQ(copy.GetHomeTradingBuilding(), 300);
    EXPECT_EQ(copy.GetLeg(), 1);

    std::ostringstream base;
    // Only the base part is written here, so a hand-made donkey part of any version can be
    // appended.
    donkey.ISettlerRole::Store(base);
    // previous task, loading, bound out, bound home; six words; picked good;
    // pile; vehicle; two baskets (amount, spare, good).
    const std::string head = "0 0 0 0 9 300 301 0 2 0 0 0 0 8 0 7 2 0 7 ";
    struct SCase
    {
        std::string m_Own;
        bool m_bLoads;
        bool m_bShuttle;
        int m_iMoved;
        int m_iLeg;
    };
    // From version 2 on, each version appends one number: the shuttle flag, the moved counter, the
    // leg and one more in version 5. What an older stream lacks loads as false or 0, so version 3
    // yields counter 10 but leg 0.
    const SCase cases[] = {
        {"1 " + head, true, false, 0, 0},
        {"2 " + head + "1 ", true, true, 0, 0},
        {"3 " + head + "1 10 ", true, true, 10, 0},
        {"4 " + head + "1 10 2 ", true, true, 10, 2},
        {"5 " + head + "1 10 2 1 ", true, true, 10, 2},
        {"0 " + head, false, false, 0, 0},
        {"6 " + head + "1 10 2 1 ", false, false, 0, 0},
        {"5 0 0 0 0 9 300 301 0 2 0 0 0 0 9 0 7 2 0 7 1 10 2 1 ", false, false, 0, 0},  // 9 in a basket
        {"5 0 0 0 0 9 300 301 0 2 0 0 0 0 8 0 0 2 0 7 1 10 2 1 ", false, false, 0, 0},  // goods of no good
    };
    for (const SCase& c : cases)
    {
        std::istringstream stream(base.str() + c.m_Own);
        ReadUInt32(stream);
        if (!c.m_bLoads)
        {
            // The braces matter: with parentheses the statement would declare a new variable named
            // stream instead of building a role from the existing one.
            EXPECT_THROW(CDonkeyRole{stream}, CKZInvalidMapException) << c.m_Own;
            continue;
        }
        const CDonkeyRole loaded(stream);
        EXPECT_EQ(loaded.GetGoodAmount(BOARD), 10) << c.m_Own;
        EXPECT_EQ(loaded.GetTradeState(), 2) << c.m_Own;
        EXPECT_EQ(loaded.IsShuttleMode(), c.m_bShuttle) << c.m_Own;
        EXPECT_EQ(loaded.GetMovedCounter(), c.m_iMoved) << c.m_Own;
        EXPECT_EQ(loaded.GetLeg(), c.m_iLeg) << c.m_Own;
    }
}

// A load for a vehicle: the pile at (9, 5) holds 5 stones, 2 of them
// reserved for someone else; the vehicle probe waits at (12, 5).
class DonkeyFetchTest : public DonkeyRoleTest
{
protected:
    void SetUp() override
    {
        DonkeyRoleTest::SetUp();
        m_pPile = NewPile(9, 5, STONE, 5);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the pile
        // without checking it again.
        ASSERT_NE(m_pPile, nullptr);
        // The reservation is made under an id well above the next free one, so it belongs to
        // neither the vehicle nor the donkey created below. Of five stones, three stay available.
        ASSERT_TRUE(m_pPile->RequestPickup(m_pObjects->GetFreeEntityId() + 100, 2, 2));
        m_pVehicle = Probe(EntityKind::VEHICLE, 12, 5);
        // The donkey delivers at this cell beside the vehicle, not on the vehicle's own cell.
        m_Cargo.m_iBoarding = Pos(12, 4);
        m_pDonkey = Donkey(5, 5);
    }
    void Order(int amount)
    {
        // The event carries the amount, then the pile, then the vehicle; the role depends on this
        // order.
        m_pDonkey->HandleEvent(CEntityEvent(SettlerEvent::LOAD_VEHICLE, 0, amount, m_pPile->GetId(), m_pVehicle->GetId()));
    }
    std::string Line(const char* what, int a, int b, int c) const
    {
        return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
    }
    CPile* m_pPile = nullptr;
    CProbeEntity* m_pVehicle = nullptr;
    CSettler* m_pDonkey = nullptr;
};

TEST_F(DonkeyFetchTest, ALoadTakesWhatLiesUnreservedAndDeliversWhatItTook)
{
    // Eight are ordered, but 5 - 2 = 3 are free, and the announcement, the pickup and the delivery
    // must all name 3.
    Order(8);
    CDonkeyRole& donkey = Role(m_pDonkey);
    EXPECT_EQ(m_pDonkey->GetJobList(), g_pJobInfoMgr->GetJobList(0, CDonkeyRole::LIST_LOAD_VEHICLE));
    EXPECT_FALSE(m_pDonkey->IsAwaitingWork());
    const int vehicle = m_pVehicle->GetId();
    // Announced at once, before any tick, so the vehicle can count on the load while the donkey is
    // still walking.
    EXPECT_TRUE(Has(m_Cargo.m_Log, Line("announce", vehicle, STONE, 3)));
    EXPECT_TRUE(Has(m_Cargo.m_Log, Line("passenger", vehicle, m_pDonkey->GetId(), 0)));
    ASSERT_GE(TicksUntil([&] { return donkey.GetFetchedAmount() == 3; }, 300), 0);
    EXPECT_EQ(m_pPile->GetAmount(), 2) << "the reserved goods stay";
    ASSERT_GE(TicksUntil([&] { return Has(m_Cargo.m_Log, Line("load", vehicle, STONE, 3)); }, 300), 0);
    // The fetched amount goes back to 0 on delivery; otherwise the same stones could be handed
    // over or dropped again.
    EXPECT_EQ(donkey.GetFetchedAmount(), 0);
    EXPECT_TRUE(m_pDonkey->IsAwaitingWork());
    EXPECT_EQ(Lying(STONE), 2) << "nothing dropped: the three went to the vehicle";
}

TEST_F(DonkeyFetchTest, ARefusedOrderNamesTheDonkeyToTheVehicle)
{
    // A donkey in the middle of a trade does not take the order. It must still report to the
    // vehicle, which would otherwise keep waiting for it.
    Role(m_pDonkey).SetTradeState(CDonkeyRole::TRADE_TO_LOAD);
    Order(3);
    EXPECT_EQ(m_Passengers.m_Log, (std::vector<std::string>{"remove " + std::to_string(m_pVehicle->GetId()) + " " +
                                                            std::to_string(m_pDonkey->GetId())}));
    EXPECT_TRUE(m_Cargo.m_Log.empty());
    // Still the foreign reservation alone: the refused order claimed nothing from the pile.
    EXPECT_EQ(m_pPile->GetReserved(), 2);
}

TEST_F(DonkeyFetchTest, AnEmptyPileOrNoBoardingPlaceStartsNothing)
{
    // Two stones remain, both reserved for someone else, so for this donkey the pile counts as
    // empty.
    m_pPile->TakeGoods(3);
    Order(3);
    EXPECT_TRUE(m_Cargo.m_Log.empty());
    EXPECT_TRUE(m_pDonkey->IsAwaitingWork());
    m_pPile->AddGoods(3);
    // A boarding position of 0 means that the vehicle has no place to load from.
    m_Cargo.m_iBoarding = 0;
    Order(3);
    EXPECT_TRUE(m_Cargo.m_Log.empty());
    // The second order found free goods but no boarding place, and it must not leave a reservation
    // behind.
    EXPECT_EQ(m_pPile->GetReserved(), 2);
}

TEST_F(DonkeyFetchTest, APileLostOnTheWayWithdrawsTheAnnouncementAndLeavesTheVehicle)
{
    Order(3);
    Ticks(3);
    const int vehicle = m_pVehicle->GetId();
    // Only the event says that the pile is gone; the object still exists, which is why its
    // reservation can be read afterwards.
    m_pDonkey->HandleEvent(CEntityEvent::Voided(m_pPile->GetId()));
    EXPECT_TRUE(Has(m_Cargo.m_Log, Line("cancel", vehicle, STONE, 3))) << testing::PrintToString(m_Cargo.m_Log);
    EXPECT_TRUE(Has(m_Passengers.m_Log, "remove " + std::to_string(vehicle) + " " + std::to_string(m_pDonkey->GetId())));
    EXPECT_EQ(m_pPile->GetReserved(), 2) << "its own reservation given back";
    EXPECT_TRUE(m_pDonkey->IsAwaitingWork());
    EXPECT_EQ(m_pDonkey->GetJobList(), g_pJobInfoMgr->GetJobList(0, SETTLER_DONKEY));
}

TEST_F(DonkeyFetchTest, AKilledDonkeyGivesItsLoadBackToTheGround)
{
    Order(3);
    CDonkeyRole& donkey = Role(m_pDonkey);
    ASSERT_GE(TicksUntil([&] { return donkey.GetFetchedAmount() == 3; }, 300), 0);
    // The position is saved first, because the settler must not be used once it has been killed.
    const int x = m_pDonkey->GetX();
    const int y = m_pDonkey->GetY();
    m_pSettlers->KillSettler(m_pDonkey->GetId());
    // The vehicle still expects three stones, so the announcement is withdrawn even though they
    // were already picked up.
    EXPECT_TRUE(Has(m_Cargo.m_Log, Line("cancel", m_pVehicle->GetId(), STONE, 3)));
    EXPECT_EQ(DroppedAround(x, y, STONE), 3);
    // Two left in the pile plus three dropped make the original five.
    EXPECT_EQ(Lying(STONE), 5);
}

TEST_F(DonkeyRoleTest, ATargetOffsetMovesEachCoordinateAndStaysOnTheMap)
{
    // The load list's walk to the vehicle adds the part's offset; on the
    // map's last column an offset beyond it keeps the target.
    struct SCase
    {
        int32_t m_iTarget;
        int16_t m_sDx, m_sDy;
        int32_t m_iExpected;
    };
    CSettler* settler = Donkey(5, 5);
    CDonkeyRole& donkey = Role(settler);
    // (10, 3) plus (1, 2) gives (11, 5). In the last case column 63 plus 1 would be 64, off the
    // map, so (63, 3) stays.
    const SCase cases[] = {{Pos(10, 3), 1, 2, Pos(11, 5)}, {Pos(10, 3), -1, -2, Pos(9, 1)}, {Pos(63, 3), 1, 0, Pos(63, 3)}};
    for (const SCase& c : cases)
    {
        const CJobList list(1, CJobInfoMgr::MakePart(TaskCode::GO_TO_TARGET, 0, 0, 0, 1, 0, c.m_sDx, c.m_sDy, 1, true, true));
        // The target has to be set before the list, because starting the part adds the offset to
        // the target already held.
        donkey.SetTargetPos(*settler, c.m_iTarget);
        settler->SetJobList(&list, 0);
        EXPECT_EQ(donkey.GetTargetPosition(), c.m_iExpected);
        // The settler was given the address of a list that dies with this loop pass, so it goes
        // back to its default list first.
        settler->StartDefaultJobList();
    }
}

TEST_F(DonkeyRoleTest, AReversedRouteKeepsTheLoadUntilTheNextArrival)
{
    CSettler* settler = Donkey(5, 5);
    CDonkeyRole& donkey = Role(settler);
    // The buildings report this cell as their flag; it is where the walk back ends.
    m_Buildings.m_iFlag = Pos(10, 5);
    donkey.AddGood(BOARD, 10);
    donkey.SetHomeTradingBuilding(301);
    donkey.SetDestinationBuilding(300);
    donkey.SetShuttleMode(true);
    // Reversing swaps the two buildings and ends shuttle mode with its leg, but leaves the baskets
    // alone. The goods fall only on arrival.
    donkey.ReverseRoute();
    EXPECT_EQ(donkey.GetHomeTradingBuilding(), 300);
    EXPECT_EQ(donkey.GetDestinationBuilding(), 301);
    EXPECT_FALSE(donkey.IsShuttleMode());
    EXPECT_EQ(donkey.GetLeg(), 0);
    EXPECT_TRUE(donkey.IsWalkingBack());
    EXPECT_EQ(donkey.GetGoodAmount(BOARD), 10) << "the cargo turns round with the donkey";
    // At the flag the walk back ends: the load falls there and the donkey idles.
    ASSERT_GE(TicksUntil([&] { return !donkey.IsWalkingBack(); }, 300), 0);
    EXPECT_FALSE(donkey.HasGoods());
    EXPECT_EQ(DroppedAround(10, 5, BOARD), 10);
    EXPECT_EQ(settler->GetJobList(), g_pJobInfoMgr->GetJobList(0, SETTLER_DONKEY));
}

TEST_F(DonkeyRoleTest, AReleasedDonkeyLeavesBothBuildingsAndIdlesWithItsLoadOnTheGround)
{
    CSettler* settler = Donkey(8, 4);
    CDonkeyRole& donkey = Role(settler);
    donkey.AddGood(STONE, 5);
    donkey.SetHomeTradingBuilding(301);
    donkey.SetDestinationBuilding(300);
    donkey.SetTradeState(CDonkeyRole::TRADE_TO_UNLOAD);
    // The hit puts the loaded donkey on its attacked list, so the release is tried in the middle
    // of a reaction and not from idle.
    donkey.ModifyDamage(1);
    ASSERT_EQ(settler->GetJobList(), g_pJobInfoMgr->GetJobList(0, CDonkeyRole::LIST_ATTACKED));
    const std::string id = std::to_string(settler->GetId());
    EXPECT_FALSE(donkey.Release(*settler, -1));
    // Both buildings are told, the home building first, so neither keeps a donkey that no longer
    // serves it.
    EXPECT_EQ(m_Trade.m_Log, (std::vector<std::string>{"killed 301 " + id + " 0", "killed 300 " + id + " 0"}));
    EXPECT_EQ(DroppedAround(8, 4, STONE), 5);
    EXPECT_TRUE(settler->IsAwaitingWork());
    EXPECT_EQ(donkey.GetHomeTradingBuilding(), 0);
    EXPECT_EQ(settler->GetJobList(), g_pJobInfoMgr->GetJobList(0, SETTLER_DONKEY));
}

class CLoadRecords final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        m_Events.push_back(event);
        // Records of other kinds leave their event in the list but do not disturb the last load.
        // The load is copied, since the reference is only good for the duration of the call.
        if (const auto* load = dynamic_cast<const CVehicleLoadInfo*>(&record))
            m_Last = *load;
    }
    std::vector<uint32_t> m_Events;
    CVehicleLoadInfo m_Last;
};

TEST_F(DonkeyRoleTest, TheLoadRecordShowsTheTwoBasketsAndRefreshesForASelectedDonkey)
{
    CLoadRecords records;
    // Declared after the recorder, so the slot is released before the recorder is destroyed.
    TScopedService<IGameMessages> slot(&records);
    CSettler* settler = Donkey();
    CDonkeyRole& donkey = Role(settler);
    // The order of loading decides the slots: stone takes the first basket, boards the second.
    donkey.AddGood(STONE, 3);
    donkey.AddGood(BOARD, 8);
    EXPECT_TRUE(records.m_Events.empty()) << "an unselected donkey shows nothing";
    donkey.ShowLoad(false);
    ASSERT_EQ(records.m_Events, (std::vector<uint32_t>{InfoEvent::OPEN}));
    EXPECT_EQ(records.m_Last.m_iKind, CVehicleLoadInfo::KIND_DONKEY);
    EXPECT_EQ(records.m_Last.m_aSlots[0].m_iType, STONE);
    EXPECT_EQ(records.m_Last.m_aSlots[0].m_iAmount, 3);
    EXPECT_EQ(records.m_Last.m_aSlots[1].m_iType, BOARD);
    EXPECT_EQ(records.m_Last.m_aSlots[1].m_iAmount, 8);
    EXPECT_EQ(records.m_Last.m_aSlots[2].m_iType, 0);
    EXPECT_EQ(records.m_Last.m_aSlots[0].m_iOnTheWay, 0);
    // From here on a change of the load publishes a refresh by itself, without another call to
    // show it.
    settler->SetStateFlags(EntityFlag::SELECTED_A);
    donkey.RemoveGood(STONE, 3);
    EXPECT_EQ(records.m_Events.back(), InfoEvent::REFRESH);
    // The emptied basket keeps its slot with amount 0; the eight boards do not move up into it.
    EXPECT_EQ(records.m_Last.m_aSlots[0].m_iAmount, 0);
}
}  // namespace
