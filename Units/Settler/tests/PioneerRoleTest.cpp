/*
 * Checks how a pioneer picks, reserves and claims cells, when he gives up, whom he warns and how
 * his state is saved. A command sets the work point and starts the work list. From then on the
 * role searches outward for the cheapest claimable cell, reserves it as its target and takes it,
 * so most tests tick the world and watch cell owners. Others call FindNextCell or IsClaimable
 * directly to see a single decision. A reservation is a flag on the map cell, so it must be given
 * back whenever the target changes.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "Pathing/Tiling.h"
#include "WorldCore/IGameMessages.h"
#include "Units/Settler/PioneerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/tests/PassOnMessages.h"

namespace
{
class CRecordingWarnings final : public CPassOnMessages
{
public:
    // One line per warning, holding text, player, x and y, so that a test can compare the whole
    // log.
    void ShowWarningMessageAt(int text, int player, int x, int y) override
    {
        m_Log.push_back(std::to_string(text) + " " + std::to_string(player) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> m_Log;
};

class PioneerRoleTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // Every player is in an alliance of his own, so nobody counts as a friend of anybody else.
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
    }
    CPioneerRole& Role(CSettler* s) { return *dynamic_cast<CPioneerRole*>(s->GetRole()); }
    static void Command(CSettler* s, int x, int y, uint32_t flags = 0)
    {
        s->HandleEvent(CEntityEvent(SettlerEvent::COMMAND, 13, int32_t(flags), Pos(x, y)));
    }
    static int Cell(int x, int y) { return g_WorldManager.GetCellIndex(x, y); }
    static int Owner(int x, int y) { return SettlerWorld::GetCellOwner(Pos(x, y)); }
    static bool Reserved(int x, int y) { return g_WorldManager.HasFlag(Cell(x, y), CPioneerRole::RESERVED_CELL); }
    // The cells of the rectangle that the player gains, in the order it gains them.
    std::vector<std::pair<int, int>> ClaimsWithin(int player, int x0, int y0, int x1, int y1, size_t count, int limit)
    {
        // Cells the player owned beforehand are reported on the first tick, so the rectangle
        // should start out free of his land. Cells gained in the same tick come in row order. The
        // result is shorter than count when the limit runs out, so callers must check its size.
        std::vector<std::pair<int, int>> claims;
        for (int tick = 0; tick < limit && claims.size() < count; ++tick)
        {
            Ticks(1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (Owner(x, y) == player && std::find(claims.begin(), claims.end(), std::pair{x, y}) == claims.end())
                        claims.emplace_back(x, y);
        }
        return claims;
    }

    CRecordingWarnings m_Warnings;
    TScopedService<IGameMessages> m_WarningsSlot{&m_Warnings};
};

// The squared distance is ((2 * dx - dy) * 50)^2 + (dy * 87)^2, because each row is shifted by
// half a cell. From (3, 0) to (0, 1), dx is -3 and dy is 1, which gives (-7 * 50)^2 + 87^2 = 350 *
// 350 + 7569.
TEST_F(PioneerRoleTest, DistancesAreComputedInSixtyFourBits)
{
    EXPECT_EQ(CPioneerRole::HexDistance(0, 0, 1, 0), 10000);
    EXPECT_EQ(CPioneerRole::HexDistance(0, 0, 0, 1), 10069);
    EXPECT_EQ(CPioneerRole::HexDistance(5, 5, 4, 4), 10069);
    EXPECT_EQ(CPioneerRole::HexDistance(3, 0, 0, 1), 7569 + 350 * 350);
    // Far beyond what 32 bits hold: (2 * 1000 * 50)^2.
    EXPECT_EQ(CPioneerRole::HexDistance(1000, 0, 0, 0), int64_t(10000000000));
    EXPECT_EQ(CPioneerRole::HexDistance(-1, -1, 1023, 1023), int64_t(1024) * 1024 * 7569 + int64_t(1024 * 50) * (1024 * 50));
}

TEST_F(PioneerRoleTest, ClaimsTheWorkPointThenTheCheapestCellsAroundIt)
{
    CSettler* pioneer = Create(20, 20, 1, SETTLER_PIONEER);
    ASSERT_EQ(pioneer->GetRole()->GetRoleType(), RoleKind::PIONEER);
    EXPECT_TRUE(pioneer->HasStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED));
    Command(pioneer, 24, 20);
    EXPECT_EQ(Role(pioneer).GetWorkPointX(), 24);
    EXPECT_EQ(Role(pioneer).GetWorkPointY(), 20);
    EXPECT_EQ(pioneer->GetJobList(), g_pJobInfoMgr->GetJobList(0, CPioneerRole::LIST_WORK));
    // The work point itself, then its right neighbour (the first of the
    // cheapest ring, the spiral breaks the tie), then from there the cell
    // below it, which ties with the one up left and comes earlier.
    const auto claims = ClaimsWithin(1, 16, 14, 32, 26, 4, 2000);
    ASSERT_GE(claims.size(), 3u);
    EXPECT_EQ(claims[0], std::make_pair(24, 20));
    EXPECT_EQ(claims[1], std::make_pair(25, 20));
    // (25, 21) and (24, 19) are both 10069 away from the work point by HexDistance, and also from
    // (25, 20), so only the search order decides between them.
    EXPECT_EQ(claims[2], std::make_pair(25, 21));
    // Claiming a cell frees its reservation. Only the cell he is heading for now may still carry
    // one.
    for (const auto& [x, y] : claims)
        EXPECT_FALSE(Reserved(x, y) && Pos(x, y) != Role(pioneer).GetTargetPosition()) << x << " " << y;
    EXPECT_TRUE(m_Warnings.m_Log.empty());
}

TEST_F(PioneerRoleTest, ClaimableCells)
{
    CSettler* pioneer = Create(30, 30, 1, SETTLER_PIONEER);
    // Is there only to stand on its cell, for the two cases that ask about an occupied one.
    CSettler* other = Create(33, 30, 2, SETTLER_PIONEER);
    g_Tiling.SetCellOwner(31, 31, 1);
    g_Tiling.SetCellOwner(32, 32, 2);
    g_Tiling.SetCellOwner(32, 33, 2);
    // The territory's border flag as the tiling leaves it, set by hand.
    (*g_WorldManager.GetRenderLayer())[size_t(Cell(32, 32))].m_byGfxInfo &= 0x7F;
    (*g_WorldManager.GetRenderLayer())[size_t(Cell(32, 33))].m_byGfxInfo |= 0x80;
    (*g_WorldManager.GetRenderLayer())[size_t(Cell(31, 31))].m_byGfxInfo |= 0x80;
    // Each flag gets a cell of its own, so a failing case names the single bit that is at fault.
    g_WorldManager.SetFlag(Cell(28, 28), 0x01);
    g_WorldManager.SetFlag(Cell(28, 29), 0x08);
    g_WorldManager.SetFlag(Cell(28, 30), 0x10);
    g_WorldManager.SetFlag(Cell(28, 31), 0x80);
    g_WorldManager.SetFlag(Cell(28, 32), CPioneerRole::RESERVED_CELL);
    struct SCase
    {
        const char* m_pszWhat;
        int m_iX, m_iY;
        bool m_bStrict, m_bClaimable;
    };
    const SCase cases[] = {
        {"free land", 27, 27, true, true},
        {"own land, even on its border", 31, 31, false, false},
        {"enemy land inside its border", 32, 32, false, false},
        {"enemy land on its border", 32, 33, true, true},
        {"blocked", 28, 28, false, false},
        {"flag 0x08", 28, 29, false, false},
        {"flag 0x10", 28, 30, false, false},
        {"flag 0x80", 28, 31, false, false},
        {"reserved, strict", 28, 32, true, false},
        {"reserved, loose", 28, 32, false, true},
        {"stood on, strict", 33, 30, true, false},
        {"stood on, loose", 33, 30, false, true},
        {"off the map", -1, 30, false, false},
    };
    // Strict also turns down cells that are reserved or stood on. The other refusals hold in both
    // modes.
    for (const SCase& c : cases)
        EXPECT_EQ(CPioneerRole::IsClaimable(c.m_iX, c.m_iY, *pioneer, c.m_bStrict), c.m_bClaimable) << c.m_pszWhat;
    (void)other;
}

// A map that is player 1's land everywhere.
class PioneerOnOwnLandTest : public PioneerRoleTest
{
protected:
    std::vector<std::string> MapRows() const override { return std::vector<std::string>(64, std::string(64, '1')); }
};

// With no foreign or free cell anywhere, every search must fail, which makes the count of failures
// predictable.
TEST_F(PioneerOnOwnLandTest, GivesUpAfterTwentyNineFailedSearchesEachFurtherOut)
{
    CSettler* pioneer = Create(32, 32, 1, SETTLER_PIONEER);
    Command(pioneer, 32, 32);
    // TicksUntil answers a negative number when the limit passes first, hence the comparison with
    // 0.
    ASSERT_GE(TicksUntil([&] { return Role(pioneer).GetFailures() == 1; }, 200), 0);
    EXPECT_EQ(Role(pioneer).GetScanStart(), 32);
    ASSERT_GE(TicksUntil([&] { return Role(pioneer).GetFailures() == 28; }, 2000), 0);
    EXPECT_EQ(pioneer->GetJobList(), g_pJobInfoMgr->GetJobList(0, CPioneerRole::LIST_WORK));
    ASSERT_GE(TicksUntil([&] { return Role(pioneer).GetFailures() == 29; }, 200), 0);
    // Each failure moves the start of the next scan 32 steps further along the spiral, so 29
    // failures leave it at 928.
    EXPECT_EQ(Role(pioneer).GetScanStart(), 29 * 32);
    // A list id equal to the settler type is the default standing list, so he has stopped working.
    EXPECT_EQ(pioneer->GetJobList(), g_pJobInfoMgr->GetJobList(0, SETTLER_PIONEER));
    // A hundred more ticks without a new failure show that he no longer searches at all.
    Ticks(100);
    EXPECT_EQ(Role(pioneer).GetFailures(), 29);
}

TEST_F(PioneerRoleTest, ASearchThatReachesTheMapEdgeFailsAtOnce)
{
    // The second ring leaves the map; the first holds a claimable cell.
    CSettler* pioneer = Create(1, 30, 1, SETTLER_PIONEER);
    ASSERT_TRUE(CPioneerRole::IsClaimable(2, 30, *pioneer, true));
    // From column 1 the second ring reaches column -1. The search then fails as a whole and drops
    // the good cell it had already found in the first ring.
    EXPECT_FALSE(Role(pioneer).FindNextCell(*pioneer));
    EXPECT_FALSE(Reserved(2, 30));
    CSettler* inner = Create(10, 30, 1, SETTLER_PIONEER);
    EXPECT_TRUE(Role(inner).FindNextCell(*inner));
}

TEST_F(PioneerRoleTest, ANewCommandReleasesTheReservedCell)
{
    CSettler* pioneer = Create(20, 30, 1, SETTLER_PIONEER);
    // Called directly, without a command, so he holds a reserved target while his work point is
    // still unset at -1.
    ASSERT_TRUE(Role(pioneer).FindNextCell(*pioneer));
    const int32_t target = Role(pioneer).GetTargetPosition();
    ASSERT_TRUE(Reserved(MapPosX(uint32_t(target)), MapPosY(uint32_t(target))));
    // Flag 0x04 makes this a forced walk: the target moves, but the order is not taken as a new
    // place to work.
    Command(pioneer, 40, 30, 0x04);
    EXPECT_FALSE(Reserved(MapPosX(uint32_t(target)), MapPosY(uint32_t(target))));
    EXPECT_EQ(Role(pioneer).GetTargetPosition(), Pos(40, 30));
    EXPECT_EQ(pioneer->GetJobList(), g_pJobInfoMgr->GetJobList(0, CPioneerRole::LIST_FORCE_WALK));
    EXPECT_EQ(Role(pioneer).GetWorkPointX(), -1) << "a forced walk keeps the work point";
    // An order off the map only drops the reservation.
    ASSERT_TRUE(Role(pioneer).FindNextCell(*pioneer));
    const int32_t second = Role(pioneer).GetTargetPosition();
    Command(pioneer, 5000, 30);
    EXPECT_FALSE(Reserved(MapPosX(uint32_t(second)), MapPosY(uint32_t(second))));
    EXPECT_EQ(Role(pioneer).GetWorkPointX(), -1);
}

TEST_F(PioneerRoleTest, TakingTheLocalPlayersLandWarnsThem)
{
    LocalPlayer = 2;
    g_Tiling.SetCellOwner(20, 40, 2);
    CSettler* pioneer = Create(20, 44, 1, SETTLER_PIONEER);
    Command(pioneer, 20, 40);
    ASSERT_GE(TicksUntil([&] { return Owner(20, 40) == 1; }, 400), 0);
    // The player in the warning is the one who took the land, not the one who lost it.
    EXPECT_EQ(m_Warnings.m_Log, std::vector<std::string>{"509 1 20 40"});
    // Free land taken afterwards warns nobody.
    ASSERT_GE(TicksUntil([&] { return Owner(21, 40) == 1 || Owner(20, 41) == 1 || Owner(19, 40) == 1; }, 400), 0);
    EXPECT_EQ(m_Warnings.m_Log.size(), 1u);
}

TEST_F(PioneerRoleTest, StreamsRoundTripAndDamageIsRefused)
{
    CSettler* pioneer = Create(20, 20, 1, SETTLER_PIONEER);
    Command(pioneer, 24, 21);
    Ticks(30);
    std::ostringstream out;
    pioneer->GetRole()->Store(out);
    std::vector<std::string> tokens;
    {
        std::istringstream split(out.str());
        for (std::string t; split >> t;)
            tokens.push_back(t);
    }
    // The pioneer's part: version, work point, failures, scan start, no parts, index.
    ASSERT_GE(tokens.size(), 7u);
    // The pioneer's own part is the last seven tokens. Counting from the end keeps the test
    // independent of how much the base class writes before it.
    const size_t tail = tokens.size() - 7;
    ASSERT_EQ(tokens[tail], "1");
    ASSERT_EQ(tokens[tail + 1], "24");
    ASSERT_EQ(tokens[tail + 2], "21");
    auto join = [](const std::vector<std::string>& t) {
        std::string text;
        for (const std::string& w : t)
            text += " " + w + " ";
        return text;
    };
    // Replaces one token of the pioneer's part, counted from its version at 0: failures are at 3,
    // the scan start at 4, the number of parts at 5 and the index at 6.
    auto with = [&](size_t at, const char* value) {
        std::vector<std::string> t = tokens;
        t[tail + at] = value;
        return join(t);
    };
    {
        std::istringstream in(join(tokens));
        std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(in, RoleKind::PIONEER);
        auto* role = dynamic_cast<CPioneerRole*>(loaded.get());
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->GetWorkPointX(), 24);
        EXPECT_EQ(role->GetTargetPosition(), Role(pioneer).GetTargetPosition());
        std::ostringstream again;
        role->Store(again);
        // Storing the loaded role again must give the same text, which also covers fields that
        // have no getter here.
        EXPECT_EQ(again.str(), out.str());
    }
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"unknown version", with(0, "2")},
        {"negative failures", with(3, "-1")},
        {"scan start past the spiral", with(4, "20001")},
        {"index past the empty list", with(6, "1")},
        {"more parts than a list holds", with(5, "256")},
        {"cut short", join(std::vector<std::string>(tokens.begin(), tokens.end() - 1))},
    };
    for (const auto& [what, bytes] : damaged)
    {
        std::istringstream in(bytes);
        EXPECT_ANY_THROW(CSettlerMgr::LoadRole(in, RoleKind::PIONEER)) << what;
    }
}
}  // namespace
