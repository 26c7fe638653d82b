// Trade by cart in a running game, headless, on a small map: a cart built
// under construction gets its donkey harnessed, then a marketplace told to
// send 20 boards (more than a donkey takes) calls the cart, loads it at its
// flag one pile a trade step and sends it to the other marketplace, which
// takes the boards onto its piles. Every tick, no board is made or lost:
// the boards lie on piles, are carried by carriers or ride on the cart.
// A destination cut off by water gets no cart, or, cut off while the cart
// loads, has the load given back at the source.

#include "BaseLib/GoodTypes.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/TradeRouteLines.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "logic/Game.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MarketplacePairFixture.h"

#include <vector>

namespace
{
constexpr int TRADED = 20;
constexpr int CART = 3;
// The trade is ordered as the cart is harnessed; the last of the twenty
// boards lies on the destination's piles at this tick: the carriers' walks
// to the source, the cart's drive to its flag, one pile loaded a trade
// step, the drive to the destination and one pile filled there a step, in
// the frame counts of the bundled graphics. A change of this tick is a
// change of the simulation: say here why it changed.
constexpr uint32_t ARRIVAL_TICK = 2227;

class CartTradeEndToEndTest : public MarketplacePairFixture
{
protected:
    void SetUp() override
    {
        MarketplacePairFixture::SetUp();
        StartCartGame();
    }
    void StartCartGame() { StartMarketplaceGame("cart_trade", MapSource()); }

    // A cart made in the workshop: its building goods arrive, then the
    // map's donkey is harnessed to it.
    CCart* BuildCart()
    {
        const int id = CVehicleMgr::GetInstance().AddVehicle(34, 30, PLAYER, VEHICLE_CART, 0, true);
        auto* cart = dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(id));
        if (!cart)
            return nullptr;
        for (int good : {GOOD_BOARD, GOOD_IRONBAR})
            while (cart->NeedsConstructionGood(good))
                cart->AddConstructionGood(good);
        return cart;
    }

    // Water all round the building, beyond its piles: no cart reaches it.
    static void CutOff(int building)
    {
        constexpr uint8_t WATER = 4;
        const CSpiralTable& spiral = CSpiralTable::Get();
        const CBuilding& b = *GetBuilding(building);
        for (int i = spiral.GetRingFirst(6); i <= spiral.GetRingLast(7); ++i)
        {
            const int x = b.GetX() + spiral[i].m_cDx, y = b.GetY() + spiral[i].m_cDy;
            if (g_WorldManager.IsInside(x, y))
                g_WorldManager.SetGroundTypeAndRetile(g_WorldManager.GetCellIndex(x, y), WATER);
        }
    }
};
}  // namespace

TEST_F(CartTradeEndToEndTest, AHarnessedCartCarriesTwentyBoardsBetweenTwoMarketplaces)
{
    CCart* cart = BuildCart();
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(RunUntil([&] { return cart->IsComplete(); }), 0u);
    const int cartId = cart->GetId();
    OrderTrade(TRADED);

    // The route kind follows the cart: being loaded at the flag, then gone.
    const CBuilding& source = *GetBuilding(m_iSource);
    const CTradingBuildingRole& role = *CTradingBuildingRole::Of(m_iSource);
    std::vector<int> kinds;
    int mostCarried = 0;
    const uint32_t arrived = RunUntil([&] {
        const int kind = role.GetRouteKind(source);
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
        mostCarried = std::max(mostCarried, cart->GetGoodAmount(BOARD));
        return OnPiles(m_iTarget) == TRADED;
    });
    ASSERT_NE(arrived, 0u);
    EXPECT_EQ(kinds, (std::vector<int>{0, CART, 0}));
    EXPECT_EQ(mostCarried, TRADED) << "one cart, one trip";
    EXPECT_EQ(OnPiles(m_iSource), 0);
    EXPECT_EQ(role.GetSend(BOARD), 0);
    EXPECT_EQ(arrived, ARRIVAL_TICK);
    ASSERT_NE(RunUntil([&] { return cart->GetTradeState() == 0 && !cart->HasCargo(); }), 0u);
    EXPECT_TRUE(CTradingBuildingRole::Of(m_iTarget)->GetTransports().empty());
    EXPECT_EQ(CTradingBuildingRole::Of(m_iTarget)->GetUnloading(CART), 0);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(cartId), cart);
}

