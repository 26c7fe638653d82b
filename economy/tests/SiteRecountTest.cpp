// Construction sites placed through the building manager on a world whose
// economy sectors the tiling makes: their urgent reservations raise and
// lower their sector's counters, and the recount after a split gives each
// part its own sites as they are.

#include <gtest/gtest.h>

#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"

namespace
{
constexpr int ROMAN = 1;       // player 1
constexpr int WOODCUTTER = 1;  // 2 boards, 1 stone, 2 builder positions
constexpr int MILL = 9;
constexpr int BLOCKING_GROUND = 80;

struct SCounts
{
    int m_iSites, m_iDiggerSites, m_iBuilderSites, m_iDiggers, m_iBuilders, m_iBoardSites, m_iStoneSites;
    bool operator==(const SCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SCounts& c)
{
    return out << "{" << c.m_iSites << ", " << c.m_iDiggerSites << ", " << c.m_iBuilderSites << ", " << c.m_iDiggers
               << ", " << c.m_iBuilders << ", " << c.m_iBoardSites << ", " << c.m_iStoneSites << "}";
}

class SiteRecountTest : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        // The real sectors of the world's tiling, not the fixture's recording.
        TServiceSlot<IEcoSectorService>::Install(&g_ESMgr);
    }

    CBuilding* NewSite(int type, int x, int y, int player = ROMAN)
    {
        return GetBuilding(GetBuildingMgr().AddBuilding(x, y, player, type, true));
    }
    static CBuildingSiteRole& Site(CBuilding* b) { return *dynamic_cast<CBuildingSiteRole*>(b->GetRole()); }
    static SCounts Counts(int sector)
    {
        const SUrgentSiteCounters& c = g_ESMgr.GetSector(sector)->SiteCounters();
        return {c.m_iUrgentSites,     c.m_iUrgentDiggerSites, c.m_iUrgentBuilderSites, c.m_iDiggersReserved,
                c.m_iBuildersReserved, c.m_iUrgentBoardSites,  c.m_iUrgentStoneSites};
    }
    // A wall of blocking ground down the column cuts the player's land in two.
    static void CutAtColumn(int x)
    {
        for (int y = 0; y < MAP_SIZE; ++y)
            g_WorldManager.SetGroundTypeAndRetile(Cell(x, y), BLOCKING_GROUND);
    }
};
}  // namespace

// The recount reads the player's standing sites only: a finished building
// of the type, a crushed site and another player's site add nothing.
TEST_F(SiteRecountTest, TheRecountReadsThePlayersStandingSites)
{
    CBuilding* west = NewSite(WOODCUTTER, 45, 64);
    CBuilding* east = NewSite(MILL, 82, 64);
    CBuilding* crushed = NewSite(WOODCUTTER, 84, 56);
    GetBuildingMgr().AddBuilding(80, 72, ROMAN, WOODCUTTER, false);
    CBuilding* foreign = NewSite(WOODCUTTER, 86, 68, 2);
    Site(west).ToggleUrgent(*west);
    Site(east).SetDigWork(0, 50);
    Site(east).ToggleUrgent(*east);
    Site(crushed).ToggleUrgent(*crushed);
    crushed->Crush();
    ASSERT_TRUE(crushed->IsKilled());
    const int a = west->GetEcoSectorId();
    ASSERT_EQ(east->GetEcoSectorId(), a);
    ASSERT_EQ(foreign->GetEcoSectorId(), a);
    ASSERT_EQ(Counts(a).m_iSites, 2);

    CutAtColumn(72);
    const int b = east->GetEcoSectorId();
    ASSERT_NE(b, a);
    EXPECT_EQ(Counts(a), (SCounts{1, 0, 1, 0, 2, 1, 1}));
    EXPECT_EQ(Counts(b), (SCounts{1, 1, 1, 3, Site(east).GetBuilderNumber(), 1, 1}));
}

TEST_F(SiteRecountTest, AnUrgentSiteRaisesItsSectorsCountsAndACrushedOneLeavesThem)
{
    CBuilding* wood = NewSite(WOODCUTTER, 60, 64);
    const int sector = wood->GetEcoSectorId();
    ASSERT_NE(sector, 0);
    Site(wood).SetDigWork(0, 50);
    Site(wood).ToggleUrgent(*wood);
    EXPECT_EQ(Counts(sector), (SCounts{1, 1, 1, 3, 2, 1, 1}));
    CBuilding* mill = NewSite(MILL, 70, 70);
    Site(mill).ToggleUrgent(*mill);
    EXPECT_EQ(Counts(sector).m_iSites, 2);
    wood->Crush();
    EXPECT_EQ(Counts(sector), (SCounts{1, 0, 1, 0, Site(mill).GetBuilderNumber(), 1, 1}));
    mill->Crush();
    EXPECT_EQ(Counts(sector), (SCounts{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SiteRecountTest, ASplitGivesTheNewSectorTheCountsOfItsSites)
{
    CBuilding* west = NewSite(WOODCUTTER, 45, 64);
    CBuilding* east = NewSite(WOODCUTTER, 82, 64);
    Site(west).ToggleUrgent(*west);
    Site(east).SetDigWork(0, 100);
    Site(east).ToggleUrgent(*east);
    const int a = west->GetEcoSectorId();
    ASSERT_EQ(east->GetEcoSectorId(), a);
    ASSERT_EQ(Counts(a), (SCounts{2, 1, 2, 4, 4, 2, 2}));

    CutAtColumn(72);
    const int b = east->GetEcoSectorId();
    ASSERT_EQ(west->GetEcoSectorId(), a) << "the larger part keeps the sector";
    ASSERT_NE(b, a);
    ASSERT_NE(b, 0);
    EXPECT_EQ(Counts(a), (SCounts{1, 0, 1, 0, 2, 1, 1}));
    EXPECT_EQ(Counts(b), (SCounts{1, 1, 1, 4, 2, 1, 1}));

    // Each site now lowers the counters of its own part.
    Site(east).ToggleUrgent(*east);
    EXPECT_EQ(Counts(b), (SCounts{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Counts(a), (SCounts{1, 0, 1, 0, 2, 1, 1}));
    west->Crush();
    EXPECT_EQ(Counts(a), (SCounts{0, 0, 0, 0, 0, 0, 0}));
}

// A site can stay marked urgent without holding a reservation (it was
// stopped, or the sector had ten urgent sites): it never lowers the count
// again, so the recount must not count it either.
TEST_F(SiteRecountTest, AnUrgentSiteWithoutReservationsIsNotRecounted)
{
    CBuilding* west = NewSite(WOODCUTTER, 45, 64);
    CBuilding* east = NewSite(WOODCUTTER, 82, 64);
    Site(west).ToggleUrgent(*west);
    Site(east).ToggleWork(*east);
    Site(east).ToggleUrgent(*east);
    ASSERT_TRUE(Site(east).IsUrgent());
    const int a = west->GetEcoSectorId();
    ASSERT_EQ(Counts(a).m_iSites, 1);

    CutAtColumn(72);
    const int b = east->GetEcoSectorId();
    ASSERT_NE(b, a);
    EXPECT_EQ(Counts(a).m_iSites, 1);
    EXPECT_EQ(Counts(b).m_iSites, 0);
    Site(east).ToggleUrgent(*east);
    EXPECT_EQ(Counts(b), (SCounts{0, 0, 0, 0, 0, 0, 0}));
}
