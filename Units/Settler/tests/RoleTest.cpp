/*
 * Tests what commanded units' roles share, through a probe role that adds next to nothing. The
 * settler owns the probe, and tests keep a raw pointer to steer it and to read its fields. The
 * early tests cover handing the settler over, the group mask, damage, storing, queued walks and
 * disguise; the later ones read the records the settler fills for drawing. Drawing also has an
 * effect of its own: it adds settlers to a dragged selection box, which the last test relies on.
 */
#include "Units/Settler/tests/SettlerFixture.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "BaseLib/PersistStream.h"
#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/IGameSelection.h"
#include "Units/Settler/FleeRole.h"
#include "Units/Settler/SelectableSettlerRole.h"
#include "Units/Settler/SettlerWorld.h"
#include "Pathing/WalkingBase.h"
#include "WorldCore/tests/PassOnSelection.h"

namespace
{
// Kept outside the probe because it is read after the probe is gone. It counts the probes of all
// tests, so a test must reset it before the step it measures.
int s_iProbesDeleted = 0;
int s_iOwnerAfterRelease = 0;

// A commanded unit's role that does nothing of its own; on request it
// gives its settler up from inside its own update and goes on using its
// own fields afterwards, as the real roles do.
class CSelectableProbe final : public ISelectableSettlerRole
{
public:
    CSelectableProbe() = default;
    // The base reads all there is; the probe's two own fields are not stored and start at their
    // defaults.
    explicit CSelectableProbe(std::istream& stream) : ISelectableSettlerRole(stream) {}
    ~CSelectableProbe() override { ++s_iProbesDeleted; }
    void AfterLoad(CSettler&) override {}
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override
    {
        return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
    }
    void LogicUpdateJob(CSettler& settler) override
    {
        // After Release the settler already has another role, yet this object must still exist for
        // the next line to read its field.
        if (m_bReleaseInUpdate && Release(settler, -1))
            s_iOwnerAfterRelease = m_wOwnerId;
    }
    void NextJobPart(CSettler&) override {}
    void TakeJob(CSettler& settler) override
    {
        // With no current task the role keeps the part it had.
        if (const CEntityTask* part = settler.GetCurrentTask())
            CopyJobPart(settler, *part);
    }
    void Init(CSettler& settler) override { m_wOwnerId = settler.GetId(); }
    void ConvertEventIntoGoal(CSettler&, const CEntityEvent&) override {}
    int GetRoleType() const override { return 7; }
    int GetBadgeIcon() const override { return m_iBadge; }
    // Opens the base's offset fields to tests, which need values such as NaN or 1e9.
    void SetDrawOffsets(float x, float y)
    {
        m_fDrawOffsetX = x;
        m_fDrawOffsetY = y;
    }

