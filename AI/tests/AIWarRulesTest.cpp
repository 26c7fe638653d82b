// The war arithmetic of the computer players: the goal keys of the defence
// and offence evaluations, the tower guard's place, squad filling, the
// barracks' soldier orders, the weapon wishes, the intruder hunt's order and
// the mushroom-farm score, each against results worked out by hand.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "AI/AIWarRules.h"
#include "WorldCore/SpiralTable.h"

using namespace AIWarRules;

namespace
{
TEST(AIWarRulesTest, DefenceKeysWeighTheHostileStrengthFourTimes)
{
    // The key is (4 * hostile - own) * 4096 plus the hostile strength, the latter capped at 4095
    // so that it cannot spill into the weighted part. For 3 against 5: 12 - 5 = 7, then 7 * 4096 +
    // 3. The product can leave the 32-bit range, so the ends are pinned as well.
    struct SCase
    {
        int32_t hostile, own, influence;
    };
    const SCase cases[] = {
        {0, 0, 0},
        {3, 5, 7 * 4096 + 3},
        {1, 10, -6 * 4096 + 1},
        {0, 7, -7 * 4096},
        {5000, 0, 20000 * 4096 + 4095},  // the tie breaker is capped
        {1000000, 0, INT32_MAX},         // beyond the range: saturated
        {0, INT32_MAX, INT32_MIN},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(DefenceInfluenceScore(c.hostile, c.own), c.influence) << c.hostile << " vs " << c.own;

    // The same weighing without the shift and the tie breaker: 4 * 3 - 5 = 7.
    EXPECT_EQ(DefenceOwnerScore(3, 5), 7);
    EXPECT_EQ(DefenceOwnerScore(0, 9), -9);
    EXPECT_EQ(DefenceOwnerScore(10, 0), 40);
}

TEST(AIWarRulesTest, OffenceKeysPreferNearWeakAndRichTargets)
{
    // A higher key wins, so distances and strengths enter negated. The two strengths of the
    // influence key are simply added: 20 + 15 gives -35.
    EXPECT_EQ(OffenceDistanceScore(37), -37);
    EXPECT_GT(OffenceDistanceScore(10), OffenceDistanceScore(11));
    EXPECT_EQ(OffenceInfluenceScore(20, 15), -35);
    EXPECT_EQ(OffenceInfluenceScore(0, 0), 0);

    // Only kinds 4 (constant), 5 (linear) and 6 (square) count.
    struct SCase
    {
        // Indexed by resource kind, so the fifth number is kind 4.
        std::array<int32_t, 8> amounts;
        int32_t value;
    };
    // The value starts at 1 even with no resources at all. Kind 5 adds twice its amount, 5 giving
    // 10, and kind 6 three times the square, 4 giving 48. The amount of kind 4 changes nothing.
    // 100000 squared times 3 exceeds 32 bits and is held at INT32_MAX.
    const SCase cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {{9, 9, 9, 9, 7, 0, 0, 9}, 1},
        {{0, 0, 0, 0, 0, 5, 0, 0}, 1 + 10},
        {{0, 0, 0, 0, 0, 0, 4, 0}, 1 + 48},
        {{9, 9, 9, 9, 7, 5, 4, 9}, 1 + 10 + 48},
        {{0, 0, 0, 0, 0, 0, 100000, 0}, INT32_MAX},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(OffenceResourceScore(c.amounts), c.value);
}

// A 10 x 10 map owned by player 1, all of walkable sector 3, with single
// cells changed by the test.
struct SGuardMap
{
    // Cells that differ from the default, by column and row.
    std::map<std::pair<int, int>, SGuardCell> m_Changed;

    SGuardCell operator()(int x, int y) const
    {
        // Outside the map the answer is an empty cell, whose first field is false; the walk has to
        // stop on that, as it gets no other sign of the edge.
        if (x < 0 || y < 0 || x >= 10 || y >= 10)
            return {};
        const auto it = m_Changed.find({x, y});
        return it != m_Changed.end() ? it->second : SGuardCell{true, 1, 3};
    }
};

TEST(AIWarRulesTest, TheGuardWalkStopsAtTheEdgeForeignLandAndOtherSectors)
{
    struct SCase
    {
        const char* what;
        int flagX;
        std::vector<std::pair<int, SGuardCell>> changed;  // cells of row 5 by column
        int count;
    };
    // A cell of the wanted sector counts 2 and one without a sector 1. From column 5 the walk sees
    // columns 6 to 9: two unsectored and two normal cells make 1 + 1 + 2 + 2 = 6. The owner is
    // checked before the sector, so foreign land without a sector counts nothing.
    const SCase cases[] = {
        {"eight own cells", 1, {}, 16},
        {"the map edge after four", 5, {}, 8},
        {"another owner at the third", 5, {{8, {true, 2, 3}}}, 4},
        {"unsectored cells count one", 5, {{6, {true, 1, 0}}, {7, {true, 1, 0}}}, 1 + 1 + 2 + 2},
        {"another sector ends the walk", 5, {{7, {true, 1, 4}}}, 2},
        {"foreign land without a sector ends it too", 5, {{6, {true, 2, 0}}}, 0},
    };
    for (const SCase& c : cases)
    {
        SGuardMap map;
        for (const auto& [x, cell] : c.changed)
            map.m_Changed[{x, 5}] = cell;
        // Walks along row 5 in steps of (1, 0) from the flag, looking for sector 3. The flag's own
        // cell is not counted.
        EXPECT_EQ(CountGuardSteps(c.flagX, 5, 1, 0, 3, map), c.count) << c.what;
    }

    // The flag's own owner is what the cells are compared with.
    SGuardMap foreignFlag;
    // Only the flag's cell changes hands, so the first step already meets another owner, although
    // player 1 holds the rest of the map.
    foreignFlag.m_Changed[{5, 5}] = {true, 2, 3};
    EXPECT_EQ(CountGuardSteps(5, 5, 1, 0, 3, foreignFlag), 0);
    // Diagonal: (1, 1) from (2, 2) reaches (9, 9) after seven cells.
    EXPECT_EQ(CountGuardSteps(2, 2, 1, 1, 3, SGuardMap{}), 14);
}

TEST(AIWarRulesTest, TheGuardTakesTheBestDirectionWithItsNeighbours)
{
    // Each direction scores four times its own count plus the counts of its two neighbours on the
    // ring of six. For 3, 0, 3, 2, 0, 0, direction 0 gets 12, direction 2 gets 12 + 2 = 14 and
    // direction 3 gets 8 + 3 = 11, so 2 wins. On a tie the lower number stays, and -1 means that
    // no direction counted anything.
    struct SCase
    {
        std::array<int, 6> counts;
        int direction;
    };
    const SCase cases[] = {
        {{0, 0, 0, 0, 0, 0}, -1},
        {{0, 0, 4, 0, 0, 0}, 2},
        {{2, 0, 0, 0, 0, 3}, 5},  // 8 + 3 against 12 + 2
        {{2, 0, 2, 0, 0, 0}, 0},  // equal: the first
        {{1, 0, 1, 0, 0, 1}, 0},  // direction 0 and 5 are neighbours
        {{3, 0, 3, 2, 0, 0}, 2},  // the neighbour lifts 2 over 0
        {{0, 9, 0, 0, 0, 0}, 1},
        {{1, 0, 0, 0, 0, 0}, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ChooseGuardDirection(c.counts), c.direction);
    // A direction that counted nothing is never taken, however strong its neighbours.
    EXPECT_EQ(ChooseGuardDirection({5, 0, 5, 0, 0, 0}), 0);
}

TEST(AIWarRulesTest, SquadsAreFilledTowardsTwoSwordsmenPerBowman)
{
    struct SCase
    {
        const char* what;
        // The four numbers are swordsmen, bowmen, third kind and leaders, for the squad as it
        // stands and for the units waiting.
        SSquadMembers squad, pools;
        int wanted;
        SSquadMembers added;
    };
    // An empty squad splits the wanted number in halves, and swordsmen already present raise the
    // swordsman share: 8 of them turn 6 wanted into 5 and 1. When one pool runs short the other
    // fills the gap, as 3 and 7 for 10 wanted. The third kind and the leader do not depend on the
    // wanted number: 12 + 6 fighters allow 18 / 6 = 3, less the one present makes 2, and a leader
    // joins only if the squad has none.
    const SCase cases[] = {
        {"few swordsmen: the bowmen make up", {}, {3, 20, 0, 0}, 10, {3, 7, 0, 0}},
        {"an empty squad takes halves", {}, {20, 20, 0, 0}, 10, {5, 5, 0, 0}},
        {"a squad of swordsmen takes more swordsmen", {8, 0, 0, 1}, {20, 20, 0, 0}, 6, {5, 1, 0, 0}},
        {"a negative swordsman share is none", {0, 10, 0, 1}, {20, 20, 0, 0}, 6, {0, 6, 0, 0}},
        {"odd counts truncate", {3, 0, 0, 1}, {20, 20, 0, 0}, 2, {1, 1, 0, 0}},
        {"few bowmen: the swordsmen make up", {}, {20, 2, 0, 0}, 10, {8, 2, 0, 0}},
        {"no more than the pools hold", {}, {3, 4, 0, 0}, 10, {3, 4, 0, 0}},
        {"nothing wanted", {}, {3, 4, 0, 0}, -5, {0, 0, 0, 0}},
        {"one third-kind unit per six fighters, and a leader", {12, 6, 1, 0}, {10, 10, 5, 1}, 0, {0, 0, 2, 1}},
        {"at most four third-kind units", {30, 12, 0, 1}, {0, 0, 9, 1}, 0, {0, 0, 4, 0}},
        {"no more third-kind units than wait", {30, 12, 0, 1}, {0, 0, 2, 0}, 0, {0, 0, 2, 0}},
        {"never more than asked for", {30, 0, 0, 1}, {20, 20, 0, 0}, 2, {2, 0, 0, 0}},
        {"the counts before the new members decide the third kind", {5, 0, 0, 1}, {20, 20, 9, 0}, 12, {7, 5, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        // The result holds only the additions; the members already in the squad are not part of
        // it.
        const SSquadMembers got = ComposeSquad(c.squad, c.pools, c.wanted);
        EXPECT_EQ(got.m_iSwordsmen, c.added.m_iSwordsmen) << c.what;
        EXPECT_EQ(got.m_iBowmen, c.added.m_iBowmen) << c.what;
        EXPECT_EQ(got.m_iThirdKind, c.added.m_iThirdKind) << c.what;
        EXPECT_EQ(got.m_iLeaders, c.added.m_iLeaders) << c.what;
    }
}

TEST(AIWarRulesTest, EachPeopleHasItsBarracksOrders)
{
    using Orders = std::vector<std::pair<int, int>>;
    // Pairs of settler type and count. The orders are compared as a vector, so their sequence
    // counts too.
    const Orders basic = {{29, 12}, {32, 12}, {44, 12}};
    const Orders mixA = {{30, 8}, {31, 8}, {33, 2}};  // the random bit clear
    const Orders mixB = {{30, 2}, {33, 8}, {34, 8}};  // the random bit set
    // Takes the first list by value, so extending it leaves the shared lists as they are.
    auto join = [](Orders a, const Orders& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct SCase
    {
        int people, level;
        bool mix, medics;
        Orders orders;
    };
    // The random bit picks one of the two mixes from level 2 on and has no effect at level 1. The
    // specialists of peoples 1 and 2 follow the mix, and people 1 has them at level 2 already.
    // People 3 gets an empty list whatever the other inputs say.
    const SCase cases[] = {
        {0, 1, true, true, basic},  // level 1: the basic soldiers only
        {1, 1, false, false, basic},
        {0, 2, false, false, join(basic, mixA)},
        {0, 3, true, true, join(join(basic, mixB), {{35, 1}, {36, 1}, {37, 1}})},
        {1, 2, true, false, join(join(basic, mixB), {{38, 12}, {39, 4}})},
        {1, 3, false, true, join(join(basic, mixA), {{38, 12}, {39, 4}})},  // no medics but Romans'
        {2, 3, false, false, join(join(basic, mixA), {{41, 12}, {42, 4}})},
        {3, 3, true, true, {}},  // the Dark Tribe recruits at its temple
    };
    for (const SCase& c : cases)
    {
        Orders got;
        for (const SSoldierOrder& order : RecruitmentOrders(c.people, c.level, c.mix, c.medics))
            got.emplace_back(order.m_iSettlerType, order.m_iCount);
        EXPECT_EQ(got, c.orders) << "people " << c.people << " level " << c.level << " mix " << c.mix;
    }

    // The first argument goes into the upper 16 bits and the settler type into the lower.
    EXPECT_EQ(RecruitmentParameter(7, 29), 7 * 65536 + 29);
    EXPECT_EQ(RecruitmentParameter(7, RECRUITMENT_RESET_TYPE), 7 * 65536 + 61);
}

TEST(AIWarRulesTest, WeaponWishesFollowTheSwordBowBalance)
{
    // A negative balance asks for swords and a positive one for bows.
    struct SCase
    {
        int32_t balance;
        int swords, bows;
    };
    // Both sides of each border are listed: up to 6 either way the wishes are equal, up to 12 the
    // stronger side drops to 4, and beyond that to 0. The two extremes guard against arithmetic on
    // the balance, since negating INT32_MIN overflows.
    const SCase cases[] = {
        {INT32_MIN, 16, 0}, {-13, 16, 0}, {-12, 12, 4}, {-7, 12, 4}, {-6, 12, 12}, {0, 12, 12},
        {6, 12, 12},        {7, 4, 12},   {12, 4, 12},  {13, 0, 16}, {INT32_MAX, 0, 16},
    };
    for (const SCase& c : cases)
    {
        const SWeaponWish wish = WeaponWishes(c.balance);
        EXPECT_EQ(wish.m_iSwords, c.swords) << c.balance;
        EXPECT_EQ(wish.m_iBows, c.bows) << c.balance;
    }
}

TEST(AIWarRulesTest, TheFourthWeaponArmourAndTheSoldierLimit)
{
    struct SFourth
    {
        int level;
        int32_t swords, bows, third;
        uint32_t draw;
        int wish;
    };
    // A wish needs a level above 1, more than 10 swordsmen and a third strength below an eighth of
    // the other two together. The upper half of the draw then gives 1 to 4: 2 becomes 3, 0xFF
    // leaves 3 on division by 4 and becomes 4, and 0 becomes 1.
    const SFourth fourth[] = {
        {2, 11, 29, 4, 0x00020000, 3},  // 4 below (11 + 29) / 8 = 5
        {3, 11, 29, 4, 0x00FF0000, 4},
        {1, 11, 29, 4, 0x00030000, 0},  // not at level 1
        {2, 10, 30, 0, 0x00030000, 0},  // swordsmen not above 10
        {2, 11, 29, 5, 0x00030000, 0},  // the third kind strong enough
        {2, 40, 0, 4, 0x0000FFFF, 1},   // the low half of the draw is not read
    };
    for (const SFourth& c : fourth)
        EXPECT_EQ(FourthWeaponWish(c.level, c.swords, c.bows, c.third, c.draw), c.wish)
            << c.level << " " << c.swords << " " << c.bows << " " << c.third;

    // The wish is half the first number's lead over the second, truncated and kept within 0 to 2:
    // a lead of 3 gives 1, 5 gives 2, 8 still gives 2, and a deficit gives 0.
    const std::pair<std::pair<int, int>, int> armour[] = {
        {{0, 0}, 0}, {{3, 0}, 1}, {{5, 0}, 2}, {{9, 1}, 2}, {{5, 3}, 1}, {{1, 6}, 0},
    };
    for (const auto& [in, wish] : armour)
        EXPECT_EQ(ArmourWish(in.first, in.second), wish) << in.first << " " << in.second;

    struct SLimit
    {
        const char* what;
        int32_t swords, bows, total;
        int absolute, relative;
        int64_t team;
        bool reached;
    };
    // The total must exceed each limit that is set, and 0 switches a limit off. 60 percent of a
    // team of 100 is 60, which a total of 60 does not exceed. Besides that it takes more than 15
    // swordsmen, more than 10 bowmen and a difference between swordsmen and twice the bowmen of at
    // most 30 either way.
    const SLimit limits[] = {
        {"past the absolute limit, no relative one", 40, 20, 60, 50, 0, 0, true},
        {"at the absolute limit", 40, 20, 50, 50, 0, 0, false},
        {"no absolute limit", 40, 20, 60, 0, 0, 0, false},
        {"past both", 40, 20, 60, 50, 50, 100, true},       // half of 100 is below 60
        {"within the relative one", 40, 20, 60, 50, 60, 100, false},
        {"swordsmen too few", 15, 11, 60, 50, 0, 0, false},
        {"bowmen too few", 20, 10, 60, 50, 0, 0, false},
        {"unbalanced", 53, 11, 60, 50, 0, 0, false},         // 53 - 22 = 31
        {"just balanced", 52, 11, 60, 50, 0, 0, true},       // 52 - 22 = 30
        {"unbalanced the other way", 16, 24, 60, 50, 0, 0, false},  // 16 - 48 = -32
    };
    for (const SLimit& c : limits)
        EXPECT_EQ(SoldierLimitReached(c.swords, c.bows, c.total, c.absolute, c.relative, c.team), c.reached) << c.what;

    // Here the first argument is the lower half and the second the upper, the reverse of
    // RecruitmentParameter.
    EXPECT_EQ(WeaponEventFirst(12, 4), 12 + 4 * 65536);
    EXPECT_EQ(WeaponEventSecond(3, 2), 3 + 2 * 65536);
}

TEST(AIWarRulesTest, TheIntruderHuntVisitsTheSixKindsInTurn)
{
    std::vector<int> kinds;
    int cursor = 0;
    for (int i = 0; i < 7; ++i)
    {
        // The cursor moves before it is used, so a hunt that starts at 0 begins with the second
        // entry of the table and reaches the first one on the sixth turn. The seventh turn repeats
        // the first.
        cursor = NextIntruderCursor(cursor);
        kinds.push_back(INTRUDER_KINDS[cursor]);
    }
    EXPECT_EQ(kinds, (std::vector<int>{48, 49, 47, 50, 45, 46, 48}));
    // A cursor outside the table starts over at 0 instead of indexing past either end.
    EXPECT_EQ(NextIntruderCursor(-1), 0);
    EXPECT_EQ(NextIntruderCursor(99), 0);
}

// A 120 x 120 map of mountain ground with a geologist at (60, 60): the test
// says which cells are reachable land of no enemy.
struct SGeologistMap
{
    // The ground defaults to the kind that geologists look for; a test passes another one to make
    // the ground the only obstacle.
    explicit SGeologistMap(std::function<bool(int, int)> serves, uint8_t ground = GEOLOGIST_GROUND)
        : m_Serves(std::move(serves)), m_byGround(ground)
    {
    }

    std::function<bool(int, int)> m_Serves;
    uint8_t m_byGround;

    SGeologistCell operator()(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= 120 || y >= 120)
            return {};
        const bool serves = m_Serves(x, y);
        // Both conditions come from the one predicate, so in these tests they hold or fail
        // together.
        return {true, m_byGround, serves, serves};
    }
};

TEST(AIWarRulesTest, GeologistsSeekMountainLandTwelveToFiftyAway)
{
    int tx = -1, ty = -1;
    SGeologistMap all{[](int, int) { return true; }};
    ASSERT_TRUE(FindGeologistTarget(60, 60, 120, all, tx, ty));
    // The search starts at ring 12, whose first cell lies straight to the right: 60 + 12 = 72.
    EXPECT_EQ(std::make_pair(tx, ty), std::make_pair(72, 60));  // the first cell at distance 12

    // The first cell fails; one five to its right serves.
    SGeologistMap right{[](int x, int y) { return x == 77 && y == 60; }};
    // From each cell visited on the spiral the search also tries cells to its right in the same
    // row, and 77 is 72 + 5.
    ASSERT_TRUE(FindGeologistTarget(60, 60, 120, right, tx, ty));
    EXPECT_EQ(std::make_pair(tx, ty), std::make_pair(77, 60));

    // Thirteen to the right of the first cell is still tried, fourteen no
    // longer: then the second cell visited (13 entries on) serves first.
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The spiral is visited in strides of 13 entries, so this is where the search goes after the
    // first cell and its row.
    const SSpiralEntry& second = spiral[spiral.GetRingFirst(12) + 13];
    const int sx = 60 + second.m_cDx, sy = 60 + second.m_cDy;
    // 85 is 72 + 13 and still within the row, so it wins although the second cell would serve too.
    // 86 is one too far, and the second cell is taken.
    for (const auto& [rightX, expected] :
         {std::make_pair(85, std::make_pair(85, 60)), std::make_pair(86, std::make_pair(sx, sy))})
    {
        // The init capture copies rightX, because C++17 does not let a lambda capture a structured
        // binding directly.
        SGeologistMap map{[&, rightX = rightX](int x, int y) { return (x == rightX && y == 60) || (x == sx && y == sy); }};
        ASSERT_TRUE(FindGeologistTarget(60, 60, 120, map, tx, ty));
        EXPECT_EQ(std::make_pair(tx, ty), expected) << rightX;
    }

    SGeologistMap none{[](int, int) { return false; }};
    // The search gives up after its last ring and reports failure instead of going on over the
    // whole map.
    EXPECT_FALSE(FindGeologistTarget(60, 60, 120, none, tx, ty));

    // Other ground is never the target, whatever else holds.
    SGeologistMap flat{[](int, int) { return true; }, 0x21};
    EXPECT_FALSE(FindGeologistTarget(60, 60, 120, flat, tx, ty));

}

TEST(AIWarRulesTest, MushroomFarmsAreScoredByContestAndDistance)
{
    struct SCase
    {
        const char* what;
        // The strengths decide whether the land is contested and whether the player is weak there;
        // both distances lower the score.
        SMushroomFarmView farm;  // random, total, own, distance, home distance
        int32_t nearDistance, farDistance, score;
    };
    // The base is random + 4 * (total - own) - own / 2 - home distance / 8 - distance, with
    // whole-number divisions. The second case gives 7 + 80 - 5 - 5 - 20 = 57, then 50 for being
    // weak on contested land and 10 more for being near home, 117 in all. An own strength of 16
    // still counts as weak and 17 does not. Each step below the near distance costs 8 and each
    // step beyond the far one 32, so 20 steps too far take off 640.
    const SCase cases[] = {
        {"quiet land", {0, 0, 0, 20, 40}, 10, 100, -5 - 20},
        {"contested, weak, near home", {7, 30, 10, 20, 40}, 10, 100, 7 + 80 - 5 - 5 - 20 + 50 + 10},
        {"contested but strong", {7, 30, 17, 20, 40}, 10, 100, 7 + 52 - 5 - 8 - 20},
        {"an own influence of 16 is still weak", {0, 20, 16, 0, 60}, 0, 100, 16 - 7 - 8 + 50},
        {"contested, weak, not near home", {0, 10, 0, 0, 60}, 0, 100, 40 - 7 + 50},
        {"nearer than the near distance", {0, 0, 0, 4, 16}, 10, 100, -2 - 4 + 8 * (4 - 10)},
        {"further from home than the far distance", {31, 0, 0, 0, 120}, 0, 100, 31 - 15 + 32 * (100 - 120)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(MushroomFarmScore(c.farm, c.nearDistance, c.farDistance), c.score) << c.what;
}
}
