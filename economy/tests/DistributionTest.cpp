// A sector's distribution pass and worker jobs on small fixtures: which
// building a good goes to, from which pile, by which carrier.

#include <gtest/gtest.h>

#include "EcoTestWorld.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"

namespace
{
constexpr int GOOD_COAL = 10;
constexpr int GOOD_LOG = 22;

class DistributionTest : public ::testing::Test
{
protected:
    // A live building of player 1 at (x, y) whose delivery pile for the
    // good holds the goods (each of them lowers its free-space weight).
    int Building(int id, int type, int x, int y, int good, int amount, bool work = true, int player = 1)
    {
        SEcoBuildingInfo& b = m_Game.m_World.m_Buildings[id];
        b = {true, player, type, x, y, work, false, 4, -1};
        const int pile = m_Game.Pile(good, x + 1, y, amount, PileKind::DELIVER)->GetId();
        m_Game.m_World.m_PileFor[{id, good}] = pile;
        return pile;
    }
    int Carrier(int x, int y)
    {
        CEcoTestEntity* c = m_Game.Settler(1, x, y);
        m_Sector.AddSettler(1, c->GetId());
        return c->GetId();
    }
    int Source(int good, int x, int y)
    {
        CPile* p = m_Game.Pile(good, x, y, 5);
        m_Sector.AddPile(good, p->GetId());
        return p->GetId();
    }
    // The destination of the one transport ordered, 0 for none.
    int Destination() const
    {
        int destination = 0;
        for (const auto& [settler, event, source, target] : m_Game.m_World.m_Posted)
            if (event == 10)
                destination = destination == 0 ? target : -1;
        return destination;
    }

    CEcoTestGame m_Game;
    CEcoSector m_Sector{1, 1};
};
}  // namespace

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
    m_Sector.ChangeBuildingSupplyPriority(GOOD_COAL, 22, 50);
    m_Sector.ChangeBuildingSupplyPriority(GOOD_COAL, 21, 50);
    for (int i = 0; i < 3; ++i)
        m_Sector.CountDelivery(22);
    for (int i = 0; i < 2; ++i)
        m_Sector.CountDelivery(21);
    Building(500, 22, 20, 20, GOOD_COAL, 0);
    const int toolsmith = Building(501, 21, 40, 40, GOOD_COAL, 7);
    Source(GOOD_COAL, 20, 21);
    const int carrier = Carrier(20, 22);
    m_Sector.AddBuildingNeed(500, GOOD_COAL);
    m_Sector.AddBuildingNeed(501, GOOD_COAL);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), toolsmith) << "(2*256+128)/50 = 12 beats (3*256+128)/50 = 17";
    EXPECT_EQ(m_Sector.GetDeliveries(21), 3);
    EXPECT_EQ(m_Sector.GetDeliveries(22), 3);
    EXPECT_TRUE(m_Sector.GetNeedQueue(GOOD_COAL).empty());
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(carrier)->HasStateFlags(0x40)) << "the carrier left the free list";
    EXPECT_EQ(PileMgr::GetPile(toolsmith)->GetRequestCount(), 1) << "the delivery is announced";
}

TEST_F(DistributionTest, AMarketplaceNearerThanTheChosenTypeMayWinAndCountsForIt)
{
    m_Sector.ChangeBuildingSupplyPriority(GOOD_COAL, 21, 50);
    Building(501, 21, 60, 60, GOOD_COAL, 0);
    const int market = Building(502, 33, 21, 20, GOOD_COAL, 0);
    Source(GOOD_COAL, 20, 20);
    Carrier(20, 20);
    m_Sector.AddBuildingNeed(501, GOOD_COAL);
    m_Sector.AddBuildingNeed(502, GOOD_COAL);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), market);
    EXPECT_EQ(m_Sector.GetDeliveries(21), 1);
}

TEST_F(DistributionTest, QueueYieldsAtMostAHundredLiveCandidates)
{
    const int far = Building(600, 5, 90, 90, GOOD_LOG, 0, false);
    Building(601, 5, 20, 20, GOOD_LOG, 0);
    Building(602, 5, 20, 20, GOOD_LOG, 0, true, 2);  // another player's
    Source(GOOD_LOG, 20, 21);
    Carrier(20, 20);
    m_Sector.AddBuildingNeed(700, GOOD_LOG);  // no building any more
    m_Sector.AddBuildingNeed(602, GOOD_LOG);
    for (int i = 0; i < 100; ++i)
        m_Sector.AddBuildingNeed(600, GOOD_LOG);
    for (int i = 0; i < 48; ++i)
        m_Sector.AddBuildingNeed(601, GOOD_LOG);
    ASSERT_EQ(m_Sector.GetNeedQueue(GOOD_LOG).size(), 150u);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), far) << "the near building stood beyond the hundredth candidate";
    EXPECT_TRUE(m_Sector.GetNeedQueue(GOOD_LOG).empty());
}

