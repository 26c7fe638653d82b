// The computer players' steps as the game drives them through its service:
// the resource map is built after the map with the configured tree bounds,
// advances one scan step per tick and stops at the end; it is the world's
// service from then until the steps go.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "AI/AIResourceMap.h"
#include "AI/AIMain.h"
#include "AI/EntityAIInfo.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"
#include "logic/tests/TestPlayers.h"
#include "WorldCore/GameInfoRecord.h"

namespace
{
TEST(ComputerPlayerStepsTest, ResourceMapFollowsTheGamesSteps)
{
    // This test starts from an empty resource-map slot and gives it back.
    const TScopedService<IAIResourceMap> emptySlot(nullptr);
    CGameWorld::Create(SWorldMap::Blank(256).WithData(WORLD_DATA_NONE));
    CConfigManager config;
    const std::string text = "[ANIMAL_DATA]\r\n{\r\n    PLAIN_TREES = 2\r\n    LIGHT_TREES = 5\r\n"
                             "    DEEP_TREES = 9\r\n}\r\n";
    config.ParseText(text.data(), text.size());
    CAIResourceMap map;
    auto steps = std::make_unique<CAIMain>(map, config);
    {
        TScopedService<IComputerPlayerSteps> service{steps.get()};
        IComputerPlayerSteps& ai = Service<IComputerPlayerSteps>();
        ai.Init();
        EXPECT_FALSE(map.IsRunning());
        EXPECT_FALSE(TServiceSlot<IAIResourceMap>::IsInstalled());
        // The settler manager reads the soldier linked in the computer
        // players' own records, and nothing from another record.
        SEntityAIInfo info;
        info.m_wFirst = 7;
        info.m_wLinkedSoldier = 1234;
        EXPECT_EQ(Service<ISettlerAIRecords>().GetLinkedSoldier(info), 1234);
        struct SForeignRecord final : IEntityAIRecord
        {
            void Release() override {}
        } foreign;
        EXPECT_EQ(Service<ISettlerAIRecords>().GetLinkedSoldier(foreign), 0);
        ai.ResetAfterMap();
        EXPECT_TRUE(map.IsRunning());
        EXPECT_EQ(map.GetPlainTrees(), 2);
        EXPECT_EQ(map.GetLightTrees(), 5);
        EXPECT_EQ(map.GetDeepTrees(), 9);
        EXPECT_EQ(&Service<IAIResourceMap>(), &map);

        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(255, 255), 0x74);
        for (int tick = 0; tick < 42; ++tick)
            ai.Update();
        EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 0);
        ai.Update();
        EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 4);

        ai.Done();
        EXPECT_FALSE(map.IsRunning());
        EXPECT_FALSE(TServiceSlot<ISettlerAIRecords>::IsInstalled());
        EXPECT_EQ(&Service<IAIResourceMap>(), &map);  // the data stay readable
        g_WorldManager.SetResource(g_WorldManager.GetCellIndex(255, 255), 0x00);
        for (int tick = 0; tick < CAIResourceMap::SCAN_TICKS; ++tick)
            ai.Update();
        EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 4);  // stopped: no more scans
    }
    EXPECT_EQ(&Service<IComputerPlayerSteps>(), &IComputerPlayerSteps::Null());
    EXPECT_EQ(&Service<IAIResourceMap>(), &map);
    steps.reset();
    EXPECT_FALSE(TServiceSlot<IAIResourceMap>::IsInstalled());
    EXPECT_FALSE(IAIResourceMap::Null().TestBlock(1, 0, 0));
    EXPECT_EQ(IAIResourceMap::Null().GetBlock(0, 0).m_byLandValue, 0);
    CGameWorld::Destroy();
}
}  // namespace

