// The cart on the small test map, with an economy the test fills: the
// foundation cart's needs and messages, the settlers it calls, the goods it
// orders and takes, its release, its selectable bits and its saved form.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <memory>
#include <sstream>
#include <vector>

#include "BaseLib/GoodTypes.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/Cart.h"
#include "economy/EcoSupplies.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "WorldCore/InfoRecords/VehicleLoadInfo.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Search/SearchRoutines.h"
#include "logic/GameSession.h"
#include "logic/TradeBuildingService.h"
#include "logic/tests/GameFixture.h"

namespace
{
// Every sector is player 1's and holds the goods the test gives it.
class CTestEconomy final : public CQuietEcoSectors
{
public:
    // Sector 0 has no player; any other sector answers m_iOwner, which a test can change to put
    // the cart on foreign land.
    int GetSectorPlayer(int sector) override { return sector != 0 ? m_iOwner : 0; }
    // The sector is ignored. A good the test has not given is entered in the map with 0, so it
    // counts as missing.
    int GetGoodAmountInPiles(int, int good) override { return m_Goods[good]; }
    // Distance plays no part here: the last entry of m_FreeCarriers is the one found, so a test
    // lists its carriers in reverse order of calling. Any other settler type gets 0, so pioneers
    // are never found.
    int FindNearestFreeSettler(int, int type, int, int) override
    {
        return type == CCart::SETTLER_CARRIER && !m_FreeCarriers.empty() ? m_FreeCarriers.back() : 0;
    }
    // Taking the id off the list is what makes the next search find another carrier; otherwise the
    // same one would be offered again.
    void RemoveFreeSettler(int, int id) override { std::erase(m_FreeCarriers, id); }
    // Returned settlers go to a list of their own and not back to m_FreeCarriers, so a test can
    // tell who was given back and the cart cannot call them again.
    void AddFreeSettler(int, int, int id) override { m_Returned.push_back(id); }
    void ChangeSettlerAmount(int, int type, int delta) override { m_SettlerDelta[type] += delta; }

    int m_iOwner = 1;
    std::map<int, int> m_Goods;
    std::vector<int> m_FreeCarriers;
    std::vector<int> m_Returned;
    std::map<int, int> m_SettlerDelta;
};

class CTestSupply final : public CEcoSupplies
{
public:
    // One call stands for one unit of the good, so a count of 4 means four calls. The comma
    // operator counts the call and then answers true, as if the order was accepted.
    bool OrderGoodDelivery(int, int, int good) override { return ++m_Orders[good], true; }
    std::map<int, int> m_Orders;
};

// One object serves two services: SetUp puts it in the slot of the session and in that of the game
// messages, so warning texts land in m_Texts.
class CTestMessages final : public CGameSession, public CPassOnMessages
{
public:
    int AddEffect(EBuildingEffect, int, int) override { return 0; }
    void ShowWarningMessageAt(int text, int, int, int) override { m_Texts.push_back(text); }
    void OnAIEvent(int, int, int, int) override {}
    void PlaceDecoration(int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}
    std::vector<int> m_Texts;
};

// Which building heard what of which transport.
class CTestTrade final : public CTradeBuildingService
{
public:
    void RegisterTransport(int building, int transport, int kind, int mode) override
    {
        Log("register", building, transport, kind, mode);
    }
    void UnregisterTransport(int building, int transport, int kind) override
    {
        Log("unregister", building, transport, kind, 0);
    }
    void OnTransportArrived(int building, int transport, int kind) override { Log("arrived", building, transport, kind, 0); }
    void OnTransportLeft(int building, int transport, int kind) override { Log("left", building, transport, kind, 0); }
    void OnTransportKilled(int building, int transport, int kind) override { Log("killed", building, transport, kind, 0); }
    // Exactly one building trades at a time, the one whose id the test writes to m_iTrading.
    bool IsTradeBuilding(int building) override { return building == m_iTrading; }

    // The entry is "what building transport kind mode", for example "register 600 <id> 3 2".
    // Registering is the one call that carries a mode; the others write 0 in its place.
    void Log(const char* what, int building, int transport, int kind, int mode)
    {
        m_Log.push_back(std::string(what) + " " + std::to_string(building) + " " + std::to_string(transport) + " " +
                        std::to_string(kind) + " " + std::to_string(mode));
    }
    int m_iTrading = 0;
    std::vector<std::string> m_Log;
};

// The records the cart publishes, as the dialogs would receive them.
class CTestPublisher final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        // The event number is kept for any record, but m_Last changes only for a load record. It
        // is a copy, so it can still be read after the published record is gone.
        m_Events.push_back(event);
        if (const auto* load = dynamic_cast<const CVehicleLoadInfo*>(&record))
            m_Last = *load;
    }
    std::vector<uint32_t> m_Events;
    CVehicleLoadInfo m_Last;
};

class CartTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // StartGame reports trouble through fatal assertions, which end only the function they
        // stand in. The wrapper ends SetUp as well, so nothing below runs without a map.
        ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
        m_pEconomy = std::make_unique<TScopedService<IEcoSectorService>>(&m_Economy);
        m_pSupply = std::make_unique<TScopedService<IEcoSupplies>>(&m_Supply);
        m_pMessages = std::make_unique<TScopedService<IGameSession>>(&m_Messages);
        m_pWarnings = std::make_unique<TScopedService<IGameMessages>>(&m_Messages);
        // Exactly what a foundation cart needs: one board, stone or hammer less and the change is
        // refused. Tests that need a refusal lower one of these.
        m_Economy.m_Goods = {{GOOD_BOARD, 4}, {GOOD_STONE, 8}, {GOOD_HAMMER, 2}};
        // Player 1's land around the carts, which makes an economy sector.
        for (int y = 12; y <= 28; ++y)
            for (int x = 22; x <= 38; ++x)
                g_Tiling.SetCellOwner(x, y, 1);
        // Sector 0 would make the economy above answer player 0, and no cart at (30, 20) would be
        // on its own land. Checking here keeps the tests from failing later for that reason.
        ASSERT_NE(g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(30, 20)), 0);
    }
    void TearDown() override
    {
        // These services end while the game still exists, before the base class takes it down.
        m_pMessages.reset();
        m_pSupply.reset();
        m_pEconomy.reset();
        GameFixture::TearDown();
    }
    CCart* Add(int x = 30, int y = 20)
    {
        // The last argument is false for a finished cart; true would leave it under construction.
        // An id of 0 means that the vehicle could not be placed, and the caller then gets null.
        const int id = CVehicleMgr::GetInstance().AddVehicle(x, y, 1, VEHICLE_CART, 0, false);
        return id ? dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(id)) : nullptr;
    }
    // A foundation cart in player 1's sector.
    CCart* FoundationCart()
    {
        // Null stands for two failures, no room for the cart or a refused change, so each test
        // asserts the result before using it. After a refusal the plain cart stays on the map.
        CCart* cart = Add();
        if (!cart || !cart->MorphToFoundationCart())
            return nullptr;
        return cart;
    }

    // The doubles are declared before the pointers to the scoped services. Members are destroyed
    // in reverse order, so a service still in its slot ends before the object it points to.
    CTestEconomy m_Economy;
    CTestSupply m_Supply;
    CTestMessages m_Messages;
    std::unique_ptr<TScopedService<IEcoSectorService>> m_pEconomy;
    std::unique_ptr<TScopedService<IEcoSupplies>> m_pSupply;
    std::unique_ptr<TScopedService<IGameSession>> m_pMessages;
    std::unique_ptr<TScopedService<IGameMessages>> m_pWarnings;
};

TEST_F(CartTest, EveryPeopleBuildsTheCartClass)
{
    for (int player : {1, 2})
    {
        // The carts stand in rows 26 and 32, far enough apart that the seven cells each one fills
        // do not overlap.
        const int id = CVehicleMgr::GetInstance().AddVehicle(30, 20 + 6 * player, player, VEHICLE_CART, 0, false);
        ASSERT_NE(id, 0);
        const CCart* cart = dynamic_cast<const CCart*>(g_pMapObjectMgr->GetEntity(id));
        ASSERT_NE(cart, nullptr) << player;
        EXPECT_EQ(cart->GetClassID(), CCart::s_uClassID);
        // An id other than NO_CLASS_ID shows that the class has one of its own, without which the
        // comparison above would prove little.
        EXPECT_NE(CCart::s_uClassID, CPersistence::NO_CLASS_ID);
    }
}

TEST_F(CartTest, TheFreeUnitSearchFindsTheNearestIdleCartOfThePlayer)
{
    constexpr int VEHICLES = 4;
    CCart* far = Add(36, 20);
    CCart* near = Add(33, 20);
    ASSERT_TRUE(far && near);
    // Nearer still, but not free: one under construction and another
    // player's.
    ASSERT_NE(CVehicleMgr::GetInstance().AddVehicle(30, 22, 1, VEHICLE_CART, 0, true), 0);
    ASSERT_NE(CVehicleMgr::GetInstance().AddVehicle(28, 20, 2, VEHICLE_CART, 0, false), 0);
    // From x = 30 the carts are 3 and 6 cells away, from x = 38 they are 5 and 2, so the two
    // searches must give different answers.
    EXPECT_EQ(FindNearestFreeEntityInSector(VEHICLES, VEHICLE_CART, 1, 30, 20), near);
    EXPECT_EQ(FindNearestFreeEntityInSector(VEHICLES, VEHICLE_CART, 1, 38, 20), far);
    // The vehicle type is part of the search: idle carts nearby do not answer a search for a ship.
    EXPECT_EQ(FindNearestFreeEntityInSector(VEHICLES, VEHICLE_TRANSPORTSHIP, 1, 30, 20), nullptr);

    // A foundation cart has work of its own.
    ASSERT_TRUE(near->MorphToFoundationCart());
    EXPECT_EQ(FindNearestFreeEntityInSector(VEHICLES, VEHICLE_CART, 1, 30, 20), far);
    // With this cart gone, what is left is a foundation cart, one under construction and one of
    // player 2, and none of them counts as free.
    CVehicleMgr::GetInstance().DeleteVehicle(far->GetId());
    EXPECT_EQ(FindNearestFreeEntityInSector(VEHICLES, VEHICLE_CART, 1, 30, 20), nullptr);
}

