// A sector's distribution pass and worker jobs on small fixtures of real
// settlers, buildings and piles: which building a good goes to, from which
// pile, by which carrier.

#include <gtest/gtest.h>

#include "BaseLib/GoodTypes.h"
#include "EcoTestGame.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/UnitTypes.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"

namespace
{
// The constants up to RESIDENCE_SMALL are building types and those from CARRIER on are settler
// types, so the same number can occur in both groups: 1 is WOODCUTTER and also CARRIER. Some
// tables below write the smiths as plain 21 and 22.
constexpr int WOODCUTTER = 1;
constexpr int WATERWORK = 5;
constexpr int TOOLSMITH = 21;
constexpr int WEAPONSMITH = 22;
constexpr int MARKETPLACE = 33;
constexpr int RESIDENCE_SMALL = 40;
constexpr int CARRIER = 1;
constexpr int BUILDER = 3;
constexpr int WOODCUTTER_WORKER = 4;
constexpr int WATERWORKER = 10;
constexpr int SWORDSMAN = 29;
constexpr int THIEF = 48;
constexpr int GEOLOGIST = 49;

// The buildings' side of a settler's link to its building.
class CInhabitants final : public CBuildingWorldServices
{
public:
    void OnWorkerLost(int, int) override {}
    // Keeps the pairs in call order, so a test can check the newest link with back() or the whole
    // list for links that must not have been made.
    void AddInhabitant(int building, int settler) override { m_Added.push_back({building, settler}); }
    void ActivateTrigger(int, int) override {}
    int32_t GetFlagPosition(int) override { return 0; }
    int GetAttackSpots(int, int32_t*, int) override { return 0; }
    void CheckLoadedSettlers() override {}
    std::vector<std::pair<int, int>> m_Added;
};

// A settler or pile has to exist in m_Game and also be listed in m_Sector before the sector can
// use it. The helpers Carrier and Source do both steps and return the id. Building does only the
// first, so a test still has to queue a need or a storage entry for the building.
class DistributionTest : public ::testing::Test
{
protected:
    // A finished building at (x, y) whose delivery pile for the good holds
    // the goods; its id.
    int Building(int type, int x, int y, int good, int amount, bool work = true, int player = 1)
    {
        CBuilding* b = m_Game.Building(type, x, y, player);
        // Id 0 stands for no building here, matching the 0 that Destination gives for no
        // transport.
        if (!b)
            return 0;
        if (!work)
            b->ClearStateFlags(BuildingFlag::WORK);
        m_Game.DeliveryPile(*b, good, amount);
        return b->GetId();
    }
    int PileOf(int building, int good) const
    {
        return CEcoTestGame::Role(*GetBuilding(building)).GetPileForGood(good);
    }
    int Carrier(int x, int y)
    {
        // The settler is free only for the sector it is added to; tests with a sector of their own
        // add their carriers by hand.
        CSettler* c = m_Game.Settler(CARRIER, x, y);
        m_Sector.AddSettler(CARRIER, c->GetId());
        return c->GetId();
    }
    int Source(int good, int x, int y)
    {
        // Each source pile starts with 5 goods, enough for the single transport these tests
        // expect.
        CPile* p = m_Game.Pile(good, x, y, 5);
        m_Sector.AddPile(good, p->GetId());
        return p->GetId();
    }
    // The destination of the one transport ordered, 0 for none.
    int Destination() const
    {
        // A second CARRY event turns the result into -1 and it stays there, so comparing with a
        // pile id also proves that exactly one transport was ordered. Posted events pile up over
        // several passes, so a test that checks again after a successful order has to call
        // ClearPosted first.
        int destination = 0;
        for (const auto& [settler, event, source, target] : m_Game.Posted())
            if (event == SettlerEvent::CARRY)
                destination = destination == 0 ? target : -1;
        return destination;
    }

    // Declared before the sector, so the game is built first and destroyed last; the sector's
    // lists hold ids of units that live in it.
    CEcoTestGame m_Game;
    // The first argument is the player, the same one Building takes by default.
    CEcoSector m_Sector{1, 1};
};
}  // namespace

