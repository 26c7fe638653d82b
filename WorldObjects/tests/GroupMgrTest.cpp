/*
 * Tests the control groups: each player has numbered lists of unit ids in g_cGroupMgr, while every
 * unit keeps a mask of the groups it is in, and the two sides must agree after each add, remove
 * and clear. CGroupUnit keeps this mask and collects the events posted to it, so a test can check
 * both the membership and the orders that CommandUnits sends. Since the manager is one global
 * object, the fixture empties it around each test. Later tests cover the chunk of stored groups
 * and the records filled for the side bars.
 */
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldObjectsFixture.h"

#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/SpiralTable.h"
#include "WorldObjects/Group/TargetSpreader.h"
#include "WorldCore/UnitTypes.h"

namespace
{
// A unit that keeps its own group mask and the events posted to it.
class CGroupUnit : public IMovingEntity
{
public:
    CGroupUnit(int id, int player, int type, bool groupable) : IMovingEntity(id), m_bGroupable(groupable)
    {
        m_byKind = EntityKind::SETTLER;
        m_byType = uint8_t(type);
        SetPlayerAndRace(player, 0);
        SetStateFlags(EntityFlag::COMMANDABLE);
    }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    void LogicUpdate() override {}
    uint32_t GetGroupMask() const override { return m_uMask; }
    uint32_t SetGroupMask(uint32_t mask) override { return m_uMask = mask; }
    // A unit that can't be grouped answers 0, by which AddToGroup learns that the unit refused.
    uint32_t AddGroupBits(uint32_t bits) override { return m_bGroupable ? (m_uMask |= bits) : 0; }
    uint32_t ClearGroupBits(uint32_t bits) override { return m_uMask &= ~bits; }
    void PostEvent(const CEntityEvent& event) override { m_Events.push_back(event); }
    std::vector<CEntityEvent> m_Events;

private:
    uint32_t m_uMask = 0;
    bool m_bGroupable;
    SGfxObjectInfo m_Draw;
};

class GroupMgrTest : public WorldObjectsFixture
{
protected:
    void SetUp() override
    {
        WorldObjectsFixture::SetUp();
        // Ids left by another test could name units of this one, so the groups are cleared after
        // the base has set up its world and again before it takes that world down.
        g_cGroupMgr.Clear();
    }
    void TearDown() override
    {
        g_cGroupMgr.Clear();
        WorldObjectsFixture::TearDown();
    }
    CGroupUnit* Unit(int player = 1, int type = 29, bool groupable = true)
    {
        return new CGroupUnit(m_pMgr->GetFreeEntityId(), player, type, groupable);
    }
    std::vector<int> Members(int player, int group) const
    {
        // The list belongs to the manager and is copied here, so a result stays as it was when the
        // groups change later.
        const uint16_t* ids = g_cGroupMgr.GetGroupIds(player, group);
        return std::vector<int>(ids, ids + g_cGroupMgr.GetGroupCount(player, group));
    }
    static std::vector<uint8_t> Saved()
    {
        uint32_t size = 0;
        auto buffer = SaveChunkObjectToMemory(g_cGroupMgr, size);
        return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
    }
};
}  // namespace

TEST_F(GroupMgrTest, AGroupHoldsAHundredUnitsOfItsPlayer)
{
    for (int i = 0; i < CGroupMgr::MAX_MEMBERS; ++i)
        ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 3, Unit()->GetId())) << i;
    CGroupUnit* extra = Unit();
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(1, 3, extra->GetId()));
    // A refused add must not leave the group's bit in the unit, or its mask would name a group
    // that doesn't list it.
    EXPECT_EQ(extra->GetGroupMask(), 0u);
    EXPECT_EQ(g_cGroupMgr.GetGroupCount(1, 3), 100);

    CGroupUnit* unit = Unit();
    EXPECT_TRUE(g_cGroupMgr.AddToGroup(1, 4, unit->GetId()));
    // The same unit can't enter a group twice; a second entry would use up one of the hundred
    // places.
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(1, 4, unit->GetId()));
    EXPECT_EQ(Members(1, 4), std::vector<int>{unit->GetId()});
    // The unit belongs to player 1, so player 2 can't take it into a group.
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(2, 5, unit->GetId()));
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(1, 5, Unit(1, 29, false)->GetId()));
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(1, 5, 60000));
}

