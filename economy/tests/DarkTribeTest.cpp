#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "WorldCore/WorldManager.h"
#include "economy/DarkTribe.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
// What the land rules tell the computer players.
class CHeardLand final : public CNullGameSession
{
public:
    int AddEffect(EBuildingEffect, int, int) override { return 0; }
    void OnAIEvent(int event, int a, int b, int c) override { m_Heard.emplace_back(event, a, b, c); }
    void PlaceDecoration(int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}
    std::vector<std::tuple<int, int, int, int>> m_Heard;
};

class CDarkTribeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Description.m_iMapSize = 32;
        m_pRecord = std::make_unique<CGameInfoRecord>(m_Description);
        CGameWorld::Create(SWorldMap::Blank(32).WithData(WORLD_DATA_NONE), m_pRecord.get());
        for (int cell = 0; cell < 32 * 32; ++cell)
            g_WorldManager.GetRenderLayer()->GetCells()[cell].m_byGroundType = 16;
    }
    void TearDown() override
    {
        g_pLumenforge = m_pFormerGfx;
        CGameWorld::Destroy();
    }
    // The graphics library of this test, which records what it is told.
    CHeadlessLumenforge& Gfx()
    {
        g_pLumenforge = &m_Gfx;
        return m_Gfx;
    }
    static int CountDark()
    {
        int dark = 0;
        for (int cell = 0; cell < 32 * 32; ++cell)
            dark += g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND);
        return dark;
    }
    CGameType m_Description;
    std::unique_ptr<CGameInfoRecord> m_pRecord;
    CHeadlessLumenforge m_Gfx;
    ILumenforge* m_pFormerGfx = g_pLumenforge;
    CHeardLand m_Heard;
    TScopedService<IGameSession> m_HeardSlot{&m_Heard};
    static bool Dark(int x, int y) { return g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND); }
};
}  // namespace

TEST_F(CDarkTribeTest, AGardenerDarkensOnlyItsOwnCell)
{
    g_DarkTribe.SpreadDarkLand(10, 10, false);
    EXPECT_TRUE(Dark(10, 10));
    int dark = 0;
    for (int cell = 0; cell < 32 * 32; ++cell)
        dark += g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND);
    EXPECT_EQ(dark, 1);
}

TEST_F(CDarkTribeTest, AHerbAlwaysTakesItsCellAndTheSixthNeighbour)
{
    int taken[7] = {};
    for (int round = 0; round < 200; ++round)
    {
        for (int cell = 0; cell < 32 * 32; ++cell)
            g_WorldManager.ClearFlag(cell, CellFlag::DARK_LAND);
        g_DarkTribe.SpreadDarkLand(10, 10, true);
        const int dx[7] = {0, 1, 1, 0, -1, -1, 0};
        const int dy[7] = {0, 0, 1, 1, 0, -1, -1};
        for (int i = 0; i < 7; ++i)
            taken[i] += Dark(10 + dx[i], 10 + dy[i]);
    }
    EXPECT_EQ(taken[0], 200);
    EXPECT_EQ(taken[6], 200);
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_GT(taken[i], 120) << i;  // three in four, drawn
        EXPECT_LT(taken[i], 200) << i;
    }
}

// Five draws a growing herb takes (spiral entries 1..5; the cell itself
// and entry 6 take none), from the generator x * 1812433253 + 1: from
// state 12345 the draws are 30576, 13401, 10443, 34734, 6327, so entries
// 1 and 4 turn; from 4242 they are 5346, 41088, 40526, 43774, 12570.
TEST_F(CDarkTribeTest, AHerbTurnsTheNeighboursItsDrawsName)
{
    struct SCase
    {
        uint32_t m_uState;
        int m_iX, m_iY;
        std::vector<std::pair<int, int>> m_Dark;
        uint32_t m_uAfter;
    };
    const SCase cases[] = {
        {12345, 10, 10, {{10, 10}, {11, 10}, {9, 10}, {10, 9}}, 414655098},
        {4242, 10, 10, {{10, 10}, {11, 11}, {10, 11}, {9, 10}, {10, 9}}, 823822023},
        // On the map's corner the draws are taken all the same; the cells
        // off the map are passed over.
        {12345, 0, 0, {{0, 0}, {1, 0}}, 414655098},
        {4242, 31, 31, {{31, 31}, {30, 31}, {31, 30}}, 823822023},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_uState) + " at " + std::to_string(c.m_iX) + "," + std::to_string(c.m_iY));
        for (int cell = 0; cell < 32 * 32; ++cell)
            g_WorldManager.ClearFlag(cell, CellFlag::DARK_LAND);
        m_pRecord->m_uRandomState = c.m_uState;
        g_DarkTribe.SpreadDarkLand(c.m_iX, c.m_iY, true);
        EXPECT_EQ(m_pRecord->m_uRandomState, c.m_uAfter);
        EXPECT_EQ(CountDark(), int(c.m_Dark.size()));
        for (const auto& [x, y] : c.m_Dark)
            EXPECT_TRUE(Dark(x, y)) << x << "," << y;
    }
}

