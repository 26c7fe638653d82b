/*
 * Exercises the area search that the gardener shares with the dark gardener and the geologist:
 * measuring distance, scanning cells in bands, reserving the winner and giving up, and then the
 * gardener's loading from a stream. A test creates a settler, sends it to a centre with Command,
 * and either calls Search directly or lets ticks run until the role shows the awaited state. The
 * rounds of a search loop share one world, so each round kills its settler and clears the dark
 * land before the next one starts.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/GardenerRole.h"
#include "Units/Settler/GeologistRole.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/WorkerRole.h"
#include "Units/Settler/tests/AreaRoleFixture.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"

namespace
{
constexpr int ROMAN = 1;
constexpr int X = 30;
constexpr int Y = 30;

class GardenerRoleTest : public AreaRoleFixture
{
protected:
    // EXPECT records a missing or wrong role without ending the test, and the pointer, null
    // included, is returned either way.
    CSettler* Gardener(int x, int y)
    {
        CSettler* s = Create(x, y, ROMAN, SETTLER_GARDENER);
        EXPECT_NE(dynamic_cast<CGardenerRole*>(s ? s->GetRole() : nullptr), nullptr);
        return s;
    }
    // The cast to a reference throws std::bad_cast for a role of another type, so no null has to
    // be checked.
    static CGardenerRole& RoleOf(CSettler& s) { return dynamic_cast<CGardenerRole&>(*s.GetRole()); }
    static void ClearFlagsEverywhere(uint8_t flags)
    {
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            g_WorldManager.ClearFlag(cell, flags);
    }
};
}  // namespace

TEST_F(GardenerRoleTest, TheHexDistanceSquaredIsExactFarBeyondThirtyTwoBits)
{
    using TArea = TAreaWorkerRole<ISettlerRole>;
    EXPECT_EQ(TArea::Distance(0, 0), 0);
    EXPECT_EQ(TArea::Distance(1, 0), 10000);
    // A step in y also shifts x by half a cell: 50 across and 87 down give 10069, close to the
    // 10000 of a step in x.
    EXPECT_EQ(TArea::Distance(0, 1), 2500 + 7569);
    EXPECT_EQ(TArea::Distance(2000, 0), 40000000000LL);
    // The shift of y is subtracted, so opposite signs add up: -1000 * 100 - 500 * 50 = -125000
    // across and 500 * 87 = 43500 down, each squared.
    EXPECT_EQ(TArea::Distance(-1000, 500), 15625000000LL + 1892250000LL);
}

TEST_F(GardenerRoleTest, ABandStopsAtThe32ndQualifyingCellAndTheBestOfThoseWins)
{
    // The centre lies far out east: of the cells seen, the easternmost wins.
    // Entry 19 is (3, 0), the first of ring 3; entry 37 is (4, 0).
    struct SCase
    {
        const char* m_pName;
        int m_iLastNear;  // entries 1..this are dark, and entry 37
        int m_iWinner;
    };
    // With entries 1 to 32 and 37 dark, the scan is full at entry 32 and picks 19, the easternmost
    // so far. With 1 to 31 and 37 dark, entry 37 is the 32nd hit, still counts and wins.
    const SCase cases[] = {{"33 qualify: the 33rd is never seen", 32, 19}, {"32 qualify: the 32nd is the best", 31, 37}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CSettler* s = Gardener(X, Y);
        Command(s, 63, Y);
        CGardenerRole& role = RoleOf(*s);
        ASSERT_EQ(role.GetCentreX(), 63);
        std::vector<int> dark = Entries(1, c.m_iLastNear);
        dark.push_back(37);
        // Entries are counted from where the gardener stands, while the best cell is measured from
        // the centre, so scan order and quality are independent.
        SetFlagAtEntries(s->GetX(), s->GetY(), dark, CellFlag::DARK_LAND);
        const auto [wx, wy] = EntryCell(s->GetX(), s->GetY(), c.m_iWinner);
        // Entry 37 lies within the gardener's first band of 48, so this single call has to decide.
        ASSERT_TRUE(role.Search(*s, CGardenerRole::SEARCH_DARK_LAND));
        EXPECT_EQ(role.GetReservedX(), wx);
        EXPECT_EQ(role.GetReservedY(), wy);
        EXPECT_TRUE(g_WorldManager.HasFlag(Cell(wx, wy), CellFlag::RESERVED));
        EXPECT_EQ(role.GetTargetPosition(), Pos(wx, wy));
        EXPECT_EQ(s->m_iJobValue, CGardenerRole::LIST_DARK_LAND);
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
        EXPECT_FALSE(g_WorldManager.HasFlag(Cell(wx, wy), CellFlag::RESERVED)) << "given back by the dead gardener";
        // If entries 1 to 32 stayed dark, the second round would have 33 dark cells, entry 37
        // would be the 33rd and entry 19 would win again.
        ClearFlagsEverywhere(CellFlag::DARK_LAND);
    }
}

TEST_F(GardenerRoleTest, EachAreaWorkerGivesUpAfterTheFiftySeventhFailedBand)
{
    // No dark land, no mushroom, no rock; dark land everywhere for the dark gardener.
    struct SCase
    {
        int m_iPlayer;
        int m_iType;
        // The start moves on by this much per failure, ending at 57 * 48 = 2736 for the gardener
        // and 57 * 64 = 3648 for the other two.
        int m_iBand;
        bool m_bDarkEverywhere;
    };
    g_aPlayerRecords[DARK_PLAYER].m_iRace = 3;
    const SCase cases[] = {{ROMAN, SETTLER_GARDENER, 48, false},
                           {DARK_PLAYER, SETTLER_DARKGARDENER, 64, true},
                           {ROMAN, SETTLER_GEOLOGIST, 64, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_iType);
        if (c.m_bDarkEverywhere)
            for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
                g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
        CSettler* s = Create(X, Y, c.m_iPlayer, c.m_iType);
        ASSERT_NE(s, nullptr);
        Command(s, X, Y);
        // The counters are read through the concrete role types; a role that is none of the three
        // throws in the last cast.
        const auto failed = [&] {
            if (auto* g = dynamic_cast<CGardenerRole*>(s->GetRole()))
                return std::make_pair(g->GetFailedBands(), g->GetBandStart());
            if (auto* d = dynamic_cast<CDarkGardenerRole*>(s->GetRole()))
                return std::make_pair(d->GetFailedBands(), d->GetBandStart());
            auto& geologist = dynamic_cast<CGeologistRole&>(*s->GetRole());
            return std::make_pair(geologist.GetFailedBands(), geologist.GetBandStart());
        };
        const bool geologist = c.m_iType == SETTLER_GEOLOGIST;
        // The geologist shows that it gave up by waiting, the two gardeners by a job value that
        // equals their settler type.
        const auto gaveUp = [&] {
            return geologist ? s->GetRole()->GetTaskCode() == TaskCode::WAIT : s->m_iJobValue == c.m_iType;
        };
        int last = 0;
        ASSERT_GE(TicksUntil(
                      [&] {
                          if (!gaveUp())
                          {
                              // The checks sit inside the polled condition, so they hold at every
                              // look before the end and not just in the final state.
                              EXPECT_LE(failed().first, 56);
                              EXPECT_EQ(failed().second, failed().first * c.m_iBand);
                              last = failed().first;
                          }
                          return gaveUp();
                      },
                      3000),
                  0);
        EXPECT_EQ(failed().first, 57);
        EXPECT_EQ(failed().second, 57 * c.m_iBand);
        // Seeing 56 while still searching and 57 afterwards pins the end to the 57th failure
        // itself.
        EXPECT_EQ(last, 56);
        Ticks(40);
        EXPECT_TRUE(gaveUp()) << "no further search";
        EXPECT_EQ(failed().first, 57);
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
        ClearFlagsEverywhere(CellFlag::DARK_LAND);
    }
}

TEST_F(GardenerRoleTest, SentToAnAreaItClearsTheMushroomFirstThenGreensTheDarkCell)
{
    // The mushroom is cut from the cell below and left of it.
    const int mushroom = DecoObjMgr::Get().CreateObject(X + 3, Y - 1, DecoType::MUSHROOM_FIRST, 0, true);
    ASSERT_GT(mushroom, 0);
    // This cell and the mushroom's work cell (X + 2, Y) are both two steps from the centre, so
    // distance cannot decide which job comes first.
    g_WorldManager.SetFlag(Cell(X - 2, Y), CellFlag::DARK_LAND);
    CSettler* s = Gardener(X, Y);
    Command(s, X, Y);
    CGardenerRole& role = RoleOf(*s);
    ASSERT_GE(TicksUntil([&] { return role.GetReservedX() == X + 2; }, 50), 0);
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(X + 2, Y), CellFlag::RESERVED));
    ASSERT_GE(TicksUntil([&] { return s->GetPosition() == Pos(X + 2, Y) && role.GetTargetEntity() != 0; }, 200), 0);
    const int copy = role.GetTargetEntity();
    EXPECT_NE(copy, mushroom) << "an own copy is cut";
    // The target returns to 0 when the cutting is over, and the reservation must be gone by then.
    ASSERT_GE(TicksUntil([&] { return role.GetTargetEntity() == 0; }, 100), 0);
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(X + 2, Y), CellFlag::RESERVED));
    ASSERT_GE(TicksUntil([&] { return !m_Tribe.m_Log.empty(); }, 300), 0);
    EXPECT_EQ(m_Tribe.m_Log.front(), "green " + std::to_string(X - 2) + " " + std::to_string(Y) + " 1");
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(X - 2, Y), CellFlag::RESERVED));
}

TEST_F(GardenerRoleTest, TheStoredFormLoadsOnlyWithItsCountersAndIndexInRange)
{
    CSettler* s = Gardener(X, Y);
    std::ostringstream base;
    // The qualified call writes the base part alone, so that each case can append its own fields
    // by hand.
    RoleOf(*s).ISelectableSettlerRole::Store(base);
    struct SCase
    {
        const char* m_pOwn;  // version, parts, index, centre, reserved cell, failed bands, band start
        bool m_bLoads;
    };
    // The limits are tried from both sides: 57 failed bands load and 58 do not, a band start of
    // 20000 loads and 20001 does not. A reserved coordinate may be -1 but not -2, and without
    // parts only index 0 is accepted.
    const SCase cases[] = {
        {"1 0 0 5 6 -1 -1 0 0 ", true},
        {"1 0 0 5 6 7 8 57 20000 ", true},
        {"1 0 0 5 6 -1 -1 58 0 ", false},
        {"1 0 0 5 6 -1 -1 -1 0 ", false},
        {"1 0 0 5 6 -1 -1 0 20001 ", false},
        {"1 0 0 5 6 -1 -1 0 -48 ", false},
        {"1 0 1 5 6 -1 -1 0 0 ", false},
        {"1 0 0 5 6 -2 -1 0 0 ", false},
        {"2 0 0 5 6 -1 -1 0 0 ", false},
    };
    for (const SCase& c : cases)
    {
        std::istringstream in(base.str() + c.m_pOwn);
        // The constructor starts behind the first number of the stored form, so that number is
        // consumed here.
        ReadUInt32(in);
        if (!c.m_bLoads)
        {
            EXPECT_THROW(CGardenerRole{in}, CKZInvalidMapException) << c.m_pOwn;
            continue;
        }
        const CGardenerRole loaded(in);
        EXPECT_EQ(loaded.GetCentreX(), 5) << c.m_pOwn;
        EXPECT_EQ(loaded.GetCentreY(), 6) << c.m_pOwn;
    }
    // An own list with its index: the index must lie inside it.
    const CJobList parts = {CJobInfoMgr::MakePart(TaskCode::GO_TO_POS, 0, 255, 1, 1, 0, 4, 4, 50, true, true),
                            CJobInfoMgr::MakePart(TaskCode::WAIT, 0, 255, 1, 1, 0, 0, 0, 50, true, true)};
    std::ostringstream list;
    CFieldWriter writer(list);
    for (const CEntityTask& part : parts)
        writer.Object(part);
    // With two parts, index 1 is the last one inside the list and index 2 is just past its end.
    for (const auto& [index, loads] : {std::make_pair(1, true), std::make_pair(2, false)})
    {
        std::istringstream in(base.str() + "1 2 " + list.str() + std::to_string(index) + " 5 6 -1 -1 0 0 ");
        ReadUInt32(in);
        if (loads)
            EXPECT_EQ(CGardenerRole(in).GetOwnList(), parts);
        else
            EXPECT_THROW(CGardenerRole{in}, CKZInvalidMapException) << index;
    }
}
