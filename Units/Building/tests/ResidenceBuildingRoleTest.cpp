// The residences: their housing, the settlers they release one at a time
// beside the door, and the inactive settlers they count as released.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Units/Building/ResidenceBuildingRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "BaseLib/PersistStream.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/SpiralTable.h"

namespace
{
constexpr int RESIDENCE_SMALL = 40;
constexpr int CARRIER = 1;
constexpr int AI_NOBODY_LEFT = 8;

// The economy's side of the housing: the inactive settlers the test sets,
// and how often the settlers were balanced to the housing.
class CHousingSectors final : public CRecordingSector
{
public:
    int GetInactiveSettlerCount(int) const override { return m_iInactive; }
    void BalanceSettlersToCapacity() override { ++m_iBalanced; }

    int m_iInactive = 0;
    int m_iBalanced = 0;
};

void ReplaceInRecord(std::string& text, size_t record, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from, record);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class ResidenceTest : public BuildingTestFixture
{
protected:
    // After the world's set-up, which installs the fixture's sectors.
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        m_HousingSlot.emplace(&m_Housing);
    }
    void TearDown() override
    {
        m_HousingSlot.reset();
        BuildingTestFixture::TearDown();
    }

    // The Roman small residence with the beds and the pause given.
    static void LoadResidence(int settlers, int delay)
    {
        std::string info = ReadSourceFile("data/GameData/BuildingInfo.xml");
        const size_t record = info.find("<building id=\"BUILDING_RESIDENCESMALL\">");
        ASSERT_NE(record, std::string::npos);
        ReplaceInRecord(info, record, "<productiondelay>2</productiondelay>",
                        "<productiondelay>" + std::to_string(delay) + "</productiondelay>");
        ReplaceInRecord(info, record, "<dummyValue>8</dummyValue>", "<dummyValue>" + std::to_string(settlers) + "</dummyValue>");
        BuildingInfoTable::Get().LoadFromText(info, ReadSourceFile("data/GameData/BuildingTrigger.xml"));
    }

    int AddResidence() { return GetBuildingMgr().AddBuilding(CX + 6, CY + 4, 1, RESIDENCE_SMALL, false); }

    CResidenceBuildingRole& Role(int id) { return dynamic_cast<CResidenceBuildingRole&>(*GetBuilding(id)->GetRole()); }

    // Runs the world from the tick the residence was finished in (tick 0);
    // the ticks at which a settler came.
    std::vector<int> Run(int ticks)
    {
        std::vector<int> came;
        int alive = m_Settlers.Mgr().GetAliveCount();
        for (int t = 0; t <= ticks; ++t)
        {
            g_pMapObjectMgr->LogicUpdate();
            ++m_pClock->m_uTick;
            for (; alive < m_Settlers.Mgr().GetAliveCount(); ++alive)
                came.push_back(t);
        }
        return came;
    }

    int Count(int aiEvent) const { return int(std::count(m_Game.m_AIEvents.begin(), m_Game.m_AIEvents.end(), aiEvent)); }

    CBundledSettlers m_Settlers;
    CHousingSectors m_Housing;
    std::optional<TScopedService<IEcoSectorService>> m_HousingSlot;
};
}  // namespace

// The residence makes up the difference between its beds and the settlers
// that were put inactive: all of them, some, or none (the computer player
// hears at once that nothing is left), and it tells the computer player
// exactly once.
TEST_F(ResidenceTest, ReleasesItsBedsLessTheInactiveSettlers)
{
    struct SCase
    {
        int m_iBeds;
        int m_iInactive;
        int m_iReleased;
    };
    const SCase cases[] = {{10, 0, 10}, {10, 4, 6}, {10, 9, 1}, {10, 10, 0}, {10, 25, 0}, {0, 0, 0}, {254, 253, 1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iBeds << " beds, " << c.m_iInactive << " inactive");
        LoadResidence(c.m_iBeds, 0);
        m_Housing.m_iInactive = c.m_iInactive;
        m_Game.m_AIEvents.clear();
        m_Game.m_SettlersMade.clear();
        const int before = m_Settlers.Mgr().GetAliveCount();
        const int residents = m_Game.m_iResidents;
        const int balanced = m_Housing.m_iBalanced;
        const int id = AddResidence();
        ASSERT_NE(id, 0);
        EXPECT_EQ(m_Game.m_iResidents - residents, c.m_iBeds);
        EXPECT_EQ(m_Housing.m_iBalanced - balanced, 1);
        Run(31 * (c.m_iBeds + 3));
        EXPECT_EQ(m_Settlers.Mgr().GetAliveCount() - before, c.m_iReleased);
        EXPECT_EQ(m_Game.m_SettlersMade, std::vector<int>(size_t(c.m_iReleased), CARRIER));
        EXPECT_EQ(Count(AI_NOBODY_LEFT), c.m_iBeds > 0 && (c.m_iReleased > 0 || c.m_iInactive > 0) ? 1 : 0);
        EXPECT_EQ(Role(id).GetRemainingSettlers(), 0);
        EXPECT_FALSE(GetBuilding(id)->HasStateFlags(EntityFlag::SCHEDULED)) << "a residence with nobody left sleeps";
        GetBuilding(id)->Crush();
        EXPECT_EQ(m_Game.m_iResidents, residents) << "the beds go with the building";
        g_pMapObjectMgr->LogicUpdate();
    }
}