namespace
{
// A blank square world of five players (Romans, Vikings, Mayas, Dark
// Tribe, Romans) with the computer players initialised and their map built.
class AIMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGameWorld::Create(SWorldMap::Blank(256).WithData(WORLD_DATA_NONE));
        SetTestPlayers({{0, 1, u"A", 1}, {1, 2, u"B", 2}, {2, 3, u"C", 3}, {3, 4, u"D", 4}, {0, 5, u"E", 5}});
        m_AI.Init();
        m_AI.ResetAfterMap();
    }
    void TearDown() override
    {
        m_AI.Done();
        g_cPlayerManager.Reset();
        CGameWorld::Destroy();
    }

    // How many events each player AI 1..4 holds (-1: none there).
    std::vector<int> Queued() const
    {
        std::vector<int> counts;
        for (int p = 1; p <= 4; ++p)
            counts.push_back(m_AI.GetPlayerAI(p) ? int(m_AI.GetPlayerAI(p)->GetEvents().GetCount()) : -1);
        return counts;
    }

    const TScopedService<IAIResourceMap> m_EmptySlot{nullptr};
    CConfigManager m_Config;
    CAIResourceMap m_Map;
    CAIMain m_AI{m_Map, m_Config};
};

// Every type 0..31 from a = 1, 9 and 10, with computer players 1 and 2 of
// four: dropped (0, 1, 12 and the resource change 2), to every player AI
// (3, 19, the ground change 29, 30 and above), else to player AI a or, for
// a = 9, to all; a player without a computer player gets nothing.
TEST_F(AIMainTest, EventsAreRoutedByType)
{
    m_AI.ActivatePlayer(1);
    m_AI.ActivatePlayer(2);
    const std::set<int> dropped = {0, 1, 2, 12};
    const std::set<int> toAll = {3, 19, 29};
    for (int type = 0; type <= 31; ++type)
        for (const int a : {1, 9, 10})
        {
            SCOPED_TRACE("type " + std::to_string(type) + ", a " + std::to_string(a));
            const std::vector<int> before = Queued();
            m_AI.OnEvent(type, a, 0, 0);
            std::vector<int> expected = before;
            if (dropped.count(type))
            {
            }
            else if (toAll.count(type) || type >= 30 || a == 9)
                ++expected[0], ++expected[1];
            else if (a == 1)
                ++expected[0];
            EXPECT_EQ(Queued(), expected);
        }
    EXPECT_EQ(m_AI.GetPlayerAI(3), nullptr);
}

// The resource and ground changes reach the resource map at once.
TEST_F(AIMainTest, ResourceAndGroundChangesPatchTheMap)
{
    const int before = m_Map.GetRecord(2, 3).m_awOwnAmount[7];
    g_WorldManager.SetResource(g_WorldManager.GetCellIndex(37, 50), 0x74);
    m_AI.OnEvent(AIEvent::RESOURCE_CHANGE, 37 | 50 << 16, 0x00, 0x74);
    EXPECT_EQ(m_Map.GetRecord(2, 3).m_awOwnAmount[7], before + 4);

    for (int x = 32; x < 48; ++x)
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, 49), CellFlag::DARK_LAND);
    const uint8_t plainBefore = m_Map.GetRecord(2, 3).m_abyTerrainCount[0];
    m_AI.OnEvent(AIEvent::GROUND_CHANGE, 40, 49, 1);
    EXPECT_NE(m_Map.GetRecord(2, 3).m_abyTerrainCount[0], plainBefore);
}

TEST_F(AIMainTest, PlayersAreActivatedOnceAndOnlyInOneToEight)
{
    CAIMain fresh(m_Map, m_Config);
    fresh.ActivatePlayer(1);
    EXPECT_FALSE(fresh.IsPlayerActive(1)) << "nothing before Init";

    for (const int player : {0, 9, -1})
    {
        m_AI.ActivatePlayer(player);
        EXPECT_FALSE(m_AI.IsPlayerActive(player));
    }
    EXPECT_EQ(m_AI.GetActiveMask(), 0u);
    m_AI.ActivatePlayer(4);
    const CAIPlayerAI* four = m_AI.GetPlayerAI(4);
    ASSERT_NE(four, nullptr);
    EXPECT_TRUE(four->IsDarkTribe());
    m_AI.ActivatePlayer(4);
    EXPECT_EQ(m_AI.GetPlayerAI(4), four) << "activating an active player does nothing";
    m_AI.ActivatePlayer(2);
    EXPECT_EQ(m_AI.GetActiveMask(), 1u << 2 | 1u << 4);
    m_AI.DeactivatePlayer(3);
    EXPECT_EQ(m_AI.GetActiveMask(), 1u << 2 | 1u << 4) << "deactivating an inactive player does nothing";
    m_AI.DeactivatePlayer(4);
    EXPECT_FALSE(m_AI.IsPlayerActive(4));
    EXPECT_EQ(m_AI.GetActiveMask(), 1u << 2);
    m_AI.Done();
    EXPECT_FALSE(m_AI.IsPlayerActive(2));
    EXPECT_EQ(m_AI.GetActiveMask(), 0u) << "Done releases every player";
}

