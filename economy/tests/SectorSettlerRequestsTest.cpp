// What the working roles ask of the sectors through the economy's port, on
// the sector manager's own answer: conversions ending, orders given back,
// settlers counted again.

#include <gtest/gtest.h>

#include <memory>

#include "EcoTestGame.h"
#include "Units/Settler/SettlerRole.h"
#include "WorldCore/IEcoSectorService.h"
#include "economy/ESMgr.h"

namespace
{
constexpr int CARRIER = 1;
constexpr int DIGGER = 2;
constexpr int BUILDER = 3;
constexpr int GEOLOGIST = 47;
}  // namespace

class SectorSettlerRequestsTest : public ::testing::Test
{
protected:
    // The test's own manager takes its sectors off the players' lists, as
    // the world's does when it is torn down.
    void TearDown() override { m_pMgr->Clear(); }
    CEcoTestGame m_Game;
    std::unique_ptr<CESMgr> m_pMgr = std::make_unique<CESMgr>();
    IEcoSectorService& m_Service = *m_pMgr;
};

TEST_F(SectorSettlerRequestsTest, AConversionThatEndsLeavesTheSectorsCount)
{
    const int a = m_pMgr->CreateSectorFor(1);
    CEcoSector& sector = *m_pMgr->GetSector(a);
    const int carrier = m_Game.Settler(CARRIER, 10, 10)->GetId();
    sector.AddSettler(CARRIER, carrier);
    const ISettlerRole& role = *SettlerWorld::LookUpSettler(carrier)->GetRole();
    sector.StartSettlerConversion(carrier, BUILDER);
    ASSERT_EQ(sector.GetConversions(), 1);
    EXPECT_EQ(role.GetConversionType(), BUILDER) << "the carrier knows what it becomes";
    m_Service.EndSettlerConversion(a + 1, carrier);  // no such sector: nothing
    EXPECT_EQ(sector.GetConversions(), 1);
    EXPECT_EQ(role.GetConversionType(), BUILDER);
    m_Service.EndSettlerConversion(a, carrier);
    EXPECT_EQ(sector.GetConversions(), 0);
    EXPECT_EQ(role.GetConversionType(), 0);
    m_Service.EndSettlerConversion(a, carrier);
    EXPECT_EQ(sector.GetConversions(), 0);
}

TEST_F(SectorSettlerRequestsTest, OrdersComeBackToTheirOwnCounters)
{
    const int a = m_pMgr->CreateSectorFor(1);
    CEcoSector& sector = *m_pMgr->GetSector(a);
    const int reserve = sector.GetCarrierReserve();
    m_Service.ChangeSectorWorkerOrder(a, BUILDER, 1);
    m_Service.ChangeSectorWorkerOrder(a, DIGGER, 2);
    m_Service.ChangeSectorSpecialistOrder(a, GEOLOGIST, 1);
    EXPECT_EQ(sector.GetWorkerOrder(BUILDER), 1);
    EXPECT_EQ(sector.GetWorkerOrder(DIGGER), 2);
    EXPECT_EQ(sector.GetSpecialistOrder(GEOLOGIST), 1);
    // A carrier's order is no worker order: the reserve stays.
    m_Service.ChangeSectorWorkerOrder(a, CARRIER, 40);
    EXPECT_EQ(sector.GetCarrierReserve(), reserve);
}

TEST_F(SectorSettlerRequestsTest, SettlersComeBackAndInactiveOnesLeave)
{
    const int a = m_pMgr->CreateSectorFor(1);
    CEcoSector& sector = *m_pMgr->GetSector(a);
    const int carrier = m_Game.Settler(CARRIER, 12, 10)->GetId();
    m_Service.AddSettler(a, CARRIER, carrier);
    EXPECT_EQ(sector.GetSettlerAmount(CARRIER), 1);
    EXPECT_EQ(sector.GetFirstFreeSettler(CARRIER), carrier);
    m_pMgr->AddInactiveSettler(1, carrier);
    ASSERT_EQ(m_pMgr->GetInactiveSettlerCount(1), 1);
    m_Service.RemoveInactiveSettler(1, carrier);
    EXPECT_EQ(m_pMgr->GetInactiveSettlerCount(1), 0);
}