TEST_F(DistributionTest, NoTransportWithoutPlaceCarrierOrOrder)
{
    // A site scores 65536 whatever its distance; no carrier: the need is gone.
    const int site = Building(800, 5, 90, 90, GOOD_LOG, 8);
    m_Game.m_World.m_Buildings[800].m_bSite = true;
    Source(GOOD_LOG, 20, 20);
    m_Sector.AddBuildingNeed(800, GOOD_LOG);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), 0);
    EXPECT_TRUE(m_Sector.GetNeedQueue(GOOD_LOG).empty());
    Carrier(20, 20);
    m_Sector.AddBuildingNeed(800, GOOD_LOG);
    m_Sector.DistributeGoods();
    EXPECT_EQ(Destination(), site) << "a full pile, but a site";

    g_aPlayerRecords[1].m_iRace = 3;
    CEcoSector dark(1, 2);
    dark.AddBuildingNeed(800, GOOD_LOG);
    dark.DistributeGoods();
    EXPECT_EQ(dark.GetNeedQueue(GOOD_LOG).size(), 1u) << "a Dark Tribe sector serves no good";
}

TEST_F(DistributionTest, StoragePlaceNearestAcceptingArea)
{
    const int pile = Source(GOOD_LOG, 10, 10);
    CEcoTestEntity* nearPlace = m_Game.Place(12, 10);
    CEcoTestEntity* farPlace = m_Game.Place(30, 10);
    m_Game.m_World.m_FreeStorage[900] = farPlace->GetId();
    m_Game.m_World.m_FreeStorage[901] = nearPlace->GetId();
    m_Sector.AddStorageGood(900, GOOD_LOG);
    m_Sector.AddStorageGood(901, GOOD_LOG);
    m_Sector.AddStorageGood(901, 7);
    m_Sector.AddFreeStoragePlace(901, nearPlace->GetId());
    Carrier(11, 10);
    m_Sector.BringPileToStorage(pile);
    EXPECT_EQ(Destination(), nearPlace->GetId());
    EXPECT_FALSE(m_Sector.RemoveFreeStoragePlace(901, nearPlace->GetId())) << "the place is taken";
    EXPECT_TRUE(m_Sector.RemoveStoragePile(901, nearPlace->GetId(), GOOD_LOG));
    ASSERT_EQ(m_Game.m_World.m_Reserved.size(), 1u);
}

TEST_F(DistributionTest, WorkersAndSpecialistsFromCarriers)
{
    for (int i = 0; i < 6; ++i)
        Carrier(10 + i, 10);
    m_Sector.ChangeSettlerProduction(1, 1);  // reserve 6: nobody may be converted
    m_Game.m_World.m_PlayerSettlers[{1, 49}] = 0;
    m_Sector.ChangeSpecialistOrder(48, 2);
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(48), 2);
    EXPECT_EQ(m_Sector.GetConversions(), 0);

    m_Sector.ChangeSettlerProduction(1, -100);  // reserve 5
    m_Game.m_World.m_ToolOf[49] = 27;           // geologists need a rod
    m_Sector.ChangeSpecialistOrder(49, 1);
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(49), 1) << "no rod: the order stays";
    EXPECT_EQ(m_Sector.GetSpecialistOrder(48), 1) << "one thief, then the reserve is reached";
    EXPECT_EQ(m_Sector.GetConversions(), 1);
    ASSERT_EQ(m_Game.m_Session.m_Scripts.size(), 1u);
    EXPECT_EQ(m_Game.m_Session.m_Scripts[0], (std::vector<int>{18, 48})) << "the type alone";
    EXPECT_EQ(m_Game.m_Session.m_Selected.size(), 1u);
    m_Game.m_Session.m_iSubscribedEvent = 0;
    Carrier(20, 10);
    Carrier(21, 10);
    m_Sector.ProduceSpecialists();
    EXPECT_EQ(m_Sector.GetSpecialistOrder(48), 0);
    EXPECT_EQ(m_Sector.GetConversions(), 2);
    EXPECT_EQ(m_Game.m_Session.m_Scripts.size(), 1u) << "no script listens: the event is not raised";

    CEcoTestEntity* builder = m_Game.Settler(3, 5, 5);
    m_Sector.AddSettler(3, builder->GetId());
    m_Sector.ChangeWorkerOrder(3, -1);
    m_Sector.ProduceWorkers();
    EXPECT_EQ(m_Game.m_World.m_TypeChanges.back(), (std::pair<int, int>{builder->GetId(), 1}));
    EXPECT_EQ(m_Sector.GetWorkerOrder(3), 0);
}