TEST_F(GroupMgrTest, GroupsAndPlayersOutsideTheGameAreRefused)
{
    struct SCase { int player; int group; bool accepted; };
    for (const SCase& c : {SCase{0, 1, true}, SCase{8, 10, true}, SCase{1, 0, false}, SCase{1, 11, false},
                           SCase{-1, 1, false}, SCase{9, 1, false}})
    {
        // The unit gets the player of the case where that number fits, so for player 9 the refusal
        // comes from the range of players, 0 to 8, and not from a unit of another player.
        CGroupUnit* unit = Unit(c.player >= 0 && c.player <= 15 ? c.player : 0);
        EXPECT_EQ(g_cGroupMgr.AddToGroup(c.player, c.group, unit->GetId()), c.accepted) << c.player << " " << c.group;
        // Removal gives the same answer as the add before it, because a unit can only leave a
        // group it has entered.
        EXPECT_EQ(g_cGroupMgr.RemoveFromGroup(c.player, c.group, unit->GetId()), c.accepted);
    }
    EXPECT_EQ(g_cGroupMgr.GetGroupIds(9, 1), nullptr);
    EXPECT_EQ(g_cGroupMgr.GetGroupCount(1, 11), 0);
}

TEST_F(GroupMgrTest, RemovingMovesTheLastMemberIntoTheGap)
{
    const int a = Unit()->GetId();
    const int b = Unit()->GetId();
    const int c = Unit()->GetId();
    for (int id : {a, b, c})
        g_cGroupMgr.AddToGroup(1, 2, id);
    EXPECT_TRUE(g_cGroupMgr.RemoveFromGroup(1, 2, a));
    // The last id, c, takes the place of a, so b is not moved; the order of joining is not kept.
    EXPECT_EQ(Members(1, 2), (std::vector<int>{c, b}));
    EXPECT_FALSE(g_cGroupMgr.RemoveFromGroup(1, 2, a));
}

TEST_F(GroupMgrTest, ASquadLeaderLeadsItsGroup)
{
    CGroupUnit* first = Unit();
    g_cGroupMgr.AddToGroup(1, 6, first->GetId());
    CGroupUnit* leader = Unit(1, SETTLER_SQUADLEADER);
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 6, leader->GetId()));
    // Bit 6 marks the membership, and the number of the led group stands from bit 12 on: 64 +
    // 24576 = 24640.
    EXPECT_EQ(leader->GetGroupMask(), (1u << 6) | 6u << 12);
    EXPECT_TRUE(g_cGroupMgr.IsGroupLed(1, 6));
    // The leader's arrival marks the members already there. A unit that joins afterwards gets its
    // group bit alone, as the check on later shows.
    EXPECT_EQ(first->GetGroupMask(), (1u << 6) | CGroupMgr::LED_MEMBER_BIT);
    CGroupUnit* later = Unit();
    g_cGroupMgr.AddToGroup(1, 6, later->GetId());
    EXPECT_EQ(later->GetGroupMask(), 1u << 6);
    // A group takes one leader, and a leader already at the head of a group can't join another, as
    // its mask has room for one led group's number.
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(1, 6, Unit(1, SETTLER_SQUADLEADER)->GetId()));
    EXPECT_FALSE(g_cGroupMgr.AddToGroup(1, 7, leader->GetId()));

    EXPECT_TRUE(g_cGroupMgr.RemoveFromGroup(1, 6, leader->GetId()));
    EXPECT_EQ(leader->GetGroupMask(), 0u);
    EXPECT_FALSE(g_cGroupMgr.IsGroupLed(1, 6));
    // When the leader goes, the mark is taken back from the remaining members and only their
    // membership stays.
    EXPECT_EQ(first->GetGroupMask(), 1u << 6);
}