TEST_F(CartTest, FoundationNeedsTheGoodsInTheSectorsPiles)
{
    struct SCase
    {
        int iBoards, iStones, iHammers, iOwner;
        bool bTurns;
        int iText;  // 0 none
    };
    // The first row has just enough of everything, and the next three lack one unit of one good.
    // With all goods missing only the text for the boards appears, so a refusal gives one message
    // and boards come first. On foreign land the refusal is silent, however many goods there are.
    const SCase cases[] = {
        {4, 8, 2, 1, true, 0},
        {3, 8, 2, 1, false, CCart::TEXT_NO_BOARDS},
        {4, 7, 2, 1, false, CCart::TEXT_NO_STONES},
        {4, 8, 1, 1, false, CCart::TEXT_NO_HAMMERS},
        {0, 0, 0, 1, false, CCart::TEXT_NO_BOARDS},
        {9, 9, 9, 2, false, 0},  // not in its own territory
    };
    const int y = 20;
    for (const SCase& c : cases)
    {
        // The whole map is replaced, so nothing of the row before remains.
        m_Economy.m_Goods = {{GOOD_BOARD, c.iBoards}, {GOOD_STONE, c.iStones},
                             {GOOD_HAMMER, c.iHammers}};
        m_Economy.m_iOwner = c.iOwner;
        m_Messages.m_Texts.clear();
        CCart* cart = Add(30, y);
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(cart->MorphToFoundationCart(), c.bTurns) << c.iBoards << c.iStones << c.iHammers;
        EXPECT_EQ(cart->IsFoundationCart(), c.bTurns);
        EXPECT_EQ(m_Messages.m_Texts, c.iText ? std::vector<int>{c.iText} : std::vector<int>{});
        if (c.bTurns)
        {
            // 4 boards + 8 stones + 2 hammers = 14.
            EXPECT_EQ(cart->GetGoodsNeeded(), 14);
            EXPECT_EQ(cart->GetPioneersToCall(), 8);
            EXPECT_EQ(cart->GetCarriersToCall(), 2);
            // The order of the list matters to the other tests, which read entry 0 as the boards
            // and entry 1 as the stones.
            ASSERT_EQ(cart->GetOrders().size(), 3u);
            EXPECT_EQ(cart->GetOrders()[0].m_iGood, GOOD_BOARD);
            EXPECT_EQ(cart->GetOrders()[1].m_iNeeded, 8);
            EXPECT_TRUE(cart->HasStateFlags(CCart::FLAG_LOADED));
            EXPECT_FALSE(cart->MorphToFoundationCart());  // once only
        }
        // The next row puts its cart on the same cell, so this one is deleted first and a few
        // ticks pass.
        CVehicleMgr::GetInstance().DeleteVehicle(cart->GetId());
        for (int i = 0; i < 4; ++i)
            Tick();
    }
}

TEST_F(CartTest, GoodsOrderedReservedDeliveredAndCancelled)
{
    CCart* cart = FoundationCart();
    ASSERT_NE(cart, nullptr);
    cart->UpdateAction();
    // The keys are the goods' numbers: 7 the boards, 18 the hammers, 32 the stones. With nothing
    // on the way yet, one update orders the full need of each, 14 calls in all.
    EXPECT_EQ(m_Supply.m_Orders, (std::map<int, int>{{7, 4}, {18, 2}, {32, 8}}));

    // What is on the way is not ordered again.
    m_Supply.m_Orders.clear();
    cart->ReserveGoods(GOOD_BOARD, 4);
    cart->ReserveGoods(GOOD_STONE, 3);
    cart->UpdateAction();
    // Four boards on the way cover the need of four, so boards are missing from the map
    // altogether; for the stones 8 - 3 = 5 remain to be ordered.
    EXPECT_EQ(m_Supply.m_Orders, (std::map<int, int>{{18, 2}, {32, 5}}));

    struct SStep
    {
        const char* pszName;
        bool bDeliver;
        int iGood, iAmount;
        int iDelivered, iOnTheWay, iGoodsDelivered;
    };
    // The steps build on one another, starting with no board delivered and four on the way. A
    // delivery raises the delivered count up to the need of 4 and leaves the count on the way
    // alone; only a cancellation lowers that, and not below 0. Thus 3 delivered + 2 gives 4, and 3
    // on the way - 5 gives 0. A good without an order changes nothing.
    const SStep steps[] = {
        {"three boards", true, 7, 3, 3, 4, 3},
        {"cancel one board", false, 7, 1, 3, 3, 3},
        {"two boards, one beyond the need", true, 7, 2, 4, 3, 4},
        {"a board beyond the need", true, 7, 1, 4, 3, 4},
        {"a good never ordered", true, 5, 1, 4, 3, 4},
        {"cancel more than is on the way", false, 7, 5, 4, 0, 4},
    };
    for (const SStep& step : steps)
    {
        if (step.bDeliver)
            cart->DeliverGoods(step.iGood, step.iAmount);
        else
            cart->CancelGoods(step.iGood, step.iAmount);
        const SCartOrder& boards = cart->GetOrders()[0];
        EXPECT_EQ(boards.m_iDelivered, step.iDelivered) << step.pszName;
        EXPECT_EQ(boards.m_iOnTheWay, step.iOnTheWay) << step.pszName;
        EXPECT_EQ(cart->GetGoodsDelivered(), step.iGoodsDelivered) << step.pszName;
    }
}

