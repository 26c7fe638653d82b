// The attack agent's numbers: when the first attack may come, how the wish
// to attack grows, partial or total, the enemy strength dared, how many
// squads march and which, each against results worked out by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AI/AIAttackRules.h"

using namespace AIAttackRules;

namespace
{
uint32_t High(uint32_t value) { return value << 16; }

TEST(AIAttackRulesTest, NoAttackBeforeTheEarliestTickAndTheLevelsDelay)
{
    EXPECT_EQ(EarliestAttackTick(1000, High(0x7F)), 1000u + 512 + 127);
    EXPECT_EQ(EarliestAttackTick(1000, High(0xFFFF)), 1000u + 512 + 127);
    EXPECT_EQ(EarliestAttackTick(1000, High(0x80) | 0xFFFF), 1000u + 512);  // only seven bits of the high half

    struct SCase
    {
        uint32_t now, earliest;
        int delay;
        bool allowed;
    };
    const SCase cases[] = {
        {63000, 0, 75, false},  // 75 minutes are 63,000 ticks
        {63001, 0, 75, true},
        {63001, 70000, 75, false},
        {70000, 70000, 0, false},
        {70001, 70000, 0, true},
        {1, 0, -3, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsAttackAllowed(c.now, c.earliest, c.delay), c.allowed) << c.now << " " << c.earliest << " " << c.delay;
}

TEST(AIAttackRulesTest, AQuietLookRaisesTheChanceAndWaits)
{
    std::vector<uint32_t> chances = {START_ATTACK_CHANCE};
    for (int i = 0; i < 12; ++i)
        chances.push_back(NextAttackChance(chances.back()));
    const std::vector<uint32_t> expected = {1310, 2620, 3930, 5240, 6550, 7860, 9170,
                                            10480, 11790, 11790, 11790, 11790, 11790};
    EXPECT_EQ(chances, expected);
    EXPECT_EQ(NextAttackChance(10484), 11794u);
    EXPECT_EQ(NextAttackChance(10485), 10485u);

    EXPECT_EQ(QuietLookResult(0), 512u << 12);
    EXPECT_EQ(QuietLookResult(0x01000000), 768u << 12);
    EXPECT_EQ(QuietLookResult(0xFEFFFFFF), 512u << 12);

    EXPECT_TRUE(TriesAttack(High(1309) | 0xFFFF, 1310));
    EXPECT_FALSE(TriesAttack(High(1310), 1310));
}

TEST(AIAttackRulesTest, ThePartialShareAndTheModeChooseTheKind)
{
    struct SCase
    {
        uint32_t draw;
        int percent, mode, kind;
    };
    const SCase cases[] = {
        {High(32767), 50, 2, 1},
        {High(32768), 50, 2, 2},
        {High(32768), 50, 1, 0},  // total attacks need mode 2
        {0, 0, 3, 2},             // never partial
        {High(0xFFFF), 100, 1, 1},  // always partial
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AttackKind(c.draw, c.percent, c.mode), c.kind) << (c.draw >> 16) << " " << c.percent;

    EXPECT_EQ(StrengthLimit(300, 1, 150), 200);
    EXPECT_EQ(StrengthLimit(7, 2, 3), 233);
    EXPECT_EQ(StrengthLimit(300, 0, 150), 300);
    EXPECT_EQ(StrengthLimit(300, 2, 0), 300);
}

TEST(AIAttackRulesTest, HowManySquadsMarch)
{
    struct SCase
    {
        int squads, requested, sent;
    };
    const SCase cases[] = {
        {10, 0, 7},    // the default: 10 - 2 - 1
        {100, 0, 50},  // never more than 50
        {5, 0, 3},
        {10, 1, 1},
        {10, 6, 6},
        {10, 7, 7},
        {10, 20, 7},
        {10, -3, 7},   // 7 is not below the default
        {10, -4, 6},
        {10, -12, 0},
        {0, 0, 0},
        {1, 1, 0},  // one squad alone stays home
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SquadsToSend(c.squads, c.requested), c.sent) << c.squads << " squads, " << c.requested;
}

TEST(AIAttackRulesTest, TheStrongestSquadsMarchEqualOnesInListOrder)
{
    const std::vector<int> fighters = {3, 0, 5, 3, 5, 1};
    EXPECT_EQ(ChooseMarchingSquads(fighters, 3), (std::vector<int>{2, 4, 0}));
    EXPECT_EQ(ChooseMarchingSquads(fighters, 10), (std::vector<int>{2, 4, 0, 3, 5}));
    EXPECT_EQ(ChooseMarchingSquads(fighters, 0), std::vector<int>{});
    EXPECT_EQ(ChooseMarchingSquads({}, 4), std::vector<int>{});
    // A long list of equals keeps its order (an unstable sort would not).
    const std::vector<int> equal(40, 2);
    std::vector<int> first(20);
    for (int i = 0; i < 20; ++i)
        first[i] = i;
    EXPECT_EQ(ChooseMarchingSquads(equal, 20), first);
}

TEST(AIAttackRulesTest, AMovingSquadIsBusyForAWhile)
{
    EXPECT_TRUE(IsSquadBusy(1000, 1185, 0));
    EXPECT_FALSE(IsSquadBusy(1000, 1186, 0));
    EXPECT_TRUE(IsSquadBusy(1000, 1186, High(1)));
    EXPECT_TRUE(IsSquadBusy(1000, 1000 + 185 + 127, High(0xFF)));
    EXPECT_FALSE(IsSquadBusy(1000, 1000 + 185 + 128, High(0xFF)));
}
}