// A site scores a flat 65536 whatever its weight and distance. Anything else scores weight * 65536
// / distance, rounded down, with distance 0 treated as 1: weight 3 at distance 7 gives 196608 / 7
// = 28086. The largest case, 64000 * 65536 = 4,194,304,000, still fits in 32 unsigned bits, but
// would not fit in a signed int, hence the u suffixes.
TEST(DistributionScoreTest, SitesAndPiles)
{
    struct SCase
    {
        bool site;
        int weight, distance;
        uint32_t expected;
    };
    const SCase cases[] = {
        {true, 0, 500, 65536},  {true, 64000, 1, 65536},         {false, 64000, 1, 64000u * 65536u},
        {false, 64000, 0, 64000u * 65536u}, {false, 64000, 2, 32000u * 65536u}, {false, 0, 3, 0},
        {false, 64000, 65536, 64000}, {false, 3, 7, 3 * 65536 / 7},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CEcoSector::ScoreCandidate(c.site, c.weight, c.distance), c.expected)
            << c.site << " " << c.weight << " " << c.distance;
}

TEST_F(DistributionTest, TheSmithWithFewestDeliveriesForItsShareGetsCoal)
{
    m_Sector.ChangeBuildingSupplyPriority(GOOD_COAL, WEAPONSMITH, 50);
    m_Sector.ChangeBuildingSupplyPriority(GOOD_COAL, TOOLSMITH, 50);
    // Three deliveries against two at equal shares: this difference alone has to decide, since
    // everything else in the setup favours the weaponsmith.
    for (int i = 0; i < 3; ++i)
        m_Sector.CountDelivery(WEAPONSMITH);
    for (int i = 0; i < 2; ++i)
        m_Sector.CountDelivery(TOOLSMITH);
    const int weaponsmith = Building(WEAPONSMITH, 20, 20, GOOD_COAL, 0);
    // The toolsmith is far from the coal and already holds 7, while the weaponsmith stands beside
    // the pile with none. Distance and free room must therefore not outweigh the choice of
    // building type, which comes first.
    const int toolsmith = Building(TOOLSMITH, 40, 40, GOOD_COAL, 7);
    Source(GOOD_COAL, 20, 21);
    const int carrier = Carrier(20, 22);
    m_Sector.AddBuildingNeed(weaponsmith, GOOD_COAL);
    m_Sector.AddBuildingNeed(toolsmith, GOOD_COAL);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), PileOf(toolsmith, GOOD_COAL)) << "(2*256+128)/50 = 12 beats (3*256+128)/50 = 17";
    EXPECT_EQ(m_Sector.GetDeliveries(TOOLSMITH), 3);
    EXPECT_EQ(m_Sector.GetDeliveries(WEAPONSMITH), 3);
    // The weaponsmith's need is gone too, although it got nothing: a pass uses up the queue and
    // does not keep the losers for the next one.
    EXPECT_TRUE(m_Sector.GetNeedQueue(GOOD_COAL).empty());
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(carrier)->HasStateFlags(CEcoSector::LISTED)) << "the carrier left the free list";
    EXPECT_EQ(PileMgr::GetPile(PileOf(toolsmith, GOOD_COAL))->GetRequestCount(), 1) << "the delivery is announced";
}

TEST_F(DistributionTest, AMarketplaceNearerThanTheChosenTypeMayWinAndCountsForIt)
{
    m_Sector.ChangeBuildingSupplyPriority(GOOD_COAL, TOOLSMITH, 50);
    const int toolsmith = Building(TOOLSMITH, 60, 60, GOOD_COAL, 0);
    // One cell from the coal, while the toolsmith is about forty cells away, so the market has the
    // far better score once it is allowed to compete.
    const int market = Building(MARKETPLACE, 21, 20, GOOD_COAL, 0);
    Source(GOOD_COAL, 20, 20);
    Carrier(20, 20);
    m_Sector.AddBuildingNeed(toolsmith, GOOD_COAL);
    m_Sector.AddBuildingNeed(market, GOOD_COAL);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), PileOf(market, GOOD_COAL));
    // No delivery was counted beforehand, so this 1 comes from the coal that went to the market.
    // It is booked on the type that was picked first, not on the building that received it.
    EXPECT_EQ(m_Sector.GetDeliveries(TOOLSMITH), 1);
}

