/*
 * Checks where a building may stand and what placing or removing it does to the world.
 * CanPlaceBuilding in TEST mode only asks: -1 or 0 is a refusal, and 1 to 8 rates the levelling
 * work. PlaceBuilding makes the same decision and then creates the site, while AddBuilding creates
 * a building at the given cell, even many on the same one. Ground, heights, flags and territory
 * are state of the global world, so a test prepares them before it asks, and a later check often
 * relies on what earlier lines left there.
 */
#include <gtest/gtest.h>

#include "BaseLib/ServiceInstallations.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/tests/BuildingTestFixture.h"

namespace
{
// Player numbers, named after the people each one plays. A race index is a different number: the
// port test below reads the Roman record with race 0.
constexpr int ROMAN = 1;
constexpr int VIKING = 2;
constexpr int MAYA = 3;
constexpr int DARK = 4;
constexpr int WOODCUTTER = 1;
constexpr int SAWMILL = 3;

class BuildingPlacementTest : public BuildingTestFixture
{
protected:
    CBuildingMgr& Mgr() { return GetBuildingMgr(); }
};
}  // namespace

// The cases sit on both sides of each threshold: 40, 90, 150, 220, 300, 390 and 490. Work of 89
// still rates 2 and 90 rates 3. From 490 on the rating stays at 8, however large the work.
TEST(BuildingRating, LevellingWorkRatesOneToEight)
{
    const int cases[][2] = {{1, 1}, {39, 1}, {40, 2}, {89, 2}, {90, 3}, {149, 3}, {150, 4}, {219, 4},
                            {220, 5}, {299, 5}, {300, 6}, {389, 6}, {390, 7}, {489, 7}, {490, 8}, {5000, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(CBuildingMgr::RateWork(c[0]), c[1]) << c[0];
}

// The first check shows that the cell itself is good, so each -1 after it comes from the bad
// argument alone.
TEST_F(BuildingPlacementTest, OutsideInputIsCheckedBeforeAnythingIsIndexed)
{
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), 1);
    // Types 0, 80 and 255 lie outside 1..79, and 0 and 9 are no usable players. 53, 60 and 49 are
    // within the range of types and must be refused all the same.
    const int refused[][2] = {{ROMAN, 0},        {ROMAN, 80}, {ROMAN, 255}, {0, WOODCUTTER},
                              {9, WOODCUTTER}, {ROMAN, 53}, {ROMAN, 60},  {ROMAN, 49}};
    for (const auto& c : refused)
        EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, c[0], c[1], EPlacementMode::TEST), -1) << c[0] << " " << c[1];
    EXPECT_EQ(Mgr().CanPlaceBuilding(-5, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, 70000, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
}

TEST_F(BuildingPlacementTest, BorderRulesDifferForTheDarkTribe)
{
    // Player 1 owns the cells near the edge too once its tower stands there.
    m_Towers.m_Towers.push_back({20, 40, 47, 1});
    m_Towers.m_Towers.push_back({108, 40, 47, 1});
    // A tower entry is plain data until a recalculation around it turns it into owned cells.
    // Without this step the refusals below could come from the missing owner instead of the
    // border.
    g_WorldManager.RecalcTerritoryAround(20, 40);
    g_WorldManager.RecalcTerritoryAround(108, 40);
    EXPECT_EQ(Mgr().CanPlaceBuilding(15, 40, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
    EXPECT_EQ(Mgr().CanPlaceBuilding(16, 40, ROMAN, WOODCUTTER, EPlacementMode::TEST), 1);
    // The border is equally wide on both sides: on a map 128 cells wide, 111 is the last column
    // accepted and leaves 16 columns to its right, as 16 leaves 16 to its left.
    EXPECT_EQ(Mgr().CanPlaceBuilding(MAP_SIZE - 17, 40, ROMAN, WOODCUTTER, EPlacementMode::TEST), 1);
    EXPECT_EQ(Mgr().CanPlaceBuilding(MAP_SIZE - 16, 40, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
    // The Dark Tribe's border test lets 15 through; its land test then answers 0, never -1.
    EXPECT_EQ(Mgr().CanPlaceBuilding(15, 40, DARK, 49, EPlacementMode::TEST), 0);
    EXPECT_EQ(Mgr().CanPlaceBuilding(14, 40, DARK, 49, EPlacementMode::TEST), 0);
}

TEST_F(BuildingPlacementTest, OwnerAndGroundSetsPerPeople)
{
    // Players 2 and 3 get land of their own beside player 1.
    const int at[][2] = {{20, 108}, {108, 20}};  // Viking, Maya
    // The index p - VIKING maps player 2 to the first position and player 3 to the second.
    for (int p : {VIKING, MAYA})
    {
        m_Towers.m_Towers.push_back({at[p - VIKING][0], at[p - VIKING][1], 47, p});
        g_WorldManager.RecalcTerritoryAround(at[p - VIKING][0], at[p - VIKING][1]);
    }
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, VIKING, WOODCUTTER, EPlacementMode::TEST), -1);  // player 1's land
    // Paints 5 by 5 cells, which covers the woodcutter's footprint with one ground type, so the
    // answer does not depend on a mix.
    auto groundAt = [](int x, int y, int g) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                SetGround(x + dx, y + dy, g);
    };
    groundAt(20, 108, 0x40);
    groundAt(108, 20, 0x40);
    groundAt(CX, CY, 0x40);
    // The same ground 0x40 at all three places, each on its owner's land: the Maya alone may build
    // on it. The different answers therefore come from the people and not from the territory.
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
    EXPECT_EQ(Mgr().CanPlaceBuilding(20, 108, VIKING, WOODCUTTER, EPlacementMode::TEST), -1);
    EXPECT_EQ(Mgr().CanPlaceBuilding(108, 20, MAYA, WOODCUTTER, EPlacementMode::TEST), 1);
    groundAt(20, 108, 0x90);
    EXPECT_EQ(Mgr().CanPlaceBuilding(20, 108, VIKING, WOODCUTTER, EPlacementMode::TEST), 1);
    groundAt(CX, CY, 0x15);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
    // Mode 2 asks for land of no owner.
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX + 45, CY + 45, ROMAN, WOODCUTTER, EPlacementMode::TEST_ON_UNOWNED_LAND), 1);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX + 45, CY + 45, ROMAN, WOODCUTTER, EPlacementMode::TEST), -1);
}

