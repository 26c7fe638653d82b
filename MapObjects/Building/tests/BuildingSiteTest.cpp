/*
 * Follows a building site from levelling to the finished building, and through crushing, urgency
 * and stopping. The fixture stands in for the surroundings: m_Sector supplies settlers and records
 * needs and counters, m_Piles holds the goods, and m_pClock the time. Nothing moves by itself; a
 * test reports work with OnDigStep or AddBuildProgress and then calls LogicUpdate, which hires
 * workers and changes the state one step at a time. Goods 7 and 32 are boards and stone.
 */
#include <gtest/gtest.h>

#include "MapObjects/Building/BuildingSiteRole.h"
#include "MapObjects/Building/BuildingWorldServices.h"
#include "MapObjects/Building/tests/BuildingTestFixture.h"

namespace
{
constexpr int ROMAN = 1;
constexpr int WOODCUTTER = 1;  // 2 boards, 1 stone
constexpr int STONEMINE = 14;
constexpr int CASTLE = 48;

class BuildingSiteTest : public BuildingTestFixture
{
protected:
    CBuilding* NewSite(int type, int x = CX, int y = CY)
    {
        // The last argument asks for a site; with false the manager places a finished building, as
        // the drawing test does for its mill.
        const int id = GetBuildingMgr().AddBuilding(x, y, ROMAN, type, true);
        return GetBuilding(id);
    }
    // Holds only while the building is a site. Once it is finished it has another role, the cast
    // would give null, and a reference taken earlier must no longer be used.
    static CBuildingSiteRole& Site(CBuilding* b) { return *dynamic_cast<CBuildingSiteRole*>(b->GetRole()); }
    // Sets the pile's amount and does not add to it.
    void Fill(CBuildingSiteRole& site, int good, int amount) { m_Piles.Pile(site.GetPile(good)).m_iAmount = amount; }
};
}  // namespace

TEST(BuildingSiteDiggers, WantedDiggersForCellCounts)
{
    // From two cells on the number is ((cells + 16) >> 5) + 1, at most 8. So 15 gives (31 >> 5) +
    // 1 = 1, 16 gives 2, 207 gives (223 >> 5) + 1 = 7 and 208 gives 8. Below two cells nobody is
    // wanted and the slot reads -1.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {15, 1}, {16, 2}, {100, 4}, {207, 7}, {208, 8}, {5000, 8}};
    for (const auto& c : cases)
    {
        CBuildingSiteRole site;
        site.SetDigWork(3, c[0]);
        EXPECT_EQ(site.GetWantedDiggers(), c[1]) << c[0];
        EXPECT_EQ(site.GetDigSlot(), c[0] < 2 ? -1 : 3);
    }
}

TEST_F(BuildingSiteTest, WorkIsConsumedAtEachStage)
{
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    // Each unit of material stands for 200 work: two boards and one stone make 600. A unit is used
    // up when its 200 are complete, so 199 takes nothing and one more takes the first board.
    EXPECT_EQ(site.GetTotalWork(), 600);
    Fill(site, 7, 2);
    Fill(site, 32, 1);
    site.AddBuildProgress(199);
    EXPECT_EQ(site.GetUsed(7), 0);
    site.AddBuildProgress(1);
    EXPECT_EQ(site.GetUsed(7), 1);
    site.AddBuildProgress(200);
    EXPECT_EQ(site.GetUsed(7), 2);
    // The stone waits until both boards are built in.
    EXPECT_EQ(site.GetUsed(32), 0);
    site.AddBuildProgress(200);
    EXPECT_EQ(site.GetUsed(32), 1);
    // Nothing more is taken once every unit is built in, even with goods lying.
    Fill(site, 7, 5);
    site.AddBuildProgress(400);
    EXPECT_EQ(site.GetUsed(7), 2);
    EXPECT_EQ(m_Piles.Pile(site.GetPile(7)).m_iAmount, 5);
    EXPECT_EQ(site.GetInputPileForGood(7), 0);  // the missing amount never goes below 0
    EXPECT_EQ(site.GetBuildProgressPercent(), 100);
}