// A settler every 31 ticks without a pause; with a pause d one every
// 14 x (d + 2) + 1 ticks, the first 31 ticks after completion.
TEST_F(ResidenceTest, SettlersComeAtTheirPace)
{
    for (const int delay : {0, 1, 2, 5})
    {
        SCOPED_TRACE(delay);
        LoadResidence(4, delay);
        const int id = AddResidence();
        const int gap = delay == 0 ? 31 : 14 * (delay + 2) + 1;
        EXPECT_EQ(Run(31 + 3 * gap + 100), (std::vector<int>{31, 31 + gap, 31 + 2 * gap, 31 + 3 * gap}));
        GetBuilding(id)->Crush();
        g_pMapObjectMgr->LogicUpdate();
    }
}

// No free cell beside the door (here: no sector there) only costs a pause;
// the settler comes once there is room again. The stored residence goes on
// with the count it had.
TEST_F(ResidenceTest, AFailedReleaseWaitsAndTheCountIsStored)
{
    LoadResidence(3, 0);
    const int id = AddResidence();
    EXPECT_EQ(Run(31), (std::vector<int>{31}));
    std::ostringstream stored;
    Role(id).Store(stored);
    std::istringstream in(stored.str());
    ReadUInt32(in);
    const CResidenceBuildingRole loaded(in);
    EXPECT_EQ(loaded.GetReleased(), 1);
    std::ostringstream again;
    loaded.Store(again);
    EXPECT_EQ(again.str(), stored.str());

    // Every free cell near the door is taken.
    const SSpiralEntry* ring = &CSpiralTable::Get()[0];
    const CBuilding& b = *GetBuilding(id);
    const int dx = MapPosX(uint32_t(b.GetDoorPos())), dy = MapPosY(uint32_t(b.GetDoorPos()));
    std::vector<int> taken;
    for (int i = 0; i <= CSpiralTable::Get().GetRingLast(16); ++i)
    {
        const int cell = Cell(dx + ring[i].m_cDx, dy + ring[i].m_cDy);
        if (g_WorldManager.GetMovingEntityId(cell) == 0)
        {
            g_WorldManager.SetMovingEntityId(cell, 4000);
            taken.push_back(cell);
        }
    }
    EXPECT_TRUE(Run(100).empty());
    EXPECT_EQ(Role(id).GetRemainingSettlers(), 2);
    for (const int cell : taken)
        g_WorldManager.SetMovingEntityId(cell, 0);
    EXPECT_EQ(Run(62).size(), 2u);
    EXPECT_EQ(Role(id).GetRemainingSettlers(), 0);
}

// A stored residence of another version is refused.
TEST_F(ResidenceTest, AnotherStreamVersionIsRefused)
{
    LoadResidence(3, 0);
    std::ostringstream stored;
    Role(AddResidence()).Store(stored);
    std::string text = stored.str();
    // The role's own part is the last two numbers: version, released.
    const size_t released = text.find_last_not_of(' ');
    const size_t version = text.find_last_not_of(' ', text.find_last_of(' ', released));
    ASSERT_EQ(text[version], '1');
    for (const char other : {'0', '2'})
    {
        text[version] = other;
        std::istringstream in(text);
        ReadUInt32(in);
        EXPECT_THROW(CResidenceBuildingRole{in}, CKZInvalidMapException) << other;
    }
}
