/*
 * Drives the digger role through small levelling jobs on a flat map and checks terrain, site table
 * and logs afterwards. A table entry holds the target height of one cell, addressed by player,
 * slot and offset from the site. A called digger walks to such a cell, changes its height step by
 * step and clears the entry when done. The blocking rule between neighbouring cells is checked on
 * its own first, because it decides which entries can be worked. Logs of the site and economy
 * recordings show which notifications came, and how often.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/DiggerRole.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr uint8_t WORK = 16;
constexpr uint32_t SITE_WORKING = 0x1000;

class DiggerRoleTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // Every cell starts at 10, so each height and difference in the tests counts from there,
        // and an untouched cell is easy to recognise.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byHeight = 10;
        // Table offsets count from this position: offset (1, 0) of the site at (8, 4) is cell (9,
        // 4).
        m_pSite = Probe(EntityKind::BUILDING, 8, 4);
        m_pSite->SetStateFlags(SITE_WORKING);
    }
    // Returns a reference into the render layer, so the same call serves for setting a height and
    // for reading it.
    static uint8_t& Height(int x, int y) { return (*g_WorldManager.GetRenderLayer())[size_t(g_WorldManager.GetCellIndex(x, y))].m_byHeight; }
    // Puts a digger of player 1 to work for the site. The home building is set before the event is
    // handled, so the role already knows its site when the call arrives.
    CSettler* CallDigger(int x, int y)
    {
        CSettler* s = Create(x, y, 1, 2);
        s->GetRole()->SetHomeBuilding(m_pSite->GetId());
        s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
        s->HandleEvent(CEntityEvent(1, 0, m_pSite->GetId()));
        return s;
    }
    // Compares whole lines, which lets a test prove that a notification came exactly once or not
    // at all.
    int Count(const std::string& line) const { return int(std::count(m_Sites.m_Log.begin(), m_Sites.m_Log.end(), line)); }
    std::string EndDigging() const { return "end digging " + std::to_string(m_pSite->GetId()) + " 1"; }

    CProbeEntity* m_pSite = nullptr;
};

// The tested heights lie on both sides of the blocking value. Lowering from 10 to 8, an upper
// neighbour at 17 blocks, while 16 and 18 do not, so the rule is an equality and not a threshold.
TEST_F(DiggerRoleTest, NeighbourHeightsBlockOnlyAtTheExactDifference)
{
    const struct
    {
        int m_iDx, m_iDy, m_iHeight, m_iTarget;
        bool m_bBlocked;
    } cases[] = {
        // Lowering from 10: the upper neighbours at +7, the lower ones at +5.
        {-1, -1, 17, 8, true}, {0, -1, 17, 8, true}, {-1, -1, 18, 8, false}, {0, -1, 16, 8, false},
        {0, 1, 15, 8, true}, {1, 1, 15, 8, true}, {0, 1, 16, 8, false}, {1, 1, 17, 8, false},
        // Raising from 10: the upper neighbours at -5, the lower ones at -7.
        {-1, -1, 5, 12, true}, {0, -1, 5, 12, true}, {0, -1, 4, 12, false},
        {0, 1, 3, 12, true}, {1, 1, 3, 12, true}, {1, 1, 2, 12, false}, {0, 1, 5, 12, false},
        // The other two neighbours never block.
        {1, 0, 17, 8, false}, {-1, 0, 3, 12, false}, {1, -1, 17, 8, false}, {-1, 1, 3, 12, false},
        // A finished cell is never blocked.
        {-1, -1, 17, 10, false},
    };
    for (const auto& c : cases)
    {
        Height(20 + c.m_iDx, 20 + c.m_iDy) = uint8_t(c.m_iHeight);
        EXPECT_EQ(CDiggerRole::IsBlocked(20, 20, c.m_iTarget), c.m_bBlocked)
            << c.m_iDx << " " << c.m_iDy << " " << c.m_iHeight << " " << c.m_iTarget;
        // Back to the flat height, or this neighbour would still count in the following cases.
        Height(20 + c.m_iDx, 20 + c.m_iDy) = 10;
    }
}

TEST_F(DiggerRoleTest, CellsAtTheMapEdgeReadNoNeighbourOutsideTheMap)
{
    // (x - 1, y - 1) of (0, 3) lies off the map; its cell index names (63, 1).
    Height(63, 1) = 17;
    // Index arithmetic for (-1, 2) gives 2 * 64 - 1 = 127, which is column 63 of row 1. Its height
    // of 17 would block the lowering if the edge were not checked by coordinates.
    EXPECT_FALSE(CDiggerRole::IsBlocked(0, 3, 8));
    // (x + 1, y + 1) of (63, 3) names (0, 5) by index.
    Height(0, 5) = 3;
    // Likewise (64, 4) gives 4 * 64 + 64 = 320, column 0 of row 5, where 3 is the blocking height
    // for raising.
    EXPECT_FALSE(CDiggerRole::IsBlocked(63, 3, 12));
    EXPECT_FALSE(CDiggerRole::IsBlocked(0, 0, 8));
    EXPECT_FALSE(CDiggerRole::IsBlocked(63, 63, 12));
    Height(1, 1) = 3;
    // The counterpart: (1, 1) is on the map and seven below the corner, so the edge check must not
    // switch the rule off.
    EXPECT_TRUE(CDiggerRole::IsBlocked(0, 0, 12));
}

TEST_F(DiggerRoleTest, LevelsTheCellsOfItsTableEntryAndEndsTheDiggingOnce)
{
    m_Sites.Entry(1, 0, 1, 0) = 12;  // (9, 4) goes up by two
    CSettler* s = CallDigger(3, 3);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK && s->GetPosition() == Pos(9, 4); }), 0);
    EXPECT_EQ(m_Sites.m_Log.front(), "arrived " + std::to_string(m_pSite->GetId()) + " " + std::to_string(s->GetId()));
    // The first of the two steps has been made by the time the digger is seen at work on the cell.
    EXPECT_EQ(Height(9, 4), 11);
    EXPECT_TRUE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(9, 4), 0x20));
    ASSERT_GE(TicksUntil([&] { return Count(EndDigging()) > 0; }), 0);
    EXPECT_EQ(Height(9, 4), 12);
    EXPECT_EQ(m_Sites.m_iHeightSteps, 2);
    // A finished entry is written back to 0.
    EXPECT_EQ(m_Sites.Entry(1, 0, 1, 0), 0);
    EXPECT_FALSE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(9, 4), 0x30));
    EXPECT_EQ(g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(9, 4)), CDiggerRole::LEVELLED_GROUND);
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
    EXPECT_TRUE(Has(m_Eco.m_Log, "free 1 2 " + std::to_string(s->GetId())));
    EXPECT_EQ(m_Sites.m_Log.back(), "remove " + std::to_string(m_pSite->GetId()) + " " + std::to_string(s->GetId()));
    // The extra ticks would reveal a second end notification.
    Ticks(100);
    EXPECT_EQ(Count(EndDigging()), 1);
    // No other cell was touched.
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            if (x != 9 || y != 4)
            {
                // The assertion stops at the first wrong cell instead of reporting up to 4095 of
                // them.
                ASSERT_EQ(Height(x, y), 10) << x << " " << y;
            }
        }
    }
}

// The digging ends although both entries are still in the table: one cell is blocked by its lower
// neighbour, the other needs no work. A digger that waited for an empty table would not finish
// here.
TEST_F(DiggerRoleTest, ABlockedCellKeepsItsEntryAndTheFinishedOneIsClearedWithoutChange)
{
    m_Sites.Entry(1, 0, 2, 0) = 12;  // (10, 4), blocked by (10, 5) at 3
    m_Sites.Entry(1, 0, 0, 2) = 10;  // (8, 6), already at its height
    Height(10, 5) = 3;
    CSettler* s = CallDigger(3, 3);
    ASSERT_GE(TicksUntil([&] { return Count(EndDigging()) > 0; }), 0);
    EXPECT_EQ(m_Sites.Entry(1, 0, 2, 0), 12);
    EXPECT_EQ(m_Sites.Entry(1, 0, 0, 2), 10);  // never chosen: the cell is at its height
    EXPECT_EQ(Height(10, 4), 10);
    EXPECT_EQ(m_Sites.m_iHeightSteps, 0);
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
}

TEST_F(DiggerRoleTest, TwoDiggersNeverShareACellAndOnlyTheSingleOneEndsTheDigging)
{
    // Four steps from 10 to 14 keep the first digger busy while the second one arrives.
    m_Sites.Entry(1, 0, 1, 0) = 14;
    m_Sites.m_iDiggers = 2;
    CSettler* first = CallDigger(3, 3);
    ASSERT_GE(TicksUntil([&] { return first->GetRole()->GetTaskCode() == WORK && first->GetPosition() == Pos(9, 4); }), 0);
    CSettler* second = CallDigger(3, 5);
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, "remove " + std::to_string(m_pSite->GetId()) + " " + std::to_string(second->GetId())); }), 0);
    // With two diggers reported, the one that finds no cell is removed without ending the work of
    // the other.
    EXPECT_EQ(Count(EndDigging()), 0);
    EXPECT_NE(second->GetPosition(), Pos(9, 4));
    // The count is lowered by hand; from here the remaining digger is the single one and may end
    // the digging.
    m_Sites.m_iDiggers = 1;
    ASSERT_GE(TicksUntil([&] { return Count(EndDigging()) > 0; }, 600), 0);
    EXPECT_EQ(Height(9, 4), 14);
    // Four steps for a difference of four: no step was made twice.
    EXPECT_EQ(m_Sites.m_iHeightSteps, 4);
}

TEST_F(DiggerRoleTest, SlotPlayerAndOffsetsOutsideTheTableReadNothing)
{
    m_Sites.Entry(1, 0, 1, 0) = 12;
    for (int slot : {-1, 30})
    {
        m_Sites.m_iSlot = slot;
        m_Sites.m_iTableReads = 0;
        CSettler* s = CallDigger(3, 3);
        ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, "remove " + std::to_string(m_pSite->GetId()) + " " + std::to_string(s->GetId())); }), 0);
        EXPECT_EQ(m_Sites.m_iTableReads, 0) << slot;
        EXPECT_EQ(Height(9, 4), 10);
        // The next round calls a new digger to the same site, so the old one must be gone.
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
    }
    // A digger working 22 cells from its site reads no entry for its cell.
    m_Sites.m_iSlot = 0;
    // Moving the site moves the cell its entry stands for: offset (1, 0) now means (26, 4), while
    // the digger stands 22 columns to the left of the site.
    m_pSite->SetPosition(Pos(25, 4));
    CSettler* far = Create(3, 4, 1, 2);
    far->GetRole()->SetHomeBuilding(m_pSite->GetId());
    m_Sites.m_iTableReads = 0;
    // Starting the dig list directly skips the walk to the site, so the role takes its job far
    // outside the table's reach.
    far->SetOwnJobList(m_pJobs->GetJobList(0, CDiggerRole::LIST_DIG), 1);
    far->GetRole()->TakeJob(*far);
    // Only the scan for a new cell read the table, inside it (the recording
    // checks every index).
    EXPECT_GT(m_Sites.m_iTableReads, 0);
    auto* role = dynamic_cast<CDiggerRole*>(far->GetRole());
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetTargetHeight(), 12);
    EXPECT_EQ(role->GetTargetPosition(), Pos(26, 4));
}

TEST_F(DiggerRoleTest, StoredFormRoundTripsAndRefusesOtherVersions)
{
    m_Sites.Entry(1, 0, 1, 0) = 12;
    CSettler* s = CallDigger(3, 3);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK && s->GetPosition() == Pos(9, 4); }), 0);
    std::ostringstream out;
    s->GetRole()->Store(out);
    const std::string text = out.str();
    // The role's own part closes the stream: version 1, target height 12 and the digging flag 1,
    // ten characters with their spaces.
    ASSERT_EQ(text.substr(text.size() - 10), " 1  12  1 ");
    std::istringstream in(text);
    auto loaded = CSettlerMgr::LoadRole(in, RoleKind::DIGGER);
    auto* digger = dynamic_cast<CDiggerRole*>(loaded.get());
    ASSERT_NE(digger, nullptr);
    EXPECT_EQ(digger->GetTargetHeight(), 12);
    EXPECT_TRUE(digger->IsDigging());
    // Differs from the good stream in the version number alone, so the refusal can have no other
    // cause.
    std::istringstream bad(text.substr(0, text.size() - 10) + " 2  12  1 ");
    EXPECT_THROW(CSettlerMgr::LoadRole(bad, RoleKind::DIGGER), CKZInvalidMapException);
}
}  // namespace