TEST_F(BuildingSiteTest, ReservedGoodsAreNotTaken)
{
    CBuildingSiteRole& site = Site(NewSite(WOODCUTTER));
    Fill(site, 7, 1);
    // With one board lying and one reserved, none is free. The work done then uses the stone
    // instead, out of the usual order.
    m_Piles.Pile(site.GetPile(7)).m_iReserved = 1;
    Fill(site, 32, 1);
    site.AddBuildProgress(200);
    EXPECT_EQ(site.GetUsed(7), 0);
    EXPECT_EQ(site.GetUsed(32), 1);
}

TEST_F(BuildingSiteTest, StatesFromLevellingToTheFinishedBuilding)
{
    m_Sector.m_Amount[SETTLER_DIGGER] = 5;
    m_Sector.m_Amount[SETTLER_BUILDER] = 5;
    m_Sector.m_iNextSettler = 1000;
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::LEVELLING);
    site.SetDigWork(0, 50);
    // Each pass hires at most one digger, so the three wanted ones arrive over three passes.
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 1);  // 50 cells, wanted (66 >> 5) + 1 = 3
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 2);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::LEVELLING);  // 50 / 2 = 25
    site.OnDigStep();
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 3);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::LEVELLING_SUPPLIED);  // 49 / 3 < 25
    // The pass that changes the state does not ask for goods yet; the needs appear with the
    // following one.
    EXPECT_TRUE(m_Sector.m_Needs.empty());
    site.LogicUpdate(*b);
    // Materials are asked from then on: one unit of boards and one of stone a pass.
    EXPECT_EQ(m_Sector.m_Needs, (std::vector<std::pair<int, int>>{{b->GetId(), 7}, {b->GetId(), 32}}));
    // One of the 50 cells was dug above, so these 49 steps bring the count to zero and the next
    // pass can leave levelling.
    for (int i = 0; i < 49; ++i)
        site.OnDigStep();
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::FOUNDATION);
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::BUILDING);
    // The cell is marked as built on and carries the building's id from the BUILDING state on.
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(CX, CY), CellFlag::BUILDING));
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(Cell(CX, CY)), b->GetId());
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetBuilders(), 0);  // no material lying: no builder
    Fill(site, 7, 2);
    Fill(site, 32, 1);
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetBuilders(), 1);
    site.AddBuildProgress(600);
    // The id is kept from before the finishing pass, and the building is fetched again by it
    // afterwards.
    const int id = b->GetId();
    site.LogicUpdate(*b);
    // The same building now has its finished role.
    CBuilding* done = GetBuilding(id);
    ASSERT_NE(done, nullptr);
    EXPECT_NE(done->GetRole()->GetRoleKind(), 0);
    EXPECT_TRUE(done->HasStateFlags(BuildingFlag::FINISHED));
    EXPECT_TRUE(done->HasStateFlags(BuildingFlag::IN_OPERATION));
    EXPECT_FALSE(done->HasStateFlags(BuildingFlag::SITE_LAID_OUT));
    // Index 0 counts the sites and index 1 the finished buildings, so finishing moves the
    // woodcutter from one to the other.
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(ROMAN, WOODCUTTER, 0), 0);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(ROMAN, WOODCUTTER, 1), 1);
    // The board pile and the stone pile are both given up when the site is finished.
    EXPECT_EQ(m_Piles.m_Deleted.size(), 2u);
    EXPECT_EQ(m_Game.m_iBuilt, 1);
}

// A mine has no levelling stage. Half of its total work must read as exactly 50 percent, and the
// two halves together as 100.
TEST_F(BuildingSiteTest, AMineStartsOnItsFoundationAndCountsPercentWithIntegers)
{
    CBuilding* b = NewSite(STONEMINE);
    CBuildingSiteRole& site = Site(b);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::FOUNDATION);
    EXPECT_EQ(site.GetBuildProgressPercent(), 0);
    EXPECT_EQ(site.GetPercentBase(), site.GetTotalWork());
    site.AddBuildProgress(site.GetTotalWork() / 2);
    EXPECT_EQ(site.GetBuildProgressPercent(), 50);
    site.AddBuildProgress(site.GetTotalWork() / 2);
    EXPECT_EQ(site.GetBuildProgressPercent(), 100);
}