// A queued id may name a building that was crushed, or an object of
// another kind: neither is a candidate, nor is another player's building.
TEST_F(DistributionTest, QueueYieldsAtMostAHundredLiveCandidates)
{
    const int far = Building(WATERWORK, 90, 90, GOOD_LOG, 0, false);
    const int nearBuilding = Building(WATERWORK, 20, 20, GOOD_LOG, 0);
    // Right beside the source like nearBuilding, but owned by player 2, so it would be a strong
    // candidate if the owner were not checked.
    const int foreign = Building(WATERWORK, 20, 24, GOOD_LOG, 0, true, 2);
    const int crushed = Building(WATERWORK, 22, 20, GOOD_LOG, 0);
    GetBuilding(crushed)->Crush();
    ASSERT_TRUE(GetBuilding(crushed)->IsKilled());
    const int source = Source(GOOD_LOG, 20, 21);
    Carrier(20, 20);
    // The three entries that are no candidates go in first. The hundred entries for the far
    // building then fill the live places 1 to 100 exactly, and the near building begins at the
    // 101st. A limit even one higher would let the near building in, and it would win by its
    // distance.
    m_Sector.AddBuildingNeed(crushed, GOOD_LOG);
    m_Sector.AddBuildingNeed(source, GOOD_LOG);  // a pile, no building
    m_Sector.AddBuildingNeed(foreign, GOOD_LOG);
    for (int i = 0; i < 100; ++i)
        m_Sector.AddBuildingNeed(far, GOOD_LOG);
    for (int i = 0; i < 47; ++i)
        m_Sector.AddBuildingNeed(nearBuilding, GOOD_LOG);
    ASSERT_EQ(m_Sector.GetNeedQueue(GOOD_LOG).size(), 150u);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), PileOf(far, GOOD_LOG)) << "the near building stood beyond the hundredth candidate";
    // The 47 entries beyond the limit are dropped as well; they do not wait for the next pass.
    EXPECT_TRUE(m_Sector.GetNeedQueue(GOOD_LOG).empty());
}

TEST_F(DistributionTest, NoTransportWithoutPlaceCarrierOrOrder)
{
    // A site scores 65536 whatever its distance and its pile; no carrier:
    // the need is gone.
    CBuilding* site = m_Game.Site(WOODCUTTER, 90, 90);
    const int boards = dynamic_cast<CBuildingSiteRole*>(site->GetRole())->GetPileForGood(GOOD_BOARD);
    ASSERT_NE(boards, 0) << "the site's board pile";
    // Eight boards fill the pile, so its free space weight is 0. An ordinary building in that
    // state would score 0, which makes the site's flat score the only thing that can win here.
    PileMgr::GetPile(boards)->AddGoods(8);
    ASSERT_EQ(PileMgr::GetPile(boards)->GetFreeSpaceWeight(), 0);
    const int full = Building(WATERWORK, 21, 20, GOOD_BOARD, 8);
    Source(GOOD_BOARD, 20, 20);
    m_Sector.AddBuildingNeed(full, GOOD_BOARD);
    m_Sector.AddBuildingNeed(site->GetId(), GOOD_BOARD);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), 0);
    EXPECT_TRUE(m_Sector.GetNeedQueue(GOOD_BOARD).empty());
    Carrier(20, 20);
    // Both needs have to be queued again, because the pass without a carrier emptied the queue.
    m_Sector.AddBuildingNeed(full, GOOD_BOARD);
    m_Sector.AddBuildingNeed(site->GetId(), GOOD_BOARD);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), boards) << "a full pile far away, but a site; the full building nearby scores 0";

    // A building whose role has no pile for the good is no candidate.
    m_Game.ClearPosted();
    // The residence gets a pile for coal while the need queued for it is for logs, so the lookup
    // of a pile for the good finds none.
    const int residence = Building(RESIDENCE_SMALL, 22, 20, GOOD_COAL, 0);
    m_Sector.AddBuildingNeed(residence, GOOD_LOG);
    Source(GOOD_LOG, 21, 20);
    m_Sector.DistributeGoods();
    // The board transport was cleared before this part; otherwise Destination would still find it
    // and return the site's pile.
    EXPECT_EQ(Destination(), 0);

    // Race 3 is the Dark Tribe. The record belongs to the player of m_Sector as well, so it is
    // changed only after that sector's passes are done.
    g_aPlayerRecords[1].m_iRace = 3;
    CEcoSector dark(1, 2);
    dark.AddBuildingNeed(site->GetId(), GOOD_BOARD);
    dark.DistributeGoods();
    // The need stays queued, unlike in the passes above, which empty the queue even when nothing
    // can be carried. The sector leaves before it touches its needs.
    EXPECT_EQ(dark.GetNeedQueue(GOOD_BOARD).size(), 1u) << "a Dark Tribe sector serves no good";
}