// Each step changes one thing, the ground patch or the blocked cell, and asks again for the same
// mine at the same place.
TEST_F(BuildingPlacementTest, MinesNeedMountainGround)
{
    constexpr int STONEMINE = 14;
    auto groundAt = [](int g) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                SetGround(CX + dx, CY + dy, g);
    };
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), -1);
    groundAt(0x20);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), 1);
    // This cell lies just outside the painted patch and stays blocked until it is cleared near the
    // end. Ground 0x11 is refused with the flag and accepted without it, so the flag alone decides
    // there.
    g_WorldManager.SetFlag(Cell(CX + 3, CY), CellFlag::BLOCKED);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), 1);  // 0x20 needs no free neighbours
    groundAt(0x21);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), -1);
    // Of the grass only type 0x11 takes a mine, with unblocked neighbours.
    groundAt(0x12);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), -1);
    groundAt(0x11);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), -1);
    g_WorldManager.ClearFlag(Cell(CX + 3, CY), CellFlag::BLOCKED);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, STONEMINE, EPlacementMode::TEST), 1);
}

TEST_F(BuildingPlacementTest, SlopesDecideTheLevellingWork)
{
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), 1);  // flat: work 0 becomes 1
    SetHeight(CX, CY, 30);  // one dig cell high: the target is the average 4
    const int rating = Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST);
    // Seven cells are dug, the centre and its six neighbours. Their average is 30 / 7 = 4, so the
    // centre loses 26 and each neighbour gains 4: 26 + 24 = 50, which rates 2.
    EXPECT_EQ(rating, CBuildingMgr::RateWork(26 + 4 * 6));
    // Exact target heights of the window: the dig cells at the average, the
    // rest as they were.
    EXPECT_EQ(Mgr().GetLevelTarget()[15 * 32 + 15], 4);
    // A cell that another site levels fixes its neighbours: a dig cell
    // beside it that must change makes the placement impossible.
    SetHeight(CX, CY, 100);
    // Shows first that the steep place is possible by itself, so the 0 below comes from the flag.
    // The average is now 100 / 7 = 14, and the dig cell at CX + 1, next to the flagged one, would
    // have to rise.
    ASSERT_GT(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), 0);
    g_WorldManager.SetFlag(Cell(CX + 2, CY), CellFlag::LEVELLING);
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, EPlacementMode::TEST), 0);
}