TEST_F(GroupMgrTest, RemoveFromAllGroupsAndClearGroupDropStaleIds)
{
    CGroupUnit* unit = Unit();
    g_cGroupMgr.AddToGroup(1, 1, unit->GetId());
    // The first and the last group are used, so a loop over the groups that stops one short at
    // either end would show.
    g_cGroupMgr.AddToGroup(1, 10, unit->GetId());
    g_cGroupMgr.RemoveFromAllGroups(unit->GetId());
    EXPECT_EQ(unit->GetGroupMask(), 0u);
    EXPECT_EQ(g_cGroupMgr.GetGroupCount(1, 1) + g_cGroupMgr.GetGroupCount(1, 10), 0);

    CGroupUnit* gone = Unit();
    CGroupUnit* stays = Unit();
    g_cGroupMgr.AddToGroup(1, 4, stays->GetId());
    g_cGroupMgr.AddToGroup(1, 4, gone->GetId());
    m_pMgr->DeleteEntity(gone->GetId());
    // The unit behind one id has been deleted. Clearing must cope with an id that no longer leads
    // to a unit and still take the bit from the one that stays.
    g_cGroupMgr.ClearGroup(1, 4);
    EXPECT_EQ(g_cGroupMgr.GetGroupCount(1, 4), 0);
    EXPECT_EQ(stays->GetGroupMask(), 0u);
}

TEST_F(GroupMgrTest, AMoveIntoAnotherSectorSpreadsOverTheUnitsOwnSector)
{
    // Water from column 30 to 39: the target lies beyond it.
    BuildWorld("size 64\nfill ground 16\nrect ground 30 0 39 63 2\n");
    std::vector<CGroupUnit*> units;
    std::vector<uint16_t> ids;
    for (int i = 0; i < 5; ++i)
    {
        units.push_back(Unit());
        units.back()->SetPosition((10 + i) | 20 << 16);
        ids.push_back(units.back()->GetId());
    }
    // The units stand in columns 10 to 14 and the point (45, 20) lies on the far side of the
    // water, so it can't be used as it is.
    g_cGroupMgr.CommandUnits(5, ids.data(), 45, 20, 0);
    // The nearest land cell of the units' side on the spiral from (45, 20)
    // lies in column 29; the others every second cell around it.
    CTargetSpreader expected;
    // The expected targets come from the same spreader, begun with the same point, number of units
    // and position of the first unit. The test therefore checks that CommandUnits hands them out
    // in the order of the ids.
    expected.Begin(45, 20, 5, 1, 10 | 20 << 16);
    // One unit takes the centre and the other four are extra.
    ASSERT_EQ(expected.GetExtraCount(), 4);
    EXPECT_EQ(expected.GetTarget(0) & 0xFFFF, 29);
    const int cx = expected.GetTarget(0) & 0xFFFF;
    const int cy = expected.GetTarget(0) >> 16;
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_EQ(units[size_t(i)]->m_Events.size(), 1u);
        const CEntityEvent& event = units[size_t(i)]->m_Events[0];
        EXPECT_EQ(event.m_iType, 17);  // a command
        EXPECT_EQ(event.m_aiArgs[0], 13);  // go to a point
        EXPECT_EQ(event.m_aiArgs[2], expected.GetTarget(i));
        // The point that was ordered travels along unchanged beside the unit's own target.
        EXPECT_EQ(event.m_aiArgs[3], 45 | 20 << 16);
        const int tx = event.m_aiArgs[2] & 0xFFFF;
        const int ty = event.m_aiArgs[2] >> 16;
        EXPECT_LE(tx, 29);
        if (i > 0)
        {
            // The distance from the centre must be even in both directions, for example 2 across
            // and 0 down, which leaves a free cell between neighbouring targets.
            EXPECT_EQ((std::abs(tx - cx) % 2) + (std::abs(ty - cy) % 2), 0) << i;
        }
    }
}

