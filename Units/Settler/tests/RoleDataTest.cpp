#include "Units/Settler/tests/SettlerFixture.h"

#include <set>

#include "Units/Settler/BuilderRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DiggerRole.h"
#include "Units/Settler/HunterRole.h"
#include "Units/Settler/PioneerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/UnitTypes.h"

namespace
{
// The bundled lists of the working roles use only task codes that the
// role's job step handles, and the tool-fetching conversions complete.
class RoleDataTest : public SettlerFixture
{
protected:
    void ExpectTasks(int race, int listId, const std::set<int>& handled)
    {
        const CJobList* list = m_pJobs->GetJobList(race, listId);
        ASSERT_NE(list, nullptr) << "race " << race << " list " << listId;
        ASSERT_FALSE(list->empty()) << "race " << race << " list " << listId;
        for (const CEntityTask& part : *list)
            EXPECT_EQ(handled.count(part.m_byTask), 1u) << "race " << race << " list " << listId << " task " << int(part.m_byTask);
    }
};

TEST_F(RoleDataTest, BundledListsUseOnlyTheTasksTheirRoleHandles)
{
    const std::set<int> carrier = {10, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 37, 38, 39};
    const std::set<int> builder = {7, 16, 17};
    const std::set<int> digger = {7, 10, 16, 17, 24};
    const std::set<int> house = {0, 1, 2, 3, 4, 5, 10, 17, 24};
    const std::set<int> hunter = {4, 7, 10, 13, 14, 16, 17, 19, 21, 24, 28};
    const std::set<int> free = {0, 1, 2, 4, 5, 10, 13, 14, 16, 17, 19, 21, 22, 24, 25, 28, 29, 30};
    const std::set<int> pioneer = {7, 10, 13, 16, 17, 24, 31, 37};
    for (int race = 0; race < CJobInfoMgr::RACE_COUNT; ++race)
    {
        for (int id : {139, 140, 141, 142, 143, 144, 226, 227, 228})
            ExpectTasks(race, id, carrier);
        const std::vector<uint8_t>& lists = GetSettlerTypeInfo(race, SettlerType::CARRIER).m_AnimLists;
        ASSERT_GE(lists.size(), 4u) << race;
        ExpectTasks(race, lists[0], carrier);
        ExpectTasks(race, lists[3], carrier);
        ExpectTasks(race, CBuilderRole::LIST_WORK, builder);
        ExpectTasks(race, CDiggerRole::LIST_CHECKIN, digger);
        ExpectTasks(race, CDiggerRole::LIST_DIG, digger);
        ExpectTasks(race, 150, house);
        for (int id : {CHunterRole::LIST_GO_HOME, CHunterRole::LIST_HARVEST, 168})
            ExpectTasks(race, id, hunter);
        for (const uint8_t id : GetSettlerTypeInfo(race, SETTLER_HUNTER).m_AnimLists)
            ExpectTasks(race, id, hunter);
        for (const uint8_t id : GetSettlerTypeInfo(race, SETTLER_WOODCUTTER).m_AnimLists)
            ExpectTasks(race, id, free);
        for (int id : {CPioneerRole::LIST_WORK, CPioneerRole::LIST_FORCE_WALK})
            ExpectTasks(race, id, pioneer);
        // The pioneer's work list goes on from a dig past the gathering
        // part and from a failed search onto it: search, work, gather.
        const CJobList& work = *m_pJobs->GetJobList(race, CPioneerRole::LIST_WORK);
        ASSERT_EQ(work.size(), 4u) << race;
        EXPECT_EQ(work[1].m_byTask, 31);
        EXPECT_EQ(work[2].m_byTask, 16);
        EXPECT_EQ(work[3].m_byTask, 13);
        EXPECT_GE(GetSettlerTypeInfo(race, SETTLER_HUNTER).m_AnimLists.size(), 2u);
        EXPECT_GE(GetSettlerTypeInfo(race, SETTLER_WOODCUTTER).m_AnimLists.size(), 2u);

        // A tool is fetched with GET_GOOD and the list ends with the type
        // change: GET_GOOD_CHANGE_JOB would wait for an event nobody sends.
        const struct
        {
            int m_iList;
            int m_iLast;
        } conversions[] = {{CCarrierRole::LIST_FETCH_TOOL, 26}, {CCarrierRole::LIST_FETCH_TOOL_TO_WORK, 39}};
        for (const auto& c : conversions)
        {
            const CJobList& list = *m_pJobs->GetJobList(race, c.m_iList);
            EXPECT_EQ(list.back().m_byTask, c.m_iLast) << race << " " << c.m_iList;
            EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const CEntityTask& p) { return p.m_byTask == 22; }));
            EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const CEntityTask& p) { return p.m_byTask == 20; }));
        }
    }
}
}  // namespace

namespace
{
// Every fighter of every people swings with a list of its own: a WORK part
// (a HEAL_ENTITY part in the medics' third list) of a known animation that
// ends within the scheduling ring's reach.
TEST_F(RoleDataTest, FightersHaveTheirSwingLists)
{
    constexpr uint8_t WORK = 16;
    constexpr uint8_t HEAL_ENTITY = 34;
    std::vector<int> fighters;
    for (int type = 29; type <= 44; ++type)
        fighters.push_back(type);
    fighters.push_back(46);
    for (int race = 0; race < CJobInfoMgr::RACE_COUNT; ++race)
    {
        std::vector<int> types = fighters;
        if (race == 3)
            types.push_back(54);
        for (const int type : types)
        {
            SCOPED_TRACE("race " + std::to_string(race) + " type " + std::to_string(type));
            const std::vector<uint8_t>& lists = GetSettlerTypeInfo(race, type).m_AnimLists;
            ASSERT_GE(lists.size(), 2u);
            const bool medic = type >= 35 && type <= 37;
            for (size_t index = 1; index < (medic ? 3u : 2u); ++index)
            {
                ASSERT_LT(index, lists.size());
                const CJobList* list = m_pJobs->GetJobList(race, lists[index]);
                ASSERT_NE(list, nullptr);
                ASSERT_FALSE(list->empty());
                const CEntityTask& swing = list->front();
                EXPECT_EQ(swing.m_byTask, index == 2 ? HEAL_ENTITY : WORK);
                EXPECT_GE(swing.m_byDuration, 1);
                EXPECT_LE(swing.m_byDuration, 31);
                EXPECT_GT(swing.m_sJob, 0);
                EXPECT_GT(m_Frames.GetSettlerFrameCount(race, swing.m_sJob), 0);
            }
        }
    }
}
}  // namespace