// A player has 30 levelling slots. Every site here gets a raised centre because a flat place would
// rate 1 and would not show that earth has to be moved.
TEST_F(BuildingPlacementTest, TheThirtyFirstLevellingSiteIsRefused)
{
    int placed = 0;
    for (int i = 0; i < 40 && placed < 31; ++i)
    {
        // Six sites to a row, 7 cells apart, each row 7 further down and shifted by 3, which keeps
        // the sites off each other's cells. For i = 7 this gives (54, 55).
        const int x = 44 + (i % 6) * 7 + (i / 6) * 3;
        const int y = 48 + (i / 6) * 7;
        SetHeight(x, y, 40);
        const int rating = Mgr().PlaceBuilding(x, y, ROMAN, WOODCUTTER);
        if (placed < 30)
        {
            ASSERT_GT(rating, 1) << i;
        }
        else
        {
            EXPECT_EQ(rating, 0);
        }
        // Counts the refused attempt too, so the loop ends after the thirty-first.
        ++placed;
    }
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, WOODCUTTER, 0), 30);
    EXPECT_EQ(Mgr().GetBuildingCount(), 30);
}

// Follows one slot from booking to release: the rating above 1 means there is earth to move, the
// site's role holds slot 0, the player's table shows it in use and the cell carries the LEVELLING
// flag.
TEST_F(BuildingPlacementTest, ModeOneBooksTheLevellingSlot)
{
    SetHeight(CX, CY, 40);
    ASSERT_GT(Mgr().PlaceBuilding(CX, CY, ROMAN, WOODCUTTER), 1);
    const CBuilding* site = GetBuilding(Mgr().GetFirstBuildingId(ROMAN, WOODCUTTER));
    ASSERT_NE(site, nullptr);
    auto* role = dynamic_cast<CBuildingSiteRole*>(site->GetRole());
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetDigSlot(), 0);
    EXPECT_EQ(Mgr().GetDiggerTable(ROMAN, 0).m_byInUse, 1);
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(CX, CY), CellFlag::LEVELLING));
    // Crushing the site gives the slot and its cells back.
    GetBuilding(site->GetId())->Crush();
    EXPECT_EQ(Mgr().GetDiggerTable(ROMAN, 0).m_byInUse, 0);
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(CX, CY), CellFlag::LEVELLING));
}

TEST_F(BuildingPlacementTest, AddBuildingNearClampsItsRadius)
{
    // Only land far away is free: radius 100 searches 74, radius -5 searches 24.
    for (int y = 20; y < 108; ++y)
        for (int x = 20; x < 108; ++x)
            g_WorldManager.SetFlag(Cell(x, y), CellFlag::DECO_RING);
    // Opens a single place: the distance test keeps the centre at CX + 20 and its six hex
    // neighbours out of the 3 by 3 square. Radius 19 just misses that centre, while -5 is raised
    // to 24 and reaches it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (GetHexDistance(dx, dy) <= 1)
                g_WorldManager.ClearFlag(Cell(CX + 20 + dx, CY + dy), CellFlag::DECO_RING);
    EXPECT_EQ(Mgr().AddBuildingNear(CX, CY, ROMAN, WOODCUTTER, 19), 0);
    const int id = Mgr().AddBuildingNear(CX, CY, ROMAN, WOODCUTTER, -5);
    ASSERT_NE(id, 0);
    EXPECT_EQ(GetBuilding(id)->GetX(), CX + 20);
    EXPECT_TRUE(GetBuilding(id)->HasStateFlags(BuildingFlag::FINISHED));
}