// Levels 1..3 of players 1..8 are stored; 0, 4, -1 and player 9 change
// nothing; an inactive player reads 0 whatever is stored.
TEST_F(AIMainTest, LevelsAreOnlyOneToThree)
{
    m_AI.ActivatePlayer(3);
    EXPECT_EQ(m_AI.GetAIPlayerLevel(3), 2) << "the default level";
    const std::pair<int, int> sets[] = {{3, 0}, {3, 4}, {3, -1}, {9, 3}, {0, 3}};
    for (const auto& [player, level] : sets)
    {
        m_AI.SetAIPlayerLevel(player, level);
        EXPECT_EQ(m_AI.GetAIPlayerLevel(3), 2) << "player " << player << " level " << level;
    }
    m_AI.SetAIPlayerLevel(3, 3);
    EXPECT_EQ(m_AI.GetAIPlayerLevel(3), 3);
    m_AI.SetAIPlayerLevel(1, 1);
    EXPECT_EQ(m_AI.GetAIPlayerLevel(1), 0) << "not active";
    m_AI.ActivatePlayer(1);
    EXPECT_EQ(m_AI.GetAIPlayerLevel(1), 1);
}

// The computer players read both coordinates against one side: on a world
// that is not square none starts.
TEST_F(AIMainTest, NoComputerPlayerStartsOnAWorldThatIsNotSquare)
{
    g_WorldManager.Create(256, 128);
    m_AI.ActivatePlayer(1);
    EXPECT_FALSE(m_AI.IsPlayerActive(1));
    g_WorldManager.Create(256, 256);
}

// Without a computer player the map scans on and the main scheduler does
// not run; with one, the clock follows the game, the evaluation agent is
// charged its cost every 15 ticks and the player AI takes its events.
TEST_F(AIMainTest, TheUpdateRunsTheSchedulerOnlyForActivePlayers)
{
    CGameInfoRecord clock;
    CGameInfoRecord* const previous = std::exchange(g_pGameInfoRecord, &clock);
    const int column = m_Map.GetScanColumn(), row = m_Map.GetScanRow();
    clock.m_uTick = 5;
    m_AI.Update();
    EXPECT_NE(m_Map.GetScanColumn() * 64 + m_Map.GetScanRow(), column * 64 + row);
    EXPECT_EQ(m_AI.GetClock(), 5u);
    EXPECT_EQ(m_AI.GetLastCharge(), 0u);

    m_AI.ActivatePlayer(2);
    m_AI.OnEvent(20, 2, 0, 0);
    std::vector<uint32_t> charges;
    for (uint32_t tick = 6; tick <= 36; ++tick)
    {
        clock.m_uTick = tick;
        m_AI.Update();
        charges.push_back(m_AI.GetLastCharge());
    }
    std::vector<uint32_t> expected(31, 1);
    expected[0] = expected[15] = expected[30] = 1 + 256;
    EXPECT_EQ(charges, expected);
    EXPECT_EQ(m_AI.GetPlayerAI(2)->GetEventsTaken(), 1u);
    EXPECT_EQ(m_AI.GetPlayerAI(2)->GetEvents().GetCount(), 0u);
    g_pGameInfoRecord = previous;
}

std::vector<uint32_t> StoreChunk(const CAIMain& ai)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    ai.Save(chunk);
    chunk.BeginWrite(true);
    ai.Save(chunk);
    std::vector<uint32_t> words;
    for (uint32_t at = 0; at + 4 <= chunk.GetPosition(); at += 4)
        words.push_back(LittleEndian::Load32(chunk.GetBuffer() + at));
    return words;
}