TEST_F(DistributionTest, MinimumWorkersAndMissingTools)
{
    for (int i = 0; i < 23; ++i)
        Carrier(10, 10);
    m_Sector.ChangeGoodAmount(18, 3);
    m_Sector.OrderMinimumWorkers();
    EXPECT_EQ(m_Sector.GetWorkerOrder(3), 3) << "five builders wanted, three hammers";
    EXPECT_EQ(m_Sector.GetWorkerOrder(2), 0) << "no shovels";

    const struct
    {
        int tool, type, text;
    } cases[] = {{4, 7, 1790}, {18, 9, 1791}, {18, 3, 0}, {31, 2, 0}, {31, 8, 1797}, {29, 6, 1795}, {22, 6, 0}};
    for (const auto& c : cases)
    {
        m_Game.m_Session.m_Warnings.clear();
        CEcoSector::PostMissingToolMessage(c.tool, c.type, 3, 4, 1);
        CEcoSector::PostMissingToolMessage(c.tool, c.type, 3, 4, 2);
        const size_t expected = c.text ? 1 : 0;
        ASSERT_EQ(m_Game.m_Session.m_Warnings.size(), expected) << c.tool << " " << c.type;
        if (c.text)
        {
            EXPECT_EQ(m_Game.m_Session.m_Warnings[0], std::make_tuple(c.text, 1, 3, 4));
        }
    }
}

TEST(BaseCapacityTest, CarriersRoundedUpPlusTen)
{
    CEcoTestWorld world;
    TScopedService<IEcoWorld> slot(&world);
    CESMgr mgr;
    const int cases[][2] = {{0, 10}, {1, 20}, {9, 20}, {10, 20}, {11, 30}, {23, 40}, {-4, 10}};
    for (const auto& c : cases)
    {
        world.m_PlayerSettlers[{3, 1}] = c[0];
        mgr.InitPlayerBaseCapacity();
        EXPECT_EQ(mgr.GetPlayerBaseCapacity(3), c[1]) << c[0];
    }
    EXPECT_EQ(mgr.GetPlayerBaseCapacity(0), 0);
    EXPECT_EQ(mgr.GetPlayerBaseCapacity(9), 0);
    world.m_Beds[3] = 7;
    EXPECT_EQ(mgr.GetPlayerSettlerCapacity(3), 17);
}

TEST_F(DistributionTest, CartLoadingTakesTheCarrierNearestToThePile)
{
    CEcoTestEntity* cart = m_Game.Place(30, 30);
    EXPECT_EQ(m_Sector.OrderGoodDelivery(cart->GetId(), GOOD_LOG), -1) << "no pile";
    const int pile = Source(GOOD_LOG, 10, 10);
    EXPECT_EQ(m_Sector.OrderGoodDelivery(cart->GetId(), GOOD_LOG), -1) << "no carrier";
    Carrier(29, 30);
    const int nearPile = Carrier(11, 10);
    EXPECT_EQ(m_Sector.OrderGoodDelivery(cart->GetId(), GOOD_LOG), nearPile);
    EXPECT_EQ(m_Game.m_Session.m_Passengers.back(), (std::pair<int, int>{cart->GetId(), nearPile}));
    EXPECT_EQ(m_Game.m_World.m_Posted.back(), std::make_tuple(nearPile, 11, pile, cart->GetId()));
    EXPECT_EQ(PileMgr::GetPile(pile)->GetReserved(), 1);
}

// The ratio of deliveries to share picks the smith; on equal ratios the
// earlier pair (the lower building type) keeps the good.
TEST_F(DistributionTest, DeliveryCountersPickTheSmith)
{
    const struct
    {
        int weaponDeliveries, toolDeliveries, expectedType;
    } cases[] = {{3, 2, 21}, {0, 5, 22}, {2, 2, 21}, {4, 3, 21}, {1, 2, 22}};
    int id = 1000;
    for (const auto& c : cases)
    {
        CEcoSector sector(1, 2);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, 22, -100);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, 21, -100);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, 22, 50);
        sector.ChangeBuildingSupplyPriority(GOOD_COAL, 21, 50);
        for (int i = 0; i < c.weaponDeliveries; ++i)
            sector.CountDelivery(22);
        for (int i = 0; i < c.toolDeliveries; ++i)
            sector.CountDelivery(21);
        const int weapon = Building(++id, 22, 20, 20, GOOD_COAL, 0);
        const int tool = Building(++id, 21, 20, 22, GOOD_COAL, 0);
        sector.AddPile(GOOD_COAL, m_Game.Pile(GOOD_COAL, 20, 21, 5)->GetId());
        CEcoTestEntity* carrier = m_Game.Settler(1, 20, 21);
        sector.AddSettler(1, carrier->GetId());
        sector.AddBuildingNeed(id - 1, GOOD_COAL);
        sector.AddBuildingNeed(id, GOOD_COAL);
        m_Game.m_World.m_Posted.clear();
        sector.DistributeGoods();
        EXPECT_EQ(Destination(), c.expectedType == 22 ? weapon : tool) << c.weaponDeliveries << " " << c.toolDeliveries;
        EXPECT_EQ(sector.GetDeliveries(c.expectedType), (c.expectedType == 22 ? c.weaponDeliveries : c.toolDeliveries) + 1);
    }
}