// Mode 1 takes the Dark Tribe's building, mode 0 the Roman one and -2 neither. The calls that must
// spare a building come before the one that destroys it, since afterwards they would prove
// nothing.
TEST_F(BuildingPlacementTest, DestroyBuildingAtTakesThePeopleTheModeNames)
{
    const int roman = Mgr().AddBuilding(CX, CY, ROMAN, SAWMILL, false);
    const int dark = Mgr().AddBuilding(CX + 20, CY, DARK, 50, false);
    ASSERT_NE(roman, 0);
    ASSERT_NE(dark, 0);
    // Mode 1 spares the Roman building; a neighbour cell of its footprint finds it.
    Mgr().DestroyBuildingAt(CX + 1, CY, 1);
    EXPECT_FALSE(GetBuilding(roman)->IsKilled());
    Mgr().DestroyBuildingAt(CX + 20, CY + 1, 0);
    EXPECT_FALSE(GetBuilding(dark)->IsKilled());
    Mgr().DestroyBuildingAt(CX + 20, CY + 1, 1);
    // A destroyed building may still be in the entity table, marked as killed, or already be gone;
    // both count as destroyed.
    EXPECT_TRUE(GetBuilding(dark) == nullptr || GetBuilding(dark)->IsKilled());
    Mgr().DestroyBuildingAt(CX + 1, CY, -2);
    EXPECT_FALSE(GetBuilding(roman)->IsKilled());
    Mgr().DestroyBuildingAt(CX + 1, CY, 0);
    EXPECT_TRUE(GetBuilding(roman) == nullptr || GetBuilding(roman)->IsKilled());
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
    // Water is never searched.
    const int other = Mgr().AddBuilding(CX, CY + 10, ROMAN, SAWMILL, false);
    // The ground is changed only after the building stands, so there is a building to find and the
    // water alone keeps it from being destroyed.
    SetGround(CX, CY + 10, 3);
    Mgr().DestroyBuildingAt(CX, CY + 10, -1);
    EXPECT_FALSE(GetBuilding(other)->IsKilled());
}

TEST_F(BuildingPlacementTest, ATerritoryChangeDestroysTheBuildingsOnTheLostCells)
{
    m_Towers.m_pBuildings = &GetBuildingWorldServices();
    const int viking = Mgr().AddBuilding(55, 64, VIKING, SAWMILL, false);
    const int dark = Mgr().AddBuilding(72, 64, DARK, 50, false);
    ASSERT_NE(viking, 0);
    ASSERT_NE(dark, 0);
    // Writes the owners by hand, 9 by 9 cells around each building. The blocks span columns 51..59
    // and 68..76 and do not overlap.
    for (int dy = -4; dy <= 4; ++dy)
    {
        for (int dx = -4; dx <= 4; ++dx)
        {
            Service<ITiling>().SetCellOwner(55 + dx, 64 + dy, VIKING);
            Service<ITiling>().SetCellOwner(72 + dx, 64 + dy, DARK);
        }
    }
    // The recalculation does not keep the handwritten owners: (55, 64) falls to player 1 and the
    // Viking sawmill goes with it. The Dark Tribe's building outlives the same call.
    g_WorldManager.RecalcTerritoryAround(CX, CY);
    EXPECT_EQ(GetCellTerritoryOwner(Cell(55, 64)), ROMAN);
    EXPECT_TRUE(GetBuilding(viking) == nullptr || GetBuilding(viking)->IsKilled());
    EXPECT_FALSE(GetBuilding(dark)->IsKilled());
    EXPECT_EQ(Mgr().GetBuildingCount(), 1);
}

TEST_F(BuildingPlacementTest, TheFogSeesOnlyMannedBuildings)
{
    const int id = Mgr().AddBuilding(CX, CY, ROMAN, 46, false);
    ASSERT_NE(id, 0);
    // The military role that lets soldiers in is not built: no tower is manned yet.
    EXPECT_FALSE(GetBuildingWorldServices().IsManned(id));
    // An id without a building is answered with false as well.
    EXPECT_FALSE(GetBuildingWorldServices().IsManned(id + 1));
    std::vector<IBuildingService::SBuilding> manned;
    GetBuildingWorldServices().Collect(0, 0, MAP_SIZE, MAP_SIZE, manned);
    EXPECT_TRUE(manned.empty());
}