TEST_F(GroupMgrTest, OrdersReachOnlyCommandableUnitsOnTheMap)
{
    CGroupUnit* off = Unit();
    off->SetStateFlags(EntityFlag::OFF_MAP);
    CGroupUnit* frozen = Unit();
    frozen->ClearStateFlags(EntityFlag::COMMANDABLE);
    // One id for each reason to be passed over: a unit off the map, a unit that takes no commands
    // and an id that no unit here was given.
    std::vector<uint16_t> ids = {off->GetId(), frozen->GetId(), 60000};
    g_cGroupMgr.CommandUnits(3, ids.data(), 10, 10, 0);
    EXPECT_TRUE(off->m_Events.empty());
    EXPECT_TRUE(frozen->m_Events.empty());

    CGroupUnit* a = Unit();
    a->SetPosition(10 | 10 << 16);
    // The good unit comes last, so the three ids before it have to be skipped without ending the
    // order.
    ids.push_back(a->GetId());
    g_cGroupMgr.CommandUnits(4, ids.data(), 12, 10, CGroupMgr::ORDER_NO_SPREAD);
    ASSERT_EQ(a->m_Events.size(), 1u);
    EXPECT_EQ(a->m_Events[0], CEntityEvent(17, 13, 8, 0, 0));
    EXPECT_TRUE(off->m_Events.empty());
}

TEST_F(GroupMgrTest, StoredGroupsLoadBack)
{
    CGroupUnit* leader = Unit(2, SETTLER_SQUADLEADER);
    g_cGroupMgr.AddToGroup(2, 9, Unit(2)->GetId());
    g_cGroupMgr.AddToGroup(2, 9, leader->GetId());
    g_cGroupMgr.AddToGroup(1, 1, Unit()->GetId());
    const std::vector<uint8_t> saved = Saved();
    // Counted in 32-bit words: 4 for the header, 2 for each of the 9 * 11 groups, one for each of
    // the 3 members and 1 for the end tag, 824 bytes in all. Empty groups are stored too.
    ASSERT_EQ(saved.size(), 4u * (4 + 99 * 2 + 3 + 1));
    g_cGroupMgr.Clear();
    LoadChunkObjectFromMemory(saved.data(), uint32_t(saved.size()), g_cGroupMgr);
    EXPECT_EQ(Saved(), saved);
    EXPECT_TRUE(g_cGroupMgr.IsGroupLed(2, 9));
    EXPECT_EQ(g_cGroupMgr.GetGroupCount(2, 9), 2);
}

TEST_F(GroupMgrTest, DamagedGroupChunksAreRefused)
{
    g_cGroupMgr.AddToGroup(1, 1, Unit()->GetId());
    const std::vector<uint8_t> saved = Saved();
    // Player 1 group 1 starts after the header and player 0's 11 empty groups.
    const size_t group = 16 + 11 * 8 + 8;
    struct SCase { const char* what; size_t at; uint32_t value; bool refused; };
    // The cases lie on both sides of each limit: led must fit into 8 bits and an id into 16. The
    // id 65535 is accepted, so loading doesn't ask for a unit behind each id.
    const SCase cases[] = {
        {"start tag", 0, 0x3257F158, true}, {"version 2", 4, 2, true}, {"groups 11", 8, 11, true},
        {"members 99", 12, 99, true}, {"led 256", group, 256, true}, {"led 255", group, 255, false},
        {"count 101", group + 4, 101, true}, {"id 65536", group + 8, 65536, true}, {"id 65535", group + 8, 65535, false},
        {"end tag", saved.size() - 4, 0x3257F150, true},
    };
    for (const SCase& c : cases)
    {
        // An accepted case changes the groups, so each case starts again from the saved state.
        g_cGroupMgr.Clear();
        LoadChunkObjectFromMemory(saved.data(), uint32_t(saved.size()), g_cGroupMgr);
        std::vector<uint8_t> damaged = saved;
        LittleEndian::Store32(damaged.data() + c.at, c.value);
        if (c.refused)
        {
            EXPECT_THROW(LoadChunkObjectFromMemory(damaged.data(), uint32_t(damaged.size()), g_cGroupMgr),
                         CKZInvalidMapException)
                << c.what;
            // A refused load must leave the groups that were there before it.
            EXPECT_EQ(Saved(), saved) << c.what;
        }
        else
        {
            EXPECT_NO_THROW(LoadChunkObjectFromMemory(damaged.data(), uint32_t(damaged.size()), g_cGroupMgr)) << c.what;
        }
    }
}

