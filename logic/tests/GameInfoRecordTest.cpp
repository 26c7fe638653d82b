/*
 * Checks the game info record in two respects: the random generator whose state it holds, and the
 * fields it takes from a game description when constructed. The generator tests go through the
 * global record pointer, which the fixture sets to its own record for the length of a test. The
 * description tests build records directly and read them back, so they need no global.
 */
#include "WorldCore/GameInfoRecord.h"

#include <gtest/gtest.h>

#include "WorldCore/GameType.h"

namespace
{
struct SRandomCase
{
    uint32_t seed;
    uint32_t states[3];
    uint32_t draws[3];
};

// Each draw is the upper 16 bits of the state reached by the same step: 1812433254 >> 16 = 27655.
// Seed 0 steps to 1, so its row runs one step behind the row of seed 1. States wrap at 32 bits.
const SRandomCase kRandomCases[] = {
    {0, {1u, 1812433254u, 1900727103u}, {0, 27655, 29002}},
    {1, {1812433254u, 1900727103u, 3690981084u}, {27655, 29002, 56319}},
    {290671, {1097555404u, 3844222333u, 2873022290u}, {16747, 58658, 43838}},
    {0xFFFFFFFFu, {2482534044u, 1724139405u, 110473122u}, {37880, 26308, 1685}},
    {19710629, {1498814490u, 4069747779u, 3538850160u}, {22870, 62099, 53998}},
};

class GameInfoRecordTest : public testing::Test
{
protected:
    void SetUp() override { g_pGameInfoRecord = &m_Record; }
    // The record dies with the fixture, so the global must not keep pointing at it.
    void TearDown() override { g_pGameInfoRecord = nullptr; }
    CGameInfoRecord m_Record;
};

TEST_F(GameInfoRecordTest, GeneratorStatesAndDrawsFromKnownSeeds)
{
    for (const SRandomCase& c : kRandomCases)
    {
        SCOPED_TRACE(c.seed);
        m_Record.m_uRandomState = c.seed;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GameRandomNext(), c.states[i]);
        // The three steps above moved the state on; the draws must start from the seed again to
        // match the same row.
        m_Record.m_uRandomState = c.seed;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GameRandomDraw(), c.draws[i]);
        EXPECT_EQ(RandomStep(c.seed), c.states[0]);
    }
}

TEST_F(GameInfoRecordTest, NewRecordStartsWithTheFixedRandomStateAndTakesTheMapSize)
{
    EXPECT_EQ(m_Record.m_uRandomState, 290671u);
    EXPECT_EQ(m_Record.m_uTick, 0u);
    EXPECT_EQ(m_Record.m_iViewScale, 0x180000);
    EXPECT_EQ(m_Record.m_iMouseX, -1);
    CGameType description;
    description.m_iMapSize = 256;
    const CGameInfoRecord fromDescription(description);
    EXPECT_EQ(fromDescription.m_iMapSize, 256);
    EXPECT_EQ(fromDescription.m_iMapSize2, 256);
}
}  // namespace

TEST(GameInfoRecordFromDescription, TakesKindModeResultAndNamesFromTheDescription)
{
    struct SCase
    {
        int32_t kind, mode;
        const char* kindName;
        const char* modeName;
    };
    // Kinds without a name of their own (0 and 5) give "NONE", while modes 3, 6 and 7 give "--not
    // found---"; the numeric mode is kept either way.
    for (const SCase c : {SCase{0, 0, "NONE", "NONE"}, SCase{1, 1, "Singleplayer", "Conflict Mode"},
                          SCase{2, 2, "Multiplayer", "Cooperation Mode"}, SCase{3, 3, "Campaign", "--not found---"},
                          SCase{4, 6, "Tutorial", "--not found---"}, SCase{5, 7, "NONE", "--not found---"}})
    {
        CGameType description;
        description.m_iGameKind = c.kind;
        description.m_iGameMode = c.mode;
        description.m_iMapSize = 128;
        description.m_byResultFlag = 1;
        description.m_iResultValue = 2;
        // The record holds the opposite flag: local 0 becomes network 1.
        description.m_byLocalGame = 0;
        description.m_bySavingDisabled = 1;
        description.m_abyStatisticCategories[6] = 9;
        const CGameInfoRecord record(description);
        EXPECT_EQ(record.m_GameKindName, c.kindName) << c.kind;
        EXPECT_EQ(record.m_GameModeName, c.modeName) << c.mode;
        EXPECT_EQ(record.m_iGameMode, c.mode);
        EXPECT_EQ(record.m_iMapSize2, 128);
        EXPECT_EQ(record.m_iResultValue, 2);
        EXPECT_EQ(record.m_byNetworkGame, 1);
        EXPECT_TRUE(record.IsSaveDisabled());
        EXPECT_EQ(record.m_abyStatisticCategories[6], 9);
        EXPECT_EQ(record.m_uRandomState, CGameInfoRecord::RANDOM_START);
        EXPECT_EQ(record.IsCampaign(), c.kind == 3);
    }
}
