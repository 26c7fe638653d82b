// Links that change, through the commands that change them: when a link
// moves from one object to another the old side no longer lists it, the
// new side lists it once, and the same command given twice changes nothing
// more. One table per link: a trading building's destination and a unit's
// group.

#include "Units/Building/TradingBuildingRole.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/tests/CommandFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace PlayerCommand;

namespace
{
// Shortens the name for the three BuildingOfKind calls below.
constexpr int KIND_TRADE = HouseKind::TRADE;

class LinksReplacedTest : public CommandFixture
{
protected:
    // Counts the entries instead of asking whether one exists, so a building listed twice reads as
    // 2 and fails a row that expects 1.
    static int Listed(int building, int id)
    {
        const std::list<uint16_t>& ids = GetBuilding(building)->GetInhabitants().GetIds();
        return int(std::count(ids.begin(), ids.end(), uint16_t(id)));
    }

    // GetGroupIds gives a bare array without an end mark; its length comes from GetGroupCount for
    // the same player and group, so both calls must name the same pair.
    static int InGroup(int player, int group, int id)
    {
        const uint16_t* ids = g_cGroupMgr.GetGroupIds(player, group);
        return int(std::count(ids, ids + g_cGroupMgr.GetGroupCount(player, group), uint16_t(id)));
    }
};
}  // namespace

TEST_F(LinksReplacedTest, ATradeDestinationMovedLeavesTheOldOneAndIsListedOnceByTheNew)
{
    const int source = BuildingOfKind(KIND_TRADE);
    const int first = BuildingOfKind(KIND_TRADE, OTHER);
    const int second = BuildingOfKind(KIND_TRADE);
    // An id of 0 means no building, and GetDestination also uses 0 for no destination, so a
    // missing building must stop the test here.
    ASSERT_TRUE(source && first && second);
    struct SStep
    {
        const char* m_pWhat;
        int m_iDestination;
        int m_iListedByFirst;
        int m_iListedBySecond;
    };
    // Each row starts from the links the row before left, so their order matters. The repeated
    // rows catch a list that gains a second entry, and the third row catches an old side that was
    // not cleared.
    const SStep steps[] = {
        {"to the first", first, 1, 0},
        {"to the first again", first, 1, 0},
        {"moved to the second", second, 0, 1},
        {"to the second again", second, 0, 1},
        {"back to the first", first, 1, 0},
        {"to itself: no destination", source, 0, 0},
    };
    for (const SStep& s : steps)
    {
        SCOPED_TRACE(s.m_pWhat);
        Execute(SET_TRADE_DESTINATION, source, s.m_iDestination, OWNER);
        const auto* role = CTradingBuildingRole::Of(source);
        ASSERT_NE(role, nullptr);
        // Naming the source as its own destination clears the link: the role reads back 0 and
        // neither building lists the source any more.
        EXPECT_EQ(role->GetDestination(), s.m_iDestination == source ? 0 : s.m_iDestination);
        EXPECT_EQ(Listed(first, source), s.m_iListedByFirst);
        EXPECT_EQ(Listed(second, source), s.m_iListedBySecond);
    }
}

TEST_F(LinksReplacedTest, AUnitGivenAnotherGroupLeavesItsOldGroup)
{
    const int unit = Probe(EntityKind::SETTLER, EntityFlag::COMMANDABLE, OWNER, SETTLER_SWORDSMAN_01)->GetId();
    const int other = Probe(EntityKind::SETTLER, EntityFlag::COMMANDABLE, OWNER, SETTLER_SWORDSMAN_01)->GetId();
    const std::vector<uint16_t> both = {uint16_t(unit), uint16_t(other)};
    const std::vector<uint16_t> alone = {uint16_t(unit)};
    struct SStep
    {
        const char* m_pWhat;
        int m_iGroup;
        std::vector<uint16_t> m_Ids;
        int m_iUnitIn3, m_iUnitIn5, m_iOtherIn3;
    };
    // The command sets the whole content of a group. The second unit stays in group 3 while the
    // first is away in group 5, but the last row names the first unit alone, so the second drops
    // out and its count goes from 1 to 0.
    const SStep steps[] = {
        {"both to group 3", 3, both, 1, 0, 1},
        {"both to group 3 again", 3, both, 1, 0, 1},
        {"the unit to group 5", 5, alone, 0, 1, 1},
        {"the unit to group 5 again", 5, alone, 0, 1, 1},
        {"the unit back to group 3, which it makes alone", 3, alone, 1, 0, 0},
    };
    for (const SStep& s : steps)
    {
        SCOPED_TRACE(s.m_pWhat);
        // The group number travels as the first parameter and the units as the id list.
        Execute(SET_GROUP, s.m_iGroup, 0, OWNER, s.m_Ids);
        EXPECT_EQ(InGroup(OWNER, 3, unit), s.m_iUnitIn3);
        EXPECT_EQ(InGroup(OWNER, 5, unit), s.m_iUnitIn5);
        EXPECT_EQ(InGroup(OWNER, 3, other), s.m_iOtherIn3);
    }
}
