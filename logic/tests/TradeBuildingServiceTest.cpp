#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/Settler.h"
#include "logic/TradeBuildingService.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{
constexpr int MARKETPLACE = 33;
constexpr int WOODCUTTER = 1;

class TradeBuildingServiceTest : public LakeGameFixture
{
protected:
    void SetUp() override
    {
        LakeGameFixture::SetUp();
        m_pShip = AddShip<CTransportShip>(24, 32, ROMANS, VEHICLE_TRANSPORTSHIP);
        ASSERT_NE(m_pShip, nullptr);
        m_iMarket = GetBuildingMgr().AddBuilding(8, 40, ROMANS, MARKETPLACE, false);
        ASSERT_NE(CTradingBuildingRole::Of(m_iMarket), nullptr);
    }
    CTradingBuildingRole& Role() { return *CTradingBuildingRole::Of(m_iMarket); }
    ITradeBuildingService& Trade() { return Service<ITradeBuildingService>(); }

    // Goods lying on the map outside any building.
    static int GoodsOnGround(int good)
    {
        int goods = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const CPile* pile = PileMgr::GetPile(id);
                pile && !pile->IsKilled() && pile->GetGood() == good && pile->GetBuilding() == 0)
                goods += pile->GetAmount();
        return goods;
    }
    static int HeapsOnGround(int good)
    {
        int heaps = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const CPile* pile = PileMgr::GetPile(id);
                pile && !pile->IsKilled() && pile->GetGood() == good && pile->GetBuilding() == 0 && pile->GetAmount() > 0)
                ++heaps;
        return heaps;
    }

    CTransportShip* m_pShip = nullptr;
    int m_iMarket = 0;
};

TEST_F(TradeBuildingServiceTest, TheGameTalksToTheTradingRoles)
{
    EXPECT_EQ(&Trade(), &GetTradeBuildingService());
    EXPECT_TRUE(Trade().IsTradeBuilding(m_iMarket));
    const int hut = GetBuildingMgr().AddBuilding(12, 20, ROMANS, WOODCUTTER, false);
    EXPECT_FALSE(Trade().IsTradeBuilding(hut));
    EXPECT_FALSE(Trade().IsTradeBuilding(m_pShip->GetId()));
    // Calls for a building without a trading role change nothing.
    Trade().RegisterTransport(hut, m_pShip->GetId(), TransportKind::SHIP, 1);
    Trade().OnTransportArrived(hut, m_pShip->GetId(), TransportKind::SHIP);
    EXPECT_EQ(m_pShip->GetTradeState(), 0);
}