namespace
{
// The numbers fit together: with 40 mana and a cost of 10 * (spell + 1), a spell can be cast 4 /
// (spell + 1) times, rounded down.
class CRecordingMana : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override {}
    int GetCurrentManaAmount(int) override { return 40; }
    int GetSpellCost(int, int spell) override { return 10 * (spell + 1); }
    int GetCastableSpellCount(int, int spell) override { return 4 / (spell + 1); }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return false; }
    int GetSpellRange(int, int) override { return 0; }
    bool SpendManaForWarMachineShot(int) override { return false; }
    void AddManaForDonation(int) override {}
    void AddManaForBigTemple(int) override {}
    bool TrySpendMana(int, int) override { return false; }
};

class CSideBarHandle : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        // Keeps the event number with the kind of its record, so a record published under the
        // wrong event shows.
        m_Events.push_back({int(event), record.m_iKind});
    }
    std::vector<std::vector<int>> m_Events;
};
}  // namespace

TEST_F(GroupMgrTest, SideBarsShowTheLocalPlayersGroupsAndSpells)
{
    LocalPlayer = 1;
    struct SCase { int group; uint32_t category; uint8_t kind; };
    // The kind follows from the state flags of the group's unit: 3 gives kind 1, 7 gives 2 and 11
    // gives 3, while 0 or 1 alone gives 0.
    for (const SCase& c : {SCase{1, 3, 1}, SCase{2, 7, 2}, SCase{3, 11, 3}, SCase{4, 0, 0}, SCase{5, 1, 0}})
    {
        CGroupUnit* unit = Unit();
        unit->SetStateFlags(c.category);
        g_cGroupMgr.AddToGroup(1, c.group, unit->GetId());
    }
    CSideBarHandle handle;
    TScopedService<IGameMessages> published(&handle);
    g_cGroupMgr.FillGroupSideBarInfo(true);
    CRecordingMana mana;
    {
        // The magic service is published for the spell record only; the group record is filled
        // without it.
        TScopedService<IMagicService> slot(&mana);
        g_cGroupMgr.FillMagicSpellSideBarInfo(false);
    }
    // Group 1 stands at index 0, and the groups without units have kind 0.
    const int32_t expected[10] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    const CGroupSideBarInfo& groups = g_cInfoRecords.m_GroupSideBarInfo;
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), groups.m_aiGroupKind));
    EXPECT_EQ(g_cInfoRecords.m_MagicSpellSideBarInfo.m_aSpells[1].m_iCost, 20);
    // Spell 1 costs 20 of the 40 mana, which is 50 percent.
    EXPECT_EQ(g_cInfoRecords.m_MagicSpellSideBarInfo.m_aSpells[1].m_iCostPercent, 50);
    EXPECT_EQ(g_cInfoRecords.m_MagicSpellSideBarInfo.m_aSpells[3].m_iCastable, 1);
    // Each fill publishes once, the groups first and then the spells.
    EXPECT_EQ(handle.m_Events, (std::vector<std::vector<int>>{{606, 25}, {607, 26}}));
}