    bool m_bReleaseInUpdate = false;
    int m_iBadge = 1;
};

class RoleTest : public SettlerFixture
{
protected:
    // The pointer is taken before the role moves into the settler. It is valid only as long as the
    // settler keeps that role.
    CSelectableProbe* GiveProbe(CSettler* settler)
    {
        auto role = std::make_unique<CSelectableProbe>();
        CSelectableProbe* probe = role.get();
        settler->SetRole(true, std::move(role));
        return probe;
    }
    CSettler* Create(int x, int y, int player, int type)
    {
        return Settler(m_pSettlers->CreateSettler(x, y, player, type, 0));
    }
};

TEST_F(RoleTest, ARoleGivingItsSettlerUpIsKeptUntilTheUpdateReturns)
{
    CSettler* s = Create(60, 5, 1, 4);  // another player's land
    CSelectableProbe* probe = GiveProbe(s);
    probe->CopyJobPart(*s, CJobInfoMgr::MakePart(16, 0, 255, 9, 8, 0, 0, 0, 121, true, true));
    probe->m_bReleaseInUpdate = true;
    s->ScheduleUpdate(1);
    // Reset right before the ticks, so that only a deletion during the update is counted.
    s_iProbesDeleted = 0;
    Ticks(2);
    EXPECT_EQ(s_iOwnerAfterRelease, s->GetId());
    // The probe read its own field after its settler got the flee role, and
    // was deleted only once the settler's update had returned.
    EXPECT_EQ(s->GetRole()->GetRoleType(), RoleKind::FLEE);
    EXPECT_EQ(s_iProbesDeleted, 1);
}

TEST_F(RoleTest, GroupMaskOperationsKeepSixteenBits)
{
    CSettler* s = Create(5, 5, 1, 29);
    GiveProbe(s);
    // Each call returns the new mask. 0x12345 loses its top digit and becomes 0x2345; adding
    // 0x18000 keeps only 0x8000 and gives 0xA345; clearing 0x0345 leaves 0xA000.
    EXPECT_EQ(s->SetGroupMask(0x12345), 0x2345u);
    EXPECT_EQ(s->AddGroupBits(0x10000 | 0x8000), 0xA345u);
    EXPECT_EQ(s->ClearGroupBits(0x0345), 0xA000u);
    EXPECT_EQ(s->GetGroupMask(), 0xA000u);
}

TEST_F(RoleTest, DamageOfCommandedUnits)
{
    CSettler* soldier = Create(5, 5, 1, 29);
    CSelectableProbe* role = GiveProbe(soldier);
    CSettler* leader = Create(6, 5, 1, 44);
    CSelectableProbe* leaderRole = GiveProbe(leader);
    // The same type as the soldier, so what differs in the results comes from race 3, which is set
    // both in the player's record and on the settler.
    CSettler* dark = Create(7, 5, 3, 29);
    g_aPlayerRecords[3].m_iRace = 3;
    CSelectableProbe* darkRole = GiveProbe(dark);
    dark->SetPlayerAndRace(3, 3);
    // Zero and negative amounts give 0; the minimum of 1 applies only to real damage.
    EXPECT_EQ(role->ModifyDamage(0), 0);
    EXPECT_EQ(role->ModifyDamage(-4), 0);
    EXPECT_EQ(role->ModifyDamage(7), 7);
    soldier->SetStateFlags(SettlerFlag::PROTECTED);
    EXPECT_EQ(role->ModifyDamage(7), 3);  // 7 * 128 >> 8
    EXPECT_EQ(role->ModifyDamage(1), 1);  // never below 1
    // The squad leader's armour (4 in our data) comes off.
    EXPECT_EQ(leaderRole->ModifyDamage(10), 6);
    // 3 - 4 would be below zero and is raised to 1.
    EXPECT_EQ(leaderRole->ModifyDamage(3), 1);
    // An unprotected soldier of the same type takes the amount in full; here 5 becomes 4, and 1
    // again stays at the minimum.
    EXPECT_EQ(darkRole->ModifyDamage(5), 4);
    EXPECT_EQ(darkRole->ModifyDamage(1), 1);
    // An owner that is gone leaves the amount; a killed one takes nothing.
    CSelectableProbe orphan;
    EXPECT_EQ(orphan.ModifyDamage(9), 9);
    m_pSettlers->KillSettler(soldier->GetId());
    EXPECT_EQ(role->ModifyDamage(9), 0);
}

TEST_F(RoleTest, StoredRoleReadsBackIncludingTheOlderVersionAndBadOffsets)
{
    CSettler* s = Create(5, 5, 1, 29);
    CSelectableProbe* role = GiveProbe(s);
    role->SetGroupMask(0x0102);
    role->SetLink(2, 77);
    // One unusable and one ordinary value: the NaN has to come back as 0, while -2.5 must survive,
    // which shows that each offset is judged by itself.
    role->SetDrawOffsets(std::numeric_limits<float>::quiet_NaN(), -2.5f);
    CPersistOutStream out;
    role->Store(out);
    std::istringstream in(out.str());
    (void)ReadUInt32(in);  // the class id, read by the loader
    CSelectableProbe loaded(in);
    EXPECT_EQ(loaded.GetGroupMask(), 0x0102u);
    EXPECT_EQ(loaded.GetLink(2), 77);
    EXPECT_EQ(loaded.GetDrawOffsetX(), 0.0f);
    EXPECT_EQ(loaded.GetDrawOffsetY(), -2.5f);
    EXPECT_EQ(loaded.GetTaskCode(), role->GetTaskCode());

    // Version 1 has neither the second link nor the extra byte.
    std::istringstream text(out.str());
    std::vector<std::string> tokens{std::istream_iterator<std::string>(text), std::istream_iterator<std::string>()};
    // Word 0 is the class id and word 1 the version.
    ASSERT_EQ(tokens[1], "2");
    tokens[1] = "1";
    // Takes out words 18 and 19, the two that version 1 lacks. If others were cut, the words after
    // them would shift and the load would go wrong.
    tokens.erase(tokens.begin() + 18, tokens.begin() + 20);
    std::string old;
    // Starts at 1 because the probe's constructor expects the stream behind the class id.
    for (size_t i = 1; i < tokens.size(); ++i)
        old += " " + tokens[i];
    std::istringstream oldStream(old);
    CSelectableProbe older(oldStream);
    EXPECT_EQ(older.GetLink(2), 0);
    EXPECT_EQ(older.GetGroupMask(), 0x0102u);
    // One below and one above the accepted versions 1 and 2; both must be refused with the
    // exception for invalid maps.
    for (const char* version : {"0", "3"})
    {
        tokens[1] = version;
        std::string bad;
        for (size_t i = 1; i < tokens.size(); ++i)
            bad += " " + tokens[i];
        std::istringstream badStream(bad);
        EXPECT_THROW(CSelectableProbe probe(badStream), CKZInvalidMapException) << version;
    }
}

TEST_F(RoleTest, GoToQueuesBehindARunningWalkOrStartsAfresh)
{
    CSettler* s = Create(5, 5, 1, 29);
    CSelectableProbe* role = GiveProbe(s);
    CJobList walk;
    // The last argument holds the flags, and the closing WAIT carries them in its m_sX, as the 1
    // below shows.
    role->GoTo(*s, walk, 9, 5, 1);
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0].m_byTask, TaskCode::GO_TO_POS);
    EXPECT_EQ(walk[0].m_sX, 9);
    EXPECT_EQ(walk[1].m_byTask, TaskCode::WAIT);
    EXPECT_EQ(walk[1].m_sX, 1);
    EXPECT_EQ(walk[0].m_byFrameCount, 12);
    // The settler runs the caller's list by address, without a copy, so the later GoTo calls edit
    // the very list it is executing.
    EXPECT_EQ(s->GetJobList(), &walk);
    EXPECT_EQ(s->m_iJobValue, -1);
    EXPECT_EQ(role->GetTaskCode(), TaskCode::GO_TO_POS);
    // Queued while walking: the closing WAIT gives way to the new walk.
    role->GoTo(*s, walk, 12, 6, 2);
    // Two parts, less the old WAIT, plus a new walk and its WAIT, make three.
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(walk[1].m_byTask, TaskCode::GO_TO_POS);
    EXPECT_EQ(walk[1].m_sX, 12);
    // The settler is still on its first walk; queuing does not interrupt it.
    EXPECT_EQ(s->GetJobPart(), 0);
    // Without the queue bit the list starts again.
    role->GoTo(*s, walk, 3, 3, 0);
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0].m_sX, 3);
}

