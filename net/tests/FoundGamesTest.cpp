// The found-games list: one record per host, at most twenty, and games that
// stopped answering dropped after six seconds, across a clock wrap too.

#include "net/FoundGames.h"

#include <gtest/gtest.h>

namespace
{
SFoundGame Game(uint32_t host, uint32_t atMs, const char* map = "Isles.map")
{
    SFoundGame game;
    game.m_uHostAddress = host;
    game.m_uLastAnswerMs = atMs;
    game.m_Record.m_MapFileName = map;
    return game;
}

TEST(FoundGames, OneRecordPerHostInPlace)
{
    CFoundGames found;
    EXPECT_TRUE(found.Offer(Game(1, 0)));
    EXPECT_TRUE(found.Offer(Game(2, 0)));
    EXPECT_TRUE(found.Offer(Game(1, 500, "Other.map")));
    ASSERT_EQ(found.Size(), 2u);
    EXPECT_EQ(found.At(0)->m_uHostAddress, 1u);  // replaced where it stood
    EXPECT_EQ(found.At(0)->m_Record.m_MapFileName, "Other.map");
    EXPECT_EQ(found.At(1)->m_uHostAddress, 2u);
    EXPECT_EQ(found.At(2), nullptr);
    EXPECT_EQ(found.At(-1), nullptr);
}

TEST(FoundGames, HoldsAtMostTwenty)
{
    CFoundGames found;
    for (uint32_t host = 1; host <= 20; ++host) EXPECT_TRUE(found.Offer(Game(host, 0)));
    EXPECT_FALSE(found.Offer(Game(21, 0)));
    EXPECT_EQ(found.Size(), 20u);
    EXPECT_TRUE(found.Offer(Game(20, 9)));  // a known host still refreshes
    EXPECT_EQ(found.At(19)->m_uLastAnswerMs, 9u);
}

TEST(FoundGames, ExpireAfterSixSeconds)
{
    struct SCase
    {
        uint32_t answered, now;
        bool dropped;
    } const cases[] = {
        {1000, 7000, false}, {1000, 7001, true}, {0xFFFFF000u, 0x00000100u, false},  // 4352 ms across the wrap
        {0xFFFFF000u, 0x00000770u, false}, {0xFFFFF000u, 0x00000771u, true},  // 6000 and 6001 ms
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.now);
        CFoundGames found;
        found.Offer(Game(1, c.answered));
        found.Offer(Game(2, c.now));
        EXPECT_EQ(found.Expire(c.now), c.dropped);
        EXPECT_EQ(found.Size(), c.dropped ? 1u : 2u);
        EXPECT_EQ(found.At(found.Size() - 1)->m_uHostAddress, 2u);
    }
}
}  // namespace