// An arriving ship is taken in by the state it comes in: to be loaded or
// to be unloaded; an id that names no transport ship takes no slot.
TEST_F(TradeBuildingServiceTest, AnArrivingShipIsTakenInByItsTradeState)
{
    const int ship = m_pShip->GetId();
    Trade().RegisterTransport(m_iMarket, ship, TransportKind::SHIP, 1);
    EXPECT_EQ(Role().CountTransports(TransportKind::SHIP, true), 1);

    m_pShip->SetTradeState(2);
    Trade().OnTransportArrived(m_iMarket, ship, TransportKind::SHIP);
    EXPECT_FALSE(Role().IsTransportRegistered(ship, TransportKind::SHIP));
    EXPECT_EQ(Role().GetLoading(TransportKind::SHIP), ship);
    EXPECT_EQ(m_pShip->GetTradeState(), 4);

    m_pShip->SetTradeState(1);
    Trade().OnTransportArrived(m_iMarket, ship, TransportKind::SHIP);
    EXPECT_EQ(Role().GetUnloading(TransportKind::SHIP), ship);
    EXPECT_EQ(m_pShip->GetTradeState(), 3);

    Trade().OnTransportKilled(m_iMarket, ship, TransportKind::SHIP);
    EXPECT_EQ(Role().GetLoading(TransportKind::SHIP), 0);
    EXPECT_EQ(Role().GetUnloading(TransportKind::SHIP), 0);

    // The marketplace's own id is no ship.
    Trade().OnTransportArrived(m_iMarket, m_iMarket, TransportKind::SHIP);
    EXPECT_EQ(Role().GetLoading(TransportKind::SHIP), 0);
    EXPECT_EQ(Role().GetUnloading(TransportKind::SHIP), 0);
}
// A ship of 24 boards at a building with room for 8: one pile takes 8,
// the other 16 go on the ground by the flag in two heaps, and the empty
// ship stops trading. With room on every pile, one pile is filled per
// step and the ship stays until it is empty.
TEST_F(TradeBuildingServiceTest, AnUnloadedShipLeavesNoGoodsAboard)
{
    constexpr int BOARD = 7;
    constexpr int STONE = 32;
    struct SCase
    {
        int busyPiles;
        std::vector<int> stillAboard;  // after each trade step
        int onTheGround;
    };
    const SCase cases[] = {{3, {0}, 16}, {0, {16, 8, 0}, 0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.busyPiles);
        const int market = GetBuildingMgr().AddBuilding(8, 20 + 10 * c.busyPiles, ROMANS, MARKETPLACE, false);
        CBuilding& building = *GetBuilding(market);
        CTradingBuildingRole& role = *CTradingBuildingRole::Of(market);
        for (int i = 0; i < c.busyPiles; ++i)
        {
            CPile& pile = *PileMgr::GetPile(role.GetPiles()[size_t(i)]);
            auto& trade = *static_cast<CTradePileRole*>(pile.GetRole());
            trade.SetGood(pile, STONE);
            trade.SetState(pile, CTradePileRole::STORED);
            pile.AddGoods(8);
        }
        const int groundBefore = GoodsOnGround(BOARD);
        const int heapsBefore = HeapsOnGround(BOARD);
        ASSERT_EQ(m_pShip->AddGood(BOARD, 24), 0);
        m_pShip->SetTradeState(1);
        Trade().OnTransportArrived(market, m_pShip->GetId(), TransportKind::SHIP);
        ASSERT_EQ(role.GetUnloading(TransportKind::SHIP), m_pShip->GetId());
        for (int aboard : c.stillAboard)
        {
            role.UnloadTransports(building);
            EXPECT_EQ(m_pShip->GetGoodAmount(BOARD), aboard);
            EXPECT_EQ(role.GetUnloading(TransportKind::SHIP) != 0, aboard > 0);
        }
        EXPECT_EQ(GoodsOnGround(BOARD) - groundBefore, c.onTheGround);
        EXPECT_EQ(HeapsOnGround(BOARD) - heapsBefore, c.onTheGround / 8);
        EXPECT_EQ(m_pShip->GetTradeState(), 0);
        int onPiles = 0;
        for (uint16_t id : role.GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == BOARD)
                onPiles += pile->GetAmount();
        EXPECT_EQ(onPiles + c.onTheGround, 24) << "goods were made or lost";
    }
}
// Clearing the destination lets go the ships coming to load: the ship
// drops its next harbour, is no longer booked and stops trading; one
// coming to unload stays booked.
TEST_F(TradeBuildingServiceTest, ClearingTheDestinationReleasesTheShipsComingToLoad)
{
    CTransportShip* unloading = AddShip<CTransportShip>(28, 32, ROMANS, VEHICLE_TRANSPORTSHIP);
    ASSERT_NE(unloading, nullptr);
    m_pShip->SetNextHarbour(m_iMarket);
    m_pShip->SetTradeState(2);
    unloading->SetTradeState(1);
    Trade().RegisterTransport(m_iMarket, m_pShip->GetId(), TransportKind::SHIP, 0);
    Trade().RegisterTransport(m_iMarket, unloading->GetId(), TransportKind::SHIP, 0);
    Role().SetDestination(*GetBuilding(m_iMarket), m_iMarket);
    EXPECT_FALSE(Role().IsTransportRegistered(m_pShip->GetId(), TransportKind::SHIP));
    EXPECT_EQ(m_pShip->GetNextHarbour(), 0);
    EXPECT_EQ(m_pShip->GetTradeState(), 0);
    EXPECT_TRUE(Role().IsTransportRegistered(unloading->GetId(), TransportKind::SHIP));
}
}  // namespace