// A storage entry whose building has a pile for the good takes it there;
// without one the storage area's free place is asked for, and no storage
// area answers yet.
TEST_F(DistributionTest, StoragePlaceNearestAcceptingBuilding)
{
    const int pile = Source(GOOD_LOG, 10, 10);
    const int farBuilding = Building(WATERWORK, 30, 10, GOOD_LOG, 0);
    const int nearBuilding = Building(WATERWORK, 12, 12, GOOD_LOG, 0);
    // Stands close to the pile and is listed before nearBuilding, so it is passed over for its
    // missing log pile and not for its distance or its place in the list.
    const int noPile = Building(WATERWORK, 10, 12, GOOD_COAL, 0);
    const int nearPlace = PileOf(nearBuilding, GOOD_LOG);
    m_Sector.AddStorageGood(farBuilding, GOOD_LOG);
    m_Sector.AddStorageGood(noPile, GOOD_LOG);
    m_Sector.AddStorageGood(nearBuilding, GOOD_LOG);
    // An entry for another good, which must not disturb the search for logs.
    m_Sector.AddStorageGood(nearBuilding, 7);
    m_Sector.AddFreeStoragePlace(nearBuilding, nearPlace);
    Carrier(11, 10);
    m_Sector.BringPileToStorage(pile);
    EXPECT_EQ(Destination(), nearPlace);
    // The two removals serve as probes: the first fails because the order has already taken the
    // place off the free list, and the second succeeds because the same place is now listed as a
    // storage pile for logs.
    EXPECT_FALSE(m_Sector.RemoveFreeStoragePlace(nearBuilding, nearPlace)) << "the place is taken";
    EXPECT_TRUE(m_Sector.RemoveStoragePile(nearBuilding, nearPlace, GOOD_LOG));

}

TEST_F(DistributionTest, WorkersAndSpecialistsFromCarriers)
{
    // Six free carriers against a reserve of 6 leave none to convert, so the first call must
    // change neither the orders nor the conversion count.
    for (int i = 0; i < 6; ++i)
        Carrier(10 + i, 10);
    m_Sector.ChangeSettlerProduction(1, 1);  // reserve 6: nobody may be converted
    m_Sector.ChangeSpecialistOrder(THIEF, 2);
    EXPECT_EQ(m_Sector.GetSpecialistOrder(THIEF), 2);
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(THIEF), 2);
    EXPECT_EQ(m_Sector.GetConversions(), 0);

    // With the reserve at 5, one of the six carriers is to spare. The geologist order cannot use
    // it for want of a rod and must not block the thief order, which takes it: 6 - 5 = 1
    // conversion.
    m_Sector.ChangeSettlerProduction(1, -100);  // reserve 5
    m_Sector.ChangeSpecialistOrder(GEOLOGIST, 1);  // geologists need a rod
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(GEOLOGIST), 1) << "no rod: the order stays";
    EXPECT_EQ(m_Sector.GetSpecialistOrder(THIEF), 1) << "one thief, then the reserve is reached";
    EXPECT_EQ(m_Sector.GetConversions(), 1);
    ASSERT_EQ(m_Game.m_Session.m_Scripts.size(), 1u);
    EXPECT_EQ(m_Game.m_Session.m_Scripts[0], (std::vector<int>{18, THIEF})) << "the type alone";
    ASSERT_EQ(m_Game.m_Session.m_Selected.size(), 1u);
    // The script event carries no settler id, so the converted carrier is found through the
    // selection the session recorded.
    const CSettler* thief = SettlerWorld::LookUpSettler(m_Game.m_Session.m_Selected[0]);
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->GetRole()->GetConversionType(), THIEF) << "the carrier's role knows what it becomes";
    // Stops listening before the next conversion, so the script count must stay at 1 although
    // another thief is made.
    m_Game.m_Session.m_iSubscribedEvent = 0;
    // Five carriers are left, so two more make seven, two above the reserve. One thief is still
    // ordered, so the order and not the reserve ends this round.
    Carrier(20, 10);
    Carrier(21, 10);
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(THIEF), 0);
    EXPECT_EQ(m_Sector.GetConversions(), 2);
    EXPECT_EQ(m_Game.m_Session.m_Scripts.size(), 1u) << "no script listens: the event is not raised";

    CSettler* builder = m_Game.Settler(BUILDER, 5, 5);
    m_Sector.AddSettler(BUILDER, builder->GetId());
    // A negative worker order works in the other direction: ProduceWorkers turns a listed worker
    // of the type back and counts the order up to 0.
    m_Sector.ChangeWorkerOrder(BUILDER, -1);
    m_Sector.ProduceWorkers();
    EXPECT_EQ(builder->GetType(), CARRIER) << "the builder turned back into a carrier";
    EXPECT_EQ(m_Sector.GetWorkerOrder(BUILDER), 0);
}