TEST_F(BuildingSiteTest, CrushingASiteDropsHalfOfWhatWasBuiltIn)
{
    CBuilding* b = NewSite(CASTLE);
    CBuildingSiteRole& site = Site(b);
    Fill(site, 7, 6);
    Fill(site, 32, 8);
    // Eleven steps of 200 build in eleven units, leaving three of the eight stones lying in their
    // pile.
    for (int i = 0; i < 11; ++i)
        site.AddBuildProgress(200);  // boards first: 6 boards, then 5 stone
    ASSERT_EQ(site.GetUsed(7), 6);
    ASSERT_EQ(site.GetUsed(32), 5);
    b->Crush();
    // Halves are rounded down: 6 boards give 3 and 5 stones give 2. The three unused stones do not
    // add to the dropped amount.
    EXPECT_EQ(m_Piles.m_Dropped[7], 3);
    EXPECT_EQ(m_Piles.m_Dropped[32], 2);
    EXPECT_EQ(m_Piles.m_Dropped[14], 0);
    EXPECT_EQ(m_Sector.m_CleanedUp.size(), 1u);
}

TEST_F(BuildingSiteTest, UrgentCountersNeverGoBelowZero)
{
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    site.ToggleUrgent(*b);
    EXPECT_TRUE(site.IsUrgent());
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentSites, 1);
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentBoardSites, 1);
    // One urgent woodcutter's site reserves two builders.
    EXPECT_EQ(m_Sector.m_Counters.m_iBuildersReserved, 2);
    m_Sector.m_Counters = SUrgentSiteCounters{};  // the sector was rebuilt meanwhile
    // Switching urgency off takes the same amounts away again, here from counters that are already
    // zero, so each has to stop at zero.
    site.ToggleUrgent(*b);
    EXPECT_FALSE(site.IsUrgent());
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentSites, 0);
    EXPECT_EQ(m_Sector.m_Counters.m_iBuildersReserved, 0);
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentBoardSites, 0);
}

TEST_F(BuildingSiteTest, TheEleventhUrgentSiteGetsNoReservation)
{
    // Ten urgent sites are the limit. A further one is marked urgent but reserves nothing, so the
    // mark and the reservation are separate states.
    m_Sector.m_Counters.m_iUrgentSites = 10;
    CBuilding* b = NewSite(STONEMINE);
    CBuildingSiteRole& site = Site(b);
    site.ToggleUrgent(*b);
    EXPECT_TRUE(site.IsUrgent());
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentBoardSites, 0);
    // With a place free again, the next pass makes the reservation without another toggle and the
    // count returns to 10.
    m_Sector.m_Counters.m_iUrgentSites = 9;
    site.LogicUpdate(*b);  // boards and stone are tried again while urgent
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentBoardSites, 1);
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentStoneSites, 1);
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentSites, 10);
}

TEST_F(BuildingSiteTest, StoppingSendsWorkersAwayAndKeepsThePiles)
{
    m_Sector.m_Amount[SETTLER_DIGGER] = 5;
    m_Sector.m_iNextSettler = 1000;
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    site.SetDigWork(0, 100);
    site.LogicUpdate(*b);
    ASSERT_EQ(site.GetDiggers(), 1);
    // Stopping dismisses the digger at once, without waiting for a pass. A pile id other than 0
    // shows that the pile is still there for when work resumes.
    site.ToggleWork(*b);
    EXPECT_FALSE(b->HasStateFlags(BuildingFlag::WORK));
    EXPECT_EQ(site.GetDiggers(), 0);
    EXPECT_NE(site.GetPile(7), 0);
    // The 100 cells would call for four diggers, so it is the cleared WORK flag that keeps the
    // pass from hiring.
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 0);  // no work while stopped
    site.ToggleWork(*b);
    EXPECT_TRUE(b->HasStateFlags(BuildingFlag::WORK));
}