namespace
{
constexpr int PORT = 32;
constexpr int BOARD = 7;

// Two ports on the west shore of the lake and one transport ship: the
// northern port sends boards to the southern one.
class ShipTradeTest : public LakeGameFixture
{
protected:
    void SetUp() override
    {
        LakeGameFixture::SetUp();
        m_iSource = GetBuildingMgr().AddBuilding(13, 26, ROMANS, PORT, false);
        m_iTarget = GetBuildingMgr().AddBuilding(13, 38, ROMANS, PORT, false);
        ASSERT_NE(CTradingBuildingRole::Of(m_iSource), nullptr);
        ASSERT_NE(CTradingBuildingRole::Of(m_iTarget), nullptr);
        for (const int port : {m_iSource, m_iTarget})
        {
            CBuilding& building = *GetBuilding(port);
            ASSERT_NE(building.GetWorkAreaPos(), building.GetPosition()) << port;
            // Manned: any settler of the player stands in for the port's worker.
            CTradingBuildingRole::Of(port)->OnWorkerArrived(building, AnySettler());
            building.SetStateFlags(BuildingFlag::WORK);
        }
        // The ship lies at the source's landing cell.
        const uint32_t landing = uint32_t(GetBuilding(m_iSource)->GetWorkAreaPos());
        m_pShip = AddShip<CTransportShip>(MapPosX(landing), MapPosY(landing), ROMANS, VEHICLE_TRANSPORTSHIP);
        ASSERT_NE(m_pShip, nullptr);
    }

    static int AnySettler()
    {
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const auto* settler = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id));
                settler && settler->GetPlayer() == ROMANS)
                return id;
        return 0;
    }

    // Boards lying ready on the source's first pile, to be sent.
    void OfferBoards(int amount)
    {
        CTradingBuildingRole& role = *CTradingBuildingRole::Of(m_iSource);
        CPile& pile = *PileMgr::GetPile(role.GetPiles()[0]);
        auto& trade = *static_cast<CTradePileRole*>(pile.GetRole());
        trade.SetGood(pile, BOARD);
        trade.SetState(pile, CTradePileRole::COLLECTING);
        pile.AddGoods(amount);
        role.SetDestination(*GetBuilding(m_iSource), m_iTarget);
        role.SetTradeAmount(*GetBuilding(m_iSource), BOARD, amount);
    }

    static int BoardsAt(int port)
    {
        int goods = 0;
        for (const uint16_t id : CTradingBuildingRole::Of(port)->GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == BOARD)
                goods += pile->GetAmount();
        return goods;
    }

    CTransportShip* m_pShip = nullptr;
    int m_iSource = 0;
    int m_iTarget = 0;
};
}  // namespace