TEST_F(RoleTest, DisguiseHoldsOnlyWhereNoHostileSoldierStands)
{
    CSettler* thief = Create(5, 5, 1, 48);
    CSelectableProbe* role = GiveProbe(thief);
    // No other unit has been created, so nothing can break the disguise.
    EXPECT_EQ(role->UpdateDisguise(*thief), 15);
    EXPECT_TRUE(thief->HasStateFlags(EntityFlag::DISGUISED));
    EXPECT_FALSE(thief->HasStateFlags(SettlerFlag::UNDISGUISED));
    ISelectableSettlerRole::Unmask(*thief);
    EXPECT_FALSE(thief->HasStateFlags(EntityFlag::DISGUISED));
    // Unmasking clears one flag and sets the other. Comparing with the whole mask demands all bits
    // of UNDISGUISED.
    EXPECT_EQ(thief->GetStateFlags() & SettlerFlag::UNDISGUISED, SettlerFlag::UNDISGUISED);
}
}  // namespace

namespace
{
TEST_F(RoleTest, ADisguisedThiefIsDrawnAsOneOfTheViewersOwn)
{
    // Each player is its own alliance, which makes players 1 and 2 strangers; a viewer in the
    // thief's alliance would see through the disguise.
    const int32_t alliances[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliances);
    CSettler* thief = Create(30, 3, 1, 48);  // land without owner
    GiveProbe(thief);
    thief->m_wAnimation = 121;
    ISelectableSettlerRole::Disguise(*thief);
    // The viewer is a global, so the same settler gives different records as this changes.
    LocalPlayer = 2;
    const SGfxObjectInfo* shown = thief->GetDrawInfo();
    ASSERT_NE(shown, nullptr);
    // On unowned land the viewer's own number is shown, so the thief looks like one of player 2's
    // settlers, with another sprite.
    EXPECT_EQ(shown->m_wSprite, 274);
    EXPECT_EQ(shown->m_byPlayer, 2);
    // The thief's own alliance sees it as it is.
    LocalPlayer = 1;
    shown = thief->GetDrawInfo();
    EXPECT_EQ(shown->m_wSprite, 121);
    EXPECT_EQ(shown->m_byPlayer, 1);
    // On player 1's land another alliance sees one of player 1's.
    CSettler* inside = Create(5, 3, 1, 48);
    GiveProbe(inside);
    inside->m_wAnimation = 279;
    // Chosen high so that the converted frame passes the end of the shown animation and the limit
    // takes effect. Frame 5 would become 6 and need no limit.
    inside->m_byFrame = 13;
    ISelectableSettlerRole::Disguise(*inside);
    LocalPlayer = 2;
    shown = inside->GetDrawInfo();
    EXPECT_EQ(shown->m_wSprite, 39);
    EXPECT_EQ(shown->m_byPlayer, 1);
    // Animation 279 has 10 frames, 39 has 12: frame 13 - (10 - 12) / 2 = 14, kept to 11.
    EXPECT_EQ(shown->m_byFrame, 11);
}
}  // namespace

