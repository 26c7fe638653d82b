#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/tests/TraceCapture.h"

#include "WorldCore/GridGeometry.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "WorldCore/tests/QuietBuildings.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// The search resumes one character after each hit, so overlapping matches count as well.
int Count(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// Being in the list is enough for a building to claim land here: IsManned still answers false from
// the base class.
class CTowers : public CQuietBuildings
{
public:
    void Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const override
    {
        // Both corners of the rectangle are inclusive, and hits are appended to whatever out
        // already holds.
        for (const SBuilding& b : m_Buildings)
            if (b.m_iX >= x0 && b.m_iX <= x1 && b.m_iY >= y0 && b.m_iY <= y1)
                out.push_back(b);
    }
    std::vector<SBuilding> m_Buildings;
};

class CWorldManagerTerritoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const CMapSource map = CMapSource::Parse("size 128\nfill ground 16\n");
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::Create(SWorldMap::FromChunks(128, land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE));
        // Kept in an optional so that a test can uninstall the towers halfway through. It is
        // declared after m_Towers and so is destroyed before the object it points to.
        m_ScopedTowers.emplace(&m_Towers);
    }
    void TearDown() override
    {
        m_ScopedTowers.reset();
        CGameWorld::Destroy();
    }
    static int Owner(int x, int y) { return g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(x, y)); }
    CTowers m_Towers;
    std::optional<TScopedService<IBuildingService>> m_ScopedTowers;
};
}  // namespace

TEST_F(CWorldManagerTerritoryTest, AMannedTowerClaimsItsRadius)
{
    m_Towers.m_Buildings.push_back({40, 60, 47, 1});  // big tower: 3999 cells, radius 40
    g_WorldManager.RecalcTerritoryAround(40, 60);
    EXPECT_EQ(Owner(40, 60), 1);
    // Ring 36 ends at entry 3996, so distance 36 is covered completely. The last three entries
    // begin ring 37, and distance 38 is never reached.
    EXPECT_EQ(Owner(40 + 36, 60), 1);
    EXPECT_EQ(Owner(40 + 38, 60), 0);  // beyond the 3999 entries
    EXPECT_TRUE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(50, 60), CellFlag::MILITARY));
    EXPECT_FALSE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(90, 60), CellFlag::MILITARY));
    // Entries 0 to 3999 are claimed, the centre plus 3999 others. At most 37 cells from (40, 60),
    // they all fall on the map.
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(1), 3999 + 1);
    const int sector = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(40, 60));
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(sector), 4000);
}

TEST_F(CWorldManagerTerritoryTest, AnOwnerKeepsCellsWhereItStillHasInfluence)
{
    m_Towers.m_Buildings.push_back({40, 60, 47, 1});
    g_WorldManager.RecalcTerritoryAround(40, 60);
    m_Towers.m_Buildings.push_back({90, 60, 48, 2});  // castle of player 2, radius 44
    g_WorldManager.RecalcTerritoryAround(90, 60);
    // Between the two, player 1 keeps what it had; player 2 takes the rest.
    EXPECT_EQ(Owner(70, 60), 1);
    // Column 80 is 40 cells from the first tower, past its reach of 37. Column 70 is 30 from the
    // tower and 20 from the castle, yet stays with its holder: nearness does not decide.
    EXPECT_EQ(Owner(80, 60), 2);
    EXPECT_EQ(Owner(90, 60), 2);
    // The first tower falls silent: its cells go to the castle where it reaches.
    m_Towers.m_Buildings.erase(m_Towers.m_Buildings.begin());
    // The centre is where the removed tower stood, since the list no longer names that place.
    g_WorldManager.RecalcTerritoryAround(40, 60);
    EXPECT_EQ(Owner(70, 60), 2);
    // The castle is 50 cells away, and its radius is 44.
    EXPECT_EQ(Owner(40, 60), 1);  // no one's influence there: the cell stays
    EXPECT_FALSE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(40, 60), CellFlag::MILITARY));
}

TEST_F(CWorldManagerTerritoryTest, WithoutASourceNoBuildingIsMannedAndOwnersStay)
{
    m_Towers.m_Buildings.push_back({40, 60, 47, 1});
    g_WorldManager.RecalcTerritoryAround(40, 60);
    ASSERT_EQ(Owner(50, 60), 1);
    m_ScopedTowers.reset();
    ASSERT_EQ(&Service<IBuildingService>(), &IBuildingService::Null());
    CTraceCapture capture;
    // Runs twice because the trace line must appear once, not once per call.
    g_WorldManager.RecalcTerritoryAround(40, 60);
    g_WorldManager.RecalcTerritoryAround(40, 60);
    EXPECT_EQ(Count(capture.GetText(), "no building manager: no military building is manned"), 1);
    EXPECT_EQ(Owner(50, 60), 1);
    EXPECT_EQ(Owner(90, 60), 0);
    // The military flag goes although the owner stays, so ownership alone does not show that a
    // tower still covers a cell.
    EXPECT_FALSE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(50, 60), CellFlag::MILITARY));
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(1), 4000);
}