TEST_F(BuildingSiteTest, GetNextBuilderPosKeepsItsIndexRule)
{
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    const SBuildingInfo& r = b->GetInfo();
    int x = 0, y = 0, dir = 0;
    site.GetNextBuilderPos(x, y, dir);  // no builder yet: index -1 wraps to 0
    // The expected place is the site's own cell plus the first builder offset of its info row.
    EXPECT_EQ(x, CX + r.m_aBuilderInfo[0].m_cX);
    EXPECT_EQ(y, CY + r.m_aBuilderInfo[0].m_cY);
}

TEST_F(BuildingSiteTest, DrawingLeavesTheSavedChunkUnchanged)
{
    m_Sector.m_Amount[SETTLER_BUILDER] = 5;
    m_Sector.m_iNextSettler = 1000;
    CBuilding* b = NewSite(STONEMINE);
    GetBuildingMgr().AddBuilding(40, 60, ROMAN, 9, false);  // a mill with an animated wheel
    CBuildingSiteRole& site = Site(b);
    site.LogicUpdate(*b);
    site.AddBuildProgress(300);
    // The saved text is the measure here: whatever GetDrawInfo and UpdateAnimationSlots change
    // must stay out of it.
    const std::string before = GetBuildingMgr().StoreBuildingsText();
    for (int view = 0; view < 2; ++view)
    {
        for (int frame = 0; frame < 50; ++frame)
        {
            ++m_pClock->m_uTick;
            // Ids up to the mark may be free or belong to other objects, hence the null check on
            // each.
            for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            {
                if (CBuilding* shown = GetBuilding(id))
                {
                    shown->GetDrawInfo();
                    shown->UpdateAnimationSlots();
                }
            }
        }
    }
    // Two views of 50 frames moved the clock by 100 ticks. Taking them back leaves drawing as the
    // one possible cause of a difference.
    m_pClock->m_uTick -= 100;
    EXPECT_EQ(GetBuildingMgr().StoreBuildingsText(), before);
}

TEST_F(BuildingSiteTest, SettlersReachTheSiteByItsId)
{
    CBuildingWorldServices& services = GetBuildingWorldServices();
    SetHeight(CX, CY, 40);
    // With 1 as its last argument the call also places the site, which is why the next line can
    // find it in the player's list.
    ASSERT_GT(GetBuildingMgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, 1), 1);
    const int id = GetBuildingMgr().GetFirstBuildingId(ROMAN, WOODCUTTER);
    CBuildingSiteRole& site = Site(GetBuilding(id));
    // The digger reads its cell's target from the player's table.
    EXPECT_EQ(services.GetDigTarget(id, CX, CY), 6);
    // Both a cell off the site and an id without a building give -1, so a target of 0 or more is a
    // real height.
    EXPECT_EQ(services.GetDigTarget(id, CX + 16, CY), -1);
    EXPECT_EQ(services.GetDigTarget(id + 1, CX, CY), -1);
    EXPECT_FALSE(services.HasBuildingMaterial(id));
    Fill(site, 7, 1);
    EXPECT_TRUE(services.HasBuildingMaterial(id));
    services.AddBuildProgress(id, 200);
    EXPECT_EQ(site.GetUsed(7), 1);
    // Ending the digging takes the site to its foundation and frees its digger table for the next
    // site.
    services.EndDigging(id);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::FOUNDATION);
    EXPECT_EQ(GetBuildingMgr().GetDiggerTable(ROMAN, 0).m_byInUse, 0);
    EXPECT_EQ(services.GetBuildingType(id), WOODCUTTER);
    EXPECT_EQ(services.GetBuildingType(id + 1), -1);
    // The settlers reach the same answers through their own service.
    TScopedService<ISettlerBuildingService> slot(&services);
    EXPECT_EQ(Service<ISettlerBuildingService>().GetFlagPosition(id), GetBuilding(id)->GetFlagPos());
    EXPECT_EQ(Service<ISettlerBuildingService>().GetFlagPosition(id + 1), 0);
    Service<ISettlerBuildingService>().AddInhabitant(id, 6);
    EXPECT_TRUE(GetBuilding(id)->GetInhabitants().Contains(6));
    // Crushing removes the building, so the site reference must not be used after this call.
    services.Crush(id);
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), 0);
}