TEST_F(DistributionTest, MinimumWorkersAndMissingTools)
{
    // Rows of eight give every one of the 23 carriers a cell of its own.
    for (int i = 0; i < 23; ++i)
        Carrier(10 + i % 8, 10 + i / 8);
    // Good 18 is the hammer. The order becomes the smaller of workers wanted and tools at hand:
    // min(5, 3) = 3 builders, and 0 for type 2, which has no tool at all.
    m_Sector.ChangeGoodAmount(18, 3);
    m_Sector.OrderMinimumWorkers();
    EXPECT_EQ(m_Sector.GetWorkerOrder(BUILDER), 3) << "five builders wanted, three hammers";
    EXPECT_EQ(m_Sector.GetWorkerOrder(2), 0) << "no shovels";

    const struct
    {
        // A text of 0 means that no message may be posted. The message depends on the tool and the
        // type together: tool 18 gives 1791 for type 9 but nothing for type 3.
        int tool, type, text;
    } cases[] = {{4, 7, 1790}, {18, 9, 1791}, {18, 3, 0}, {31, 2, 0}, {31, 8, 1797}, {29, 6, 1795}, {22, 6, 0}};
    for (const auto& c : cases)
    {
        m_Game.m_Session.m_Warnings.clear();
        CEcoSector::PostMissingToolMessage(c.tool, c.type, 3, 4, 1);
        // The same call for player 2 must add nothing. Both calls together leave at most one
        // warning, the one for player 1, who is the local player.
        CEcoSector::PostMissingToolMessage(c.tool, c.type, 3, 4, 2);
        const size_t expected = c.text ? 1 : 0;
        ASSERT_EQ(m_Game.m_Session.m_Warnings.size(), expected) << c.tool << " " << c.type;
        if (c.text)
        {
            EXPECT_EQ(m_Game.m_Session.m_Warnings[0], std::make_tuple(c.text, 1, 3, 4));
        }
    }
}

// The base capacity counts the player's carriers as the settler manager
// does; the capacity adds the beds of the finished residences of the
// player's people (Maya: 7, 14 and 21 in the test's records).
TEST(BaseCapacityTest, CarriersRoundedUpPlusTenAndTheResidencesBeds)
{
    CEcoTestGame game;
    CESMgr mgr;
    constexpr int MAYA_PLAYER = 3;
    // Carriers are rounded up to the next ten and ten is added: 0 gives 10, 1 to 10 give 20, 11
    // gives 30, and 23 gives 30 + 10 = 40.
    const int cases[][2] = {{0, 10}, {1, 20}, {9, 20}, {10, 20}, {11, 30}, {23, 40}};
    int carriers = 0;
    for (const auto& c : cases)
    {
        // Carriers are added to those of the earlier cases, so the counts in the table must not
        // fall from one row to the next.
        for (; carriers < c[0]; ++carriers)
            game.Settler(CARRIER, 10 + carriers, 30, MAYA_PLAYER);
        // Called again for each row, and the result replaces the former value instead of adding to
        // it: the rows for 1, 9 and 10 carriers all give 20.
        mgr.InitPlayerBaseCapacity();
        EXPECT_EQ(mgr.GetPlayerBaseCapacity(MAYA_PLAYER), c[1]) << c[0];
    }
    // Player numbers without a player, below and above the valid range, give 0 and not the base of
    // 10.
    EXPECT_EQ(mgr.GetPlayerBaseCapacity(0), 0);
    EXPECT_EQ(mgr.GetPlayerBaseCapacity(9), 0);
    EXPECT_EQ(mgr.GetPlayerSettlerCapacity(MAYA_PLAYER), 40) << "no residence stands";
    // The finished small and large residences add 7 + 21. The site would have added 14, and the
    // residence of player 1 must count for that player alone.
    game.Building(RESIDENCE_SMALL, 40, 40, MAYA_PLAYER);
    game.Building(RESIDENCE_SMALL + 2, 50, 40, MAYA_PLAYER);
    game.Site(RESIDENCE_SMALL + 1, 60, 40, MAYA_PLAYER);
    game.Building(RESIDENCE_SMALL + 1, 70, 40, 1);
    EXPECT_EQ(mgr.GetPlayerSettlerCapacity(MAYA_PLAYER), 40 + 7 + 21) << "a site and another player's residence sleep nobody";
    // Player 1 has no carriers, so the base is 10; the 15 beds come from the record of that
    // player's own people, not from the Maya one.
    EXPECT_EQ(mgr.GetPlayerSettlerCapacity(1), 10 + 15) << "the Roman record's beds";
}

