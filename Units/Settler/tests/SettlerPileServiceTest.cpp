// The settlers' pile service on the real pile manager: a carrier's pickup
// takes the good it reserved, its delivery lays the announced good down.

#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerPileService.h"
#include "Units/Settler/tests/SettlerFixture.h"

namespace
{
constexpr int STONE = 32;
constexpr int CARRIER_ID = 5;  // a placeholder id: the request only names it
}

class SettlerPileServiceTest : public SettlerFixture
{
protected:
    CSettlerPileService m_Service;
};

TEST_F(SettlerPileServiceTest, PickupAndDeliveryCompleteTheCarriersRequests)
{
    CPile* source = PileMgr::GetPile(g_cPileMgr.CreatePile(10, 10, STONE, 3, PileKind::ANYWHERE, 0, 0, 0, 0));
    CPile* target = PileMgr::GetPile(g_cPileMgr.CreatePile(20, 10, STONE, 0, PileKind::ANYWHERE, 0, 0, 0, 0));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(source->RequestPickup(CARRIER_ID, 1, 2));
    ASSERT_TRUE(target->RequestDelivery(CARRIER_ID));

    m_Service.CompleteRequest(source->GetId(), CARRIER_ID);
    EXPECT_EQ(source->GetAmount(), 2);
    EXPECT_EQ(source->GetReserved(), 0);
    EXPECT_EQ(source->GetRequestCount(), 0);
    m_Service.CompleteRequest(target->GetId(), CARRIER_ID);
    EXPECT_EQ(target->GetAmount(), 1);
    EXPECT_EQ(target->GetAnnounced(), 0);
    // A request already completed, another settler's, or no pile: nothing.
    m_Service.CompleteRequest(source->GetId(), CARRIER_ID);
    m_Service.CompleteRequest(target->GetId(), CARRIER_ID + 1);
    m_Service.CompleteRequest(0, CARRIER_ID);
    EXPECT_EQ(source->GetAmount(), 2);
    EXPECT_EQ(target->GetAmount(), 1);
}
