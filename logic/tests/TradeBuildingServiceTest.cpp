#include <gtest/gtest.h>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/TradingBuildingRole.h"
#include "logic/TradeBuildingService.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"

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
}  // namespace