TEST_F(CartTest, ReleaseGivesBackWhatWasDeliveredAndCallsOffSettlers)
{
    CCart* cart = FoundationCart();
    ASSERT_NE(cart, nullptr);
    // Three of eight stones, so the release has to return a part of an order and not the full
    // need.
    cart->DeliverGoods(GOOD_STONE, 3);
    const int x = cart->GetX(), y = cart->GetY();
    cart->UnloadPassengers();
    EXPECT_FALSE(cart->IsFoundationCart());
    EXPECT_TRUE(cart->GetOrders().empty());
    EXPECT_EQ(cart->GetGoodsDelivered(), 0);
    EXPECT_FALSE(cart->HasStateFlags(CCart::FLAG_LOADED));
    // Three stones lie around the cart, and nothing else.
    int stones = 0, others = 0;
    // 37 entries are the cart's own cell and the three rings around it: 1 + 6 + 12 + 18.
    for (int i = 0; i < 37; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int cell = g_WorldManager.GetCellIndex(x + e.m_cDx, y + e.m_cDy);
        // Cells without a pile give null and are skipped. Amounts are added up, so it does not
        // matter whether the stones lie in one pile or several.
        if (CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(cell)))
            (pile->GetGoodType() == GOOD_STONE ? stones : others) += pile->GetAmount();
    }
    EXPECT_EQ(stones, 3);
    EXPECT_EQ(others, 0);
}

// Founding a village takes the cells within three of the cart that are
// nobody's (or already the player's) and leaves another player's alone;
// the cart becomes a pile of boards.
TEST_F(CartTest, FoundingClaimsTheFreeLandAroundTheCart)
{
    // Player 1's land ends two cells east of the cart.
    CCart* cart = Add(36, 20);
    ASSERT_TRUE(cart && cart->MorphToFoundationCart());
    const int id = cart->GetId();
    // One cell of the outer ring is player 2's.
    const SSpiralEntry& foreign = CSpiralTable::Get()[24];
    const int fx = 36 + foreign.m_cDx, fy = 20 + foreign.m_cDy;
    g_Tiling.SetCellOwner(fx, fy, 2);
    // SetUp gives player 1 the columns up to 38. If this cell already had an owner, the check of
    // the claim below would prove nothing about free land.
    ASSERT_EQ(g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(39, 20)), 0);
    // Nothing was delivered and nobody is aboard, yet the call succeeds: BuildVillage does not
    // itself ask whether the cart's needs are met.
    ASSERT_TRUE(cart->BuildVillage());
    const IEntity* gone = g_pMapObjectMgr->GetEntity(id);
    // Either outcome counts as deleted, since a killed entity may still be found by its id for a
    // while.
    EXPECT_TRUE(gone == nullptr || gone->IsKilled()) << "the cart is deleted";
    for (int i = 0; i < 37; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int x = 36 + e.m_cDx, y = 20 + e.m_cDy;
        EXPECT_EQ(g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(x, y)), x == fx && y == fy ? 2 : 1)
            << x << ", " << y;
    }
    EXPECT_EQ(g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(40, 20)), 0) << "four cells away";
    const CPile* boards = PileMgr::GetPile(g_WorldManager.GetPileAt(g_WorldManager.GetCellIndex(36, 20)));
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->GetGoodType(), GOOD_BOARD);
    // No board was delivered in this test, so the five do not come from the cart's orders.
    EXPECT_EQ(boards->GetAmount(), 5);
}