namespace
{
class BuildingWaterSideTest : public BuildingTestFixture
{
protected:
    // Skips the fixture's usual world, because each test draws its own shore. Build must therefore
    // run before anything touches the manager or the map.
    void SetUp() override {}
    void Build(const std::string& water) { BuildWorld("size 128\nfill ground 16\n" + water); }
};
}  // namespace

TEST_F(BuildingWaterSideTest, APortTakesTheVariantThatFitsAUniqueShore)
{
    // Water east of (64, y) up to row 70 only: the port at (60, 70) looks
    // onto it, and one cell south or west it would not.
    Build("rect ground 64 30 90 70 5\n");
    CBuildingMgr& mgr = GetBuildingMgr();
    // The answer is the variant that fits, or 0 when none does. A caller must check for 0 before
    // passing it on as a building type.
    EXPECT_EQ(mgr.FindWaterSideVariant(60, 70, ROMAN, 52), 52);
    EXPECT_EQ(mgr.FindWaterSideVariant(61, 70, ROMAN, 58), 58);  // a smaller building, one cell nearer
    EXPECT_EQ(mgr.FindWaterSideVariant(60, 70, ROMAN, 31), 0);
    EXPECT_EQ(mgr.FindWaterSideVariant(50, 70, ROMAN, 52), 0);  // no water in front
    EXPECT_EQ(mgr.FindWaterSideVariant(60, 70, VIKING, 52), 0);  // not the player's land
    EXPECT_GT(mgr.CanPlaceBuilding(60, 70, ROMAN, 32, EPlacementMode::TEST), 0);
    EXPECT_EQ(mgr.CanPlaceBuilding(60, 70, ROMAN, 52, EPlacementMode::TEST), -1);  // variants never come from outside
    const int id = mgr.AddBuilding(60, 70, ROMAN, mgr.FindWaterSideVariant(60, 70, ROMAN, 52), false);
    const CBuilding* port = GetBuilding(id);
    ASSERT_NE(port, nullptr);
    // A variant carries two types: GetType gives the port's common type 32, GetBuildingType the
    // variant 52. The manager lists and counts it under 32, so asking for 52 finds nothing.
    EXPECT_EQ(port->GetType(), 32);
    EXPECT_EQ(port->GetBuildingType(), 52);
    EXPECT_EQ(mgr.GetBuildingAmount(ROMAN, 32, 1), 1);
    EXPECT_EQ(mgr.GetBuildingAmount(ROMAN, 52, 2), 0);
    const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(0, 52);
    // The position is packed with x in the low and y in the high 16 bits; a door offset of (2, 1)
    // would give 62 | 71 << 16.
    EXPECT_EQ(port->GetDoorPos(), int32_t((60 + r.m_Door.m_cX) | (70 + r.m_Door.m_cY) << 16));
    // The shore is taken now.
    EXPECT_EQ(mgr.FindWaterSideVariant(60, 70, ROMAN, 52), 0);
}

TEST_F(BuildingWaterSideTest, AShorePositionThatIsNotUniqueIsRefused)
{
    // Here the water runs on to row 100, so the rows next to 70 face it just as well and the
    // position is no longer unique.
    Build("rect ground 64 30 90 100 5\n");
    EXPECT_EQ(GetBuildingMgr().FindWaterSideVariant(60, 70, ROMAN, 52), 0);
    EXPECT_EQ(GetBuildingMgr().CanPlaceBuilding(60, 70, ROMAN, 32, EPlacementMode::TEST), -1);
}

