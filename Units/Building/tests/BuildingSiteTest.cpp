/*
 * Exercises a building site from levelling through foundation and construction to the finished
 * building, and also its crushing, stopping, urgency, dialog and drawing. Most tests create a site
 * through the building manager, stock its piles by hand, and then drive its role with LogicUpdate,
 * OnDigStep and AddBuildProgress. Levelling has to run out of cells before the foundation starts,
 * and progress uses up goods lying in the site's piles. The sector, game, dialogs and clock are
 * fixture members whose values the tests set or read directly. The last two tests reach the same
 * role by building id, through the services that settlers use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BaseLib/ServiceInstallations.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Settler/IBuildingWorkService.h"

namespace
{
// Also serves as the player number: the digger tables are indexed with it and EndDigging takes it.
constexpr int ROMAN = 1;
constexpr int WOODCUTTER = 1;  // 2 boards, 1 stone
constexpr int STONEMINE = 14;
constexpr int CASTLE = 48;

// Adds shortcuts for getting from a building to its site role and on to that role's piles. They
// hold only while the building is still a site, because finishing it replaces the role.
class BuildingSiteTest : public BuildingTestFixture
{
protected:
    // The last argument of AddBuilding makes the building a site; tests that need a finished
    // building pass false instead.
    CBuilding* NewSite(int type, int x = CX, int y = CY)
    {
        const int id = GetBuildingMgr().AddBuilding(x, y, ROMAN, type, true);
        return GetBuilding(id);
    }
    static CBuildingSiteRole& Site(CBuilding* b) { return *dynamic_cast<CBuildingSiteRole*>(b->GetRole()); }
    // Only for goods the site needs: for others GetPile gives id 0, as the eyecatcher test shows
    // for gold, and there is no pile to dereference.
    static CPile& Pile(const CBuildingSiteRole& site, int good) { return *PileMgr::GetPile(site.GetPile(good)); }
    // The site's pile of the good holds that many goods.
    static void Fill(const CBuildingSiteRole& site, int good, int amount)
    {
        CPile& pile = Pile(site, good);
        // Emptying first makes the amount absolute, so a second Fill on the same pile replaces the
        // stock instead of adding to it.
        pile.TakeGoods(pile.GetAmount());
        // A fatal assertion returns only from this helper, so the calling test records the failure
        // but runs on.
        ASSERT_EQ(pile.AddGoods(amount), amount);
    }
};
}  // namespace

TEST(BuildingSiteDiggers, WantedDiggersForCellCounts)
{
    // The values follow ((cells + 16) >> 5) + 1, capped at 8, with nobody wanted below 2 cells.
    // Both sides of a step are covered: 15 gives (31 >> 5) + 1 = 1 and 16 gives (32 >> 5) + 1 = 2;
    // 207 gives 7 and 208 gives 8. For 5000 the formula alone would give 157.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {15, 1}, {16, 2}, {100, 4}, {207, 7}, {208, 8}, {5000, 8}};
    for (const auto& c : cases)
    {
        CBuildingSiteRole site;
        site.SetDigWork(3, c[0]);
        EXPECT_EQ(site.GetWantedDiggers(), c[1]) << c[0];
        // With fewer than 2 cells the site keeps no digger table slot, so the 3 passed in is
        // dropped and -1 is reported.
        EXPECT_EQ(site.GetDigSlot(), c[0] < 2 ? -1 : 3);
    }
}

TEST_F(BuildingSiteTest, ASiteLaysOutEmptySitePilesBesideItsFlag)
{
    // The piles register with their building through the buildings' port.
    m_Towers.m_pBuildings = &GetBuildingWorldServices();
    constexpr int EYECATCHER02 = 65;  // two boards, four stone, no gold
    CBuilding* building = NewSite(EYECATCHER02);
    ASSERT_NE(building, nullptr);
    const CBuildingSiteRole& site = Site(building);
    // The flag position is one packed value; the pile positions are worked out from its two
    // halves.
    const int fx = MapPosX(uint32_t(building->GetFlagPos()));
    const int fy = MapPosY(uint32_t(building->GetFlagPos()));
    // Boards lie one cell to the right of the flag and stone one cell to the left, in the same
    // row.
    const struct
    {
        int m_iGood, m_iX, m_iY;
    } expected[] = {{BuildingGood::BOARD, fx + 1, fy}, {BuildingGood::STONE, fx - 1, fy}};
    for (const auto& e : expected)
    {
        const CPile* pile = PileMgr::GetPile(site.GetPile(e.m_iGood));
        ASSERT_NE(pile, nullptr) << e.m_iGood;
        EXPECT_EQ(pile->GetGood(), e.m_iGood);
        EXPECT_EQ(pile->GetRoleKind(), PileKind::BUILDING_SITE);
        EXPECT_EQ(pile->GetAmount(), 0);
        EXPECT_EQ(pile->GetX(), e.m_iX);
        EXPECT_EQ(pile->GetY(), e.m_iY);
        EXPECT_EQ(pile->GetBuilding(), building->GetId());
    }
    // A good the building does not need gets no pile, which reads as id 0.
    EXPECT_EQ(site.GetPile(BuildingGood::GOLDBAR), 0);
}

TEST_F(BuildingSiteTest, WorkIsConsumedAtEachStage)
{
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    // Two boards and one stone make three units of 200 work each.
    EXPECT_EQ(site.GetTotalWork(), 600);
    Fill(site, 7, 2);
    Fill(site, 32, 1);
    // One short of the first 200, so nothing may be used yet; the next single point takes the
    // first board.
    site.AddBuildProgress(199);
    EXPECT_EQ(site.GetUsed(7), 0);
    site.AddBuildProgress(1);
    EXPECT_EQ(site.GetUsed(7), 1);
    site.AddBuildProgress(200);
    EXPECT_EQ(site.GetUsed(7), 2);
    // Stone has been lying there from the start, but both boards go in before it.
    EXPECT_EQ(site.GetUsed(32), 0);
    site.AddBuildProgress(200);
    EXPECT_EQ(site.GetUsed(32), 1);
    // Nothing more is taken once every unit is built in, even with goods lying.
    Fill(site, 7, 5);
    // This brings the work handed in to 1000 against a total of 600; the percentage must still
    // stop at 100.
    site.AddBuildProgress(400);
    EXPECT_EQ(site.GetUsed(7), 2);
    EXPECT_EQ(Pile(site, 7).GetAmount(), 5);
    EXPECT_EQ(site.GetInputPileForGood(7), 0);  // the missing amount never goes below 0
    EXPECT_EQ(site.GetBuildProgressPercent(), 100);
}

TEST_F(BuildingSiteTest, ReservedGoodsAreNotTaken)
{
    CBuildingSiteRole& site = Site(NewSite(WOODCUTTER));
    Fill(site, 7, 1);
    // The only board is now promised elsewhere. The 200 work below therefore skips the boards,
    // although they normally come first, and takes the stone.
    Pile(site, 7).AddReservations(1);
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
    // 50 cells want three diggers, but each update here brings only one, so it takes three passes
    // to reach them.
    site.SetDigWork(0, 50);
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 1);  // 50 cells, wanted (66 >> 5) + 1 = 3
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 2);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::LEVELLING);  // 50 / 2 = 25
    // One cell less and a third digger bring the cells per digger from 25, which is not yet below
    // the limit, down to 16.
    site.OnDigStep();
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetDiggers(), 3);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::LEVELLING_SUPPLIED);  // 49 / 3 < 25
    // The pass that changes the state does not ask for goods yet; the requests start with the next
    // one.
    EXPECT_TRUE(m_Sector.m_Needs.empty());
    site.LogicUpdate(*b);
    // Materials are asked from then on: one unit of boards and one of stone a pass.
    EXPECT_EQ(m_Sector.m_Needs, (std::vector<std::pair<int, int>>{{b->GetId(), 7}, {b->GetId(), 32}}));
    // With the step taken earlier this makes 50, so no cells are left to dig.
    for (int i = 0; i < 49; ++i)
        site.OnDigStep();
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::FOUNDATION);
    // Foundation and building take separate updates. Once the site is in the building state, its
    // cell carries the building flag and the building's id.
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::BUILDING);
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(CX, CY), CellFlag::BUILDING));
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(Cell(CX, CY)), b->GetId());
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetBuilders(), 0);  // no material lying: no builder
    Fill(site, 7, 2);
    Fill(site, 32, 1);
    site.LogicUpdate(*b);
    EXPECT_EQ(site.GetBuilders(), 1);
    // The full 600 in one call is enough for the next update to finish the building.
    site.AddBuildProgress(600);
    // The ids are read while the site role is still in place. The coming update replaces it, so
    // the role reference is not used after that and the building is looked up again by id.
    const int id = b->GetId();
    const int boards = site.GetPile(7);
    const int stone = site.GetPile(32);
    site.LogicUpdate(*b);
    // The same building now has its finished role.
    CBuilding* done = GetBuilding(id);
    ASSERT_NE(done, nullptr);
    EXPECT_NE(done->GetRole()->GetRoleKind(), 0);
    EXPECT_TRUE(done->HasStateFlags(BuildingFlag::FINISHED));
    EXPECT_TRUE(done->HasStateFlags(BuildingFlag::IN_OPERATION));
    EXPECT_FALSE(done->HasStateFlags(BuildingFlag::SITE_LAID_OUT));
    // The last argument selects what is counted: 0 gives the sites and 1 the finished buildings,
    // so the building has moved from one count to the other.
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(ROMAN, WOODCUTTER, 0), 0);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(ROMAN, WOODCUTTER, 1), 1);
    // The site's two piles go with it; the hut lays out its output pile.
    for (const int pile : {boards, stone})
        EXPECT_TRUE(PileMgr::GetPile(pile) == nullptr || PileMgr::GetPile(pile)->IsKilled()) << pile;
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
    EXPECT_EQ(m_Game.m_iBuilt, 1);
}

// A mine has no levelling stage, so its progress can be tested without any digging.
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
    // Eleven steps of 200 build in eleven units, which leaves three of the eight stones unused.
    for (int i = 0; i < 11; ++i)
        site.AddBuildProgress(200);  // boards first: 6 boards, then 5 stone
    ASSERT_EQ(site.GetUsed(7), 6);
    ASSERT_EQ(site.GetUsed(32), 5);
    b->Crush();
    // Half is rounded down: 6 boards give 3, and 5 stones give 2 rather than 3.
    EXPECT_EQ(Dropped(7), 3);
    EXPECT_EQ(Dropped(32), 2);
    EXPECT_EQ(Dropped(14), 0);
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
    // One urgent site reserves two builders as well as its place among the urgent sites.
    EXPECT_EQ(m_Sector.m_Counters.m_iBuildersReserved, 2);
    m_Sector.m_Counters = SUrgentSiteCounters{};  // the sector was rebuilt meanwhile
    // Switching urgency off subtracts what was reserved before, although the counters are already
    // 0; without the lower limit they would end at -1 and -2.
    site.ToggleUrgent(*b);
    EXPECT_FALSE(site.IsUrgent());
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentSites, 0);
    EXPECT_EQ(m_Sector.m_Counters.m_iBuildersReserved, 0);
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentBoardSites, 0);
}

TEST_F(BuildingSiteTest, TheEleventhUrgentSiteGetsNoReservation)
{
    // Ten urgent sites is the limit for reservations, so this site finds no place left.
    m_Sector.m_Counters.m_iUrgentSites = 10;
    CBuilding* b = NewSite(STONEMINE);
    CBuildingSiteRole& site = Site(b);
    site.ToggleUrgent(*b);
    // The site is still marked urgent without a reservation, and that mark is what lets later
    // updates try again.
    EXPECT_TRUE(site.IsUrgent());
    EXPECT_EQ(m_Sector.m_Counters.m_iUrgentBoardSites, 0);
    // One place becomes free, so the next update can make the reservation and bring the count back
    // to 10.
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
    // 100 cells want four diggers; a single update brings the first, which is enough to see it
    // sent away.
    site.LogicUpdate(*b);
    ASSERT_EQ(site.GetDiggers(), 1);
    site.ToggleWork(*b);
    EXPECT_FALSE(b->HasStateFlags(BuildingFlag::WORK));
    EXPECT_EQ(site.GetDiggers(), 0);
    // Stopping releases the workers only; the board pile keeps its id, so work can go on with the
    // same pile.
    EXPECT_NE(site.GetPile(7), 0);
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
    // Work points are stored as offsets from the building's own position, so the result is the
    // site's cell plus the first entry.
    EXPECT_EQ(x, CX + r.m_aBuilderInfo[0].m_cX);
    EXPECT_EQ(y, CY + r.m_aBuilderInfo[0].m_cY);
}

// The site's dialog: what is missing, negated where the sector cannot
// cover it; opened by the input, refreshed while the site is selected.
TEST_F(BuildingSiteTest, TheDialogShowsWhatIsMissingAndWhatTheSectorLacks)
{
    // A finished hut of the same type, so that the dialog's counts of sites and of finished
    // buildings are both 1.
    GetBuildingMgr().AddBuilding(40, 40, ROMAN, WOODCUTTER, false);
    CBuilding* b = NewSite(WOODCUTTER);
    CBuildingSiteRole& site = Site(b);
    const SBuildingInfo& r = b->GetInfo();
    Fill(site, 7, 1);
    m_Sector.m_GoodsInPiles[7] = 1;   // just covers the one board missing
    m_Sector.m_GoodsInPiles[32] = 0;  // one short of the stone missing
    // The flag is recorded with the dialog data: false when it is opened, true when an update
    // refreshes it.
    site.FillDialogInfo(*b, false);
    SSiteDialogInfo expected;
    expected.m_byBuildingType = WOODCUTTER;
    expected.m_byPeople = 0;
    expected.m_byStopButton = 1;
    expected.m_byWorking = 1;
    expected.m_byWorkAreaButton = 1;
    expected.m_bySites = 1;
    expected.m_byFinished = 1;
    // Worker and tool follow the same sign rule as the goods: the number is negative while the
    // sector has none of them.
    expected.m_cWorker = int8_t(-r.m_byInhabitant);
    expected.m_cTool = -4;  // GOOD_AXE
    // Two boards needed less one lying leaves 1, which the sector's single board covers. One stone
    // is missing and the sector has none, hence -1 in the next entry.
    expected.m_aMissing[0] = {7, 1};
    expected.m_aMissing[1] = {32, -1};
    expected.m_aPiles[0] = {7, 1};
    expected.m_aPiles[1] = {32, 0};
    ASSERT_EQ(m_Dialogs.m_Sites.size(), 1u);
    EXPECT_EQ(m_Dialogs.m_Sites[0].first, expected);
    EXPECT_FALSE(m_Dialogs.m_Sites[0].second);

    // Selected: every update refreshes it, with the sector's worker and
    // tool, one board short now, the urgent mark and the progress.
    m_Sector.m_Amount[r.m_byInhabitant] = 1;
    m_Sector.m_GoodsInPiles[4] = 1;
    m_Sector.m_GoodsInPiles[7] = 0;
    m_Sector.m_GoodsInPiles[32] = 1;
    site.ToggleUrgent(*b);
    Fill(site, 7, 2);
    // 300 of 600 work is 50 percent. The first 200 use up one board and the other stays in the
    // pile, so no boards are missing any more.
    site.AddBuildProgress(300);
    b->SetStateFlags(BuildingFlag::SELECTED);
    site.LogicUpdate(*b);
    ASSERT_EQ(m_Dialogs.m_Sites.size(), 2u);
    const SSiteDialogInfo& shown = m_Dialogs.m_Sites[1].first;
    EXPECT_TRUE(m_Dialogs.m_Sites[1].second);
    EXPECT_EQ(shown.m_cWorker, r.m_byInhabitant);
    EXPECT_EQ(shown.m_cTool, 4);
    EXPECT_EQ(shown.m_aMissing[0], (SSiteDialogPair{0, 0}));  // one built in, one lying
    EXPECT_EQ(shown.m_aPiles[0], (SSiteDialogPair{7, 1}));
    // The stone stays in the second entry although the first is now empty; entries do not move up.
    // It is positive because the sector has one stone again.
    EXPECT_EQ(shown.m_aMissing[1], (SSiteDialogPair{32, 1}));
    EXPECT_EQ(shown.m_aMissing[2], (SSiteDialogPair{0, 0}));
    EXPECT_EQ(shown.m_bySlider, 50);
    EXPECT_EQ(shown.m_byUrgent, 1);
    EXPECT_EQ(shown.m_bySites, 1);
}

TEST_F(BuildingSiteTest, DrawingLeavesTheSavedChunkUnchanged)
{
    m_Sector.m_Amount[SETTLER_BUILDER] = 5;
    m_Sector.m_iNextSettler = 1000;
    CBuilding* b = NewSite(STONEMINE);
    GetBuildingMgr().AddBuilding(40, 60, ROMAN, 9, false);  // a mill with an animated wheel
    // A manned hut shows its waving flag.
    CFlagSprites sprites;
    TScopedService<IBuildingFlagSprites> flagSlot(&sprites);
    int hut = 0;
    AddTestBuilding(80, 60, WOODCUTTER, hut).SetWorkerPresent(true);
    CBuildingSiteRole& site = Site(b);
    site.LogicUpdate(*b);
    site.AddBuildProgress(300);
    // Taken after the site has been given work, so the later comparison covers a site in progress
    // and not just a fresh one.
    const std::string before = GetBuildingMgr().StoreBuildingsText();
    std::vector<int> flagFrames;
    for (int view = 0; view < 2; ++view)
    {
        for (int frame = 0; frame < 50; ++frame)
        {
            ++m_pClock->m_uTick;
            // Ids are shared by all map objects, so the loop walks up to the highest one and skips
            // whatever is not a building.
            for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            {
                if (CBuilding* shown = GetBuilding(id))
                {
                    // Fetched before the update and read after it, so this relies on the slots
                    // being updated in place in the same record.
                    const auto* record = static_cast<const SBuildingDrawInfo*>(shown->GetDrawInfo());
                    shown->UpdateAnimationSlots();
                    if (id == hut)
                        flagFrames.push_back(record->m_Flag.m_bShown ? record->m_Flag.m_wFrame : -1);
                }
            }
        }
    }
    // Puts the clock back by the 2 x 50 ticks added above, so that both texts are stored at the
    // same tick.
    m_pClock->m_uTick -= 100;
    EXPECT_EQ(GetBuildingMgr().StoreBuildingsText(), before);
    // The flag was drawn and moved through all its frames meanwhile.
    ASSERT_EQ(flagFrames.size(), 100u);
    // A hidden flag is recorded as -1, so a minimum of 0 also proves that the flag was shown in
    // every one of the 100 frames.
    EXPECT_EQ(*std::min_element(flagFrames.begin(), flagFrames.end()), 0);
    EXPECT_EQ(*std::max_element(flagFrames.begin(), flagFrames.end()), 3);
}

TEST_F(BuildingSiteTest, SettlersReachTheSiteByItsId)
{
    CBuildingWorldServices& services = GetBuildingWorldServices();
    SetHeight(CX, CY, 40);
    // The result only tells whether placing succeeded, so the building's id is looked up
    // separately.
    ASSERT_GT(GetBuildingMgr().PlaceBuilding(CX, CY, ROMAN, WOODCUTTER), 1);
    const int id = GetBuildingMgr().GetFirstBuildingId(ROMAN, WOODCUTTER);
    CBuildingSiteRole& site = Site(GetBuilding(id));
    // The digger reads its cell's target from the player's table.
    EXPECT_EQ(services.GetDigTarget(id, CX, CY), 6);
    // Both a cell without a target and an unknown building id answer -1, so a digger can tell them
    // from a real height.
    EXPECT_EQ(services.GetDigTarget(id, CX + 16, CY), -1);
    EXPECT_EQ(services.GetDigTarget(id + 1, CX, CY), -1);
    EXPECT_FALSE(services.HasBuildingMaterial(id));
    Fill(site, 7, 1);
    EXPECT_TRUE(services.HasBuildingMaterial(id));
    services.AddBuildProgress(id, 200);
    EXPECT_EQ(site.GetUsed(7), 1);
    // Ends the levelling at once, without digging the cells one by one, and frees the table slot.
    services.EndDigging(id, ROMAN);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::FOUNDATION);
    EXPECT_EQ(GetBuildingMgr().GetDiggerTable(ROMAN, 0).m_byInUse, 0);
    EXPECT_EQ(services.GetBuildingType(id), WOODCUTTER);
    EXPECT_EQ(services.GetBuildingType(id + 1), -1);
    // The settlers reach the same answers through their own service.
    TScopedService<IBuildingWorkService> slot(&services);
    EXPECT_EQ(Service<IBuildingWorkService>().GetFlagPosition(id), GetBuilding(id)->GetFlagPos());
    EXPECT_EQ(Service<IBuildingWorkService>().GetFlagPosition(id + 1), 0);
    Service<IBuildingWorkService>().AddInhabitant(id, 6);
    EXPECT_TRUE(GetBuilding(id)->GetInhabitants().Contains(6));
    services.Crush(id);
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), 0);
}

// What a builder and a digger call, in their order, through the settlers'
// own service against the real site.
TEST_F(BuildingSiteTest, BuildersAndDiggersWorkTheRealSiteThroughTheSettlerService)
{
    CBuildingWorldServices& services = GetBuildingWorldServices();
    CServiceInstallations installed;
    services.InstallServices(installed);
    IBuildingWorkService& sites = Service<IBuildingWorkService>();
    // Ensures that the calls below reach the real buildings and not the null service, whose
    // answers would prove nothing about the site.
    ASSERT_EQ(&sites, static_cast<IBuildingWorkService*>(&services));
    m_Sector.m_Amount[SETTLER_DIGGER] = 5;
    m_Sector.m_iNextSettler = 1000;
    SetHeight(CX, CY, 40);
    ASSERT_GT(GetBuildingMgr().PlaceBuilding(CX, CY, ROMAN, WOODCUTTER), 1);
    const int id = GetBuildingMgr().GetFirstBuildingId(ROMAN, WOODCUTTER);
    CBuilding* b = GetBuilding(id);
    CBuildingSiteRole& site = Site(b);
    EXPECT_EQ(sites.GetBuildingRoleKind(id), IBuildingWorkService::SITE_ROLE);
    EXPECT_EQ(sites.GetBuildingRoleKind(id + 1), IBuildingWorkService::NO_ROLE);
    EXPECT_EQ(sites.GetDoorPosition(id), b->GetDoorPos());
    EXPECT_EQ(sites.GetDoorPosition(id + 1), 0);
    EXPECT_EQ(sites.GetPileForGood(id, 7), site.GetPile(7));
    EXPECT_NE(sites.GetPileForGood(id, 7), 0);
    EXPECT_EQ(sites.GetPileForGood(id, 32), site.GetPile(32));
    EXPECT_EQ(sites.GetPileForGood(id + 1, 7), 0);
    EXPECT_EQ(sites.GetCurrentProduct(id), 0);

    // The digger: its slot, the target of the centre cell, one cleared entry.
    site.LogicUpdate(*b);
    ASSERT_EQ(sites.GetDiggerCount(id), site.GetDiggers());
    EXPECT_GT(sites.GetDiggerCount(id), 0);
    EXPECT_EQ(sites.GetDiggerCount(id + 1), 0);
    const int slot = sites.GetDiggerSlot(id);
    ASSERT_EQ(slot, site.GetDigSlot());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(sites.GetDiggerSlot(id + 1), -1);
    // Table entries are stored row by row, so this is row 15, column 15, the entry that belongs to
    // the building's own cell.
    const int centre = 15 * CBuildingMgr::WINDOW + 15;
    EXPECT_EQ(sites.GetDiggerTarget(ROMAN, slot, centre), 6);
    EXPECT_EQ(sites.GetDiggerTarget(ROMAN, slot, centre + 1), GetBuildingMgr().GetDiggerTable(ROMAN, slot).m_abyTarget[centre + 1]);
    // A zero entry means the cell is done, which the lookup by map position reports as -1.
    sites.SetDiggerTarget(ROMAN, slot, centre, 0);
    EXPECT_EQ(services.GetDigTarget(id, CX, CY), -1);
    sites.SetDiggerTarget(ROMAN, slot, centre, 9);
    EXPECT_EQ(services.GetDigTarget(id, CX, CY), 9);
    // Outside the table nothing is read or written.
    const int outside[][3] = {{ROMAN, slot, CBuildingMgr::WINDOW_CELLS}, {ROMAN, slot, -1},
                              {ROMAN, CBuildingMgr::DIG_SLOTS, 0}, {ROMAN, -1, 0},
                              {CBuildingMgr::PLAYER_SLOTS, slot, 0}, {-1, slot, 0}};
    for (const auto& o : outside)
    {
        sites.SetDiggerTarget(o[0], o[1], o[2], 77);
        EXPECT_EQ(sites.GetDiggerTarget(o[0], o[1], o[2]), 0) << o[0] << " " << o[1] << " " << o[2];
    }
    EXPECT_EQ(sites.GetDiggerTarget(ROMAN, slot, CBuildingMgr::WINDOW_CELLS - 1),
              GetBuildingMgr().GetDiggerTable(ROMAN, slot).m_abyTarget[CBuildingMgr::WINDOW_CELLS - 1]);
    const int cells = site.GetCellsToDig();
    sites.OnDigStep(id);
    EXPECT_EQ(site.GetCellsToDig(), cells - 1);
    // A step for an unknown building is ignored and must not change this site's count.
    sites.OnDigStep(id + 1);
    EXPECT_EQ(site.GetCellsToDig(), cells - 1);
    // The last digger ends the levelling: the slot is given back once.
    sites.EndDigging(id, ROMAN);
    EXPECT_EQ(site.GetSiteState(), CBuildingSiteRole::FOUNDATION);
    EXPECT_EQ(sites.GetDiggerSlot(id), -1);
    EXPECT_EQ(GetBuildingMgr().GetDiggerTable(ROMAN, slot).m_byInUse, 0);

    // The builder: material lying, progress consumed at the work points.
    EXPECT_FALSE(sites.HasBuildingMaterial(id));
    Fill(site, 7, 1);
    EXPECT_TRUE(sites.HasBuildingMaterial(id));
    EXPECT_FALSE(sites.HasBuildingMaterial(id + 1));
    int x = 0, y = 0, direction = 0;
    // This works although no builder has been assigned yet, because the index then falls back to
    // the first work point.
    EXPECT_TRUE(sites.GetNextBuilderPos(id, x, y, direction));
    EXPECT_FALSE(sites.GetNextBuilderPos(id + 1, x, y, direction));
    EXPECT_TRUE(sites.OnWorkerArrived(id, 1001));
    // The site is still at its foundation here, yet progress already counts: 199 uses nothing and
    // the 200th point takes the board.
    sites.AddBuildProgress(id, 199);
    EXPECT_EQ(site.GetUsed(7), 0);
    sites.AddBuildProgress(id, 1);
    EXPECT_EQ(site.GetUsed(7), 1);
    EXPECT_EQ(site.GetWorkDone(), 200);
    sites.AddBuildProgress(id + 1, 200);
    EXPECT_EQ(site.GetWorkDone(), 200);

    // Clearing the installations puts the null service back, so nothing installed here remains for
    // later tests.
    installed.Clear();
    EXPECT_EQ(&Service<IBuildingWorkService>(), &IBuildingWorkService::Null());
}
