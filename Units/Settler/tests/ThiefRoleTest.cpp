/*
 * Sends thieves to rob stone piles and follows the stone until it is put down. Orders go in as
 * COMMAND events, the job list shows which errand they started, and ticks then run until the
 * carried good changes. Stones are counted in the robbed pile, around a point and lying in total:
 * a pile starts with three, so two lie while one is carried and three once it is dropped.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include "Units/Settler/ThiefRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
// The stone of the goods table. (Good 5 would be a battleaxe, which a pile
// on a Roman's land holds as a sword.)
constexpr int STONE = 32;

class ThiefRoleTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // The entries all differ, so no two players are allied.
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
    }
    CThiefRole& Role(CSettler* s) { return *dynamic_cast<CThiefRole*>(s->GetRole()); }
    // The event takes the flags before the packed position, the reverse of this helper's
    // parameters.
    static void Command(CSettler* s, int32_t position, uint32_t flags)
    {
        s->HandleEvent(CEntityEvent(SettlerEvent::COMMAND, 13, int32_t(flags), position));
    }
};

TEST_F(ThiefRoleTest, OnItsOwnLandItRobsALoosePileAndPutsTheGoodDownAtHome)
{
    CSettler* thief = Create(5, 5, 1, SETTLER_THIEF);
    ASSERT_EQ(thief->GetRole()->GetRoleType(), RoleKind::THIEF);
    const int pile = g_cPileMgr.CreatePile(7, 5, STONE, 3, PileKind::ANYWHERE, 0, 0, 0, 0);
    ASSERT_NE(pile, 0);
    Command(thief, Pos(7, 5), 0);
    // Job lists are compared by address: the role takes its list from the shared manager, so the
    // same list means the same pointer.
    EXPECT_EQ(thief->GetJobList(), g_pJobInfoMgr->GetJobList(0, CThiefRole::LIST_GET_GOOD));
    // Fails unless the result is 0 or more; going on without the good would make the counts below
    // meaningless.
    ASSERT_GE(TicksUntil([&] { return Role(thief).GetCarriedGood() == STONE; }, 200), 0);
    EXPECT_EQ(PileMgr::GetPile(pile)->GetAmount(), 2) << "one stone taken from the robbed pile";
    EXPECT_EQ(thief->GetRole()->GetEntityValue(), STONE) << "drawn with the good";
    EXPECT_EQ(Lying(STONE), 2) << "the third stone is carried";
    ASSERT_GE(TicksUntil([&] { return Role(thief).GetCarriedGood() == 0; }, 300), 0);
    // Put down at home (5, 5): the loose heap it came from lies within reach
    // of home, so the stone joins it again; none is lost.
    EXPECT_LE(GetHexDistance(thief->GetX() - 5, thief->GetY() - 5), 1);
    EXPECT_EQ(thief->GetRole()->GetEntityValue(), 0);
    EXPECT_EQ(PileMgr::GetPile(pile)->GetAmount(), 3);
    // The heap stands two cells from (5, 5) and still counts as dropped around it, hence 3 and not
    // 1.
    EXPECT_EQ(DroppedAround(5, 5, STONE), 3);
    EXPECT_EQ(Lying(STONE), 3);
}

// Sent with the destination bit into unowned land by (24, 5), the thief
// keeps its home point (5, 5) and robs the pile at (25, 5) beside it.
class ThiefAbroadTest : public ThiefRoleTest
{
protected:
    // A failed ASSERT in SetUp makes the framework skip the test body, so the tests of this class
    // can rely on a thief that holds one stone and a pile that holds two.
    void SetUp() override
    {
        ThiefRoleTest::SetUp();
        m_pThief = Create(5, 5, 1, SETTLER_THIEF);
        m_iPile = g_cPileMgr.CreatePile(25, 5, STONE, 3, PileKind::ANYWHERE, 0, 0, 0, 0);
        ASSERT_NE(m_iPile, 0);
        Command(m_pThief, Pos(24, 5), 0x04);
        ASSERT_EQ(m_pThief->GetJobList(), g_pJobInfoMgr->GetJobList(0, CThiefRole::LIST_GO_EMPTY));
        ASSERT_GE(TicksUntil([&] { return GetHexDistance(m_pThief->GetX() - 24, m_pThief->GetY() - 5) <= 1; }, 400), 0);
        // The order with 0x04 just walked it here. This second one, to the cell it stands on and
        // without that bit, starts the robbing list.
        Command(m_pThief, m_pThief->GetPosition(), 0);
        ASSERT_EQ(m_pThief->GetJobList(), g_pJobInfoMgr->GetJobList(0, CThiefRole::LIST_GET_GOOD));
        ASSERT_GE(TicksUntil([&] { return Role(m_pThief).GetCarriedGood() == STONE; }, 200), 0);
        ASSERT_EQ(PileMgr::GetPile(m_iPile)->GetAmount(), 2);
        ASSERT_EQ(Lying(STONE), 2);
    }
    CSettler* m_pThief = nullptr;
    int m_iPile = 0;
};

TEST_F(ThiefAbroadTest, ItCarriesTheGoodHomeAndPutsItDownThere)
{
    ASSERT_GE(TicksUntil([&] { return Role(m_pThief).GetCarriedGood() == 0; }, 400), 0);
    EXPECT_LE(GetHexDistance(m_pThief->GetX() - 5, m_pThief->GetY() - 5), 1);
    // A new loose heap by the home point, the robbed pile still short of it.
    EXPECT_EQ(DroppedAround(5, 5, STONE), 1);
    EXPECT_EQ(PileMgr::GetPile(m_iPile)->GetAmount(), 2);
    EXPECT_EQ(Lying(STONE), 3);
}

TEST_F(ThiefAbroadTest, ReleasedOnTheWayHomeItDropsTheGoodWhereItStands)
{
    // At six cells from the pile a dropped stone does not join it; the count of 0 taken below
    // confirms that no stone lies near.
    ASSERT_GE(TicksUntil([&] { return GetHexDistance(m_pThief->GetX() - 25, m_pThief->GetY() - 5) >= 6; }, 400), 0);
    ASSERT_EQ(Role(m_pThief).GetCarriedGood(), STONE);
    const int x = m_pThief->GetX();
    const int y = m_pThief->GetY();
    ASSERT_EQ(DroppedAround(x, y, STONE), 0);
    EXPECT_FALSE(m_pThief->GetRole()->Release(*m_pThief, 0));
    EXPECT_EQ(Role(m_pThief).GetCarriedGood(), 0);
    EXPECT_EQ(m_pThief->GetRole()->GetEntityValue(), 0);
    EXPECT_EQ(DroppedAround(x, y, STONE), 1);
    EXPECT_EQ(PileMgr::GetPile(m_iPile)->GetAmount(), 2);
    EXPECT_EQ(Lying(STONE), 3);
}

TEST_F(ThiefAbroadTest, OrderedFurtherIntoForeignLandItDropsTheGoodWhereItStands)
{
    ASSERT_GE(TicksUntil([&] { return GetHexDistance(m_pThief->GetX() - 25, m_pThief->GetY() - 5) >= 6; }, 400), 0);
    const int x = m_pThief->GetX();
    const int y = m_pThief->GetY();
    // No tick runs between this order and the checks, so the drop happens while the command is
    // being handled.
    Command(m_pThief, Pos(40, 5), 0);
    EXPECT_EQ(Role(m_pThief).GetCarriedGood(), 0);
    EXPECT_EQ(m_pThief->GetJobList(), g_pJobInfoMgr->GetJobList(0, CThiefRole::LIST_GET_GOOD));
    EXPECT_EQ(DroppedAround(x, y, STONE), 1);
    EXPECT_EQ(Lying(STONE), 3);
}

TEST_F(ThiefRoleTest, QueuedOrPatrolCommandsAreRefused)
{
    CSettler* thief = Create(5, 5, 1, SETTLER_THIEF);
    const CJobList* before = thief->GetJobList();
    // Bit 1, bit 2 and both together: either one is enough for a refusal.
    for (uint32_t flags : {1u, 2u, 3u})
    {
        Command(thief, Pos(60, 5), flags);
        EXPECT_EQ(thief->GetJobList(), before) << flags;
    }
    // This holds the last trace, so it is read before another command can replace it.
    EXPECT_STREQ(GetSettlerTraceLog().m_szLast, "ThiefRole: GOTO with either FLAG_QUEUE or FLAG_PATROUILLE got. Ignored!");
    // Into foreign land: the list that looks for a pile there.
    Command(thief, Pos(60, 5), 0);
    EXPECT_EQ(thief->GetJobList(), g_pJobInfoMgr->GetJobList(0, CThiefRole::LIST_GET_GOOD));
    // Off the map: nothing changes.
    Command(thief, Pos(900, 5), 0);
    EXPECT_EQ(thief->GetJobList(), g_pJobInfoMgr->GetJobList(0, CThiefRole::LIST_GET_GOOD));
}

TEST_F(ThiefRoleTest, AReleasedThiefDropsWhatItCarries)
{
    CSettler* thief = Create(5, 5, 1, SETTLER_THIEF);
    const int pile = g_cPileMgr.CreatePile(6, 5, STONE, 3, PileKind::ANYWHERE, 0, 0, 0, 0);
    Command(thief, Pos(6, 5), 0);
    ASSERT_GE(TicksUntil([&] { return Role(thief).GetCarriedGood() == STONE; }, 200), 0);
    ASSERT_EQ(PileMgr::GetPile(pile)->GetAmount(), 2);
    const int x = thief->GetX();
    const int y = thief->GetY();
    // The robbed heap is close by, so this can already include its two stones; the check after the
    // release is therefore for one more and not for a fixed number.
    const int around = DroppedAround(x, y, STONE);
    EXPECT_FALSE(thief->GetRole()->Release(*thief, 0));
    // Dropped where it stands, beside the robbed loose heap: the stone joins it.
    EXPECT_EQ(Role(thief).GetCarriedGood(), 0);
    EXPECT_EQ(DroppedAround(x, y, STONE), around + 1);
    EXPECT_EQ(PileMgr::GetPile(pile)->GetAmount(), 3);
    EXPECT_EQ(Lying(STONE), 3);
}
}  // namespace