TEST_F(BuildingPlacementTest, WorkingAreaRingsAndTheCentreCheck)
{
    const int id = Mgr().AddBuilding(CX, CY, ROMAN, WOODCUTTER, false);  // working area radius 10
    ASSERT_NE(id, 0);
    Mgr().MarkWorkingArea(id, *g_WorldManager.GetIconLayer());
    CHelperObjMap& icons = *g_WorldManager.GetIconLayer();
    const int fx = MapPosX(uint32_t(GetBuilding(id)->GetWorkAreaPos()));
    const int fy = MapPosY(uint32_t(GetBuilding(id)->GetWorkAreaPos()));
    // Four rings at 10 * k / 4: distances 2, 5, 7 and 10 with the marks 10, 11, 13, 15.
    const int rings[][2] = {{2, 10}, {5, 11}, {7, 13}, {10, 15}, {3, 0}, {11, 0}};
    // The offsets 3 and 11 lie between and beyond the rings and must read 0: the area is drawn as
    // outlines and not filled.
    for (const auto& ring : rings)
    {
        // GetInRow reads from the row selected last, so the row is chosen before the cell.
        icons.SelectRow(fy);
        EXPECT_EQ(icons.GetInRow(fx + ring[0]), ring[1]) << ring[0];
    }
    int x = CX + 20;
    int y = CY;
    EXPECT_TRUE(Mgr().CheckWorkingAreaPos(id, x, y));
    EXPECT_EQ(x, CX + 20);
    x = CX + 60;  // outside the land and the sector
    y = CY + 60;
    EXPECT_FALSE(Mgr().CheckWorkingAreaPos(id, x, y));
    // An id without a building gets no answer.
    EXPECT_FALSE(Mgr().CheckWorkingAreaPos(id + 100, x, y));
}

TEST_F(BuildingPlacementTest, TheDarkTribeLevelsOnlyForABuildingThatWillStand)
{
    constexpr int DARK_TEMPLE = 50;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            g_WorldManager.SetFlag(Cell(CX + dx, CY + dy), CellFlag::DARK_LAND);
    SetHeight(CX, CY, 40);
    // Uses up the building limit, so that the placement below fails for that reason alone.
    for (int i = 0; i < CBuildingMgr::MAX_BUILDINGS; ++i)
        ASSERT_NE(Mgr().AddBuilding(20, 20, ROMAN, WOODCUTTER, true), 0);
    // The test mode does not look at the limit and still answers 1, even on this slope; only
    // PlaceBuilding runs into it. The height must then still be 40, or the ground would have been
    // levelled for nothing.
    EXPECT_EQ(Mgr().CanPlaceBuilding(CX, CY, DARK, DARK_TEMPLE, EPlacementMode::TEST), 1);
    EXPECT_EQ(Mgr().PlaceBuilding(CX, CY, DARK, DARK_TEMPLE), 0);
    EXPECT_EQ(g_WorldManager.GetRenderLayer()->At(CX, CY).m_byHeight, 40);  // no ground changed
    // Killing one building frees a place at once, without a logic tick. The same call now succeeds
    // and lowers the centre immediately, while the temple is counted as a site.
    g_pMapObjectMgr->KillEntity(Mgr().GetFirstBuildingId(ROMAN, WOODCUTTER), 0);
    EXPECT_EQ(Mgr().PlaceBuilding(CX, CY, DARK, DARK_TEMPLE), 1);
    EXPECT_LT(g_WorldManager.GetRenderLayer()->At(CX, CY).m_byHeight, 40);
    EXPECT_EQ(Mgr().GetBuildingAmount(DARK, DARK_TEMPLE, 0), 1);
}

// The territory recalculation finds the manned military buildings through
// the buildings' port from its installation to its removal.
TEST(BuildingWorldServicesSlotTest, TheBuildingsPortIsTheBuildingsWhileInstalled)
{
    // The slot is global, so the test is only meaningful if nothing is installed when it starts.
    ASSERT_FALSE(TServiceSlot<IBuildingService>::IsInstalled());
    CServiceInstallations installed;
    GetBuildingWorldServices().InstallServices(installed);
    EXPECT_EQ(&Service<IBuildingService>(), static_cast<IBuildingService*>(&GetBuildingWorldServices()));
    installed.Clear();
    EXPECT_FALSE(TServiceSlot<IBuildingService>::IsInstalled());
    // After the removal the slot answers with its null object, so callers always get a service and
    // need no check.
    EXPECT_EQ(&Service<IBuildingService>(), &IBuildingService::Null());
}
