#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/WorldManager.h"
#include "economy/DarkTribe.h"

namespace
{
constexpr int ROMAN = 1;
constexpr int DARK = 4;

// A building at the middle of the map whose surroundings the test marks as
// building cells, the way the land rules find the cells around a building.
class DarkTribeEnclosureTest : public BuildingTestFixture
{
protected:
    static int AddAt(int x, int y, int player, int type)
    {
        const int id = GetBuildingMgr().AddBuilding(x, y, player, type, false);
        EXPECT_NE(GetBuilding(id), nullptr);
        return id;
    }
    static bool Blocked(int x, int y) { return g_WorldManager.HasFlag(Cell(x, y), CellFlag::BLOCKED); }
    static void Mark(int x, int y, uint8_t flags) { g_WorldManager.SetFlag(Cell(x, y), flags); }
    static void Unmark(int x, int y, uint8_t flags) { g_WorldManager.ClearFlag(Cell(x, y), flags); }
    // Every free cell of the square around the middle becomes a building cell.
    static void MarkSurroundings(int half)
    {
        for (int y = CY - half; y <= CY + half; ++y)
            for (int x = CX - half; x <= CX + half; ++x)
                if (!Blocked(x, y))
                    Mark(x, y, CellFlag::BUILDING);
    }
    static bool NextToBlocked(int x, int y)
    {
        if (Blocked(x, y))
            return false;
        for (int d = 0; d < DIRECTION_COUNT; ++d)
            if (Blocked(x + g_acDirDx[d], y + g_acDirDy[d]))
                return true;
        return false;
    }
    // The building's own free cell next to its blocked ones, where the
    // gardener turns the last cell green.
    static std::pair<int, int> FreeFootprintCell(int id)
    {
        const CBuilding* b = GetBuilding(id);
        std::pair<int, int> found{-1, -1};
        ForEachCell(b->GetInfo(), b->GetInfo().m_BuildingPosLines, [&](int dx, int dy) {
            if (found.first < 0 && NextToBlocked(b->GetX() + dx, b->GetY() + dy))
                found = {b->GetX() + dx, b->GetY() + dy};
        });
        return found;
    }
    // The cell next to the blocked ones farthest from the given one.
    static std::pair<int, int> FarContourCell(std::pair<int, int> from)
    {
        std::pair<int, int> far = from;
        int best = 0;
        for (int y = CY - 8; y <= CY + 8; ++y)
            for (int x = CX - 8; x <= CX + 8; ++x)
                if (const int d = GetHexDistance(x - from.first, y - from.second); NextToBlocked(x, y) && d > best)
                {
                    best = d;
                    far = {x, y};
                }
        return far;
    }
    static bool Standing(int id)
    {
        const CBuilding* b = GetBuilding(id);
        return b && !b->IsKilled();
    }
};

struct SEnclosure
{
    const char* m_pName;
    int m_iOwner, m_iType, m_iGreening;
    bool m_bFarCellDark, m_bFarCellUnmarked, m_bTaken;
};

class DarkTribeEnclosureCase : public DarkTribeEnclosureTest, public testing::WithParamInterface<SEnclosure>
{
};

// The last cell of green land around a building's blocked cells takes the
// building when it is of the Dark Tribe and a gardener of a player made it
// green; an open ring, an unmarked cell on the way, player 0 or another
// people's building leave it standing.
TEST_P(DarkTribeEnclosureCase, GreenLandAroundADarkTribeBuildingTakesIt)
{
    const SEnclosure& c = GetParam();
    const int id = AddAt(CX, CY, c.m_iOwner, c.m_iType);
    MarkSurroundings(8);
    const auto [sx, sy] = FreeFootprintCell(id);
    ASSERT_GE(sx, 0);
    const auto [fx, fy] = FarContourCell({sx, sy});
    ASSERT_GE(GetHexDistance(fx - sx, fy - sy), 3);
    Mark(sx, sy, CellFlag::DARK_LAND);
    if (c.m_bFarCellDark)
        Mark(fx, fy, CellFlag::DARK_LAND);
    if (c.m_bFarCellUnmarked)
        Unmark(fx, fy, CellFlag::BUILDING);
    g_DarkTribe.MakeLandGreen(sx, sy, c.m_iGreening);
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(sx, sy), CellFlag::DARK_LAND));
    EXPECT_EQ(Standing(id), !c.m_bTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, DarkTribeEnclosureCase,
    testing::Values(SEnclosure{"ClosedRing", DARK, BuildingType::DARKTEMPLE, ROMAN, false, false, true},
                    SEnclosure{"Fortress", DARK, BuildingType::FORTRESS, ROMAN, false, false, true},
                    SEnclosure{"OpenRing", DARK, BuildingType::DARKTEMPLE, ROMAN, true, false, false},
                    SEnclosure{"UnmarkedCell", DARK, BuildingType::DARKTEMPLE, ROMAN, false, true, false},
                    SEnclosure{"NoPlayer", DARK, BuildingType::DARKTEMPLE, 0, false, false, false},
                    SEnclosure{"RomanBuilding", ROMAN, BuildingType::WOODCUTTERHUT, ROMAN, false, false, false},
                    SEnclosure{"RomanBuildingNoPlayer", ROMAN, BuildingType::WOODCUTTERHUT, 0, false, false, false}),
    [](const testing::TestParamInfo<SEnclosure>& info) { return std::string(info.param.m_pName); });