TEST_F(CartTest, CarriersAreCalledTakenAboardAndGivenBackOnRelease)
{
    ASSERT_NE(g_pSettlerMgr, nullptr);
    const int first = g_pSettlerMgr->CreateSettler(26, 16, 1, CCart::SETTLER_CARRIER, 0);
    const int second = g_pSettlerMgr->CreateSettler(27, 16, 1, CCart::SETTLER_CARRIER, 0);
    const int third = g_pSettlerMgr->CreateSettler(28, 16, 1, CCart::SETTLER_CARRIER, 0);
    ASSERT_TRUE(first && second && third);
    // The economy hands out the last entry first, so the cart gets first, then second, then third.
    m_Economy.m_FreeCarriers = {third, second, first};
    // Creating the settlers may already have reported to the economy; clearing both records leaves
    // just what the cart does from here on.
    m_Economy.m_Returned.clear();
    m_Economy.m_SettlerDelta.clear();
    CCart* cart = FoundationCart();
    ASSERT_NE(cart, nullptr);
    // The cart also wants eight pioneers, but the economy finds none, so its list holds carriers
    // alone.
    cart->UpdateAction();
    // Two carriers are called, the nearest first; the third stays free.
    ASSERT_EQ(cart->GetSettlers().size(), 2u);
    EXPECT_EQ(cart->GetSettlers()[0].m_iId, first);
    EXPECT_EQ(cart->GetSettlers()[1].m_iId, second);
    EXPECT_EQ(m_Economy.m_FreeCarriers, std::vector<int>{third});
    EXPECT_EQ(cart->GetCarriersToCall(), 0);

    // A carrier lost on the way is called again; one that arrived counts.
    cart->ForgetEntity(second);
    EXPECT_EQ(cart->GetCarriersToCall(), 1);
    cart->EntityArrived(first);
    EXPECT_EQ(cart->GetCarriersAboard(), 1);
    // Aboard, the carrier still exists as an entity but is off the map, and the sector's count of
    // carriers goes down by one.
    EXPECT_TRUE(g_pMapObjectMgr->GetEntity(first)->HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_EQ(m_Economy.m_SettlerDelta[CCart::SETTLER_CARRIER], -1);
    // A second arrival of the same settler must not count again, or the cart would believe its two
    // carriers complete with one aboard.
    cart->EntityArrived(first);
    EXPECT_EQ(cart->GetCarriersAboard(), 1);
    cart->UpdateAction();
    ASSERT_EQ(cart->GetSettlers().size(), 2u);
    // The carrier aboard keeps entry 0 of the list, and the replacement takes the place that was
    // opened.
    EXPECT_EQ(cart->GetSettlers()[1].m_iId, third);

    // Released: the carrier still on its way goes back to the free list.
    cart->UnloadPassengers();
    EXPECT_TRUE(cart->GetSettlers().empty());
    // Neither the carrier aboard nor the forgotten one is on this list: only a settler still on
    // its way is called off.
    EXPECT_EQ(m_Economy.m_Returned, std::vector<int>{third});
    EXPECT_EQ(cart->GetCarriersAboard(), 0);
}

TEST_F(CartTest, DamageDropsTheLoadAndNeverTheHealth)
{
    CCart* cart = FoundationCart();
    ASSERT_NE(cart, nullptr);
    const int health = cart->GetHealth();
    cart->DeliverGoods(GOOD_BOARD, 2);
    // Cargo is written straight into slot 0 of a foundation cart, so that the hit has both kinds
    // of load to clear, the delivered goods and the cargo.
    cart->SetSlot(0, 3, 5);
    EXPECT_TRUE(cart->HasCargo());
    cart->Damage(50);
    // The hit costs the cart its load and its foundation role in place of health.
    EXPECT_EQ(cart->GetHealth(), health);
    EXPECT_FALSE(cart->IsFoundationCart());
    EXPECT_FALSE(cart->HasCargo());
    EXPECT_EQ(cart->GetSlot(0).m_iGood, 0);
}

TEST_F(CartTest, SelectableBitsFollowTheCartNotTheLocalSelection)
{
    CCart* cart = Add();
    ASSERT_NE(cart, nullptr);
    cart->SetSelectable();
    EXPECT_TRUE(cart->HasStateFlags(CCart::FLAG_READY));
    // The flags are set by hand because SetSelectable is checked above for FLAG_READY alone;
    // clearing must take the box flag away too.
    cart->SetStateFlags(EntityFlag::BOX_SELECTABLE | EntityFlag::SELECTED_B);
    cart->ClearSelectable();
    EXPECT_FALSE(cart->HasStateFlags(CCart::FLAG_READY | EntityFlag::BOX_SELECTABLE));
}

TEST_F(CartTest, SavedFormReadsBackBothVersionsAndRefusesOthers)
{
    CCart* cart = FoundationCart();
    ASSERT_NE(cart, nullptr);
    cart->ReserveGoods(GOOD_STONE, 2);
    cart->DeliverGoods(GOOD_BOARD, 1);
    cart->SetSlot(2, 9, 4);
    cart->SetSelectable();
    std::ostringstream stored, base;
    cart->Store(stored);
    // The qualified call skips the cart's override and writes the wheeler's part alone. Its length
    // shows where the cart's own numbers begin.
    cart->CWheeler::Store(base);
    const std::string text = stored.str();
    const int id = cart->GetId();
    CVehicleMgr::GetInstance().DeleteVehicle(id);
    // The stored cart has to be gone from the object manager before copies of it are read; the
    // assertion below makes sure that 32 ticks were enough.
    for (int i = 0; i < 32; ++i)
        Tick();
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);
    // The cart's form must start with the wheeler's, character for character, or cutting the text
    // at that length would split it in the wrong place.
    ASSERT_EQ(text.compare(0, base.str().size(), base.str()), 0);
    std::istringstream own(text.substr(base.str().size()));
    std::vector<std::string> numbers;
    for (std::string number; own >> number;)
        numbers.push_back(number);
    // The cart's own part opens with its version, which the variants below replace.
    ASSERT_EQ(numbers.front(), "2");
    // Puts the unchanged wheeler's part in front of an edited list of the cart's numbers, so a
    // variant differs from the stored form in nothing but the cart's part. Additional blanks
    // between numbers do no harm to reading.
    auto variant = [&](const std::vector<std::string>& values) {
        std::string s = base.str();
        for (const std::string& v : values)
            s += " " + v + " ";
        return s;
    };
    {
        std::istringstream in(text);
        // The constructor reads on from behind the first number, so that one has to be taken off
        // the stream beforehand.
        ReadUInt32(in);
        std::unique_ptr<CCart> loaded(new CCart(in));
        EXPECT_TRUE(loaded->IsFoundationCart());
        EXPECT_EQ(loaded->GetOrders()[1].m_iOnTheWay, 2);
        EXPECT_EQ(loaded->GetOrders()[0].m_iDelivered, 1);
        EXPECT_EQ(loaded->GetSlot(2).m_iGood, 9);
        std::ostringstream again;
        loaded->Store(again);
        // Storing the loaded cart again must give the same text, which also covers the fields that
        // have no check of their own here.
        EXPECT_EQ(again.str(), text);
    }
    // Version 1 has no trade mode at the end.
    std::vector<std::string> one = numbers;
    one.front() = "1";
    one.pop_back();
    // These copies keep the full set of numbers of version 2, so a refusal comes from the one
    // number changed in each.
    std::vector<std::string> zero = numbers, three = numbers, badGood = numbers;
    zero.front() = "0";
    three.front() = "3";
    // The cargo's last good is the fourth number from the end in version 2.
    badGood[badGood.size() - 4] = "38";
    struct SCase
    {
        const char* pszName;
        std::vector<std::string> values;
        bool bLoads;
    };
    const SCase cases[] = {{"version 1", one, true},
                           {"version 0", zero, false},
                           {"version 3", three, false},
                           {"a good beyond the goods", badGood, false}};
    for (const SCase& c : cases)
    {
        std::istringstream in(variant(c.values));
        ReadUInt32(in);
        if (c.bLoads)
        {
            std::unique_ptr<CCart> loaded(new CCart(in));
            // The cargo set before storing, 4 of good 9 in slot 2, has to survive the shorter form
            // as well.
            EXPECT_EQ(loaded->GetSlot(2).m_iAmount, 4) << c.pszName;
        }
        else
            EXPECT_THROW(CCart loaded(in), CKZInvalidMapException) << c.pszName;
    }
}
}  // namespace