TEST_F(ShipTradeTest, AShipIsCalledLoadedAtThePortAndUnloadedAtTheOther)
{
    OfferBoards(8);
    CTradingBuildingRole& source = *CTradingBuildingRole::Of(m_iSource);
    uint32_t called = 0;
    uint32_t sent = 0;
    uint32_t arrived = 0;
    int most = 0;
    while (arrived == 0 && m_pClock->m_uTick < 3000)
    {
        Tick();
        most = std::max(most, source.GetShipCount());
        ASSERT_EQ(CTradingBuildingRole::Of(m_iTarget)->GetShipCount(), 0) << "counted at the port that called it";
        if (called == 0 && source.IsTransportRegistered(m_pShip->GetId(), TransportKind::SHIP))
            called = m_pClock->m_uTick;
        if (sent == 0 && m_pShip->GetGoodAmount(BOARD) == 8)
            sent = m_pClock->m_uTick;
        if (BoardsAt(m_iTarget) == 8)
            arrived = m_pClock->m_uTick;
        ASSERT_EQ(BoardsAt(m_iSource) + BoardsAt(m_iTarget) + m_pShip->GetGoodAmount(BOARD), 8)
            << "tick " << m_pClock->m_uTick;
    }
    // With the bundled data and graphics sets: the ship lying at the
    // landing cell is called, loaded, and its boards lie at the other port.
    // A change of these ticks is a change of the simulation.
    EXPECT_EQ(called, 43u);
    EXPECT_EQ(sent, 71u);
    EXPECT_EQ(arrived, 99u);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(source.GetShipCount(), 0) << "lowered once the trip ended";
    EXPECT_EQ(CTradingBuildingRole::Of(m_iTarget)->GetShipCount(), 0);
    EXPECT_EQ(m_pShip->GetTradeState(), 0);
    EXPECT_EQ(source.GetSend(BOARD), 0);
}

namespace
{
constexpr int STONE = 32;

// A Roman port on the west shore offers boards and takes stone, a Viking
// port on the east shore the other way round; both trade with each other,
// and each has its partner load of 16 lying ready. The Roman ship lies at
// its port's landing cell.
class PartnerShipTest : public LakeGameFixture
{
protected:
    void SetUp() override
    {
        LakeGameFixture::SetUp();
        m_iWest = GetBuildingMgr().AddBuilding(13, 30, ROMANS, PORT, false);
        m_iEast = GetBuildingMgr().AddBuilding(51, 30, VIKINGS, PORT, false);
        ASSERT_NE(CTradingBuildingRole::Of(m_iWest), nullptr);
        ASSERT_NE(CTradingBuildingRole::Of(m_iEast), nullptr);
        CInternationalTrader::SetTradeFlag(ROMANS, VIKINGS, true);
        CInternationalTrader::SetTradeFlag(VIKINGS, ROMANS, true);
        Prepare(m_iWest, BOARD, STONE);
        Prepare(m_iEast, STONE, BOARD);
        const uint32_t landing = uint32_t(GetBuilding(m_iWest)->GetWorkAreaPos());
        m_pShip = AddShip<CTransportShip>(MapPosX(landing), MapPosY(landing), ROMANS, VEHICLE_TRANSPORTSHIP);
        ASSERT_NE(m_pShip, nullptr);
    }

    static void Prepare(int port, int offered, int accepted)
    {
        CBuilding& building = *GetBuilding(port);
        CTradingBuildingRole& role = *CTradingBuildingRole::Of(port);
        role.CycleOfferState(offered);
        role.CycleOfferState(offered);
        role.CycleOfferState(accepted);
        role.RefillForeignLoad(offered);
        for (int i = 0; i < 2; ++i)
        {
            CPile& pile = *PileMgr::GetPile(role.GetPiles()[size_t(i)]);
            auto& trade = *static_cast<CTradePileRole*>(pile.GetRole());
            trade.SetGood(pile, offered);
            trade.SetState(pile, CTradePileRole::COLLECTING_SECOND);
            pile.AddGoods(8);
        }
        // Manned by a worker no settler of the map is, so that none of
        // them is called away from it.
        role.OnWorkerArrived(building, port);
        building.SetStateFlags(BuildingFlag::WORK);
    }

    // Goods of the good lying anywhere and in the ship's hold.
    int Everywhere(int good) const
    {
        int goods = m_pShip->GetGoodAmount(good);
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const CPile* pile = PileMgr::GetPile(id); pile && !pile->IsKilled() && pile->GetGood() == good)
                goods += pile->GetAmount();
        return goods;
    }