void LoadChunk(CAIMain& ai, const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        LittleEndian::Store32(bytes.data() + 4 * i, words[i]);
    CKZMemChunk chunk;
    chunk.BeginRead(bytes.data(), uint32_t(bytes.size()));
    ai.Load(chunk);
}

// Tag, regions (193 words), records (713 words), tag; then N, each player
// with its data in ascending order, N + 1 and the end tag.
constexpr size_t PLAYER_LIST = 1 + 193 + 713 + 1;

// Computer players 2 and 5 of five: N, 2, its data, 5, its data, N + 1;
// loaded into a fresh object they come back, player 5 at its level 3.
TEST_F(AIMainTest, TheChunkListsThePlayersInAscendingOrder)
{
    m_AI.ActivatePlayer(5);
    m_AI.ActivatePlayer(2);
    m_AI.SetAIPlayerLevel(5, 3);
    const std::vector<uint32_t> words = StoreChunk(m_AI);
    ASSERT_EQ(words.size(), PLAYER_LIST + 1 + 1 + 3 + 1 + 3 + 1 + 1);
    EXPECT_EQ(words[0], 0xA5901000u);
    EXPECT_EQ(words[PLAYER_LIST - 1], 0xA5901030u);
    const std::vector<uint32_t> list(words.begin() + PLAYER_LIST, words.end());
    EXPECT_EQ(list, (std::vector<uint32_t>{5, 2, 0xA5912000, 0, 0xA5912001, 5, 0xA5912000, 0, 0xA5912001, 6,
                                           0xA5901001}));

    CAIMain loaded(m_Map, m_Config);
    loaded.Init();
    loaded.ActivatePlayer(1);
    LoadChunk(loaded, words);
    EXPECT_EQ(loaded.GetActiveMask(), 1u << 2 | 1u << 5) << "the load starts afresh";
    EXPECT_EQ(loaded.GetAIPlayerLevel(5), 3);
    EXPECT_EQ(loaded.GetAIPlayerLevel(2), 2);
    EXPECT_EQ(StoreChunk(loaded), words);
    loaded.Done();
}

// Each damage is refused with the chunk reader's exception and leaves no
// computer player behind.
TEST_F(AIMainTest, ADamagedChunkLeavesNoComputerPlayer)
{
    m_AI.ActivatePlayer(2);
    m_AI.ActivatePlayer(4);
    const std::vector<uint32_t> words = StoreChunk(m_AI);
    const size_t n = PLAYER_LIST;
    using W = std::vector<uint32_t>;
    const std::pair<const char*, std::function<void(W&)>> damages[] = {
        {"N one below the alliance table's", [n](W& w) { w[n] = 4; }},
        {"N one above", [n](W& w) { w[n] = 6; }},
        {"a player 0", [n](W& w) { w[n + 1] = 0; }},
        {"a player past N + 1", [n](W& w) { w[n + 1] = 7; }},
        {"the second player not above the first", [n](W& w) { w[n + 5] = 2; }},
        {"a version 1 player record", [n](W& w) { w[n + 3] = 1; }},
        {"the Dark Tribe's record as a normal people's", [n](W& w) { w[n + 6] = 0xA5912000; }},
        {"a wrong end tag", [](W& w) { w.back() ^= 1; }},
        {"a wrong begin tag", [](W& w) { w.front() ^= 1; }},
    };
    ASSERT_EQ(words[n + 6], 0xA5911000u) << "player 4 is the Dark Tribe";
    for (const auto& [what, damage] : damages)
    {
        W damaged = words;
        damage(damaged);
        CAIMain target(m_Map, m_Config);
        target.Init();
        target.ActivatePlayer(1);
        EXPECT_THROW(LoadChunk(target, damaged), CKZInvalidMapException) << what;
        EXPECT_EQ(target.GetActiveMask(), 0u) << what;
        target.Done();
    }
    for (size_t cut = 0; cut < words.size(); ++cut)
    {
        CAIMain target(m_Map, m_Config);
        target.Init();
        EXPECT_THROW(LoadChunk(target, W(words.begin(), words.begin() + std::ptrdiff_t(cut))), CKZInvalidMapException)
            << "cut at word " << cut;
        EXPECT_EQ(target.GetActiveMask(), 0u);
        target.Done();
    }
}
}  // namespace
