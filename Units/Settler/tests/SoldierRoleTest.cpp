/*
 * Tests soldiers from a single blow up to a battle of two armies. The fixture makes each player
 * its own alliance and supplies the combat strength, so damage depends on land, flags and the
 * random state. Single blows are driven through EndOfSwing from a fixed seed without any ticks,
 * and orders go in through Command and are read back as text with Parts. Other tests let the world
 * tick until something happens or a limit is reached. The battle fixture builds on the same setup
 * and plays the fight twice, since equal starts must give equal runs.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "WorldObjects/Effects/Effects.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SoldierRole.h"
#include "Units/Settler/SquadLeaderRole.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace
{
// State flag bits: a blowgun hit sets the first on its victim until the thaw event clears it, and
// the damage test sets the second on the striking soldier.
constexpr uint32_t FROZEN = 0x800000;
constexpr uint32_t BLOODLUST = 0x100000;
constexpr uint8_t TASK_WORK = 16;
constexpr uint8_t TASK_IDLE = 27;

// The players' combat strength in 1/256: 256 on their own alliance's land,
// 128 elsewhere.
class CStrengthRecords final : public ISettlerInfoRecords
{
public:
    void Publish(const SSettlerStatisticInfo&, bool) override {}
    void Publish(const SSettlerProductionInfo&, bool) override {}
    void Publish(const SFreeCarrierInfo&, bool) override {}
    void Publish(const SSoldierInfo&, bool) override {}
    void Publish(const SSpecialistsInfo&, bool) override {}
    bool GetViewMapPosition(int&, int&) override { return false; }
    int FindSectorNearViewPoint() override { return 0; }
    int GetPlayerSettlerCapacity(int) override { return 0; }
    int GetPlayerBaseCapacity(int) override { return 0; }
    int GetInactiveSettlerCount(int) override { return 0; }
    int CountInactiveSettlersInSector(int) override { return 0; }
    int GetSettlerAmount(int, int) override { return 0; }
    int GetBusyCarriers(int) override { return 0; }
    int GetSpecialistOrder(int, int) override { return 0; }
    int GetWorkerOrder(int, int) override { return 0; }
    int GetGoodAmountInPiles(int, int) override { return 0; }
    // The player is ignored: both sides fight with the same strength, and only the land under the
    // soldier makes a difference. Tests change the two fields to reach other values.
    int GetCombatStrength(int, bool onOwnLand) override { return onOwnLand ? m_iOwn : m_iAbroad; }
    int GetPlayerCounterD(int) override { return 0; }
    int m_iOwn = 256;
    int m_iAbroad = 128;
};

class SoldierRoleTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // Index and value are equal, so no two players share an alliance, and players 1 and 2
        // attack each other without any order.
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
    }

    // The settler must have a soldier role, since the result of the cast is dereferenced directly.
    CSoldierRole& Role(CSettler* s) { return *dynamic_cast<CSoldierRole*>(s->GetRole()); }

    // The end of one swing of the attacker on the victim, from a fixed
    // random state.
    void EndOfSwing(CSettler* attacker, CSettler* victim, uint32_t seed)
    {
        // The part and the target are set by hand, so the blow lands without walking or looking
        // for an enemy. The seed comes last, right before the update, so that the first draw of
        // the blow is the one the tests calculate.
        CSoldierRole& role = Role(attacker);
        role.CopyJobPart(*attacker, m_Swing);
        role.SetTarget(victim->GetId());
        g_pGameInfoRecord->m_uRandomState = seed;
        role.LogicUpdateJob(*attacker);
    }

    // A work part of the kind a soldier runs while it swings; EndOfSwing copies it into the role,
    // so this one stays unchanged between blows.
    CEntityTask m_Swing = CJobInfoMgr::MakePart(TASK_WORK, 0, 255, 10, 10, 0, 0, 0, 0, true, true);

    // A player command to walk to (x, y) with the flags.
    static void Command(CSettler* s, int32_t position, uint32_t flags)
    {
        // The event carries the flags in its third value and the packed cell in its fourth. A
        // position of 0 means that no cell was given.
        s->HandleEvent(CEntityEvent(SettlerEvent::COMMAND, CSoldierRole::COMMAND_GO_TO, int32_t(flags), position));
    }

    // Tasks and targets of the own list's parts.
    static std::vector<std::string> Parts(const CJobList& list)
    {
        // A walk to (40, 10) reads "7@40,10", a guard task there "9@40,10" and the closing wait
        // "17@0,0". Comparing text shows the whole list when a test fails.
        std::vector<std::string> out;
        for (const CEntityTask& p : list)
            out.push_back(std::to_string(p.m_byTask) + "@" + std::to_string(p.m_sX) + "," + std::to_string(p.m_sY));
        return out;
    }

    CStrengthRecords m_Strength;
    // Declared after the records, so it is destroyed before them and the slot doesn't point at a
    // dead object. As a member it also stays installed when a test calls TearDown and SetUp
    // itself.
    TScopedService<ISettlerInfoRecords> m_StrengthSlot{&m_Strength};
};

TEST_F(SoldierRoleTest, NewSoldiersAreSelectableFightersWithTheirTypeBadge)
{
    CSettler* s = Create(30, 4, 1, SETTLER_SWORDSMAN_02);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRole()->GetRoleType(), 7);
    EXPECT_TRUE(s->HasStateFlags(EntityFlag::BOX_SELECTABLE));
    // Comparing under the mask demands both bits, and the next line demands exactly 2 in the
    // lowest four; a plain flag test could not express the second.
    EXPECT_EQ(s->GetStateFlags() & 0x30000u, 0x30000u);
    EXPECT_EQ(s->GetStateFlags() & 0xFu, 2u);
    // The role is its own warrior behavior. The cast converts to the base class, so that both
    // sides of the comparison point to the same subobject.
    EXPECT_EQ(s->GetRole()->GetWarriorBehavior(), static_cast<CWarriorBehavior*>(&Role(s)));
    EXPECT_EQ(s->GetRole()->GetBadgeIcon(), 92);
    EXPECT_EQ(Create(31, 4, 1, SETTLER_BOWMAN_03)->GetRole()->GetBadgeIcon(), 93);
    EXPECT_EQ(Create(32, 4, 1, SETTLER_BOWMAN_01)->GetRole()->GetBadgeIcon(), 1);
}

TEST_F(SoldierRoleTest, DamageTable)
{
    // Player 1's land covers x < 16 of the first rows; (30, 4) is nobody's.
    struct SCase
    {
        const char* what;
        int type;
        int x;
        bool bloodlust;
        bool squad;
        int own, abroad;
        int damage;
    };
    // The damage values in the table are worked out from a base of 6, so the test stops here if
    // the type data changes.
    const int base = GetSettlerTypeInfo(0, SETTLER_SWORDSMAN_01).m_byDamage;  // 6
    ASSERT_EQ(base, 6);
    const SCase cases[] = {
        {"own land, full strength", SETTLER_SWORDSMAN_01, 4, false, false, 256, 128, 6},
        {"abroad, half strength", SETTLER_SWORDSMAN_01, 30, false, false, 256, 128, 3},
        {"strength rounds to nearest", SETTLER_SWORDSMAN_01, 30, false, false, 256, 150, 4},
        {"never below one", SETTLER_SWORDSMAN_01, 30, false, false, 256, 10, 1},
        {"bloodlust doubles by default", SETTLER_SWORDSMAN_01, 4, true, false, 256, 128, 12},
    };
    for (const SCase& c : cases)
    {
        // Damage is base * strength / 256, rounded: 6 * 150 / 256 = 3.5 gives 4, while 6 * 10 /
        // 256 = 0.2 would give 0 and is raised to 1. Bloodlust turns the 6 of full strength into
        // 12.
        m_Strength.m_iOwn = c.own;
        m_Strength.m_iAbroad = c.abroad;
        CSettler* s = Create(c.x, 4, 1, c.type);
        if (c.bloodlust)
            s->SetStateFlags(BLOODLUST);
        EXPECT_EQ(Role(s).ComputeDamage(*s), c.damage) << c.what;
    }
    // The squad leader's bonus (the led-member bit of the group mask): the
    // race's bonus in 1/256, the fraction rounded up by a random byte.
    SetSquadLeaderBonus(0, 64);
    m_Strength.m_iOwn = 256;
    CSettler* led = Create(5, 5, 1, SETTLER_SWORDSMAN_01);
    led->SetGroupMask(0x800);
    // e = 6 * 64 = 384: damage 6 + 1, plus 1 when the byte is below 128.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        g_pGameInfoRecord->m_uRandomState = seed;
        // Repeats one step of the random generator with 32-bit wraparound and takes bits 16 to 23.
        // Seed 1 gives 0x6C078966, so the byte is 7, the fraction is rounded up and the damage is
        // 8.
        const uint32_t byte = ((seed * 1812433253u + 1u) >> 16) & 0xFF;
        EXPECT_EQ(Role(led).ComputeDamage(*led), byte < 128 ? 8 : 7) << seed;
    }
}

TEST_F(SoldierRoleTest, SwordsmenFightUntilOneFalls)
{
    CSettler* a = Create(30, 10, 1, SETTLER_SWORDSMAN_01);
    CSettler* b = Create(31, 10, 2, SETTLER_SWORDSMAN_01);
    // The ids are kept because a fallen soldier can vanish during the ticks; looking it up again
    // gives null then, where an old pointer would dangle.
    const int aId = a->GetId();
    const int bId = b->GetId();
    const int ticks = TicksUntil([&] { return Settler(aId) == nullptr || Settler(bId) == nullptr ||
                                              Settler(aId)->IsKilled() || Settler(bId)->IsKilled(); },
                                 2000);
    ASSERT_GT(ticks, 0);
    // The survivor was struck too.
    const CSettler* survivor = Settler(aId) != nullptr && !Settler(aId)->IsKilled() ? Settler(aId) : Settler(bId);
    ASSERT_NE(survivor, nullptr);
    EXPECT_LT(survivor->GetHealth(), survivor->GetMaxHealth());
}

// A swing that ends strikes only a target that is still a commandable,
// attackable unit: not one that is dying, nor a thief that has put on its
// disguise since the swing began.
TEST_F(SoldierRoleTest, ASwingEndsWithoutABlowOnATargetNoLongerValid)
{
    struct SCase
    {
        const char* m_pWhat;
        int m_iType;
        // A lambda without captures converts to this plain function pointer; null leaves the
        // victim as it was created.
        void (*m_pChange)(CSettler& victim);
        bool m_bStruck;
    };
    const SCase cases[] = {
        {"an enemy swordsman", SETTLER_SWORDSMAN_01, nullptr, true},
        {"an open thief", SETTLER_THIEF, nullptr, true},
        {"a dying enemy swordsman", SETTLER_SWORDSMAN_01,
         [](CSettler& victim) { g_pMapObjectMgr->KillEntity(victim.GetId(), 0); }, false},
        {"a disguised thief", SETTLER_THIEF,
         [](CSettler& victim) {
             victim.ClearStateFlags(SettlerFlag::UNDISGUISED);
             victim.SetStateFlags(EntityFlag::DISGUISED);
         },
         false},
    };
    int y = 10;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        CSettler* attacker = Create(30, y, 1, SETTLER_SWORDSMAN_01);
        CSettler* victim = Create(31, y, 2, c.m_iType);
        ASSERT_TRUE(attacker && victim);
        ASSERT_TRUE(victim->HasStateFlags(EntityFlag::COMMANDABLE | SettlerFlag::UNDISGUISED));
        if (c.m_pChange)
            c.m_pChange(*victim);
        // Health is read after the change, so whatever the killing itself does to it is not
        // mistaken for a blow.
        const int health = victim->GetHealth();
        EndOfSwing(attacker, victim, 12345);
        EXPECT_EQ(victim->GetHealth() < health, c.m_bStruck);
        // Each pair gets rows of its own, because the soldiers of earlier cases are still standing
        // on the map.
        y += 4;
    }
}

TEST_F(SoldierRoleTest, BowmenShootArrowsAtEnemiesInRange)
{
    // The arrow is looked for among the effect records, so these have to exist before the bowman
    // shoots.
    CEffects::CreateEffects(64, 64);
    CSettler* bowman = Create(30, 10, 1, SETTLER_BOWMAN_01);
    CSettler* enemy = Create(36, 10, 2, SETTLER_SWORDSMAN_01);
    const CEffects& effects = *CEffects::GetEffects();
    // Returns the first record in use, or null. Nothing else in this test is expected to create
    // effects, so that record is taken to be the arrow.
    const auto arrow = [&]() -> const SEffectRecord* {
        for (int record = CEffects::FIRST_RECORD; record < CEffects::RECORDS; ++record)
            if (effects.GetRecord(record).m_byDrawKind != 1)  // 1: a free record
                return &effects.GetRecord(record);
        return nullptr;
    };
    const uint32_t start = g_pGameInfoRecord->m_uTick;
    ASSERT_GE(TicksUntil([&] { return arrow() != nullptr; }, 40), 0);
    // The arrow leaves from the bowman's cell and starts after its delay.
    EXPECT_EQ(arrow()->m_iX, 30);
    EXPECT_EQ(arrow()->m_iY, 10);
    // Only a lower bound, as the ticks the bowman needs before its swing come on top of the delay.
    EXPECT_GE(arrow()->m_uStartTick, start + 15);
    EXPECT_EQ(Role(bowman).GetTarget(), enemy->GetId());
    EXPECT_EQ(Role(bowman).GetTaskCode(), TASK_WORK);
}

TEST_F(SoldierRoleTest, BlowgunFreezesHalfTheTimeAndTheVictimThaws)
{
    ASSERT_NE(g_pFutureEvents, nullptr);
    std::vector<int> frozen;
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        CSettler* warrior = Create(30, 2 * int(seed), 1, SETTLER_BLOWGUNWARRIOR_01);
        CSettler* victim = Create(34, 2 * int(seed), 2, SETTLER_SWORDSMAN_01);
        EndOfSwing(warrior, victim, seed);
        // The upper 16 bits of the first draw decide, and the lower half of their range freezes.
        // Seed 1 gives 0x6C07 and freezes, seed 2 gives 0xD80F and doesn't; of the eight seeds 1,
        // 3, 5 and 8 freeze.
        const bool expected = ((seed * 1812433253u + 1u) >> 16) < 0x8000;
        EXPECT_EQ(victim->HasStateFlags(FROZEN), expected) << seed;
        EXPECT_LT(victim->GetHealth(), victim->GetMaxHealth()) << seed;
        if (expected)
            frozen.push_back(victim->GetId());
    }
    ASSERT_FALSE(frozen.empty());
    ASSERT_LT(frozen.size(), 8u);
    // A frozen victim hit again is not frozen again: no second thaw posted.
    const int pending = g_pFutureEvents->GetPendingCount();
    CSettler* again = Create(30, 40, 1, SETTLER_BLOWGUNWARRIOR_01);
    // The first frozen victim is the one of seed 1, and seed 1 is used again: the draw falls in
    // the freezing half, so only the flag already set can hold back a second thaw.
    EndOfSwing(again, Settler(frozen.front()), 1);
    EXPECT_EQ(g_pFutureEvents->GetPendingCount(), pending);
    // The thaw comes 20 to 35 ticks later.
    for (int t = 0; t < 36; ++t)
    {
        // Only the clock and the future events advance. The settlers are not updated, so no new
        // blow can freeze anybody during the wait, and 36 ticks cover the longest delay of 35.
        ++m_pClock->m_uTick;
        g_pFutureEvents->ProcessTick();
    }
    for (const int id : frozen)
        EXPECT_FALSE(Settler(id)->HasStateFlags(FROZEN)) << id;
}

TEST_F(SoldierRoleTest, CommandsBuildTheOwnList)
{
    CSettler* s = Create(30, 10, 1, SETTLER_SWORDSMAN_01);
    // No tick passes between the commands, so the soldier stands on (30, 10) throughout. That is
    // where the patrol's first point and the cell of the stop order come from.
    CSoldierRole& role = Role(s);
    // A plain walk: the point and a WAIT.
    Command(s, Pos(40, 10), 0);
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"7@40,10", "17@0,0"}));
    EXPECT_EQ(role.GetMode(), CWarriorBehavior::WALK_FIGHTING);
    EXPECT_EQ(s->GetWalker()->GetTarget(), Pos(40, 10));
    // Patrol: from here to there and back.
    Command(s, Pos(40, 20), CSoldierRole::COMMAND_PATROL);
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"7@30,10", "7@40,20", "17@0,0"}));
    // Patrol to a point within 3 cells: a plain walk.
    Command(s, Pos(32, 10), CSoldierRole::COMMAND_PATROL);
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"7@32,10", "17@0,0"}));
    // Queued while walking: appended behind the last point.
    Command(s, Pos(45, 12), CSoldierRole::COMMAND_APPEND);
    // The new point goes in before the WAIT, which has to stay the last part of the list.
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"7@32,10", "7@45,12", "17@0,0"}));
    EXPECT_EQ(s->GetWalker()->GetTarget(), Pos(32, 10)) << "the running walk goes on";
    // Guard: the guard task and the hold mode.
    Command(s, Pos(35, 10), CSoldierRole::COMMAND_GUARD);
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"9@35,10", "17@0,0"}));
    EXPECT_EQ(role.GetMode(), CWarriorBehavior::HOLD);
    // The stop order (no cell, guard flag): guard where it stands.
    Command(s, 0, CSoldierRole::COMMAND_GUARD);
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"9@30,10", "17@0,0"}));
    // A target off the map changes nothing.
    Command(s, Pos(500, 10), 0);
    EXPECT_EQ(Parts(role.GetOwnList()), (std::vector<std::string>{"9@30,10", "17@0,0"}));
}

// A patrol needs its point more than 3 cells away; at 3 or nearer the
// soldier simply walks there.
TEST_F(SoldierRoleTest, APatrolStartsOnlyBeyondThreeCells)
{
    int y = 10;
    for (const int distance : {2, 3, 4, 5})
    {
        SCOPED_TRACE(distance);
        CSettler* s = Create(30, y, 1, SETTLER_SWORDSMAN_01);
        ASSERT_NE(s, nullptr);
        const std::string there = "7@" + std::to_string(30 + distance) + "," + std::to_string(y);
        Command(s, Pos(30 + distance, y), CSoldierRole::COMMAND_PATROL);
        const std::vector<std::string> patrol = {"7@30," + std::to_string(y), there, "17@0,0"};
        const std::vector<std::string> walk = {there, "17@0,0"};
        // Distances 2 and 3 give the single walk, 4 and 5 the two points of a patrol.
        EXPECT_EQ(Parts(Role(s).GetOwnList()), distance > 3 ? patrol : walk);
        y += 4;
    }
}

TEST_F(SoldierRoleTest, TheOwnListHoldsAtMost255Parts)
{
    CSettler* s = Create(30, 10, 1, SETTLER_SWORDSMAN_01);
    CSoldierRole& role = Role(s);
    // The plain walk comes first so that the appended commands find a running walk to queue
    // behind.
    Command(s, Pos(50, 10), 0);
    for (int i = 0; i < 400; ++i)
        Command(s, Pos(40 + i % 20, 20 + i % 10), CSoldierRole::COMMAND_APPEND);
    // 400 appends go well past the limit. The commands that no longer fit must not push out the
    // closing WAIT either, which the next line checks.
    EXPECT_LE(role.GetOwnList().size(), CSoldierRole::MAX_OWN_PARTS);
    EXPECT_EQ(role.GetOwnList().back().m_byTask, CEntityTask::WAIT);
}

TEST_F(SoldierRoleTest, PatrolWalksBackAndForth)
{
    CSettler* s = Create(30, 10, 1, SETTLER_SWORDSMAN_01);
    Command(s, Pos(36, 10), CSoldierRole::COMMAND_PATROL);
    bool there = false;
    bool back = false;
    for (int t = 0; t < 600 && !(there && back); ++t)
    {
        Ticks(1);
        there = there || s->GetPosition() == Pos(36, 10);
        // The soldier starts on (30, 10), so being there counts as the return only after the far
        // point has been reached.
        back = there && (back || s->GetPosition() == Pos(30, 10));
    }
    EXPECT_TRUE(there);
    EXPECT_TRUE(back);
}

TEST_F(SoldierRoleTest, StoredAndLoadedSoldierKeepsItsListAndCommand)
{
    CSettler* s = Create(30, 10, 1, SETTLER_SWORDSMAN_01);
    Command(s, Pos(40, 12), CSoldierRole::COMMAND_PATROL);
    // Stores the soldier in the middle of its patrol, so that the stream holds a list and a walk
    // target that are not empty defaults.
    Ticks(20);
    std::ostringstream out;
    s->GetRole()->Store(out);
    std::istringstream in(out.str());
    std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(in, 7);
    auto* soldier = dynamic_cast<CSoldierRole*>(loaded.get());
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(Parts(soldier->GetOwnList()), Parts(Role(s).GetOwnList()));
    EXPECT_EQ(soldier->GetWalkTarget(), Role(s).GetWalkTarget());
    EXPECT_EQ(soldier->GetCommandWord(), Role(s).GetCommandWord());
    std::ostringstream again;
    soldier->Store(again);
    // Storing the loaded role again and comparing the text also covers fields that have no getter.
    EXPECT_EQ(again.str(), out.str());
}

TEST_F(SoldierRoleTest, DamagedStreamsAreRefused)
{
    // A fresh soldier: its stream ends with the soldier's part, version,
    // walk target, command word, no parts, index 0 and no pending swing.
    CSettler* s = Create(30, 10, 1, SETTLER_SWORDSMAN_01);
    std::ostringstream out;
    s->GetRole()->Store(out);
    std::vector<std::string> tokens;
    {
        std::istringstream split(out.str());
        for (std::string t; split >> t;)
            tokens.push_back(t);
    }
    ASSERT_GE(tokens.size(), 6u);
    // Counted from the end, because the length of the base part before it is of no interest here.
    // Offsets from tail: 0 version, 1 walk target, 2 command word, 3 number of parts, 4 index, 5
    // pending swing.
    const size_t tail = tokens.size() - 6;
    ASSERT_EQ(tokens[tail], "1");
    auto join = [](const std::vector<std::string>& t) {
        std::string text;
        for (const std::string& w : t)
            text += " " + w + " ";
        return text;
    };
    auto with = [&](size_t at, const char* value) {
        // Works on a copy, so each case has exactly one damaged field and the others keep their
        // valid values.
        std::vector<std::string> t = tokens;
        t[tail + at] = value;
        return join(t);
    };
    {
        // The undamaged tokens must load first. Otherwise the refusals below could come from the
        // way the text was split and joined.
        std::istringstream in(join(tokens));
        EXPECT_NE(dynamic_cast<CSoldierRole*>(CSettlerMgr::LoadRole(in, 7).get()), nullptr);
    }
    // The fresh list is empty, so index 1 already lies past it. A count of 256 exceeds the limit
    // of 255, and a count of 3 asks for parts where only two tokens are left.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"unknown version", with(0, "2")},
        {"index past the list", with(4, "1")},
        {"pending flag not 0 or 1", with(5, "2")},
        {"more parts than a list holds", with(3, "256")},
        {"count beyond the stream", with(3, "3")},
        {"cut short", join(std::vector<std::string>(tokens.begin(), tokens.end() - 1))},
    };
    for (const auto& [what, bytes] : damaged)
    {
        std::istringstream in(bytes);
        EXPECT_ANY_THROW(CSettlerMgr::LoadRole(in, 7)) << what;
    }
}
}  // namespace

namespace
{
// Two armies on open land: Roman player 1 with ten swordsmen, five bowmen,
// a medic and a squad leader leading them as group 1; Maya player 2 with
// ten swordsmen, five bowmen and three blowgun warriors.
class BattleTest : public SoldierRoleTest
{
protected:
    // SetUp asks for the rows through this virtual method, so the battle gets 64 rows of open land
    // without a setup of its own.
    std::vector<std::string> MapRows() const override { return std::vector<std::string>(64, std::string(64, '.')); }

    // Ticks count from 1 and -1 means that the event did not happen. The living are indexed by
    // player number, so entry 0 stays at zero.
    struct SOutcome
    {
        std::vector<uint32_t> m_Sync;
        int m_iFirstStrike = -1;
        int m_iFirstKill = -1;
        int m_iLastKill = -1;
        int m_iFrozen = -1;
        int m_iThawed = -1;
        int m_iFormed = -1;
        int m_aiAlive[3] = {};
    };

    // Sets up rows of six, two cells apart, and counts on across the kinds. The sixteen Romans
    // start at (18, 20) and the last, with n = 15, stands at (21, 24). The returned ids are what
    // the fight counts.
    std::vector<int> Army(int player, int x0, std::initializer_list<std::pair<int, int>> kinds)
    {
        std::vector<int> ids;
        int n = 0;
        for (const auto& [type, count] : kinds)
            for (int i = 0; i < count; ++i, ++n)
                ids.push_back(Create(x0 + (n % 6), 20 + n / 6 * 2, player, type)->GetId());
        return ids;
    }

    // A settler that is gone and one that is marked as killed but still on the map both count as
    // dead.
    int Alive(const std::vector<int>& ids) const
    {
        int alive = 0;
        for (const int id : ids)
            if (const CSettler* s = Settler(id); s != nullptr && !s->IsKilled())
                ++alive;
        return alive;
    }

    SOutcome Fight()
    {
        // The group manager is global, so members left from an earlier fight are removed before
        // the new army joins group 1.
        g_cGroupMgr.Clear();
        g_aPlayerRecords[2].m_iRace = 2;
        const std::vector<int> romans = Army(1, 18, {{SETTLER_SWORDSMAN_01, 10}, {SETTLER_BOWMAN_01, 5}, {SETTLER_MEDIC_01, 1}});
        const std::vector<int> maya =
            Army(2, 34, {{SETTLER_SWORDSMAN_01, 10}, {SETTLER_BOWMAN_01, 5}, {SETTLER_BLOWGUNWARRIOR_01, 3}});
        for (const int id : romans)
            g_cGroupMgr.AddToGroup(1, 1, id);
        // The leader joins the group but is not among the counted Romans. The fight is over when
        // the sixteen others have fallen, even if he still stands.
        CSettler* leader = Create(17, 30, 1, SETTLER_SQUADLEADER);
        g_cGroupMgr.AddToGroup(1, 1, leader->GetId());
        SOutcome out;
        int alive = Alive(romans) + Alive(maya);
        std::vector<int> frozen;
        for (int tick = 1; tick <= 6000 && Alive(romans) > 0 && Alive(maya) > 0; ++tick)
        {
            // The clock moves first, so the objects and the due events see the same tick. The
            // order is part of the outcome: changing it would move the recorded ticks.
            ++m_pClock->m_uTick;
            m_pObjects->LogicUpdate();
            g_pFutureEvents->ProcessTick();
            out.m_Sync.push_back(m_pObjects->GetSyncValue());
            const int now = Alive(romans) + Alive(maya);
            // Both armies are counted together, so the first and last kill can fall on either
            // side. Several deaths in one tick are noted as a single kill tick.
            if (now < alive)
            {
                out.m_iLastKill = tick;
                if (out.m_iFirstKill < 0)
                    out.m_iFirstKill = tick;
            }
            alive = now;
            // Only the Romans are watched for wounds and freezing, since the blowguns belong to
            // the Maya.
            for (const int id : romans)
            {
                const CSettler* s = Settler(id);
                if (s == nullptr || s->IsKilled())
                    continue;
                if (out.m_iFirstStrike < 0 && s->GetHealth() < s->GetMaxHealth())
                    out.m_iFirstStrike = tick;
                const bool isFrozen = s->HasStateFlags(FROZEN);
                // An id stays in the list once it has been frozen. A listed Roman without the flag
                // has therefore thawed, and since the dead are skipped above, dying doesn't count
                // as thawing.
                const bool wasFrozen = std::find(frozen.begin(), frozen.end(), id) != frozen.end();
                if (isFrozen && !wasFrozen)
                {
                    frozen.push_back(id);
                    if (out.m_iFrozen < 0)
                        out.m_iFrozen = tick;
                }
                if (!isFrozen && wasFrozen && out.m_iThawed < 0)
                    out.m_iThawed = tick;
            }
            if (out.m_iFormed < 0 && dynamic_cast<CSquadLeaderRole*>(leader->GetRole())->GetLastCentre() != 0)
                out.m_iFormed = tick;
        }
        out.m_aiAlive[1] = Alive(romans);
        out.m_aiAlive[2] = Alive(maya);
        g_cGroupMgr.Clear();
        return out;
    }
};

TEST_F(BattleTest, TwoArmiesFightItOutTheSameWayEveryRun)
{
    const SOutcome first = Fight();
    // Takes the world down and builds it anew, so the second fight starts from the same state as
    // the first. The calls stay paired with those the test framework makes before and after the
    // test.
    TearDown();
    SetUp();
    const SOutcome second = Fight();
    // One sync value was stored per tick, so the comparison covers the length of the fight and
    // each tick of it, not just who wins.
    EXPECT_EQ(first.m_Sync, second.m_Sync);
    EXPECT_EQ(first.m_iLastKill, second.m_iLastKill);
    EXPECT_GE(first.m_iFormed, 0) << "the squad forms around its leader";
    EXPECT_GT(first.m_iFirstStrike, 0);
    EXPECT_GE(first.m_iFirstKill, first.m_iFirstStrike);
    EXPECT_TRUE(first.m_aiAlive[1] == 0 || first.m_aiAlive[2] == 0) << "one side is beaten";
    EXPECT_GT(first.m_iFrozen, 0) << "a blowgun froze a Roman";
    EXPECT_GT(first.m_iThawed, first.m_iFrozen) << "who thawed again";
    // The golden outcome of this seed: the Maya win, the last Roman falls in
    // tick 918. It moves only with a change of the fight's rules or data.
    EXPECT_EQ(first.m_iLastKill, 918);
    EXPECT_EQ(first.m_aiAlive[1], 0);
    EXPECT_EQ(first.m_aiAlive[2], 2);
}
}  // namespace