TEST_F(DistributionTest, CartLoadingTakesTheCarrierNearestToThePile)
{
    const int targetId = CVehicleMgr::GetInstance().AddVehicle(30, 30, 1, VEHICLE_CART, 0, false);
    ASSERT_NE(targetId, 0) << "a cart";
    // Failure is -1 here, unlike RequestWorker and CallFreeSettler, which return 0.
    EXPECT_EQ(m_Sector.OrderGoodDelivery(targetId, GOOD_LOG), -1) << "no pile";
    const int pile = Source(GOOD_LOG, 10, 10);
    EXPECT_EQ(m_Sector.OrderGoodDelivery(targetId, GOOD_LOG), -1) << "no carrier";
    // One carrier stands beside the cart and the other beside the pile, so the choice shows which
    // of the two distances counts.
    Carrier(29, 30);
    const int nearPile = Carrier(11, 10);
    EXPECT_EQ(m_Sector.OrderGoodDelivery(targetId, GOOD_LOG), nearPile);
    EXPECT_EQ(m_Game.m_Session.m_Passengers.back(), (std::pair<int, int>{targetId, nearPile}));
    EXPECT_EQ(m_Game.Posted().back(), std::make_tuple(nearPile, int(SettlerEvent::LOAD_VEHICLE), pile, targetId));
    // Exactly 1, so the earlier call that found the pile but no carrier left no reservation
    // behind.
    EXPECT_EQ(PileMgr::GetPile(pile)->GetReserved(), 1);
}

// The ratio of deliveries to share picks the smith; on equal ratios the
// earlier pair (the lower building type) keeps the good.
TEST_F(DistributionTest, DeliveryCountersPickTheSmith)
{
    const struct
    {
        // With share 50 the ratio is (deliveries * 256 + 128) / 50, rounded down, and the lower
        // one wins. {3, 2} compares 17 with 12 and picks 21; {1, 2} compares 7 with 12 and picks
        // 22; {2, 2} is a tie at 12, which goes to 21.
        int weaponDeliveries, toolDeliveries, expectedType;
    } cases[] = {{3, 2, 21}, {0, 5, 22}, {2, 2, 21}, {4, 3, 21}, {1, 2, 22}};
    int y = 10;
    for (const auto& c : cases)
    {
        // A new sector for each case starts with its counters at 0 and knows none of the carriers
        // and piles of the earlier cases. The game is shared, so y moves on by ten to keep the
        // buildings apart.
        CEcoSector sector(1, 2);
        // Changes are relative, so both smiths are first pushed down by 100 and then raised by 50;
        // the same steps for both leave the delivery counts as the only difference.
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, WEAPONSMITH, -100);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, TOOLSMITH, -100);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, WEAPONSMITH, 50);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, TOOLSMITH, 50);
        for (int i = 0; i < c.weaponDeliveries; ++i)
            sector.CountDelivery(WEAPONSMITH);
        for (int i = 0; i < c.toolDeliveries; ++i)
            sector.CountDelivery(TOOLSMITH);
        const int weapon = Building(WEAPONSMITH, 20, y, GOOD_COAL, 0);
        const int tool = Building(TOOLSMITH, 20, y + 2, GOOD_COAL, 0);
        // The pile lies halfway between the two smiths, so distance favours neither.
        sector.AddPile(GOOD_COAL, m_Game.Pile(GOOD_COAL, 20, y + 1, 5)->GetId());
        sector.AddSettler(CARRIER, m_Game.Settler(CARRIER, 21, y + 1)->GetId());
        sector.AddBuildingNeed(weapon, GOOD_COAL);
        sector.AddBuildingNeed(tool, GOOD_COAL);
        m_Game.ClearPosted();
        sector.DistributeGoods();
        EXPECT_EQ(Destination(), PileOf(c.expectedType == WEAPONSMITH ? weapon : tool, GOOD_COAL))
            << c.weaponDeliveries << " " << c.toolDeliveries;
        EXPECT_EQ(sector.GetDeliveries(c.expectedType), (c.expectedType == 22 ? c.weaponDeliveries : c.toolDeliveries) + 1);
        y += 10;
    }
}

