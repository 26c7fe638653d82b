/*
 * Checks the placement search and its block walker against a small invented map whose owned
 * blocks, room, trees and ratings each test sets itself. One world object is passed to the search
 * twice, as economy manager and as placement world, and it logs the blocks asked about and the
 * cells tested. A search is advanced by repeated Update calls, which return 2 while it is working,
 * 0 when it ends with a tree and 1 when it ends without one. Blocks are 16 cells wide, and the
 * tree groups them into nodes of level 16, 32 and 64.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "AI/IPlacementWorld.h"
#include "AI/PlacementSearch.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace
{

// A map of blocks: which carry the owner's bit and hold the sector, their
// terrain counts and ground flags, trees on some cells, and a placement
// test that rates every cell 1 unless told otherwise.
class CBlockWorld final : public CFakeEcoManager, public IPlacementWorld
{
public:
    CBlockWorld(int32_t nWide, int32_t nHigh) : m_nWide(nWide), m_nHigh(nHigh) {}

    // Sets the owner's bit, the sector and the terrain count together, so a test can't leave them
    // at odds. A count of 0 makes a block that is owned but has no room to build.
    void Own(int32_t nX, int32_t nY, int32_t nCells = 256)
    {
        m_owned.insert({nX, nY});
        m_sector.insert({nX, nY});
        m_cells[{nX, nY}] = nCells;
    }

    int32_t GetBlocksWide() override { return m_nWide; }
    int32_t GetBlocksHigh() override { return m_nHigh; }
    bool SectorExists() override { return m_bSectorExists; }
    bool BlockHasOwnerBit(int32_t nX, int32_t nY) override { return m_owned.count({nX, nY}) != 0; }
    bool BlockHoldsSector(int32_t nX, int32_t nY) override
    {
        // Logged before the answer is known, so blocks outside the sector show up in the log too.
        m_asked.push_back({nX, nY});
        return m_sector.count({nX, nY}) != 0;
    }
    bool IsShoreBlock(int32_t, int32_t) override { return false; }
    int32_t GetRace() override { return m_nPeople; }
    int32_t GetFootprintCount(int32_t) override { return m_nFootprint; }
    int32_t GetBoundingMinX(int32_t) override { return -2; }
    int32_t GetBoundingMaxX(int32_t) override { return 2; }
    int32_t TestPlacement(int32_t nX, int32_t nY, int32_t) override
    {
        m_tested.push_back({nX, nY});
        return m_bRateAll ? 1 : 0;
    }
    // The 5 is a marker: the conversion test reads it back to see that a level-16 record was
    // filled through this call.
    void FillBlockRecord(int32_t, int32_t, SPlacementCandidate& record) override { record.aOwnAmounts[0] = 5; }

    int32_t GetBlockValue(int32_t, int32_t nX, int32_t nY) override
    {
        const auto it = m_cells.find({nX, nY});
        // The kind of count asked for is ignored; a block that was never owned reads 0.
        return it == m_cells.end() ? 0 : it->second;
    }
    int32_t GetBlockFlagA0(int32_t nX, int32_t nY) override { return m_sector.count({nX, nY}) ? 1 : 0; }
    int32_t GetCellResource(int32_t nKind, int32_t nX, int32_t nY) override
    {
        // Only kind 0x70 finds the cells in m_trees; other kinds read 0 everywhere.
        return nKind == 0x70 && m_trees.count({nX, nY}) ? 3 : 0;
    }

    int32_t m_nWide;
    int32_t m_nHigh;
    bool m_bSectorExists = true;
    bool m_bRateAll = true;
    int32_t m_nFootprint = 16;
    std::set<std::pair<int32_t, int32_t>> m_owned;
    std::set<std::pair<int32_t, int32_t>> m_sector;
    std::set<std::pair<int32_t, int32_t>> m_trees;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_cells;
    std::vector<std::pair<int32_t, int32_t>> m_asked;
    std::vector<std::pair<int32_t, int32_t>> m_tested;
};

constexpr int32_t SAWMILL = 3;

// The cap on calls turns a search that never ends into a failed expectation, since SEARCH_RUNNING
// is then returned, instead of a test that hangs.
int32_t RunToEnd(CPlacementSearch& search, int32_t nType, int32_t* pCalls = nullptr)
{
    int32_t nResult = CPlacementSearch::SEARCH_RUNNING;
    int32_t nCalls = 0;
    while (nResult == CPlacementSearch::SEARCH_RUNNING && nCalls < 100000)
    {
        nResult = search.Update(nType);
        ++nCalls;
    }
    if (pCalls)
        *pCalls = nCalls;
    return nResult;
}

TEST(SectorBlockWalker, BreadthFirstOverOwnedBlocks)
{
    // . o o .
    // o o . o      (o: owner's bit; (3, 1) is cut off)
    // . o . .
    CBlockWorld world(4, 3);
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {3, 1}, {1, 2}})
        world.Own(x, y);
    SSectorBlockWalker walker;
    walker.Init(world);
    EXPECT_EQ(walker.m_nStartBlock, 0 + 1 * 256);  // x outer, y inner: (0, 1) comes first
    std::vector<int32_t> order;
    // A block is numbered x + 256 * y, so 1 + 512 is (1, 2). Block (3, 1) would be 3 + 256, but it
    // is missing from the walk because neither (2, 1) nor (3, 0) is owned.
    for (int32_t nBlock = walker.Next(world); nBlock >= 0; nBlock = walker.Next(world))
        order.push_back(nBlock);
    // Neighbours go in the order right, left, down, up.
    EXPECT_EQ(order, (std::vector<int32_t>{0 + 256, 1 + 256, 1 + 512, 1 + 0, 2 + 0}));
    EXPECT_TRUE(walker.AtEnd());

    // A sector that goes away ends the walk.
    walker.Init(world);
    // Cleared after Init, so it is Next that has to notice the loss of the sector.
    world.m_bSectorExists = false;
    EXPECT_EQ(walker.Next(world), -1);
    EXPECT_TRUE(walker.AtEnd());
}

TEST(PlacementSearch, CollectsTwoBlocksACallThenSamples)
{
    CBlockWorld world(4, 4);
    world.Own(0, 0, 0);  // no room: does not suit
    world.Own(1, 0);
    world.Own(2, 0);
    CPlacementSearch search(world, world);
    EXPECT_EQ(search.Update(SAWMILL), 2);  // the walk starts
    EXPECT_EQ(search.Update(SAWMILL), 2);  // (0, 0) and (1, 0) examined
    EXPECT_EQ(search.GetCandidateBlocks(SAWMILL), (std::vector<uint16_t>{1}));
    EXPECT_EQ(search.Update(SAWMILL), 2);
    EXPECT_EQ(search.GetCandidateBlocks(SAWMILL), (std::vector<uint16_t>{1, 2}));
    // Collecting blocks must not test any cell; the rating starts only once the walk is over.
    EXPECT_TRUE(world.m_tested.empty());
    EXPECT_EQ(RunToEnd(search, SAWMILL), 0);
    const CPlacementTree* pTree = search.GetTree(SAWMILL);
    ASSERT_NE(pTree, nullptr);
    // Blocks 1 and 2 share the level-64 node 0 (1 / 4 and 2 / 4), but fall into the level-32 nodes
    // 0 and 1 (1 / 2 and 2 / 2), hence one node above two.
    EXPECT_EQ(pTree->Count(64), 1);
    EXPECT_EQ(pTree->Count(32), 2);
    EXPECT_EQ(pTree->Count(16), 2);
    // Every sampled cell lies in its block, and was rated by the test.
    for (const auto& [x, y] : world.m_tested)
    {
        EXPECT_TRUE(x >= 16 && x < 48 && y < 16) << x << " " << y;
    }
    EXPECT_EQ(search.GetCounters().nPlacementTests, static_cast<int64_t>(world.m_tested.size()));
}

TEST(PlacementSearch, NoSuitableBlockFailsWithoutATree)
{
    CBlockWorld world(4, 4);
    world.Own(1, 1, 0);
    CPlacementSearch search(world, world);
    EXPECT_EQ(RunToEnd(search, SAWMILL), 1);
    EXPECT_EQ(search.GetTree(SAWMILL), nullptr);
}

TEST(PlacementSearch, PassesFollowTheRoomForBuildings)
{
    // The number of passes is the cell count divided by the footprint, at least 1, and each pass
    // tests 256 / passes cells, rounded down. So 48 / 16 gives 3 passes of 85, and 48 / 1 gives 48
    // passes of 5, which is 240 tests.
    const struct
    {
        int32_t nCells;
        int32_t nFootprint;
        int32_t nPassCalls;
        int32_t nTests;
    } cases[] = {
        {48, 16, 3, 255},  // three buildings' room: 3 calls of 85 cells
        {10, 16, 1, 256},  // less than one: one call of all 256
        {48, 0, 48, 240},  // a shape without cells counts as one cell
    };
    for (const auto& c : cases)
    {
        CBlockWorld world(2, 2);
        world.Own(0, 0, c.nCells);
        world.m_nFootprint = c.nFootprint;
        // With each cell rated 0 no pass can succeed, so all passes run and the search ends with
        // 1.
        world.m_bRateAll = false;
        CPlacementSearch search(world, world);
        search.Seed(SAWMILL, 0, 0);
        int32_t nCalls = 0;
        EXPECT_EQ(RunToEnd(search, SAWMILL, &nCalls), 1);
        // One call per pass, one to file the block, one to see the end.
        EXPECT_EQ(nCalls, c.nPassCalls + 2) << c.nCells << " " << c.nFootprint;
        EXPECT_EQ(static_cast<int32_t>(world.m_tested.size()), c.nTests) << c.nCells << " " << c.nFootprint;
        if (c.nTests == 255)
        {
            // This is cell number 15 * 16 + 14 = 254, where a pass that starts at 2 and steps by 3
            // arrives with its 85th cell.
            EXPECT_EQ(world.m_tested.back(), (std::pair<int32_t, int32_t>{14, 15}));
        }
    }
}

TEST(PlacementSearch, SkipsEndThePassAtTheBlocksEnd)
{
    // Trees along a block's last row skip the cell number past 255; the
    // cells after it lie in the block below, or off a 512-cell map for its
    // last block row.
    for (const int32_t nBlock : {31, 5})
    {
        // 32 blocks of 16 cells make 512, so block 31 starts at cell 496 and the row below it
        // would be 512, off the map.
        CBlockWorld world(32, 32);
        world.Own(nBlock, nBlock, 256);
        const int32_t nFirst = nBlock * 16;
        for (int32_t x = nFirst; x < nFirst + 16; ++x)
            world.m_trees.insert({x, nFirst + 15});
        world.m_trees.insert({nFirst + 14, nFirst + 14});
        CPlacementSearch search(world, world);
        search.Seed(SAWMILL, nBlock, nBlock);
        RunToEnd(search, SAWMILL);
        // Without a tested cell the loop below would pass while checking nothing.
        ASSERT_FALSE(world.m_tested.empty());
        for (const auto& [x, y] : world.m_tested)
            EXPECT_TRUE(x >= nFirst && x < nFirst + 16 && y >= nFirst && y < nFirst + 15) << x << " " << y;
    }
}

TEST(PlacementSearch, SeedsExamineTheBlocksAroundOnMap)
{
    const struct
    {
        int32_t nX;
        int32_t nY;
        std::vector<std::pair<int32_t, int32_t>> asked;
    } cases[] = {
        {0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {31, 31, {{30, 30}, {31, 30}, {30, 31}, {31, 31}}},
        {32, 5, {}},  // beyond the 32 blocks of a 512-cell map
        {-1, 5, {}},
    };
    for (const auto& c : cases)
    {
        CBlockWorld world(32, 32);
        // No block is owned here, yet the log still fills, because Seed asks about the block and
        // its eight neighbours as far as they lie on the map. A corner leaves four of the nine.
        CPlacementSearch search(world, world);
        EXPECT_EQ(search.Seed(SAWMILL, c.nX, c.nY), 2);
        EXPECT_EQ(world.m_asked, c.asked) << c.nX << " " << c.nY;
    }
}

class PlacementTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Blocks in three level-64 nodes: (0, 0), (1, 0) and (2, 0).
        for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 3}, {5, 1}, {9, 2}})
            m_world.Own(x, y);
        // The order of seeding matters: the removal test expects node (0, 0) to be first in the
        // tree and (2, 0) last.
        for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 3}, {5, 1}, {9, 2}})
            m_search.Seed(SAWMILL, x, y);
        ASSERT_EQ(RunToEnd(m_search, SAWMILL), 0);
    }

    CBlockWorld m_world{16, 16};
    CPlacementSearch m_search{m_world, m_world};
};

TEST_F(PlacementTreeTest, ConversionsBetweenLevels)
{
    auto pOut = std::make_unique<SPlacementCandidateList>();
    SPlacementCandidate leaf{};
    leaf.nNodeX = 2;
    leaf.nNodeY = 3;
    leaf.nLevel = 16;
    // Up two levels: the node that holds the block, (0, 0).
    EXPECT_EQ(m_search.Convert(SAWMILL, 64, &leaf, pOut.get()), 0);
    ASSERT_EQ(pOut->nCount, 1);
    EXPECT_EQ(pOut->aItems[0].nNodeX, 0);
    EXPECT_EQ(pOut->aItems[0].nNodeY, 0);
    EXPECT_EQ(pOut->aItems[0].nLevel, 64);
    // From level 16 to 32 the coordinates halve, so (2, 3) becomes (1, 1). The count is 1 again
    // because Convert starts the list afresh.
    EXPECT_EQ(m_search.Convert(SAWMILL, 32, &leaf, pOut.get()), 0);
    ASSERT_EQ(pOut->nCount, 1);
    EXPECT_EQ(pOut->aItems[0].nNodeX, 1);
    EXPECT_EQ(pOut->aItems[0].nNodeY, 1);

    SPlacementCandidate top{};
    top.nLevel = 64;
    // Going down returns the number of nodes found: blocks (1, 1) and (2, 3) lie under the top
    // node (0, 0). Going up, or staying on the level, returns 0.
    EXPECT_EQ(m_search.Convert(SAWMILL, 16, &top, pOut.get()), 2);
    EXPECT_EQ(pOut->aItems[0].nLevel, 16);
    EXPECT_EQ(pOut->aItems[0].aOwnAmounts[0], 5);
    EXPECT_EQ(m_search.Convert(SAWMILL, 32, &top, pOut.get()), 2);
    EXPECT_EQ(m_search.Convert(SAWMILL, 64, &top, pOut.get()), 0);
}

TEST_F(PlacementTreeTest, ListsAppendAndRemovalMovesTheLastNode)
{
    auto pOut = std::make_unique<SPlacementCandidateList>();
    // One entry is taken beforehand to show that GetCandidates appends: 1 + 4 blocks gives 5, and
    // 3 top nodes more give 8.
    pOut->nCount = 1;
    EXPECT_EQ(m_search.GetCandidates(16, SAWMILL, pOut.get()), 5);
    EXPECT_EQ(m_search.GetCandidates(64, SAWMILL, pOut.get()), 8);
    EXPECT_EQ(m_search.GetCandidates(64, 0, pOut.get()), 0);

    // Entries 1 to 4 are the blocks, so index 5 is the first level-64 node.
    SPlacementCandidate first = pOut->aItems[5];
    ASSERT_EQ(first.nNodeX, 0);
    EXPECT_TRUE(m_search.RemoveCandidate(SAWMILL, &first));
    const auto& nodes = m_search.GetTree(SAWMILL)->GetTopNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->m_record.nNodeX, 2);
    EXPECT_EQ(nodes[1]->m_record.nNodeX, 1);
    EXPECT_FALSE(m_search.RemoveCandidate(SAWMILL, &first));
    EXPECT_TRUE(m_search.RemoveCandidate(5, &first));  // no tree for the type
}

TEST_F(PlacementTreeTest, CandidatesNearBuildings)
{
    // The buildings stand in blocks (1, 2) and (1, 3), whose mean rounds down to (1, 2).
    m_world.AddBuilding(100, {.nType = 1, .nX = 20, .nY = 40});
    m_world.AddBuilding(101, {.nType = 1, .nX = 30, .nY = 60});
    SPlacementCandidate out{};
    EXPECT_TRUE(m_search.FindNearBuildings(&out, 16, SAWMILL, 100, 101, -1));
    // The mean block (1, 2) holds nothing; the first hit around it is (1, 1).
    EXPECT_EQ(out.nNodeX, 1);
    EXPECT_EQ(out.nNodeY, 1);
    EXPECT_EQ(out.nLevel, 16);
    EXPECT_TRUE(m_search.FindNearBuildings(&out, 64, SAWMILL, 100, -1, -1));
    EXPECT_EQ(out.nLevel, 64);
    EXPECT_EQ(out.nNodeX, 0);
    // An id of -1 is passed over, but 999 names no building and fails the whole call, even though
    // 100 is known. The level 0 in the result marks it as empty.
    EXPECT_FALSE(m_search.FindNearBuildings(&out, 16, SAWMILL, 100, 999, -1));
    EXPECT_EQ(out.nLevel, 0);
    EXPECT_FALSE(m_search.FindNearBuildings(&out, 16, SAWMILL, -1, -1, -1));
}

}  // namespace