    static int Received(int port, int good)
    {
        int goods = 0;
        for (const uint16_t id : CTradingBuildingRole::Of(port)->GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id);
                pile && pile->GetGood() == good && CTradePileRole::StateOf(*pile) == CTradePileRole::STORED)
                goods += pile->GetAmount();
        return goods;
    }

    CTransportShip* m_pShip = nullptr;
    int m_iWest = 0;
    int m_iEast = 0;
};
}  // namespace

TEST_F(PartnerShipTest, TheShipCarriesBoardsEastAndComesBackWithStone)
{
    CTradingBuildingRole& west = *CTradingBuildingRole::Of(m_iWest);
    CTradingBuildingRole& east = *CTradingBuildingRole::Of(m_iEast);
    uint32_t boardsArrived = 0;
    uint32_t stoneArrived = 0;
    int most = 0;
    while (stoneArrived == 0 && m_pClock->m_uTick < 3000)
    {
        Tick();
        const uint32_t tick = m_pClock->m_uTick;
        ASSERT_EQ(Everywhere(BOARD), 16) << "tick " << tick;
        ASSERT_EQ(Everywhere(STONE), 16) << "tick " << tick;
        ASSERT_EQ(east.GetShipCount(), 0) << "counted at the port that called it, tick " << tick;
        most = std::max(most, west.GetShipCount());
        if (boardsArrived == 0 && Received(m_iEast, BOARD) == 16)
        {
            boardsArrived = tick;
            EXPECT_EQ(west.GetShipCount(), 0) << "lowered as the ship turned back";
        }
        if (Received(m_iWest, STONE) == 16)
            stoneArrived = tick;
    }
    // With the bundled data and graphics sets; a change of these ticks is
    // a change of the simulation.
    EXPECT_EQ(boardsArrived, 127u);
    EXPECT_EQ(stoneArrived, 211u);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(west.GetShipCount(), 0);
    EXPECT_EQ(m_pShip->GetTradeState(), 0);
    EXPECT_FALSE(m_pShip->HasAnyGood());
    EXPECT_EQ(east.GetTransports(), std::vector<STradeTransport>{});
}

// A ship lost on its way, coming to load or carrying the load: the count
// of the port that called it falls once, told by the port it was booked
// with, and never below 0.
TEST_F(ShipTradeTest, ALostShipLowersTheCountOfThePortThatCalledItOnce)
{
    OfferBoards(8);
    CTradingBuildingRole& source = *CTradingBuildingRole::Of(m_iSource);
    CTradingBuildingRole& target = *CTradingBuildingRole::Of(m_iTarget);
    const int ship = m_pShip->GetId();
    for (const bool carrying : {false, true})
    {
        SCOPED_TRACE(carrying);
        while (source.GetShipCount() == 0 && m_pClock->m_uTick < 3000)
            Tick();
        if (carrying)
            while (!target.IsTransportRegistered(ship, TransportKind::SHIP) && m_pClock->m_uTick < 3000)
                Tick();
        ASSERT_EQ(source.GetShipCount(), 1);
        const int bookedWith = carrying ? m_iTarget : m_iSource;
        const int other = carrying ? m_iSource : m_iTarget;
        Service<ITradeBuildingService>().OnTransportKilled(other, ship, TransportKind::SHIP);
        EXPECT_EQ(source.GetShipCount(), 1) << "told by a port it was not booked with";
        for (int i = 0; i < 2; ++i)
            Service<ITradeBuildingService>().OnTransportKilled(bookedWith, ship, TransportKind::SHIP);
        EXPECT_EQ(source.GetShipCount(), 0);
        EXPECT_EQ(target.GetShipCount(), 0);
        // The ship itself lives on in this test: it is let go for the next round.
        m_pShip->SetTradeState(0);
        m_pShip->StopTrading();
        source.OnTransportKilled(ship, TransportKind::SHIP);
        target.OnTransportKilled(ship, TransportKind::SHIP);
    }
}