// A building's worker: a free one of the type, else a carrier converted on
// the spot (a type without tool) or sent for the tool first. With the
// carrier reserve reached or no tool at hand nobody comes, and the local
// player hears why.
TEST_F(DistributionTest, AWorkerComesFreeOrAsAConvertedCarrier)
{
    CInhabitants inhabitants;
    // Puts the recorder in place as the buildings' service for the length of the test. It is
    // declared after the recorder, so it is destroyed first and never refers to a dead object.
    TScopedService<IBuildingWorkService> slot(&inhabitants);
    const int building = m_Game.Building(WATERWORK, 30, 30)->GetId();
    CSettler* worker = m_Game.Settler(WATERWORKER, 33, 30);
    m_Sector.AddSettler(WATERWORKER, worker->GetId());
    EXPECT_EQ(m_Sector.RequestWorker(building, WATERWORKER), worker->GetId());
    ASSERT_EQ(worker->GetEvents().size(), 1u);
    EXPECT_EQ(worker->GetEvents()[0], CEntityEvent::Work(building));
    EXPECT_FALSE(worker->HasStateFlags(CEcoSector::LISTED));
    EXPECT_EQ(inhabitants.m_Added.back(), (std::pair<int, int>{building, worker->GetId()}));

    // The one waterworker is taken and no carrier exists yet, so both requests fail. The
    // waterworker's failure is the one that leaves a warning, at the building's position.
    EXPECT_EQ(m_Sector.RequestWorker(building, WATERWORKER), 0) << "no carrier above the reserve";
    EXPECT_EQ(m_Sector.RequestWorker(building, BUILDER), 0);
    EXPECT_EQ(m_Game.m_Session.m_Warnings, (std::vector<std::tuple<int, int, int, int>>{{1796, 1, 30, 30}}))
        << "no word for a builder";

    std::vector<int> carriers;
    // The row starts ten cells from the building and runs away from it, so carriers[0] is nearest
    // to the building and carriers[7] nearest to the axe placed further on.
    for (int i = 0; i < 8; ++i)
        carriers.push_back(Carrier(40 + i, 40));
    const int converted = m_Sector.RequestWorker(building, WATERWORKER);
    EXPECT_EQ(converted, carriers[0]) << "the carrier nearest the building";
    const CSettler* carrier = SettlerWorld::LookUpSettler(converted);
    ASSERT_EQ(carrier->GetEvents().size(), 1u);
    // A waterworker needs no tool, so the carrier gets a single event that sends it straight to
    // the building to change there.
    EXPECT_EQ(carrier->GetEvents()[0], CEntityEvent::BecomeAt(WATERWORKER, building));
    EXPECT_EQ(carrier->GetRole()->GetConversionType(), WATERWORKER);
    EXPECT_EQ(m_Sector.GetConversions(), 1);
    EXPECT_EQ(inhabitants.m_Added.back(), (std::pair<int, int>{building, converted}));

    // The warning about the waterworker would otherwise still stand in the list compared below.
    m_Game.m_Session.m_Warnings.clear();
    EXPECT_EQ(m_Sector.RequestWorker(building, WOODCUTTER_WORKER), 0);
    EXPECT_EQ(m_Game.m_Session.m_Warnings, (std::vector<std::tuple<int, int, int, int>>{{1790, 1, 30, 30}}))
        << "no axe";
    const int axe = Source(GOOD_AXE, 60, 40);
    const int fetching = m_Sector.RequestWorker(building, WOODCUTTER_WORKER);
    EXPECT_EQ(fetching, carriers[7]) << "the carrier nearest the axe";
    ASSERT_NE(fetching, 0);
    EXPECT_EQ(SettlerWorld::LookUpSettler(fetching)->GetEvents()[0],
              CEntityEvent::FetchToolAndBecomeAt(WOODCUTTER_WORKER, axe, building));
    // The axe is reserved as soon as the carrier is sent, before it arrives, so the same axe
    // cannot be promised twice.
    EXPECT_EQ(PileMgr::GetPile(axe)->GetReserved(), 1);
    EXPECT_EQ(m_Sector.GetConversions(), 2);

    EXPECT_EQ(m_Sector.RequestWorker(building, SWORDSMAN), 0) << "a soldier is no worker";
    GetBuilding(building)->Crush();
    EXPECT_EQ(m_Sector.RequestWorker(building, WATERWORKER), 0) << "a crushed building calls nobody";
    // Neither refusal converted anyone: the count is still the waterworker and the woodcutter from
    // above.
    EXPECT_EQ(m_Sector.GetConversions(), 2);
}

