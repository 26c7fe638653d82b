/*
 * Covers the indexed item list and the plan records. The list tests edit a list of small named
 * elements and read it back as a string, which shows the order and checks each element's stored
 * index at once. The record tests look at how alternatives are ordered by priority, how required
 * and optional ones get their costs, and how state fields are numbered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "libs/economyplanner/ItemList.h"
#include "libs/economyplanner/PlanRecords.h"

namespace {

// An element with a value of its own and a name to follow it by.
class CValued : public CListItem {
public:
    CValued(double dValue, char cName) : m_dValue(dValue), m_cName(cName) {}
    // The argument is ignored, so the sort key a test passes to SortAscending makes no difference.
    double GetSortValue(int32_t) const override { return m_dValue; }
    double m_dValue;
    char m_cName;
};

// Besides giving the order, this checks that every m_nIndex equals its position, so each call
// after an edit also tests the renumbering. The cast relies on the list holding nothing but
// CValued.
std::string Names(CItemList& list) {
    std::string names;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* pItem = static_cast<CValued*>(list.GetAt(i));
        EXPECT_EQ(pItem->m_nIndex, i);
        names += pItem->m_cName;
    }
    return names;
}

TEST(ItemList, GetAtOutsideTheListIsNull) {
    CItemList list;
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.Append(new CValued(1, 'a'));
    list.Append(new CValued(2, 'b'));
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    // The cursor (last appended) must not hide an earlier element.
    EXPECT_EQ(static_cast<CValued*>(list.GetAt(0))->m_cName, 'a');
}

TEST(ItemList, InsertAndRemoveRenumber) {
    CItemList list;
    for (char c : {'a', 'b', 'c'}) list.Append(new CValued(0, c));
    // The return value is the new count: three elements plus one.
    EXPECT_EQ(list.InsertAt(new CValued(0, 'x'), 0), 4);
    EXPECT_EQ(Names(list), "xabc");
    EXPECT_EQ(list.InsertAt(new CValued(0, 'y'), 2), 5);
    EXPECT_EQ(Names(list), "xaybc");
    // An index past the end appends: 9 in a list of five puts z last.
    EXPECT_EQ(list.InsertAt(new CValued(0, 'z'), 9), 6);
    EXPECT_EQ(Names(list), "xaybcz");

    // Index 6 is one past the last of six elements, so nothing is removed and the result is 0; a
    // successful removal returns 1.
    EXPECT_EQ(list.RemoveAt(6), 0);
    EXPECT_EQ(Names(list), "xaybcz");
    EXPECT_EQ(list.RemoveAt(2), 1);
    EXPECT_EQ(Names(list), "xabcz");
    EXPECT_EQ(list.Remove(list.GetAt(0)), 1);
    EXPECT_EQ(Names(list), "abcz");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.RemoveAt(0), 0);
}

TEST(ItemList, SortAscendingKeepsEqualValuesInOrder) {
    CItemList list;
    const std::vector<std::pair<double, char>> items = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
    for (const auto& [dValue, cName] : items) list.Append(new CValued(dValue, cName));
    list.SortAscending(0);
    // The two 1s come first as b, e, then the 2 as d, then the 3s as a, c: equal values keep the
    // order in which they were appended.
    EXPECT_EQ(Names(list), "bedac");
}

TEST(ItemList, SortEndsOnValuesOneRoundingStepApart) {
    // 1 + 2^-24 rounds to 1 at single precision and 1 + 2^-23 stays: each
    // compares below the other's rounded value, which must not swap forever.
    CItemList list;
    list.Append(new CValued(1.0 + 1.0 / (1 << 23), 'a'));
    list.Append(new CValued(1.0 + 1.0 / (1 << 24) + 1.0 / (1 << 25), 'b'));
    list.SortAscending(0);
    // What counts is that the sort returns at all and loses no element; the order of the two is
    // left open.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(PlanRecords, AlternativesStandInDescendingPriority) {
    CPlanAlternativeList alternatives;
    const int32_t aPriorities[] = {0, 5, 0, 5};
    for (int32_t nGoal = 0; nGoal < 4; ++nGoal) {
        auto* pCost = new CPlanCost();
        // Set before Add, as no separate sort call follows. Priorities 0, 5, 0, 5 put goals 1 and
        // 3 ahead of 0 and 2, and ties keep the order of adding.
        pCost->SetPriority(aPriorities[nGoal]);
        alternatives.Add(nGoal, new CPlanState(), pCost);
    }
    // Stops the test here on a wrong count, before the loop could dereference a null element.
    ASSERT_EQ(alternatives.GetCount(), 4);
    std::vector<int32_t> goals;
    for (int32_t i = 0; i < 4; ++i) goals.push_back(alternatives.GetAt(i)->m_nGoal);
    EXPECT_EQ(goals, (std::vector<int32_t>{1, 3, 0, 2}));
}

TEST(PlanRecords, RequiredAndOptionalAlternatives) {
    CPlanAlternativeList alternatives;
    alternatives.AddRequired(1, new CPlanState(1, 2, 3, 4));
    auto* pCost = new CPlanCost();
    // Set to 1 on purpose: the later check for 0 shows that AddOptional overwrites the caller's
    // value.
    pCost->m_nRequired = 1;
    alternatives.AddOptional(2, new CPlanState(), pCost);
    // Passed without a cost, yet m_pCost is dereferenced below, so the list has to supply one
    // itself.
    alternatives.AddOptional(3, new CPlanState());
    EXPECT_EQ(alternatives.GetAt(0)->m_pCost->m_nRequired, 1);
    EXPECT_EQ(alternatives.GetAt(1)->m_pCost->m_nRequired, 0);
    EXPECT_EQ(alternatives.GetAt(2)->m_pCost->m_nRequired, 0);
    const CPlanCost defaults;
    EXPECT_EQ(defaults.m_nDirection, 1);
    EXPECT_EQ(defaults.m_nCombination, 0);
    EXPECT_EQ(defaults.m_nDepthBound, 0);
    EXPECT_EQ(defaults.m_nCandidateLimit, 0);
}

TEST(PlanRecords, StateFieldsAndEquality) {
    CPlanState state(1, 2, 3, 4);
    const CPlanState same(1, 2, 3, 4);
    // Fields are numbered 1 to 4; 0 and 5 fall just outside and must leave the state unchanged.
    state.SetField(0, 9);
    state.SetField(5, 9);
    EXPECT_TRUE(state.Equals(same));
    const struct {
        int32_t n;
        CPlanState expected;
    } cases[] = {{1, {9, 2, 3, 4}}, {2, {1, 9, 3, 4}}, {3, {1, 2, 9, 4}}, {4, {1, 2, 3, 9}}};
    for (const auto& c : cases) {
        // Starts from a fresh copy each time, so exactly one field differs from the original.
        CPlanState changed(same);
        changed.SetField(c.n, 9);
        EXPECT_TRUE(changed.Equals(c.expected)) << c.n;
        EXPECT_FALSE(changed.Equals(same)) << c.n;
    }
}

}  // namespace