namespace
{
TEST_F(CartTest, CargoFillsSixSlotsOfEight)
{
    CCart* cart = Add();
    ASSERT_NE(cart, nullptr);
    // Six slots of eight make 48.
    EXPECT_EQ(cart->GetEmptySlotSpace(), 48);
    // AddGood returns what found no room. Twenty boards fill slots 0 and 1 with 8 each and put 4
    // into slot 2.
    EXPECT_EQ(cart->AddGood(GOOD_BOARD, 20), 0);
    EXPECT_EQ(cart->GetSlot(2).m_iAmount, 4);
    // Only the slot already begun with boards counts here, 8 - 4 = 4; the three empty slots do
    // not.
    EXPECT_EQ(cart->GetFreeSpaceFor(GOOD_BOARD), 4);
    // Loaded without a trade mode: the cart can be robbed.
    EXPECT_TRUE(cart->HasStateFlags(CCart::FLAG_LOADED));
    // 48 - 20 = 28 places are left, so 2 of the 30 boards come back.
    EXPECT_EQ(cart->AddGood(GOOD_BOARD, 30), 2);
    EXPECT_EQ(cart->GetGoodAmount(GOOD_BOARD), 48);
    EXPECT_TRUE(cart->IsCargoFull());
    EXPECT_FALSE(cart->CanTakeGood(GOOD_BOARD));
    EXPECT_EQ(cart->AddGood(GOOD_STONE, 5), 5);

    // TakeGood returns what it could not supply. It empties from the front: 8 out of slot 0 and 2
    // out of slot 1, which leaves 6 there.
    EXPECT_EQ(cart->TakeGood(GOOD_BOARD, 10), 0);
    EXPECT_EQ(cart->GetGoodAmount(GOOD_BOARD), 38);
    EXPECT_EQ(cart->GetSlot(0).m_iGood, 0);  // emptied slots lose their good
    EXPECT_EQ(cart->GetSlot(1).m_iAmount, 6);
    // The emptied slot 0 is open to another good again; without clearing its good it would still
    // be reserved for boards.
    EXPECT_TRUE(cart->CanTakeGood(GOOD_STONE));
    // 38 boards are aboard and 40 are asked for, so 2 are missing. With the last one gone, the
    // loaded flag goes too.
    EXPECT_EQ(cart->TakeGood(GOOD_BOARD, 40), 2);
    EXPECT_FALSE(cart->HasStateFlags(CCart::FLAG_LOADED));
    EXPECT_EQ(cart->GetEmptySlotSpace(), 48);

    // With a trade mode the load is not there to be taken.
    cart->SetTradeMode(1);
    cart->AddGood(GOOD_STONE, 3);
    EXPECT_FALSE(cart->HasStateFlags(CCart::FLAG_LOADED));
}

TEST_F(CartTest, TradeLinksRegisterWithTheNextBuildingOrStop)
{
    CTestTrade trade;
    TScopedService<ITradeBuildingService> slot(&trade);
    CCart* cart = Add();
    ASSERT_NE(cart, nullptr);
    const std::string id = std::to_string(cart->GetId());
    cart->SetTradeMode(2);
    cart->SetTradeBuilding(500);
    cart->SetNextTradeBuilding(600);
    // Building 600 is the one that trades, so the switch finds a valid next building.
    trade.m_iTrading = 600;
    cart->SwitchToNextTradeBuilding();
    // The old building is left before the new one is told. The last number of the second entry is
    // the trade mode set above, the 3 the kind of transport.
    EXPECT_EQ(trade.m_Log, (std::vector<std::string>{"unregister 500 " + id + " 3 0", "register 600 " + id + " 3 2"}));
    EXPECT_EQ(cart->GetTradeBuilding(), 600);
    EXPECT_EQ(cart->GetNextTradeBuilding(), 0);

    // The next building is no trading building any more: the load is
    // dropped and the cart stops where it is, in its own sector.
    trade.m_Log.clear();
    // 700 is not the trading building, so the switch leaves 600 and registers nowhere.
    cart->SetNextTradeBuilding(700);
    cart->AddGood(GOOD_STONE, 5);
    cart->SetTradeState(4);
    cart->SwitchToNextTradeBuilding();
    EXPECT_EQ(trade.m_Log, (std::vector<std::string>{"unregister 600 " + id + " 3 0"}));
    EXPECT_EQ(cart->GetGoodAmount(GOOD_STONE), 0);
    EXPECT_EQ(cart->GetTradeState(), 0);
    EXPECT_EQ(cart->GetTradeBuilding(), 0);
    EXPECT_EQ(cart->GetNextTradeBuilding(), 0);

    // A lost next building before the cart set out: only the link goes.
    trade.m_Log.clear();
    cart->SetNextTradeBuilding(750);
    cart->SetTradeState(3);
    // A posted event is handled on a later tick, so the loop gives it up to 20 ticks and stops as
    // soon as the link is gone.
    cart->PostEvent(CEntityEvent(CCart::TRADE_BUILDING_GONE, 0, 750));
    for (int i = 0; i < 20 && cart->GetNextTradeBuilding() != 0; ++i)
        Tick();
    EXPECT_EQ(cart->GetNextTradeBuilding(), 0);
    // The trade state stays as it was, and no building is told, since the cart was not driving to
    // the lost one.
    EXPECT_EQ(cart->GetTradeState(), 3);
    EXPECT_TRUE(trade.m_Log.empty());

    // A lost next building while driving: it forgets the cart.
    trade.m_Log.clear();
    cart->SetNextTradeBuilding(800);
    cart->SetDriving(true);
    cart->PostEvent(CEntityEvent(CCart::TRADE_BUILDING_GONE, 0, 800));
    // This loop waits for the log entry, not for the link, because the message to the building is
    // what is checked first.
    for (int i = 0; i < 20 && trade.m_Log.empty(); ++i)
        Tick();
    EXPECT_EQ(trade.m_Log, (std::vector<std::string>{"unregister 800 " + id + " 3 0"}));
    EXPECT_EQ(cart->GetNextTradeBuilding(), 0);
    EXPECT_FALSE(cart->IsDriving());

    // An attack on a loaded trading cart takes the load and moves it on.
    trade.m_Log.clear();
    cart->SetTradeBuilding(900);
    cart->SetTradeMode(0);
    cart->AddGood(GOOD_BOARD, 2);
    // Damage on a trading cart empties the cargo and also unregisters it from its current
    // building, although no switch was asked for.
    cart->Damage(40);
    EXPECT_EQ(cart->GetGoodAmount(GOOD_BOARD), 0);
    EXPECT_EQ(trade.m_Log, (std::vector<std::string>{"unregister 900 " + id + " 3 0"}));
}

TEST_F(CartTest, UnharnessedCartWaitsForADonkey)
{
    // The last argument puts the cart up unfinished, so it needs goods and then a donkey before it
    // counts as built.
    const int id = CVehicleMgr::GetInstance().AddVehicle(30, 20, 1, VEHICLE_CART, 0, true);
    auto* cart = dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(id));
    ASSERT_NE(cart, nullptr);
    for (int good : {GOOD_BOARD, GOOD_IRONBAR})
        while (cart->NeedsConstructionGood(good))
            cart->AddConstructionGood(good);
    // 80 ticks cover five of the cart's wakings, enough for it to have finished if it did not need
    // the donkey.
    for (int i = 0; i < 80; ++i)
        Tick();
    // No donkey in the sector: still waiting, awake every 16 ticks.
    EXPECT_TRUE(cart->IsUnderConstruction());
    EXPECT_TRUE(cart->HasStateFlags(EntityFlag::SCHEDULED));

