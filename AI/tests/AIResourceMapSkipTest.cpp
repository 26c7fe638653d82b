// The skipping scan against the plain one: two maps over the same world,
// fed the same resource writes, resource events (true ones, ones that name
// the wrong old value and ones that no write goes with) and ground
// changes, hold the same records after every tick.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "AI/AIResourceMap.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"

namespace
{
// The first block whose record differs, as "x,y", or "" when none does.
std::string FirstDifference(const CAIResourceMap& a, const CAIResourceMap& b)
{
    for (int by = -1; by <= CAIResourceMap::BLOCK_SIDE; ++by)
        for (int bx = 0; bx < CAIResourceMap::BLOCK_SIDE; ++bx)
        {
            const CAIResourceMap::SBlock& p = a.GetRecord(bx, by);
            const CAIResourceMap::SBlock& q = b.GetRecord(bx, by);
            if (p.m_awOwnAmount != q.m_awOwnAmount || p.m_awAreaAmount != q.m_awAreaAmount ||
                p.m_abyTerrainCount != q.m_abyTerrainCount || p.m_byGroundFlags != q.m_byGroundFlags ||
                p.m_byAreaGroundFlags != q.m_byAreaGroundFlags)
                return std::to_string(bx) + "," + std::to_string(by);
        }
    return "";
}

struct SChanges
{
    const char* m_pName;
    int m_iSide;            // map side in cells
    bool m_bEvents;         // each resource write is told as an event
    bool m_bFalseEvents;    // some events name an old value the cell did not
                            // hold, some tell of a write that did not happen
    bool m_bGround;         // ground kinds change and are told
};

void PrintTo(const SChanges& changes, std::ostream* out) { *out << changes.m_pName; }

class AIResourceMapSkipTest : public testing::TestWithParam<SChanges>
{
protected:
    void SetUp() override
    {
        CGameWorld::Create(SWorldMap::Blank(GetParam().m_iSide).WithData(WORLD_DATA_NONE));
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (m_Random() % 4 == 0)
                g_WorldManager.SetResource(cell, RandomResource());
        // One ground kind a block, so that a changed cell changes its flags.
        const int blocks = GetParam().m_iSide / 16;
        for (int by = 0; by < blocks; ++by)
            for (int bx = 0; bx < blocks; ++bx)
                FillBlock(bx, by, RandomGround());
        m_Plain.SetPlainScan(true);
        m_Plain.CInit();
        m_Skipping.CInit();
    }
    void TearDown() override { CGameWorld::Destroy(); }

    uint8_t RandomGround() { return uint8_t(m_Random() % 10 << 4); }
    static void FillBlock(int bx, int by, uint8_t ground)
    {
        for (int y = by * 16; y < by * 16 + 16; ++y)
            for (int x = bx * 16; x < bx * 16 + 16; ++x)
                g_WorldManager.GetRenderLayer()->At(x, y).m_byGroundType = ground;
    }

    uint8_t RandomResource()
    {
        const uint32_t kind = m_Random() % 8;
        return uint8_t(kind << 4 | m_Random() % 16);
    }

    // Writes cluster in a few blocks, so that patches meet both fresh and
    // stale records and some drive a total below zero.
    int RandomCell()
    {
        const int side = GetParam().m_iSide;
        const int hot = int(m_Random() % 3);
        const int x = m_Random() % 2 ? hot * 16 + int(m_Random() % 16) : int(m_Random() % uint32_t(side));
        const int y = m_Random() % 2 ? hot * 16 + int(m_Random() % 16) : int(m_Random() % uint32_t(side));
        return g_WorldManager.GetCellIndex(x, y);
    }

    void ChangeSomething()
    {
        const SChanges& c = GetParam();
        const int cell = RandomCell();
        const int x = cell % g_WorldManager.GetWidth(), y = cell / g_WorldManager.GetWidth();
        if (c.m_bGround && m_Random() % 4 == 0)
        {
            if (m_Random() % 3 == 0)
                FillBlock(x / 16, y / 16, RandomGround());
            else
                g_WorldManager.GetRenderLayer()->GetCells()[cell].m_byGroundType = RandomGround();
            m_Plain.OnGroundChange(x, y);
            m_Skipping.OnGroundChange(x, y);
            return;
        }
        const uint8_t before = g_WorldManager.GetResource(cell);
        const uint8_t after = m_Random() % 3 == 0 ? uint8_t(0) : RandomResource();
        if (!c.m_bFalseEvents || m_Random() % 4 != 0)
            g_WorldManager.SetResource(cell, after);
        if (!c.m_bEvents || m_Random() % 3 == 0)
            return;
        const uint8_t told = c.m_bFalseEvents && m_Random() % 2 ? RandomResource() : before;
        m_Plain.OnResourceChange(x, y, told, after);
        m_Skipping.OnResourceChange(x, y, told, after);
    }