// A farm and a temple placed as the map puts them, on dark land as the
// tribe builds: a gardener of the Romans greens the building's free cells
// one by one. The last of them closes the green ring and takes the
// building; with one cell of the ring still dark it stands.
struct SPlacedRing
{
    const char* m_pName;
    int m_iType;
    bool m_bOneLeftDark;
};

class DarkTribePlacedRingCase : public DarkTribeEnclosureTest, public testing::WithParamInterface<SPlacedRing>
{
};

TEST_P(DarkTribePlacedRingCase, GreeningTheLastFreeCellOfAPlacedBuildingTakesIt)
{
    const SPlacedRing& c = GetParam();
    const int id = AddAt(CX, CY, DARK, c.m_iType);
    const CBuilding* b = GetBuilding(id);
    std::vector<std::pair<int, int>> free;
    ForEachCell(b->GetInfo(), b->GetInfo().m_BuildingPosLines, [&](int dx, int dy) {
        Mark(CX + dx, CY + dy, CellFlag::DARK_LAND);
        if (!Blocked(CX + dx, CY + dy))
            free.emplace_back(CX + dx, CY + dy);
    });
    ASSERT_GE(free.size(), 24u) << "a ring of free cells around the blocked ones";
    for (const auto& [x, y] : free)
        EXPECT_TRUE(g_WorldManager.HasFlag(Cell(x, y), CellFlag::BUILDING)) << x << ", " << y;
    // The door greened last, or left dark after all the others.
    const auto door = std::make_pair(CX + b->GetInfo().m_Door.m_cX, CY + b->GetInfo().m_Door.m_cY);
    ASSERT_NE(std::find(free.begin(), free.end(), door), free.end());
    std::stable_partition(free.begin(), free.end(), [&](const auto& cell) { return cell != door; });
    if (c.m_bOneLeftDark)
        free.pop_back();
    for (size_t i = 0; i < free.size(); ++i)
    {
        EXPECT_TRUE(Standing(id)) << "taken before the ring closed, at cell " << i;
        g_DarkTribe.MakeLandGreen(free[i].first, free[i].second, ROMAN);
        EXPECT_FALSE(g_WorldManager.HasFlag(Cell(free[i].first, free[i].second), CellFlag::DARK_LAND));
    }
    EXPECT_EQ(Standing(id), c.m_bOneLeftDark);
    // A farm taken this way counts on the record of the gardener's player.
    const bool farmTaken = c.m_iType == BuildingType::MUSHROOMFARM && !c.m_bOneLeftDark;
    EXPECT_EQ(m_Game.m_FarmsDestroyed, farmTaken ? std::vector<int>{ROMAN} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Placed, DarkTribePlacedRingCase,
                         testing::Values(SPlacedRing{"FarmRingClosed", BuildingType::MUSHROOMFARM, false},
                                         SPlacedRing{"FarmOneCellDark", BuildingType::MUSHROOMFARM, true},
                                         SPlacedRing{"TempleRingClosed", BuildingType::DARKTEMPLE, false},
                                         SPlacedRing{"TempleOneCellDark", BuildingType::DARKTEMPLE, true}),
                         [](const testing::TestParamInfo<SPlacedRing>& info) { return std::string(info.param.m_pName); });

// A comb of blocked cells grown out of the building makes the walk around
// it long: a spine from the building up the map and teeth to both sides
// of it on every other row. The walk gives up at its step cap without
// taking the building.
class DarkTribeContourCapTest : public DarkTribeEnclosureTest
{
protected:
    static constexpr int SIZE = 256;
    static constexpr int BX = SIZE / 2;
    static constexpr int BY = SIZE - 40;

    void SetUp() override { BuildWorld("size 256\nfill ground 16\n"); }

    // Teeth of the length on both sides, the last one on the right only and of its own length.
    bool TakenWithComb(int teeth, int length, int lastLength)
    {
        const int id = AddAt(BX, BY, DARK, BuildingType::DARKTEMPLE);
        // The walk starts at the door, below the comb.
        const int sx = BX + GetBuilding(id)->GetInfo().m_Door.m_cX;
        const int sy = BY + GetBuilding(id)->GetInfo().m_Door.m_cY;
        EXPECT_GE(sy, BY);
        int row = 0;
        for (int y = BY; y > 3 && teeth > 0; --y, ++row)
        {
            Mark(BX, y, CellFlag::BLOCKED);
            if (row < 8 || row % 2)
                continue;
            const bool last = --teeth == 0;
            for (int dx = 1; dx <= (last ? lastLength : length); ++dx)
            {
                Mark(BX + dx, y, CellFlag::BLOCKED);
                if (!last)
                    Mark(BX - dx, y, CellFlag::BLOCKED);
            }
        }
        for (int y = 2; y < SIZE - 2; ++y)
            for (int x = 2; x < SIZE - 2; ++x)
                Mark(x, y, CellFlag::BUILDING);
        Mark(sx, sy, CellFlag::DARK_LAND);
        g_DarkTribe.MakeLandGreen(sx, sy, ROMAN);
        return !Standing(id);
    }
};

// Forty teeth of 50 and a last one of 41 cells make a walk of 16,384 steps
// exactly, the most it may take; one cell more and it gives up.
TEST_F(DarkTribeContourCapTest, TheWalkComesRoundWithinItsStepCapOnly)
{
    EXPECT_TRUE(TakenWithComb(41, 50, 41));
    TearDown();
    SetUp();
    EXPECT_FALSE(TakenWithComb(41, 50, 42));
}
}  // namespace
