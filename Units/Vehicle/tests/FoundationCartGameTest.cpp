// A foundation cart in a running game: the map places player 1's cart by
// the storage of the west island of TwoIslands, and the cart's economy
// sends it its carriers and every building good it needs.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"

namespace
{
constexpr int CART_X = 34, CART_Y = 60;

class FoundationCartGameTest : public GameFixture
{
protected:
    // TwoIslands with player 1's cart placed as the map's vehicle record.
    void StartIslands()
    {
        std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/TwoIslands.txt");
        std::stringstream source;
        source << in.rdbuf();
        source << "settler " << CART_X << " " << CART_Y << " " << 200 + VEHICLE_CART << " 1\n";
        StartGame(WriteTestMap("islands_cart", source.str()));
    }
};

TEST_F(FoundationCartGameTest, TheEconomyBringsCarriersAndGoods)
{
    ASSERT_NO_FATAL_FAILURE(StartIslands());
    const int id = CVehicleMgr::GetInstance().GetListHead(1, VEHICLE_CART);
    auto* cart = dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(id));
    ASSERT_NE(cart, nullptr) << "the map's cart";
    EXPECT_EQ(cart->GetX(), CART_X);
    EXPECT_EQ(cart->GetY(), CART_Y);
    ASSERT_TRUE(cart->MorphToFoundationCart());
    for (int i = 0; i < 4000 && (cart->GetGoodsDelivered() < 14 || cart->GetCarriersAboard() < 2); ++i)
        Tick();
    EXPECT_EQ(cart->GetCarriersAboard(), 2);
    EXPECT_EQ(cart->GetGoodsDelivered(), 14);
    for (const SCartOrder& order : cart->GetOrders())
    {
        EXPECT_EQ(order.m_iDelivered, order.m_iNeeded) << "good " << order.m_iGood;
        EXPECT_EQ(order.m_iOnTheWay, order.m_iNeeded) << "good " << order.m_iGood;
    }
    // The carriers are aboard: off the map and out of the moving layer.
    for (const SCartSettler& settler : cart->GetSettlers())
    {
        const IEntity* carrier = g_pMapObjectMgr->GetEntity(settler.m_iId);
        ASSERT_NE(carrier, nullptr);
        EXPECT_TRUE(carrier->HasStateFlags(EntityFlag::OFF_MAP));
        EXPECT_EQ(settler.m_byArrived, 1);
    }
}
}  // namespace