    std::mt19937 m_Random{20261231};
    CAIResourceMap m_Plain;
    CAIResourceMap m_Skipping;
};

TEST_P(AIResourceMapSkipTest, RecordsEqualThePlainScanAfterEveryTick)
{
    ASSERT_TRUE(m_Skipping.IsRunning());
    ASSERT_EQ(FirstDifference(m_Plain, m_Skipping), "");
    for (int tick = 0; tick < 8 * CAIResourceMap::SCAN_TICKS; ++tick)
    {
        // Quiet stretches let whole passes go by with nothing to recount.
        const int changes = tick / CAIResourceMap::SCAN_TICKS % 3 == 2 ? 0 : int(m_Random() % 6);
        for (int i = 0; i < changes; ++i)
            ChangeSomething();
        m_Plain.ScanStep();
        m_Skipping.ScanStep();
        ASSERT_EQ(FirstDifference(m_Plain, m_Skipping), "") << "tick " << tick;
    }
}

// A map given back the stored state of the running one in the middle of a
// pass (a saved game loaded: built afresh of the world, then its counts and
// scan position restored) goes on as the one that never stopped.
TEST_P(AIResourceMapSkipTest, ARestoredMapGoesOnAsTheOneThatNeverStopped)
{
    for (int tick = 0; tick < CAIResourceMap::SCAN_TICKS + 17; ++tick)
    {
        for (int i = 0; i < int(m_Random() % 6); ++i)
            ChangeSomething();
        m_Plain.ScanStep();
        m_Skipping.ScanStep();
    }
    std::vector<uint8_t> stored;
    m_Skipping.StoreState(stored);
    CAIResourceMap restored;
    restored.CInit();
    ASSERT_TRUE(restored.LoadState(stored));
    EXPECT_EQ(restored.GetScanColumn(), m_Skipping.GetScanColumn());
    EXPECT_EQ(restored.GetScanRow(), m_Skipping.GetScanRow());
    ASSERT_EQ(FirstDifference(restored, m_Skipping), "");
    for (int tick = 0; tick < 3 * CAIResourceMap::SCAN_TICKS; ++tick)
    {
        for (int i = 0; i < int(m_Random() % 6); ++i)
        {
            const int cell = RandomCell();
            const uint8_t after = RandomResource();
            const int x = cell % g_WorldManager.GetWidth(), y = cell / g_WorldManager.GetWidth();
            const uint8_t before = g_WorldManager.GetResource(cell);
            g_WorldManager.SetResource(cell, after);
            m_Skipping.OnResourceChange(x, y, before, after);
            restored.OnResourceChange(x, y, before, after);
        }
        m_Skipping.ScanStep();
        restored.ScanStep();
        ASSERT_EQ(FirstDifference(restored, m_Skipping), "") << "tick " << tick;
    }
    // What a saved game may carry for this map, at each bound's last good
    // value and one past: the size whole, the scan's column and row inside.
    const int width = g_WorldManager.GetWidth();
    const int side = width / 16;
    const auto with = [&](size_t at, int value) {
        std::vector<uint8_t> bytes = stored;
        bytes.at(at) = uint8_t(value);
        bytes.at(at + 1) = uint8_t(value >> 8);
        return bytes;
    };
    std::vector<uint8_t> longer = stored;
    longer.push_back(0);
    EXPECT_TRUE(CAIResourceMap::FitsState(stored, width));
    EXPECT_FALSE(CAIResourceMap::FitsState(stored, width + 16)) << "another map's width";
    EXPECT_FALSE(CAIResourceMap::FitsState(stored, width - 16)) << "another map's width";
    EXPECT_FALSE(CAIResourceMap::FitsState(longer, width)) << "one byte more";
    EXPECT_TRUE(CAIResourceMap::FitsState(with(2, side - 1), width)) << "the last column";
    EXPECT_FALSE(CAIResourceMap::FitsState(with(2, side), width)) << "one column past";
    EXPECT_TRUE(CAIResourceMap::FitsState(with(4, side - 1), width)) << "the last row";
    EXPECT_FALSE(CAIResourceMap::FitsState(with(4, side), width)) << "one row past";
    EXPECT_FALSE(CAIResourceMap::FitsState(with(0, side + 1), width)) << "another block count";
    // A state of another map size or cut short is refused.
    stored.pop_back();
    EXPECT_FALSE(CAIResourceMap::FitsState(stored, width)) << "one byte less";
    EXPECT_FALSE(restored.LoadState(stored));
    EXPECT_FALSE(CAIResourceMap().LoadState(std::vector<uint8_t>(6)));
}

const SChanges CHANGES[] = {
    {"WritesOnly", 128, false, false, false},
    {"WritesAndEvents", 128, true, false, false},
    {"FalseEvents", 128, true, true, false},
    {"GroundChanges", 128, true, false, true},
    {"SmallMapEdges", 48, true, true, true},
    {"WholeGrid", 1024, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Changes, AIResourceMapSkipTest, testing::ValuesIn(CHANGES),
                         [](const testing::TestParamInfo<SChanges>& info) { return info.param.m_pName; });

// A new world's layers start empty: the skipping map, built on the old
// world, recounts every block though no cell was written one by one.
TEST(AIResourceMapSkipWorldTest, ANewWorldIsRecountedEverywhere)
{
    CGameWorld::Create(SWorldMap::Blank(64).WithData(WORLD_DATA_NONE));
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); cell += 3)
        g_WorldManager.SetResource(cell, 0x72);
    CAIResourceMap plain, skipping;
    plain.SetPlainScan(true);
    plain.CInit();
    skipping.CInit();
    ASSERT_NE(skipping.GetRecord(1, 1).m_awOwnAmount[7], 0);
    g_WorldManager.Create(64, 64);
    for (int tick = 0; tick < CAIResourceMap::SCAN_TICKS; ++tick)
    {
        plain.ScanStep();
        skipping.ScanStep();
    }
    EXPECT_EQ(FirstDifference(plain, skipping), "");
    EXPECT_EQ(skipping.GetRecord(1, 1).m_awOwnAmount[7], 0);
    CGameWorld::Destroy();
}
}  // namespace