namespace
{
TEST_F(RoleTest, DrawRecordCarriesBadgeHealthBarMarkAndOffsets)
{
    CSettler* s = Create(5, 3, 1, 48);
    CSelectableProbe* role = GiveProbe(s);
    role->m_iBadge = 92;
    ASSERT_EQ(s->GetMaxHealth(), 20);
    // Selection mark 9 shows the role's badge over a bar of the health left;
    // mark 10 alone a badge of its own without a bar.
    struct SSelection
    {
        uint32_t m_uFlags;
        int m_iHealth;
        int m_iBadge;
        int m_iBar;
    };
    // The bar value rises as health falls: 2 at 20 of 20, 6 at 10 and 9 at 1, while 0 means no
    // bar. SELECTED covers both selection bits, and with both set the row for A wins.
    const SSelection selections[] = {
        {EntityFlag::SELECTED_A, 20, 92, 2},
        {EntityFlag::SELECTED_A, 10, 92, 6},
        {EntityFlag::SELECTED_A, 1, 92, 9},
        {EntityFlag::SELECTED, 20, 92, 2},
        {EntityFlag::SELECTED_B, 20, 91, 0},
        {0, 20, 0, 0},
    };
    for (const SSelection& c : selections)
    {
        SCOPED_TRACE(testing::Message() << c.m_uFlags << " health " << c.m_iHealth);
        // Setting flags only adds bits, so the previous row's must go first; otherwise SELECTED_A
        // would still decide the SELECTED_B row.
        s->ClearStateFlags(EntityFlag::SELECTED);
        s->SetStateFlags(c.m_uFlags);
        s->SetHealth(c.m_iHealth);
        const SGfxObjectInfo* shown = s->GetDrawInfo();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->m_byBadge, c.m_iBadge);
        EXPECT_EQ(shown->m_byHealthBar, c.m_iBar);
    }
    s->ClearStateFlags(EntityFlag::SELECTED);
    // Of the four marks the lowest bit set wins.
    const std::pair<uint32_t, int> marks[] = {{0, 0},         {0x100000, 32}, {0x200000, 35}, {0x400000, 33},
                                              {0x800000, 34}, {0x300000, 32}, {0x600000, 35}, {0xC00000, 33}};
    for (const auto& [bits, icon] : marks)
    {
        s->ClearStateFlags(EntityFlag::MARKS);
        s->SetStateFlags(bits);
        EXPECT_EQ(s->GetDrawInfo()->m_byMark, icon) << bits;
    }
    s->ClearStateFlags(EntityFlag::MARKS);
    // Drawn at the role's offsets, as whole numbers, only while the part
    // uses them.
    role->SetDrawOffsets(12.7f, -3.2f);
    s->m_byDirection = 4;
    s->SetStateFlags(EntityFlag::ROLE_DRAW_OFFSETS);
    const SGfxObjectInfo* shown = s->GetDrawInfo();
    // While the role's offsets are in use the record carries 255 in place of the direction; the
    // settler keeps its 4, which returns below.
    EXPECT_EQ(shown->m_byDirection, 255);
    EXPECT_EQ(shown->m_sOffsetX, 12);
    EXPECT_EQ(shown->m_sOffsetY, -3);
    // Far beyond 16 bits, so the values have to be limited to the ends of the range before they
    // are narrowed.
    role->SetDrawOffsets(1e9f, -1e9f);
    shown = s->GetDrawInfo();
    EXPECT_EQ(shown->m_sOffsetX, 32767);
    EXPECT_EQ(shown->m_sOffsetY, -32768);
    s->ClearStateFlags(EntityFlag::ROLE_DRAW_OFFSETS);
    shown = s->GetDrawInfo();
    EXPECT_EQ(shown->m_byDirection, 4);
    EXPECT_EQ(shown->m_sOffsetX, 0);
    EXPECT_EQ(shown->m_sOffsetY, 0);
}