TEST_F(DistributionTest, AFreeSettlerIsCalledToTheBuilding)
{
    CInhabitants inhabitants;
    TScopedService<IBuildingWorkService> slot(&inhabitants);
    const int building = m_Game.Building(WATERWORK, 30, 30)->GetId();
    // The far carrier is listed first, so taking the near one shows a choice by distance, 5 cells
    // against 30, and not by list order.
    const int far = Carrier(60, 30);
    const int nearCarrier = Carrier(35, 30);
    EXPECT_EQ(m_Sector.CallFreeSettler(building, BUILDER), 0) << "no free builder";
    EXPECT_EQ(m_Sector.CallFreeSettler(building, CARRIER), nearCarrier);
    EXPECT_EQ(SettlerWorld::LookUpSettler(nearCarrier)->GetEvents()[0], CEntityEvent::Work(building));
    // Exactly one link, so the failed call for a builder told the building nothing.
    EXPECT_EQ(inhabitants.m_Added, (std::vector<std::pair<int, int>>{{building, nearCarrier}}));
    EXPECT_EQ(m_Sector.GetFirstFreeSettler(CARRIER), far);
    EXPECT_EQ(m_Sector.CallFreeSettler(building + 1000, CARRIER), 0) << "no such building";
    // The call for an unknown building must fail before a carrier is taken off the free list, or
    // the far one would be lost to the sector.
    EXPECT_EQ(m_Sector.GetFirstFreeSettler(CARRIER), far);
}

// A negative specialist order turns the player's specialists of the type
// that stand in the sector back into carriers, newest first, at most as
// many as ordered; then the order is cleared.
TEST_F(DistributionTest, ANegativeSpecialistOrderTurnsTheSectorsSpecialistsBack)
{
    std::vector<CSettler*> geologists;
    // These are not added to m_Sector, since specialists are found among the player's settlers and
    // by where they stand, not through the free list.
    for (int i = 0; i < 3; ++i)
        geologists.push_back(m_Game.Settler(GEOLOGIST, 30 + i, 30));
    // Created last, so it would be the first to turn back if the sector were not checked. It must
    // not use up one of the two either, or geologists[1] would stay a geologist.
    CSettler* abroad = m_Game.Settler(GEOLOGIST, CEcoTestGame::EAST_STRIP + 5, 30);  // in player 2's sector
    EXPECT_EQ(m_Sector.ChangeSpecialistOrder(GEOLOGIST, -2), -2);
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(GEOLOGIST), 0);
    EXPECT_EQ(abroad->GetType(), GEOLOGIST) << "not in the sector";
    EXPECT_EQ(geologists[2]->GetType(), CARRIER);
    EXPECT_EQ(geologists[1]->GetType(), CARRIER);
    EXPECT_EQ(geologists[0]->GetType(), GEOLOGIST) << "two were ordered back";
}
