// The buildings' pile service on the real pile manager: a site's material
// piles as the site lays them out, and taking only goods nobody reserved.

#include "Units/Building/BuildingPileService.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int EYECATCHER02 = 65;  // two boards, four stone, no gold
constexpr int ROMAN = 1;          // the fixture's Roman player
}

class BuildingPileServiceTest : public BuildingTestFixture
{
protected:
    // Declared before m_RealPiles, which takes its address: members are destroyed in reverse
    // order, so the scoped slot lets go of the service while it still exists.
    CBuildingPileService m_Service;
    TScopedService<IBuildingPileService> m_RealPiles{&m_Service};
    // The piles register with their building through the buildings' port.
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        m_Towers.m_pBuildings = &GetBuildingWorldServices();
    }
};

// A building added with true starts as a site, and the site role lays out its piles at once, so no
// logic tick is needed. The expected cells are counted from the flag: boards one cell to the
// right, stone one cell to the left, both still at amount 0.
TEST_F(BuildingPileServiceTest, ASiteLaysOutEmptySitePilesBesideItsFlag)
{
    const int id = GetBuildingMgr().AddBuilding(CX, CY, ROMAN, EYECATCHER02, true);
    ASSERT_GT(id, 0);
    CBuilding* building = GetBuilding(id);
    auto* site = dynamic_cast<CBuildingSiteRole*>(building->GetRole());
    ASSERT_NE(site, nullptr);
    const int fx = MapPosX(uint32_t(building->GetFlagPos()));
    const int fy = MapPosY(uint32_t(building->GetFlagPos()));
    const struct
    {
        int m_iGood, m_iX, m_iY;
    } expected[] = {{BuildingGood::BOARD, fx + 1, fy}, {BuildingGood::STONE, fx - 1, fy}};
    for (const auto& e : expected)
    {
        const CPile* pile = PileMgr::GetPile(site->GetPile(e.m_iGood));
        ASSERT_NE(pile, nullptr) << e.m_iGood;
        EXPECT_EQ(pile->GetGood(), e.m_iGood);
        EXPECT_EQ(pile->GetRoleKind(), PileKind::BUILDING_SITE);
        EXPECT_EQ(pile->GetAmount(), 0);
        EXPECT_EQ(pile->GetX(), e.m_iX);
        EXPECT_EQ(pile->GetY(), e.m_iY);
        EXPECT_EQ(pile->GetBuilding(), id);
    }
    // No gold is needed, so no pile is made for it, and pile id 0 stands for none.
    EXPECT_EQ(site->GetPile(BuildingGood::GOLDBAR), 0);
}

// A good is free only when the amount exceeds the reservations. With 2 stones and 2 reservations
// nothing is free; dropping one leaves 2 - 1 = 1 to take. After that 1 stone and 1 reservation
// remain, and the next request fails again. Id 0 names no pile: taking fails and its amount reads
// 0.
TEST_F(BuildingPileServiceTest, TakesOnlyGoodsThatAreNotReserved)
{
    const int id = g_cPileMgr.CreatePile(CX, CY, BuildingGood::STONE, 2, PileKind::ANYWHERE, 0, 0, 0, 0);
    CPile* pile = PileMgr::GetPile(id);
    ASSERT_NE(pile, nullptr);
    pile->AddReservations(2);
    EXPECT_FALSE(m_Service.TakeGood(id));
    EXPECT_EQ(m_Service.GetAmount(id), 2);
    pile->DropReservations(1);
    EXPECT_TRUE(m_Service.TakeGood(id));
    EXPECT_EQ(m_Service.GetAmount(id), 1);
    EXPECT_EQ(m_Service.GetReserved(id), 1);
    EXPECT_FALSE(m_Service.TakeGood(id));
    EXPECT_FALSE(m_Service.TakeGood(0));
    EXPECT_EQ(m_Service.GetAmount(0), 0);
}