TEST_F(RoleTest, SpriteRecordShowsTheComingFrameAndChangesNothing)
{
    CSettler* s = Create(5, 3, 1, 48);
    CSelectableProbe* role = GiveProbe(s);
    role->CopyJobPart(*s, CJobInfoMgr::MakePart(16, 0, 255, 9, 8, 0, 0, 0, 121, true, true));
    role->SetDrawOffsets(-7.9f, 30.5f);
    s->m_byDirection = 2;
    // Sets the current tick as the start of the frame. With the clock 3 ticks further on, the
    // record has to show frame 0 + 3 = 3.
    s->m_iAnimValue = int32_t(m_pClock->m_uTick);
    m_pClock->m_uTick += 3;
    SGfxObjectInfo record;
    // A value the call must leave alone, which shows that it does not fill the whole record.
    record.m_byBadge = 7;
    s->FillSpriteRecord(record);
    EXPECT_EQ(record.m_wSprite, 121);
    EXPECT_EQ(record.m_byFrame, 3);
    // The direction stays the settler's own although offsets are filled in, where GetDrawInfo
    // above gives 255.
    EXPECT_EQ(record.m_byDirection, 2);
    EXPECT_EQ(record.m_byPlayer, 1);
    EXPECT_EQ(record.m_byKind, EntityKind::SETTLER);
    EXPECT_EQ(record.m_sOffsetX, -7);
    EXPECT_EQ(record.m_sOffsetY, 30);
    EXPECT_EQ(record.m_byBadge, 7) << "the sprite alone is filled";
    // The settler's own frame and frame tick are the logic's.
    EXPECT_EQ(s->m_byFrame, 0);
    // The clock has moved on by 3, so its tick less 3 is the value set before the call: filling a
    // record must not advance the animation.
    EXPECT_EQ(s->m_iAnimValue, int32_t(m_pClock->m_uTick - 3));
    // An invisible settler fills nothing.
    s->ClearStateFlags(EntityFlag::VISIBLE);
    SGfxObjectInfo untouched;
    // A marker value: if the call wrote a sprite for an invisible settler, the 999 would be gone.
    untouched.m_wSprite = 999;
    s->FillSpriteRecord(untouched);
    EXPECT_EQ(untouched.m_wSprite, 999);
    EXPECT_EQ(untouched.m_byHighlight, 0);
}
}  // namespace

namespace
{
// Every cell at screen pixel (10 x, 10 y).
class CGridScreen final : public CPassOnSelection
{
public:
    // Makes pixel positions easy to work out: cell (5, 3) lies at (50, 30).
    bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) override
    {
        screenX = 10 * x;
        screenY = 10 * y;
        return true;
    }
    bool GetViewMapPosition(int&, int&) override { return false; }
};

class CDraggedBox final : public CPassOnSelection
{
public:
    // Hands out the box itself, so ids added while drawing end up in m_Box, where the test reads
    // them.
    SBoxSelectionState* GetBox() override { return &m_Box; }
    const std::vector<uint16_t>* GetSelectedIds() const override { return &m_Selected; }
    SBoxSelectionState m_Box;
    std::vector<uint16_t> m_Selected;
};

TEST_F(RoleTest, DrawnSettlersInADraggedBoxJoinItsSelection)
{
    CGridScreen screen;
    // Has to be installed before the box is made. The box does not override GetScreenOffsets, so
    // it depends on the selection it was made over for screen positions.
    TScopedService<IGameSelection> screenSlot(&screen);
    // Made over the grid screen, to which it hands the screen on.
    CDraggedBox box;
    // The box spans 40 to 60 across and 20 to 40 down. The settlers lie at (50, 30), (60, 30) and
    // (90, 30), so the third is out by position and the second is kept out by its HIDDEN flag.
    box.m_Box.m_bActive = true;
    box.m_Box.m_iLeft = 40;
    box.m_Box.m_iTop = 20;
    box.m_Box.m_iRight = 60;
    box.m_Box.m_iBottom = 40;
    TScopedService<IGameSelection> boxSlot(&box);
    CSettler* inside = Create(5, 3, 1, 48);
    CSettler* hidden = Create(6, 3, 1, 48);
    CSettler* outside = Create(9, 3, 1, 48);
    for (CSettler* s : {inside, hidden, outside})
    {
        GiveProbe(s);
        // All three get the flag, so it cannot be what separates them.
        s->SetStateFlags(EntityFlag::BOX_SELECTABLE);
    }
    hidden->SetStateFlags(EntityFlag::HIDDEN);
    // Called only for its effect on the box; the records are not looked at.
    for (CSettler* s : {inside, hidden, outside})
        s->GetDrawInfo();
    // Compares the whole list, so a second entry for the same settler would fail too.
    EXPECT_EQ(box.m_Box.m_Selection, std::vector<uint16_t>{inside->GetId()});
}
}  // namespace