    // A donkey of the sector is called once, walks to the harness and is
    // taken aboard; a second free donkey is not called meanwhile.
    ASSERT_NE(g_pSettlerMgr, nullptr);
    const int donkey = g_pSettlerMgr->CreateSettler(26, 16, 1, CCart::SETTLER_DONKEY, 0);
    const int other = g_pSettlerMgr->CreateSettler(24, 14, 1, CCart::SETTLER_DONKEY, 0);
    ASSERT_NE(donkey, 0);
    // The cart looks for a donkey when it wakes, every 16 ticks, so 20 ticks contain at least one
    // waking.
    for (int i = 0; i < 20 && !cart->IsDonkeyComing(); ++i)
        Tick();
    ASSERT_TRUE(cart->IsDonkeyComing());
    // Both sides hold the link: the cart knows that a donkey is coming, and the donkey's role
    // knows the cart's id.
    EXPECT_EQ(CDonkeyRole::Of(donkey)->GetCart(), id);
    EXPECT_EQ(CDonkeyRole::Of(other)->GetCart(), 0);
    for (int i = 0; i < 400 && cart->IsUnderConstruction(); ++i)
        Tick();
    EXPECT_FALSE(cart->IsUnderConstruction());
    EXPECT_TRUE(CDonkeyRole::Of(other)->IsAwaitingWork());
    EXPECT_TRUE(cart->IsComplete());
    const IEntity* gone = g_pMapObjectMgr->GetEntity(donkey);
    EXPECT_TRUE(gone == nullptr || gone->HasStateFlags(EntityFlag::KILLED | EntityFlag::OFF_MAP));
    // The finished cart must appear once in the statistics of vehicles made under construction;
    // one placed ready-made is not what this count is for.
    EXPECT_EQ(CVehicleMgr::GetInstance().GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_UNDER_CONSTRUCTION), 1);
}

