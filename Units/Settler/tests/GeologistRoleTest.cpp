/*
 * Checks how a geologist turns the resource of a cell into a sign and a report, first through the
 * role's own functions and then through a whole job. The resource byte selects the sign, while the
 * report depends on the kind, the number of its signs nearby and what was reported last. The final
 * test joins these steps: a pair of rock cells is reserved, the geologist walks there, and the
 * sign above it ends the reservation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Units/Settler/GeologistRole.h"
#include "Units/Settler/tests/AreaRoleFixture.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"

namespace
{
constexpr int ROMAN = 1;
constexpr int X = 30;
constexpr int Y = 30;
constexpr uint8_t MOUNTAIN = 0x20;

class GeologistRoleTest : public AreaRoleFixture
{
protected:
    CSettler* Geologist(int x, int y, int player = ROMAN)
    {
        CSettler* s = Create(x, y, player, SETTLER_GEOLOGIST);
        EXPECT_NE(dynamic_cast<CGeologistRole*>(s ? s->GetRole() : nullptr), nullptr);
        return s;
    }
    static CGeologistRole& RoleOf(CSettler& s) { return dynamic_cast<CGeologistRole&>(*s.GetRole()); }
    static void Mountain(int x, int y) { (*g_WorldManager.GetRenderLayer())[size_t(Cell(x, y))].m_byGroundType = MOUNTAIN; }
    static void SetResource(int x, int y, uint8_t value) { g_WorldManager.SetResource(Cell(x, y), value); }
    // Gives 0 where no decoration is found, which equals none of the sign types, so a test can
    // poll a cell that is still empty.
    static int ObjectTypeAt(int x, int y)
    {
        const IEntity* object = SettlerWorld::LookUp(g_WorldManager.GetStaticObjectId(Cell(x, y)), EntityKind::DECORATION);
        return object ? object->GetType() : 0;
    }
};
}  // namespace

// The signs do not follow the order of the kinds: kinds 1 to 5 start at 194, 200, 197, 206 and
// 203, and the size adds 0, 1 or 2. So 0x2F is kind 2 with 15, giving 200 + 2 = 202. A valid kind
// with amount 0 still gets its small sign, as 0x10 shows.
TEST_F(GeologistRoleTest, TheSignShowsTheKindAndTheSizeOfTheAmount)
{
    // Kind in the high nibble, amount in the low one: 1..5 small, 6..10
    // middle, 11..15 rich; a kind outside 1..5 finds nothing.
    const std::pair<uint8_t, int> cases[] = {
        {0x00, 193}, {0x10, 194}, {0x11, 194}, {0x15, 194}, {0x16, 195}, {0x1A, 195}, {0x1B, 196}, {0x1F, 196},
        {0x21, 200}, {0x2F, 202}, {0x31, 197}, {0x38, 198}, {0x41, 206}, {0x4B, 208}, {0x51, 203}, {0x5F, 205},
        {0x61, 193}, {0xF5, 193}, {0x05, 193}};
    for (const auto& [resource, sign] : cases)
        EXPECT_EQ(CGeologistRole::SignTypeFor(resource), sign) << int(resource);
}

TEST_F(GeologistRoleTest, ARichFindIsReportedEveryTimeASmallOneOnceUntilAnotherKindIsReported)
{
    CSettler* s = Geologist(X, Y);
    CGeologistRole& role = RoleOf(*s);
    struct SStep
    {
        // The small sign of a kind stands for the kind, whatever size was found.
        int m_iFirstSign;
        int m_iSigns;
        int m_iText;
    };
    // Five signs make a find rich, and its text is the small one plus 16, as 1256 and 1272. Rich
    // reports leave the remembered small kind alone: 206 is reported small, rich reports of other
    // kinds follow, and the last step is still silent.
    const SStep steps[] = {{194, 1, 1256}, {194, 4, 0},    {197, 2, 1257}, {194, 3, 1256}, {194, 5, 1272},
                           {194, 9, 1272}, {194, 0, 0},    {200, 1, 1258}, {203, 4, 1259}, {206, 1, 1260},
                           {203, 5, 1275}, {206, 6, 1276}, {197, 5, 1273}, {200, 5, 1274}, {206, 3, 0}};
    // The steps share one role and its memory, so their order is part of the test.
    for (const SStep& step : steps)
        EXPECT_EQ(role.WarningTextFor(step.m_iFirstSign, step.m_iSigns), step.m_iText)
            << step.m_iFirstSign << " with " << step.m_iSigns;
    // Every event forgets the last report.
    s->HandleEvent(CEntityEvent(4, 0, 0, 0, 0));
    // The same call returned 0 as the last step above; only the event lies between them.
    EXPECT_EQ(role.WarningTextFor(206, 3), 1260);
}

TEST_F(GeologistRoleTest, ASignIsPutUpAboveTheGeologistAndCountedWithItsKindAround)
{
    struct SCase
    {
        const char* m_pName;
        int m_iPlayer;
        int m_iSignsAround;  // of the same kind, within three rings
        uint8_t m_byResource;
        std::vector<int> m_Texts;
    };
    // 0x27 holds an amount of 7, which is just a middle sign, 201. The rich text 1274 comes from
    // the signs standing around, not from the amount.
    const SCase cases[] = {
        {"the first small find", ROMAN, 0, 0x23, {1258}},
        {"five with the new one: rich", ROMAN, 4, 0x27, {1274}},
        {"another player's geologist says nothing", 2, 4, 0x27, {}},
        {"nothing found: the empty sign, no report", ROMAN, 4, 0x00, {}},
    };
    int row = 10;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        m_Warnings.m_Texts.clear();
        const int x = 12 + (row % 2) * 30;
        const int y = row;
        // Signs of earlier rounds stay on the map, so each round works twelve rows further down,
        // out of reach of their rings.
        row += 12;
        SetResource(x, y - 1, c.m_byResource);
        // Signs of kind 2 on ring 2, one of another kind on ring 1, one on ring 4.
        const std::vector<int> around = {7, 9, 11, 13};
        for (int i = 0; i < c.m_iSignsAround; ++i)
        {
            const auto [sx, sy] = EntryCell(x, y, around[size_t(i)]);
            DecoObjMgr::Get().AddObject(sx, sy, 200 + i % 4, 0, true);
        }
        const auto [ox, oy] = EntryCell(x, y, 3);
        DecoObjMgr::Get().AddObject(ox, oy, 194, 0, true);
        // Rings hold 6, 12, 18 and 24 cells, so entry 40 is on the fourth ring, which starts at
        // 37.
        const auto [fx, fy] = EntryCell(x, y, 40);
        DecoObjMgr::Get().AddObject(fx, fy, 200, 0, true);
        CSettler* s = Geologist(x, y, c.m_iPlayer);
        RoleOf(*s).PlaceSign(*s);
        EXPECT_EQ(ObjectTypeAt(x, y - 1), CGeologistRole::SignTypeFor(c.m_byResource));
        EXPECT_EQ(m_Warnings.m_Texts, c.m_Texts);
    }
}

TEST_F(GeologistRoleTest, ItReservesAFreePairOfRockCellsAndWorksThereUntilTheSignStands)
{
    // Two mountain pairs: one next to a stone, one free.
    for (const int y : {Y - 1, Y})
    {
        Mountain(X + 2, y);
        Mountain(X - 3, y);
    }
    // The stone spoils the nearer pair at X + 2, so the choice of X - 3 shows that a free
    // surrounding counts for more than a short way.
    DecoObjMgr::Get().AddObject(X + 3, Y, 195, 0, true);
    SetResource(X - 3, Y - 1, 0x12);
    CSettler* s = Geologist(X, Y);
    Command(s, X, Y);
    CGeologistRole& role = RoleOf(*s);
    EXPECT_EQ(role.GetTargetPosition(), Pos(X - 3, Y));
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(X - 3, Y), CellFlag::RESERVED));
    // The upper cell is held as well, because the sign will stand there while the geologist works
    // on the lower one.
    EXPECT_TRUE(g_WorldManager.HasFlag(Cell(X - 3, Y - 1), CellFlag::RESERVED));
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(X, Y), CellFlag::RESERVED)) << "the cell it was sent to stays free";
    // 0x12 is kind 1 with an amount of 2, hence the small sign 194 and the text 1256 below.
    ASSERT_GE(TicksUntil([&] { return ObjectTypeAt(X - 3, Y - 1) == 194; }, 300), 0);
    EXPECT_EQ(s->GetPosition(), Pos(X - 3, Y));
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(X - 3, Y), CellFlag::RESERVED));
    EXPECT_FALSE(g_WorldManager.HasFlag(Cell(X - 3, Y - 1), CellFlag::RESERVED));
    EXPECT_EQ(m_Warnings.m_Texts, std::vector<int>{1256});
    EXPECT_GE(role.GetSignCounter(), 1);
}
