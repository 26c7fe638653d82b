/*
 * Checks the dark gardener role on a real cell grid: which cells it accepts, how a work part
 * plants beside the settler while the settler's own cell is darkened, and how a command to an area
 * becomes a reserved cell and a walk. Each test prepares cells through the world manager, then
 * starts the role with a job list or a command and runs ticks. Results are read from the role's
 * reserved position, the cell flags and the tribe log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/WorkerRole.h"
#include "Units/Settler/tests/AreaRoleFixture.h"
#include "WorldCore/UnitTypes.h"

namespace
{
constexpr int X = 30;
constexpr int Y = 30;

class DarkGardenerRoleTest : public AreaRoleFixture
{
protected:
    void SetUp() override
    {
        AreaRoleFixture::SetUp();
        // Written after the base set-up, so nothing done there can replace the race.
        g_aPlayerRecords[DARK_PLAYER].m_iRace = 3;
    }
    CSettler* DarkGardener(int x, int y)
    {
        CSettler* s = Create(x, y, DARK_PLAYER, SETTLER_DARKGARDENER);
        // The conditional keeps a failed creation from being dereferenced; a null settler then
        // shows up as a failed check.
        EXPECT_NE(dynamic_cast<CDarkGardenerRole*>(s ? s->GetRole() : nullptr), nullptr);
        return s;
    }
    // A cast to a reference throws on a wrong role type, so a test cannot go on with a mistaken
    // object.
    static CDarkGardenerRole& RoleOf(CSettler& s) { return dynamic_cast<CDarkGardenerRole&>(*s.GetRole()); }
    static int ObjectTypeAt(int x, int y)
    {
        const IEntity* object = SettlerWorld::LookUp(g_WorldManager.GetStaticObjectId(Cell(x, y)), EntityKind::DECORATION);
        // 0 stands for an empty cell.
        return object ? object->GetType() : 0;
    }
};
}  // namespace

TEST_F(DarkGardenerRoleTest, AFreeCellIsGreenLandWithNothingOnItAndNoRock)
{
    struct SCase
    {
        const char* m_pName;
        uint8_t m_byFlags;
        bool m_bObject;
        bool m_bRock;
        bool m_bFree;
        bool m_bReservedMode;
    };
    const SCase cases[] = {
        {"green and empty", 0, false, false, true, false},
        {"dark", CellFlag::DARK_LAND, false, false, false, false},
        {"blocked", CellFlag::BLOCKED, false, false, false, false},
        {"reserved", CellFlag::RESERVED, false, false, false, false},
        {"reserved, in reserved mode", CellFlag::RESERVED, false, false, true, true},
        {"not reserved, in reserved mode", 0, false, false, false, true},
        {"an object on it", 0, true, false, false, false},
        {"rock", 0, false, true, false, false},
    };
    int x = 20;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // Each case gets its own column, 23, 26 and so on up to 44, so flags and objects from one
        // case do not reach the next.
        x += 3;
        const int cell = Cell(x, Y);
        g_WorldManager.SetFlag(cell, c.m_byFlags);
        if (c.m_bObject)
            DecoObjMgr::Get().AddObject(x, Y, 195, 0, false);
        if (c.m_bRock)
            (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byGroundType = 0x21;
        EXPECT_EQ(CDarkGardenerRole::TestCell(x, Y, c.m_bReservedMode), c.m_bFree);
    }
    // A walker on the cell counts only outside reserved mode.
    CSettler* s = DarkGardener(X, Y + 5);
    EXPECT_FALSE(CDarkGardenerRole::TestCell(s->GetX(), s->GetY(), false));
}

TEST_F(DarkGardenerRoleTest, ItPlantsBesideItselfOnTheFirstFreeNeighbourAndDarkensItsOwnCell)
{
    // Neighbour 1 is dark already: the planting goes to neighbour 2.
    g_WorldManager.SetFlag(Cell(X + 1, Y), CellFlag::DARK_LAND);
    CSettler* s = DarkGardener(X, Y);
    const CJobList list = {CJobInfoMgr::MakePart(TaskCode::WORK, 0, 255, 6, 1, 0, 0, 0, 52, true, true),
                           CJobInfoMgr::MakePart(TaskCode::WAIT, 0, 255, 1, 1, 0, 0, 0, 52, true, true)};
    s->SetJobList(&list, 0);
    const auto [px, py] = EntryCell(X, Y, 2);
    // No tick has run yet: the planting cell is chosen while the job list is being set.
    EXPECT_EQ(RoleOf(*s).GetReservedX(), px);
    EXPECT_EQ(RoleOf(*s).GetReservedY(), py);
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(px, py), CellFlag::RESERVED)) << "the planting cell holds no bit";
    EXPECT_EQ(s->GetActivity(), Activity::WORKING);
    ASSERT_GE(TicksUntil([&] { return !m_Tribe.m_Log.empty(); }, 20), 0);
    // The whole log is compared, so a second spread, or one around the planting cell, would fail.
    EXPECT_EQ(m_Tribe.m_Log, std::vector<std::string>{"spread " + std::to_string(X) + " " + std::to_string(Y) + " 0"});
    EXPECT_EQ(ObjectTypeAt(px, py), CDarkGardenerRole::DARK_MUSHROOM);
    EXPECT_EQ(RoleOf(*s).GetReservedX(), -1);
}

TEST_F(DarkGardenerRoleTest, SentToAnAreaItReservesTheBestFreeCellAndRefusesQueuedOrPatrolCommands)
{
    CSettler* s = DarkGardener(X, Y);
    // Both refused commands go to the same settler before the accepted one; a centre still at 0
    // shows that neither left a trace.
    for (const uint32_t flags : {1u, 2u})
    {
        Command(s, X + 10, Y, flags);
        EXPECT_EQ(RoleOf(*s).GetCentreX(), 0) << flags;
        EXPECT_NE(s->m_iJobValue, CDarkGardenerRole::LIST_WORK) << flags;
    }
    // Every cell around is dark but one.
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
    // The one free cell is (34, 31), six columns left of the commanded centre (40, 30), so the
    // search has to pass over dark cells to find it.
    g_WorldManager.ClearFlag(Cell(X + 4, Y + 1), CellFlag::DARK_LAND);
    Command(s, X + 10, Y);
    EXPECT_EQ(RoleOf(*s).GetCentreX(), X + 10);
    EXPECT_EQ(s->m_iJobValue, CDarkGardenerRole::LIST_WORK);
    ASSERT_GE(TicksUntil([&] { return RoleOf(*s).GetReservedX() == X + 4; }, 100), 0);
    EXPECT_EQ(RoleOf(*s).GetReservedY(), Y + 1);
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(X + 4, Y + 1), CellFlag::RESERVED));
    EXPECT_EQ(RoleOf(*s).GetFailedBands(), 0);
    ASSERT_GE(TicksUntil([&] { return s->GetPosition() == Pos(X + 4, Y + 1); }, 200), 0);
}