TEST_F(CDarkTribeTest, EachChangedCellIsToldToTheComputerPlayersAndTheGraphics)
{
    CHeadlessLumenforge& gfx = Gfx();
    m_pRecord->m_uRandomState = 12345;
    g_DarkTribe.SpreadDarkLand(10, 10, true);
    using Heard = std::tuple<int, int, int, int>;
    const std::vector<Heard> darkened = {{29, 10, 10, 1}, {29, 11, 10, 1}, {29, 9, 10, 1}, {29, 10, 9, 1}};
    EXPECT_EQ(m_Heard.m_Heard, darkened);
    const std::vector<std::string> drawn = {"SetDarkLand 10 10 1", "SetDarkLand 11 10 1", "SetDarkLand 9 10 1",
                                            "SetDarkLand 10 9 1"};
    EXPECT_EQ(gfx.GetCalls(), drawn);
    // A cell of the state already changes nothing and tells no one.
    m_Heard.m_Heard.clear();
    gfx.ClearCalls();
    g_DarkTribe.SpreadDarkLand(10, 10, false);
    g_DarkTribe.MakeLandGreen(20, 20, 1);
    EXPECT_TRUE(m_Heard.m_Heard.empty());
    EXPECT_TRUE(gfx.GetCalls().empty());
    g_DarkTribe.MakeLandGreen(11, 10, 1);
    EXPECT_EQ(m_Heard.m_Heard, std::vector<Heard>{Heard(29, 11, 10, 0)});
    EXPECT_EQ(gfx.GetCalls(), std::vector<std::string>{"SetDarkLand 11 10 0"});
}

TEST_F(CDarkTribeTest, BlockingGroundAndGroundTypes32To47StayGreen)
{
    // Water and ground 80 block; 31 and 48 lie just outside the range.
    const std::pair<int, bool> grounds[] = {{80, false}, {5, false}, {32, false}, {47, false}, {31, true}, {48, true}};
    for (const auto& [ground, darkens] : grounds)
    {
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(5, 5), CellFlag::DARK_LAND);
        g_WorldManager.GetRenderLayer()->At(5, 5).m_byGroundType = uint8_t(ground);
        g_DarkTribe.SpreadDarkLand(5, 5, false);
        EXPECT_EQ(Dark(5, 5), darkens) << ground;
    }
}

TEST_F(CDarkTribeTest, EnclosedCellsFollowAndGreeningWorks)
{
    // Darken the six neighbours of (8, 8) but the last; then that one.
    const int dx[6] = {1, 1, 0, -1, -1, 0};
    const int dy[6] = {0, 1, 1, 0, -1, -1};
    for (int i = 0; i < 5; ++i)
        g_DarkTribe.SpreadDarkLand(8 + dx[i], 8 + dy[i], false);
    EXPECT_FALSE(Dark(8, 8));
    g_DarkTribe.SpreadDarkLand(8 + dx[5], 8 + dy[5], false);
    EXPECT_TRUE(Dark(8, 8));
    g_DarkTribe.MakeLandGreen(8, 8, 1);
    EXPECT_FALSE(Dark(8, 8));
    // On the map's edge the cells off the map count as enclosing: the
    // corner follows its three neighbours.
    g_DarkTribe.SpreadDarkLand(1, 0, false);
    g_DarkTribe.SpreadDarkLand(1, 1, false);
    EXPECT_FALSE(Dark(0, 0));
    g_DarkTribe.SpreadDarkLand(0, 1, false);
    EXPECT_TRUE(Dark(0, 0));
}

// The walk around a blocked cell comes round inside the map; next to the
// map's edge it would have to leave the map and gives up.
TEST_F(CDarkTribeTest, TheContourWalkNeverLeavesTheMap)
{
    for (int cell = 0; cell < 32 * 32; ++cell)
        g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
    const std::pair<int, bool> cases[] = {{5, true}, {1, true}, {0, false}};
    for (const auto& [x, circled] : cases)
    {
        const int blocked = g_WorldManager.GetCellIndex(x, 10);
        g_WorldManager.SetFlag(blocked, CellFlag::BLOCKED);
        EXPECT_EQ(g_DarkTribe.CirclesBlockedArea(x + 1, 10, false), circled) << x;
        g_WorldManager.ClearFlag(blocked, CellFlag::BLOCKED);
    }
}
