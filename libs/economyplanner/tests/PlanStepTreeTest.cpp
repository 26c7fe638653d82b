/*
 * Tests the tree of planned building steps, in which a step's key spells its line of descent digit
 * by digit. The tests add steps, look them up by id or key, collect the path leading to a key into
 * a fixed array, and check proposed sites against such a path. They also cover the owner's claim
 * on the tree, whose release clears the keyed steps and starts the ids over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "libs/economyplanner/PlanStepTree.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace {

// x goes into the low 16 bits and y into the high 16. Coordinates must lie in 0 to 65535: a
// negative x would set bits in y's half.
uint32_t Pack(int32_t nX, int32_t nY) { return static_cast<uint32_t>(nX) | (static_cast<uint32_t>(nY) << 16); }

// The cell is derived from the key, x = key and y = key + 1, so a step can be recognised by its
// position: key 121 stands at (121, 122). Returns the new step's id.
int32_t AddKeyed(CPlanStepTree& tree, int32_t nKey, int32_t nType = 1) {
    return tree.AddStep(nType, nKey, nKey + 1, Pack(nKey, nKey + 1), 0, 0, nKey);
}

std::vector<int32_t> Keys(CPlanStepTree& tree, const SPathEntry* pEntries) {
    std::vector<int32_t> keys;
    // The first entry with type 0 ends the path. The index is tested first, so a full array isn't
    // read past its end.
    for (int32_t i = 0; i < PATH_ENTRY_COUNT && pEntries[i].nBuildingType != 0; ++i)
        keys.push_back(tree.GetStepKey(pEntries[i].nStepId));
    return keys;
}

TEST(PlanStepTree, KeysRelateAlongALineOfDescent) {
    const struct {
        int32_t nA;
        int32_t nB;
        bool bRelated;
    } cases[] = {{0, 5, false}, {5, 0, false}, {0, 0, true}, {12, 1, true}, {1, 12, true}, {13, 12, false},
                 {123, 1, true}, {7, 7, true}, {21, 1, false}, {10, 1, true}};
    // One key must be the leading digits of the other: 123 descends from 1, but 21 merely ends in
    // 1, and 13 and 12 are siblings. Key 0 is related to itself alone.
    for (const auto& c : cases)
        EXPECT_EQ(CPlanStepTree::AreKeysRelated(c.nA, c.nB), c.bRelated) << c.nA << " " << c.nB;
    // The child's digit is appended: 12 * 10 + 3.
    EXPECT_EQ(CPlanStepTree::MakeChildKey(12, 3), 123);
}

TEST(PlanStepTree, StepsGoUnderTheirDeepestRelatedStep) {
    CPlanStepTree tree;
    // Ids count up from 1 in the order of adding, whatever the keys are.
    EXPECT_EQ(AddKeyed(tree, 1), 1);
    EXPECT_EQ(AddKeyed(tree, 12), 2);
    EXPECT_EQ(AddKeyed(tree, 2), 3);
    ASSERT_EQ(tree.GetTopLevelCount(), 2);
    EXPECT_EQ(tree.GetTopLevel(0)->m_nKey, 1);
    ASSERT_EQ(tree.GetTopLevel(0)->m_children.GetCount(), 1);
    EXPECT_EQ(static_cast<CKeyedPlanStep*>(tree.GetTopLevel(0)->m_children.GetAt(0))->m_nKey, 12);
    EXPECT_EQ(tree.GetTopLevel(1)->m_nKey, 2);

    // A second step under key 1 stays outside the tree but keeps its id.
    const int32_t nAgain = tree.AddStep(5, 40, 41, Pack(40, 41), 0, 0, 1);
    EXPECT_EQ(nAgain, 4);
    EXPECT_EQ(tree.GetTopLevelCount(), 2);
    EXPECT_EQ(tree.GetTopLevel(0)->m_children.GetCount(), 1);
    EXPECT_EQ(tree.GetStepBuildingType(nAgain), 5);
    // The second argument filters by building type, with 0 accepting any: key 12 has type 1, so
    // asking for type 7 finds nothing and gives 0.
    EXPECT_EQ(tree.FindStepIdByKey(1, 0), 1);
    EXPECT_EQ(tree.FindStepIdByKey(12, 1), 2);
    EXPECT_EQ(tree.FindStepIdByKey(12, 7), 0);
    EXPECT_EQ(tree.FindStepIdByKey(3, 0), 0);

    // Unkeyed steps take ids but no place in the tree.
    EXPECT_EQ(tree.AddStep(9, 1, 1, Pack(1, 1), 0, 0, 0), 5);
    EXPECT_EQ(tree.GetUnkeyedCount(), 1);
    // An unkeyed step can't be found by its id, though it has used up 5; the next step gets 6.
    EXPECT_EQ(tree.FindStepById(5), nullptr);
    EXPECT_EQ(AddKeyed(tree, 121), 6);
    EXPECT_EQ(tree.GetStepKey(6), 121);
    int32_t nX = -1, nY = -1;
    EXPECT_TRUE(tree.GetStepCell(6, &nX, &nY));
    EXPECT_EQ(nX, 121);
    EXPECT_EQ(nY, 122);
    // An unknown id also resets both outputs, here overwriting the 121 and 122 of the call before.
    EXPECT_FALSE(tree.GetStepCell(99, &nX, &nY));
    EXPECT_EQ(nX, 0);
    EXPECT_EQ(nY, 0);
}

TEST(PlanStepTree, CollectPathTopLevelFirst) {
    CPlanStepTree tree;
    AddKeyed(tree, 1);
    AddKeyed(tree, 12);
    AddKeyed(tree, 123);
    AddKeyed(tree, 13);
    // Zeroed because type 0 marks an entry as free; CollectPath fills from the first free one.
    SPathEntry entries[PATH_ENTRY_COUNT] = {};
    EXPECT_TRUE(tree.CollectPath(123, entries));
    // Key 13 is in the tree but missing here, as it is a sibling of 12 and not an ancestor of 123.
    EXPECT_EQ(Keys(tree, entries), (std::vector<int32_t>{1, 12, 123}));
    EXPECT_EQ(entries[2].nPosition, Pack(123, 124));
    EXPECT_EQ(entries[2].nX, 123);

    SPathEntry none[PATH_ENTRY_COUNT] = {};
    EXPECT_FALSE(tree.CollectPath(4, none));
    EXPECT_EQ(none[0].nBuildingType, 0);
}

TEST(PlanStepTree, CollectPathKeepsTheArraysEnd) {
    CPlanStepTree tree;
    AddKeyed(tree, 1);
    AddKeyed(tree, 12);
    SPathEntry entries[PATH_ENTRY_COUNT] = {};
    // Leaves a single free place below the limit, while the path to 12 has two steps, 1 and 12.
    for (int32_t i = 0; i < PATH_ENTRY_LIMIT - 1; ++i) entries[i].nBuildingType = 3;
    // Still true, as one step did fit. The top-level step takes the last place and step 12 is
    // dropped.
    EXPECT_TRUE(tree.CollectPath(12, entries));
    EXPECT_EQ(entries[PATH_ENTRY_LIMIT - 1].nStepId, 1);
    // The entry at the limit has to stay empty, since its type 0 is what ends the path for a
    // reader.
    EXPECT_EQ(entries[PATH_ENTRY_LIMIT].nBuildingType, 0);
    // With no place left nothing is added, and the result is false.
    EXPECT_FALSE(tree.CollectPath(12, entries));
    EXPECT_EQ(entries[PATH_ENTRY_LIMIT].nBuildingType, 0);
}

TEST(PlanStepTree, ClaimAndRelease) {
    CPlanStepTree tree;
    EXPECT_TRUE(tree.Claim(7));
    // A second owner is refused while the first holds the tree.
    EXPECT_FALSE(tree.Claim(8));
    AddKeyed(tree, 1);
    AddKeyed(tree, 12);
    tree.AddStep(4, 0, 0, 0, 0, 0, 0);
    // A release by someone other than the owner fails and must leave both the steps and the owner
    // alone.
    EXPECT_FALSE(tree.Release(8));
    EXPECT_EQ(tree.FindStepIdByKey(12, 0), 2);
    EXPECT_EQ(tree.GetOwner(), 7u);

    EXPECT_TRUE(tree.Release(7));
    EXPECT_EQ(tree.GetOwner(), 0u);
    EXPECT_EQ(tree.FindStepById(2), nullptr);
    EXPECT_EQ(tree.GetTopLevelCount(), 0);
    // The unkeyed step survives the release, although the keyed ones are gone.
    EXPECT_EQ(tree.GetUnkeyedCount(), 1);
    // Ids start over at 1 after a release, so an id kept from before may now name a different
    // step.
    EXPECT_EQ(AddKeyed(tree, 5), 1);
    EXPECT_EQ(tree.GetStepKey(1), 5);
    // 0 means no owner, so it can't be used to release, even while the tree is unclaimed.
    EXPECT_FALSE(tree.Release(0));
}

TEST(PlanStepTree, SitesClearOfThePath) {
    CFakeEcoManager manager;
    SPathEntry entries[PATH_ENTRY_COUNT] = {};
    entries[0] = {1, 10, 10, 1, Pack(10, 10), 0};
    // Only this entry has a second position, (80, 80), against which the last two candidates are
    // measured.
    entries[1] = {3, 40, 40, 2, Pack(40, 40), Pack(80, 80)};
    // Stays empty: the path to check comes in through the entries, not from the tree's own steps.
    CPlanStepTree tree;
    const struct {
        uint32_t nCandidate;
        bool bFree;
    } cases[] = {
        {Pack(14, 10), false},  // within the first step's footprint
        {Pack(15, 10), true},
        {Pack(86, 87), false},  // the same 8-cell block as the building
        {Pack(88, 87), true},
    };
    // The fake manager calls 14 - 10 = 4 cells a conflict and 5 cells clear. For blocks, 86 / 8,
    // 87 / 8 and 80 / 8 all give 10, while 88 / 8 gives 11.
    for (const auto& c : cases)
        EXPECT_EQ(tree.IsSiteFreeOfPath(manager, 2, c.nCandidate, entries), c.bFree) << std::hex << c.nCandidate;
    EXPECT_TRUE(CPlanStepTree::IsSameBlock8(Pack(8, 15), Pack(15, 8)));
    // Each axis is tried alone: 7 lies in block 0 and 8 in block 1, and a difference in either x
    // or y is enough.
    EXPECT_FALSE(CPlanStepTree::IsSameBlock8(Pack(7, 8), Pack(8, 8)));
    EXPECT_FALSE(CPlanStepTree::IsSameBlock8(Pack(8, 7), Pack(8, 8)));
}

}  // namespace
