// The forester's and the healer's huts: the forester's worker leaves by
// the door to plant, the healer heals the wounded of its side on its flag
// and calls the idle wounded of its working area to it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/PersistStream.h"
#include "Units/Building/SimpleBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"

namespace
{
constexpr int FORESTER_HUT = 2;
constexpr int HEALER_HUT = 27;
constexpr int SWORDSMAN = 29;

class SimpleBuildingTest : public WorkerBuildingFixture
{
protected:
    std::vector<CEntityEvent> Sent(int id)
    {
        auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id));
        std::vector<CEntityEvent> events;
        for (const CEntityEvent& event : settler->GetEvents())
            events.push_back(event);
        settler->ClearEvents();
        return events;
    }
    // A wounded settler of the player at the cell.
    int Wounded(int x, int y, int player)
    {
        const int id = m_Settlers->Mgr().CreateSettler(x, y, player, SWORDSMAN, 0);
        g_pMapObjectMgr->GetEntity(id)->Damage(3);
        return id;
    }

    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        m_PreviousAlliances = PlayerAllianceTables;
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 1, 4, 5, 6, 7, 8};  // 1 and 3 allied
        SetPlayerAlliances(alliance);
    }
    void TearDown() override
    {
        PlayerAllianceTables = m_PreviousAlliances;
        WorkerBuildingFixture::TearDown();
    }

    CBuilding* m_pBuilding = nullptr;
    int m_iWorker = 0;
    SPlayerAllianceTables m_PreviousAlliances;
};
}  // namespace

// The forester's worker is put at the door, whose cell takes its id: the
// building's own cell keeps the building, which is still found there and
// can be crushed.
TEST_F(SimpleBuildingTest, TheForestersWorkerLeavesByTheDoor)
{
    CSimpleBuildingRole& role = AddManned<CSimpleBuildingRole>(FORESTER_HUT, m_pBuilding, m_iWorker);
    IEntity& worker = *g_pMapObjectMgr->GetEntity(m_iWorker);
    worker.RemoveFromMap();  // inside, as the job steps leave it
    Sent(m_iWorker);
    std::vector<CEntityEvent> sent;
    for (int i = 0; i < 20 && sent.empty(); ++i)
    {
        RunToReady(role, *m_pBuilding);
        role.LogicUpdate(*m_pBuilding);
        sent = Sent(m_iWorker);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_iType, SettlerEvent::PLANT);
    EXPECT_NE(sent[0].m_aiArgs[2], 0) << "a tree type";
    EXPECT_EQ(worker.GetPosition(), m_pBuilding->GetDoorPos());
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(m_pBuilding->GetDoorCellIndex()), m_iWorker);
    EXPECT_TRUE(worker.HasStateFlags(EntityFlag::VISIBLE));
    EXPECT_FALSE(worker.HasStateFlags(EntityFlag::OFF_MAP));
    EXPECT_EQ(g_WorldManager.GetBuildingAt(m_pBuilding->GetX(), m_pBuilding->GetY()), m_pBuilding->GetId());
    const int id = m_pBuilding->GetId();
    GetBuildingMgr().DestroyBuildingAt(m_pBuilding->GetX(), m_pBuilding->GetY(), 0);
    EXPECT_TRUE(GetBuilding(id) == nullptr || GetBuilding(id)->IsKilled()) << "crushed where it stands";
}

// With nobody wounded in reach the healer looks at 30 cells of its
// working area per update and starts again at the centre once it has
// looked at every cell of the area: its window never passes the area's
// cells nor the spiral table.
TEST_F(SimpleBuildingTest, TheHealersWindowWrapsAtItsWorkingArea)
{
    CSimpleBuildingRole& role = AddManned<CSimpleBuildingRole>(HEALER_HUT, m_pBuilding, m_iWorker);
    const int radius = m_pBuilding->GetInfo().m_iWorkingAreaRadius;
    const int cells = CSpiralTable::Get().GetRingLast(radius) + 1;
    std::vector<int> cursors;
    for (int i = 0; i < 2 * (cells / 31 + 2); ++i)
    {
        role.LogicUpdate(*m_pBuilding);
        cursors.push_back(role.GetSearchCursor(0, false));
    }
    int expected = 0;
    for (size_t i = 0; i < cursors.size(); ++i)
    {
        expected = std::min(expected + 30, cells) + 1;
        if (expected >= cells)
            expected = 0;
        EXPECT_EQ(cursors[i], expected) << i;
        EXPECT_LT(cursors[i], cells);
    }
}