TEST_F(CartTest, ADonkeyBringsAFoundationCartItsBoardsFromAPile)
{
    CCart* cart = FoundationCart();
    ASSERT_NE(cart, nullptr);
    const int pileId = g_cPileMgr.CreatePile(26, 20, GOOD_BOARD, 6, PileKind::ANYWHERE, 0, 0, 0, 0);
    CPile* pile = PileMgr::GetPile(pileId);
    ASSERT_NE(pile, nullptr);
    const int donkey = g_pSettlerMgr->CreateSettler(24, 16, 1, CCart::SETTLER_DONKEY, 0);
    CSettler* settler = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(donkey));
    ASSERT_NE(settler, nullptr);
    // Three boards ordered of six lying: the cart hears of three coming,
    // the donkey takes three off the pile and hands them over.
    settler->HandleEvent(CEntityEvent(SettlerEvent::LOAD_VEHICLE, 0, 3, pileId, cart->GetId()));
    EXPECT_EQ(cart->GetOrders()[0].m_iOnTheWay, 3);
    // The boards are reserved in the pile before the donkey gets there, so that no one else can
    // count on them.
    EXPECT_EQ(pile->GetReserved(), 3);
    for (int i = 0; i < 600 && cart->GetOrders()[0].m_iDelivered < 3; ++i)
        Tick();
    EXPECT_EQ(cart->GetOrders()[0].m_iDelivered, 3);
    // 6 - 3 = 3 boards remain, and the reservation ends as the boards are taken, not in addition
    // to them.
    EXPECT_EQ(pile->GetAmount(), 3);
    EXPECT_EQ(pile->GetReserved(), 0);
    // The delivery ends the loop above while the donkey may still be busy; these ticks let it
    // finish and return to waiting.
    for (int i = 0; i < 40; ++i)
        Tick();
    EXPECT_TRUE(CDonkeyRole::Of(donkey)->IsAwaitingWork());
    EXPECT_EQ(CDonkeyRole::Of(donkey)->GetFetchedAmount(), 0);
}

TEST_F(CartTest, LoadRecordShowsCargoOrFoundation)
{
    CTestPublisher publisher;
    // From here on the cart's records reach this publisher in place of the messages object put in
    // by SetUp.
    TScopedService<IGameMessages> slot(&publisher);
    CCart* cart = Add();
    ASSERT_NE(cart, nullptr);
    cart->AddGood(9, 11);
    cart->PublishInfo(false);
    // The argument chooses the event: false opens the dialog, true refreshes it.
    EXPECT_EQ(publisher.m_Events.back(), InfoEvent::OPEN);
    // This is a reference to the publisher's last record, so the next PublishInfo changes what it
    // shows. Its checks have to come before that.
    const CVehicleLoadInfo& plain = publisher.m_Last;
    EXPECT_EQ(plain.m_iKind, CVehicleLoadInfo::KIND_CART);
    EXPECT_EQ(plain.m_byFoundationCart, 0);
    EXPECT_EQ(plain.m_byCanBecomeFoundationCart, 1);
    EXPECT_EQ(plain.m_aSlots[0].m_iType, 9);
    // Eleven units are split over two slots, 8 + 3.
    EXPECT_EQ(plain.m_aSlots[0].m_iAmount, 8);
    EXPECT_EQ(plain.m_aSlots[1].m_iAmount, 3);
    EXPECT_EQ(plain.m_iFoundationCapacity, 0);
    cart->TakeGood(9, 11);

    // One hammer short of two: the record must report that the change is not possible, by the same
    // rule that would refuse it.
    m_Economy.m_Goods[GOOD_HAMMER] = 1;
    cart->PublishInfo(true);
    EXPECT_EQ(publisher.m_Last.m_byCanBecomeFoundationCart, 0);
    // The second hammer is put back, or the change below would be refused.
    m_Economy.m_Goods[GOOD_HAMMER] = 2;

    ASSERT_TRUE(cart->MorphToFoundationCart());
    cart->ReserveGoods(GOOD_STONE, 3);
    cart->DeliverGoods(GOOD_STONE, 2);
    // Clearing the earlier events lets the check below compare the whole list with a single
    // refresh.
    publisher.m_Events.clear();
    cart->PublishInfo(true);
    const CVehicleLoadInfo& foundation = publisher.m_Last;
    EXPECT_EQ(publisher.m_Events, std::vector<uint32_t>{InfoEvent::REFRESH});
    EXPECT_EQ(foundation.m_byFoundationCart, 1);
    // A cart that already is a foundation cart cannot become one, even with the goods still in the
    // sector.
    EXPECT_EQ(foundation.m_byCanBecomeFoundationCart, 0);
    EXPECT_EQ(foundation.m_aSlots[1].m_iType, GOOD_STONE);
    EXPECT_EQ(foundation.m_aSlots[1].m_iAmount, 2);
    // The record's slots follow the order list, so slot 1 is the stones. The three on the way are
    // still shown after two were delivered, as a delivery does not lower that number.
    EXPECT_EQ(foundation.m_aSlots[1].m_iOnTheWay, 3);
    // The capacity counts people and not goods: 8 pioneers + 2 carriers = 10. The load stays 0
    // because none has come aboard.
    EXPECT_EQ(foundation.m_iFoundationCapacity, 10);
    EXPECT_EQ(foundation.m_iFoundationLoad, 0);
}
}  // namespace