TEST_F(CartTradeEndToEndTest, ACartThatCannotReachTheDestinationIsNotCalled)
{
    CCart* cart = BuildCart();
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(RunUntil([&] { return cart->IsComplete(); }), 0u);
    // Cut off once the route is set: the order itself asks for one sector.
    OrderTrade(TRADED);
    ASSERT_NE(RunUntil([&] { return CTradingBuildingRole::Of(m_iSource)->GetDestination() == m_iTarget; }), 0u);
    CutOff(m_iTarget);
    const int32_t parked = cart->GetPosition();
    // Called, it would come, load and give the load back: watched all along.
    bool moved = false;
    const auto idle = [&] {
        moved |= cart->GetTradeState() != 0 || cart->GetPosition() != parked;
        return false;
    };
    ASSERT_NE(RunUntil([&] { return idle() || OnPiles(m_iSource) == TRADED; }), 0u);
    const uint32_t stocked = m_pClock->m_uTick;
    ASSERT_NE(RunUntil([&] { return idle() || m_pClock->m_uTick == stocked + 200; }), 0u);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(CTradingBuildingRole::Of(m_iSource)->GetTransports().empty());
    EXPECT_EQ(OnPiles(m_iSource), TRADED);
}

TEST_F(CartTradeEndToEndTest, ACartCutOffWhileLoadingGivesItsLoadBackAtTheSource)
{
    CCart* cart = BuildCart();
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(RunUntil([&] { return cart->IsComplete(); }), 0u);
    OrderTrade(TRADED);
    ASSERT_NE(RunUntil([&] { return cart->GetTradeState() == 4; }), 0u);
    CutOff(m_iTarget);
    const CTradingBuildingRole& role = *CTradingBuildingRole::Of(m_iSource);
    int mostCarried = 0;
    ASSERT_NE(RunUntil([&] {
                  mostCarried = std::max(mostCarried, cart->GetGoodAmount(BOARD));
                  return cart->GetTradeState() == 0;
              }),
              0u);
    EXPECT_FALSE(cart->HasCargo());
    EXPECT_EQ(role.GetLoading(CART), 0);
    EXPECT_TRUE(CTradingBuildingRole::Of(m_iTarget)->GetTransports().empty());
    EXPECT_EQ(OnPiles(m_iTarget), 0);
    // Back on the source's piles where they have room, the rest on the
    // ground by its flag; the count of every tick shows none was lost.
    const auto nearFlag = [&] {
        const int32_t flag = GetBuilding(m_iSource)->GetFlagPos();
        int goods = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const auto* pile = dynamic_cast<const CPile*>(g_pMapObjectMgr->GetEntity(id));
                pile && !pile->IsKilled() && pile->GetGood() == BOARD && pile->GetBuilding() != m_iSource &&
                GetHexDistance(pile->GetX() - MapPosX(uint32_t(flag)), pile->GetY() - MapPosY(uint32_t(flag))) <= 3)
                goods += pile->GetAmount();
        return goods;
    };
    EXPECT_GT(mostCarried, TRADED / 2) << "cut off late in the loading";
    EXPECT_EQ(OnPiles(m_iSource) + nearFlag(), TRADED);
}

// Selecting the source shows its route line, on the view's own layer: a run
// with the building selected and every object drawn after each tick keeps
// the sync values of the plain run, and every chunk of the world stores
// byte for byte the same, the icon layer among them.
TEST_F(CartTradeEndToEndTest, TheSelectedBuildingsRouteLinesChangeNothingInTheGame)
{
    constexpr uint32_t RUN_TO = 2050;  // the cart on its way, loaded
    std::vector<uint32_t> sync[2];
    SChunkBytes chunks[2];
    int linesShown = 0;
    for (int selected = 0; selected < 2; ++selected)
    {
        if (selected)
        {
            EndGame();
            StartCartGame();
        }
        CCart* cart = BuildCart();
        ASSERT_NE(cart, nullptr);
        if (selected)
            GetBuilding(m_iSource)->SetStateFlags(BuildingFlag::SELECTED);
        while (m_pClock->m_uTick < RUN_TO)
        {
            if (cart->IsComplete() && CTradingBuildingRole::Of(m_iSource)->GetDestination() == 0 &&
                !g_pLogicRingBuffer->NotEmpty())
                OrderTrade(TRADED);
            Tick();
            if (selected)
            {
                for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
                    if (g_pMapObjectMgr->GetEntity(id))
                        GetEntityDrawInfoById(id, 0);
                if (const CHelperObjMap* lines = CTradeRouteLines::Get().GetLayer())
                    linesShown = std::max(linesShown, lines->GetNodeCount());
            }
            sync[selected].push_back(g_pMapObjectMgr->GetSyncValue());
        }
        EXPECT_EQ(cart->GetTradeState(), 1) << "on its way to the destination";
        chunks[selected] = AllChunks();
    }
    ASSERT_TRUE(chunks[0].contains(204)) << "the icon layer";
    // The line runs the 24 columns between the two marketplaces.
    EXPECT_GE(linesShown, 24);
    EXPECT_EQ(sync[1], sync[0]);
    ASSERT_EQ(chunks[1].size(), chunks[0].size());
    for (const auto& [id, bytes] : chunks[0])
        EXPECT_EQ(chunks[1][id], bytes) << "chunk " << id;

    // Unselected, the building takes its line away at its next update.
    GetBuilding(m_iSource)->ClearStateFlags(BuildingFlag::SELECTED);
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_EQ(CTradeRouteLines::Get().GetLayer()->GetNodeCount(), 0);
}