// A wounded unit of its own team (an ally's too) on the flag is healed at
// once: the healer runs its building's first list on it. An enemy's is not.
TEST_F(SimpleBuildingTest, TheHealerHealsItsOwnSide)
{
    CSimpleBuildingRole& role = AddManned<CSimpleBuildingRole>(HEALER_HUT, m_pBuilding, m_iWorker);
    const uint32_t flag = uint32_t(m_pBuilding->GetFlagPos());
    const int enemy = Wounded(MapPosX(flag), MapPosY(flag), 2);
    Sent(m_iWorker);
    role.LogicUpdate(*m_pBuilding);
    EXPECT_TRUE(Sent(m_iWorker).empty()) << "an enemy is not healed";
    g_pMapObjectMgr->GetEntity(enemy)->RemoveFromMap();

    const int own = Wounded(MapPosX(flag), MapPosY(flag), 3);  // an ally's
    role.LogicUpdate(*m_pBuilding);
    const std::vector<CEntityEvent> healing = Sent(m_iWorker);
    ASSERT_EQ(healing.size(), 1u);
    EXPECT_EQ(healing[0].m_iType, SettlerEvent::RUN_LIST);
    EXPECT_EQ(healing[0].m_aiArgs[2], m_pBuilding->GetInfo().m_AnimLists.at(0));
    EXPECT_EQ(healing[0].m_aiArgs[3], own);
    EXPECT_EQ(role.GetWait(), 0);
}

TEST_F(SimpleBuildingTest, AnotherStreamVersionIsRefused)
{
    CSimpleBuildingRole& role = AddManned<CSimpleBuildingRole>(HEALER_HUT, m_pBuilding, m_iWorker);
    std::ostringstream stored;
    role.Store(stored);
    std::istringstream in(stored.str());
    ReadUInt32(in);
    EXPECT_EQ(CSimpleBuildingRole(in).GetWait(), 0);
    std::string text = stored.str();
    const size_t wait = text.find_last_not_of(' ');
    const size_t version = text.find_last_not_of(' ', text.find_last_of(' ', wait));
    text[version] = '2';
    std::istringstream bad(text);
    ReadUInt32(bad);
    EXPECT_THROW(CSimpleBuildingRole{bad}, CKZInvalidMapException);
}

// An idle wounded unit of its side in the working area is called to the
// flag; the healer then waits ten of its updates before it looks again.
TEST_F(SimpleBuildingTest, TheHealerCallsTheIdleWoundedToItsFlag)
{
    CSimpleBuildingRole& role = AddManned<CSimpleBuildingRole>(HEALER_HUT, m_pBuilding, m_iWorker);
    const uint32_t centre = uint32_t(m_pBuilding->GetWorkAreaPos());
    const int wounded = Wounded(MapPosX(centre) + 2, MapPosY(centre), 1);
    const auto* settler = static_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(wounded));
    ASSERT_NE(settler->GetRole(), nullptr);
    Sent(wounded);
    role.LogicUpdate(*m_pBuilding);
    const std::vector<CEntityEvent> called = Sent(wounded);
    ASSERT_EQ(called.size(), 1u) << "task " << int(settler->GetRole()->GetTaskCode());
    EXPECT_EQ(called[0].m_iType, SettlerEvent::COMMAND);
    EXPECT_EQ(called[0].m_aiArgs[0], SettlerCommand::GO_TO);
    EXPECT_EQ(called[0].m_aiArgs[2], m_pBuilding->GetFlagPos());
    EXPECT_EQ(role.GetWait(), CSimpleBuildingRole::HEALER_WAIT);
    for (int i = 0; i < CSimpleBuildingRole::HEALER_WAIT; ++i)
        role.LogicUpdate(*m_pBuilding);
    EXPECT_EQ(role.GetWait(), 0);
    EXPECT_TRUE(Sent(wounded).empty()) << "no call while it waits";
    // Once the wait is over the search goes on round the area and finds
    // the unit again.
    std::vector<CEntityEvent> again;
    for (int i = 0; i < 20 && again.empty(); ++i)
    {
        role.LogicUpdate(*m_pBuilding);
        again = Sent(wounded);
    }
    EXPECT_EQ(again.size(), 1u);
}
