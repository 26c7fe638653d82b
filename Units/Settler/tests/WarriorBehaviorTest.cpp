/*
 * Drives the warrior behaviour of soldiers, a medic, saboteurs and war machines without running
 * the game. A probe subclass logs the calls the behaviour makes on its host, and a test sets what
 * a walking step returns. The usual path is Start with a command word, then an update with a tick
 * chosen by hand, then a check of the log, the target and the mode; other tests call a single
 * search or range check. Units stay on the cells they were created on, so the distances named in a
 * test hold throughout.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <string>
#include <vector>

#include "Pathing/PathServices.h"
#include "Units/Settler/WarriorBehavior.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/Walking.h"

namespace
{
// Both attackable bits together. The validity table clears them one at a time: the swordsman's
// record asks for 0x10000, the bowman's for 0x20000.
constexpr uint32_t ATTACKABLE = 0x30000;

// A behaviour whose host only logs what it is asked to do; the step's
// walk result is set by the test.
class CProbeWarrior final : public CWarriorBehavior
{
public:
    std::vector<std::string> m_Log;
    uint8_t m_byStepResult = 0;

protected:
    uint8_t Step(IMovingEntity&) override
    {
        m_Log.push_back("step");
        return m_byStepResult;
    }
    void Stand(IMovingEntity&) override { m_Log.push_back("stand"); }
    void Attack(IMovingEntity&, int target, uint32_t kind) override
    {
        // Target and kind go into one string, so a test that compares the whole log checks both,
        // and also that nothing else was called.
        m_Log.push_back("attack " + std::to_string(target) + " " + std::to_string(kind));
    }
    void Finish(IMovingEntity&) override { m_Log.push_back("finish"); }
};

// A walker that only remembers its target.
class CProbeWalker final : public CWalking
{
public:
    void Save(std::ostream&) const override {}
    void JoinGroup(CWalking*, uint32_t) override {}
    void SetTarget(int32_t position, uint32_t flags) override
    {
        m_iTarget = position;
        m_uFlags = flags;
    }
    uint8_t Walk(int32_t) override { return 0; }
    int StepAside(int32_t, uint32_t) override { return 8; }
    // Every cell is passable, free and in sector 1, and FindReachable returns the goal unchanged,
    // so a target read back from this walker is the one the behaviour chose.
    bool IsCellPassable(int) const override { return true; }
    bool IsCellUnoccupied(int) const override { return true; }
    int GetCellSector(int) const override { return 1; }
    int32_t GetWaypoint() const override { return m_iTarget; }
    int32_t FindReachable(int32_t, int32_t to) override { return to; }
    void RequestTarget(int32_t position, uint32_t flags) override { SetTarget(position, flags); }
    int32_t GetTarget() const override { return m_iTarget; }
    void LeaveGroup() override {}
    int GetProgress() const override { return 0; }
    int GetKind() const override { return 0; }
    int GetCellTile(int) const override { return 0; }
    bool FindCellPath(int32_t, int32_t, SDirPath&) override { return false; }
    int32_t m_iTarget = -1;
    uint32_t m_uFlags = 0;
};

// A war machine as the behaviour sees it: a moving entity of the vehicle
// kind with a category, a player and the walker above.
class CProbeVehicle final : public IMovingEntity
{
public:
    // The category sits in the lowest four flag bits and the player in the upper half of
    // m_byPlayerRace. The id is also written to the map cell, cut to 16 bits, so that the cell
    // counts as taken; the entry in the entity grid is made separately by the Vehicle helper.
    CProbeVehicle(int id, int x, int y, int player, uint32_t category) : IMovingEntity(id)
    {
        m_byKind = EntityKind::VEHICLE;
        m_iPosition = int32_t(PackMapPos(x, y));
        m_byPlayerRace = uint8_t(player << 4);
        SetStateFlags(category | EntityFlag::COMMANDABLE | EntityFlag::VISIBLE | ATTACKABLE);
        SetWalker(&m_Walker, false);
        g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(x, y), uint16_t(id));
    }
    ~CProbeVehicle() override
    {
        // m_Walker is destroyed before the base class destructor runs, so the pointer to it has to
        // go first.
        SetWalker(nullptr, false);
        // The map layers may already be gone when a vehicle is deleted, and then there is no cell
        // to clear.
        if (g_WorldManager.HasLayers())
            g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(GetX(), GetY()), 0);
    }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    void LogicUpdate() override {}
    void SetKind(uint8_t kind) { m_byKind = kind; }
    CProbeWalker m_Walker;

private:
    SGfxObjectInfo m_Draw;
};

class WarriorBehaviorTest : public RoleFixture
{
protected:
    // 64 by 64 cells of one kind, so a result depends on where the units stand and not on the
    // terrain. Test coordinates have to stay below 64.
    std::vector<std::string> MapRows() const override { return std::vector<std::string>(64, std::string(64, '.')); }

    void SetUp() override
    {
        RoleFixture::SetUp();
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
        g_aPlayerRecords[2].m_iRace = 2;
    }

    // A soldier of the type with its fighting flags, as its role sets them.
    CSettler* Soldier(int x, int y, int player, int type)
    {
        CSettler* s = Create(x, y, player, type);
        EXPECT_NE(s, nullptr);
        s->SetStateFlags(ATTACKABLE | EntityFlag::BOX_SELECTABLE);
        return s;
    }

    // The behaviour of a unit, started free.
    static void StartFree(CProbeWarrior& w, IMovingEntity& owner) { w.Start(owner, -1, 0); }
};

TEST_F(WarriorBehaviorTest, DescriptorsFollowCategoryAndType)
{
    struct SCase
    {
        int category, type, index;
    };
    // Category 4 is split by type: 35 and 37 give 15, 38 and 40 give 16, 41 and 43 give 17, 54
    // gives 18, while 45 stays at 4. Category 7 with type 46 gives 19; in the other rows the index
    // equals the category.
    const SCase cases[] = {
        {2, 29, 2}, {3, 32, 3}, {5, 44, 5}, {4, 35, 15}, {4, 37, 15}, {4, 38, 16}, {4, 40, 16},
        {4, 41, 17}, {4, 43, 17}, {4, 54, 18}, {7, 46, 19}, {4, 45, 4},  {8, 0, 8},   {6, 45, 6},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CWarriorBehavior::DescriptorIndexFor(c.category, c.type), c.index) << c.category << " " << c.type;
    const SWarriorDescriptor& bowmen = CWarriorBehavior::GetDescriptor(3);
    // The bowman tests below rest on this range of 4 to 13: an enemy at 14 cells is walked to, one
    // at 6 is attacked, and one at 2 makes the bowman step back.
    EXPECT_EQ(bowmen.m_iMinRange, 4);
    EXPECT_EQ(bowmen.m_iMaxRange, 13);
    EXPECT_EQ(bowmen.m_aiPriority[12], 6);
    EXPECT_EQ(CWarriorBehavior::GetDescriptor(7).m_uTargetMask, 0u);
}

TEST_F(WarriorBehaviorTest, TargetValidityTable)
{
    // Just the player of this settler is used. The kind of attacker a row is about comes from its
    // descriptor number, so the bowman and shaman rows need no settler of their own.
    CSettler* attacker = Soldier(10, 10, 1, SETTLER_SWORDSMAN_01);
    struct SCase
    {
        const char* what;
        int descriptor;
        int player;
        int type;
        uint32_t clear;  // flags taken from the victim
        bool valid;
    };
    const SCase cases[] = {
        {"swordsman on an enemy bowman", 2, 2, SETTLER_BOWMAN_01, 0, true},
        {"swordsman on its own side's bowman", 2, 1, SETTLER_BOWMAN_01, 0, false},
        {"swordsman on an enemy carrier (category 0)", 2, 2, SETTLER_CARRIER, 0, false},
        {"swordsman on an enemy without the attackable bit 0x10000", 2, 2, SETTLER_BOWMAN_01, 0x10000, false},
        {"bowman on an enemy without 0x10000 but with 0x20000", 3, 2, SETTLER_SWORDSMAN_01, 0x10000, true},
        {"bowman on an enemy without 0x20000", 3, 2, SETTLER_SWORDSMAN_01, 0x20000, false},
        {"swordsman on an enemy not commandable", 2, 2, SETTLER_SWORDSMAN_01, EntityFlag::COMMANDABLE, false},
        {"shaman on an enemy carrier", 18, 2, SETTLER_CARRIER, 0, true},
        {"shaman on an enemy carrier not visible", 18, 2, SETTLER_CARRIER, EntityFlag::VISIBLE, false},
        {"shaman on an enemy swordsman", 18, 2, SETTLER_SWORDSMAN_01, 0, false},
        {"swordsman on an enemy squad leader", 2, 2, SETTLER_SQUADLEADER, 0, true},
        {"empty record on anything", 7, 2, SETTLER_SWORDSMAN_01, 0, true},
    };
    // Moves one cell on with each row, so the twelve victims stand side by side from (20, 20) to
    // (31, 20) and do not share a cell.
    int x = 20;
    for (const SCase& c : cases)
    {
        CSettler* victim = Soldier(x++, 20, c.player, c.type);
        victim->ClearStateFlags(c.clear);
        EXPECT_EQ(CWarriorBehavior::IsValidTarget(CWarriorBehavior::GetDescriptor(c.descriptor), attacker->GetPlayer(), *victim),
                  c.valid)
            << c.what;
    }
    // Category 15 lies outside the priorities: never a target.
    CSettler* odd = Soldier(40, 40, 2, SETTLER_SWORDSMAN_01);
    // Sets the four category bits, which gives 15 whatever the category was. Record 7 accepted an
    // enemy swordsman in the table above, so the refusal here comes from the category.
    odd->SetStateFlags(0xF);
    EXPECT_FALSE(CWarriorBehavior::IsValidTarget(CWarriorBehavior::GetDescriptor(7), 1, *odd));
}

TEST_F(WarriorBehaviorTest, SwordsmanStrikesTheBowmanBeforeTheSquadLeader)
{
    CSettler* swordsman = Soldier(10, 10, 1, SETTLER_SWORDSMAN_01);
    CSettler* leader = Soldier(11, 10, 2, SETTLER_SQUADLEADER);  // direction 0, priority 4
    CSettler* bowman = Soldier(9, 10, 2, SETTLER_BOWMAN_01);     // direction 3, priority 6
    CSettler* second = Soldier(10, 9, 2, SETTLER_BOWMAN_01);     // direction 5, priority 6, met later
    (void)leader;
    (void)second;
    CProbeWarrior w;
    StartFree(w, *swordsman);
    // Priority goes before direction: the leader is met first but has 4, the bowmen have 6.
    // Between equal priorities the one met first stays, so direction 3 beats direction 5.
    EXPECT_EQ(w.Search(*swordsman, EWarriorSearch::ADJACENT).m_iTarget, bowman->GetId());
    ASSERT_TRUE(w.PreTest(*swordsman));
    w.UpdateSoldier(*swordsman, 100);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"attack " + std::to_string(bowman->GetId()) + " 4"});
    EXPECT_EQ(w.GetTarget(), bowman->GetId());
    // The search at tick 100 sets the next one 30 ticks later. Other soldier tests choose their
    // second tick by this gap: 50 then 80, and 1 then 31.
    EXPECT_EQ(w.GetNextSearch(), 130u);
}

TEST_F(WarriorBehaviorTest, SoldierWithoutEnemyWalksOnAndEndsItsCommand)
{
    CSettler* swordsman = Soldier(10, 10, 1, SETTLER_SWORDSMAN_01);
    CProbeWarrior w;
    const int32_t goal = Pos(20, 10);
    // Start keeps the high digit and 0x40 but trims the low bits: of 0x7 just 0x1 stays, which
    // gives the command word 0x100041.
    w.Start(*swordsman, goal, 0x100000 | 0x40 | 0x7);
    EXPECT_EQ(w.GetMode(), CWarriorBehavior::WALK_FIGHTING);
    EXPECT_EQ(w.GetCommandWord(), 0x100041u);
    EXPECT_EQ(swordsman->GetWalker()->GetTarget(), goal);
    // A step result of 0x10 ends the walk. The first update just moves the mode to DONE; it takes
    // a second one to call Finish and return to FREE.
    w.m_byStepResult = 0x10;
    w.UpdateSoldier(*swordsman, 5);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"step"});
    EXPECT_EQ(w.GetMode(), CWarriorBehavior::DONE);
    w.UpdateSoldier(*swordsman, 6);
    EXPECT_EQ(w.GetMode(), CWarriorBehavior::FREE);
    EXPECT_EQ(w.m_Log.back(), "finish");
}

TEST_F(WarriorBehaviorTest, BowmanPicksInRangeAndWalksToFartherEnemies)
{
    CSettler* bowman = Soldier(20, 20, 1, SETTLER_BOWMAN_01);
    CProbeWarrior w;
    StartFree(w, *bowman);
    // Enemy 14 cells away: beyond range 13, within search radius 15.
    CSettler* far = Soldier(34, 20, 2, SETTLER_SWORDSMAN_01);
    ASSERT_TRUE(w.PreTest(*bowman));
    w.UpdateSoldier(*bowman, 50);
    EXPECT_EQ(w.GetTarget(), far->GetId());
    EXPECT_EQ(w.GetStateBits(), CWarriorBehavior::WALKING_TO_NEAR);
    EXPECT_EQ(bowman->GetWalker()->GetTarget(), far->GetPosition());
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"step"});
    // One in range 6 comes: the next search attacks it at once.
    CSettler* close = Soldier(26, 20, 2, SETTLER_SWORDSMAN_01);
    w.m_Log.clear();
    // The next search is due at this tick. At 6 cells the new enemy is within 4 to 13, so it
    // replaces the one being walked to.
    w.UpdateSoldier(*bowman, 80);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"attack " + std::to_string(close->GetId()) + " 0"});
}

TEST_F(WarriorBehaviorTest, BowmanStepsBackFromAnEnemyTooClose)
{
    CSettler* bowman = Soldier(30, 30, 1, SETTLER_BOWMAN_01);
    CSettler* enemy = Soldier(32, 30, 2, SETTLER_SWORDSMAN_01);
    for (uint32_t seed : {1u, 2u, 3u, 77u, 4000u})
    {
        g_pGameInfoRecord->m_uRandomState = seed;
        // Works out the draw StepBack will make: one generator step in wrapping 32-bit arithmetic,
        // of which the upper 16 bits are used. The remainder by 3 picks direction 2, 3 or 4, those
        // that lead away from the enemy in direction 0. Seed 1 gives 1812433254, shifted 27655,
        // remainder 1, so direction 3 and the goal (24, 30).
        const uint32_t draw = (seed * 1812433253u + 1u) >> 16;
        const int dir = 2 + int(draw % 3);
        CProbeWarrior w;
        StartFree(w, *bowman);
        const SWarriorFind found = w.StepBack(*bowman);
        EXPECT_EQ(found.m_iTarget, enemy->GetId());
        EXPECT_EQ(found.m_iPosition, Pos(30 + 6 * g_acDirDx[dir], 30 + 6 * g_acDirDy[dir])) << seed;
    }
    // The whole update: no one in range or farther, so it steps back and
    // keeps the enemy.
    g_pGameInfoRecord->m_uRandomState = 5;
    CProbeWarrior w;
    StartFree(w, *bowman);
    w.UpdateSoldier(*bowman, 10);
    EXPECT_EQ(w.GetTarget(), enemy->GetId());
    EXPECT_NE(bowman->GetWalker()->GetTarget(), -1);
    // The direction drawn does not matter here, since the goal is 6 cells off in each of the
    // three.
    EXPECT_EQ(GetPackedDistance(bowman->GetWalker()->GetTarget(), bowman->GetPosition()), 6);
}

TEST_F(WarriorBehaviorTest, MedicHealsInRingTwoAndWalksToAWoundedAllyFarther)
{
    CSettler* medic = Soldier(20, 20, 1, SETTLER_MEDIC_01);
    CSettler* nearWounded = Soldier(22, 20, 1, SETTLER_SWORDSMAN_01);
    // Stands nearer than the wounded ally, and the medic must pass it over.
    CSettler* enemy = Soldier(21, 20, 2, SETTLER_SWORDSMAN_01);
    nearWounded->Damage(5);
    CProbeWarrior w;
    StartFree(w, *medic);
    ASSERT_EQ(w.GetDescriptorIndex(), 15);
    w.UpdateSoldier(*medic, 10);
    // Healing goes through the same Attack call as fighting, here with kind 1.
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"attack " + std::to_string(nearWounded->GetId()) + " 1"});
    (void)enemy;

    // A held wounded ally three cells away is no longer "in range": the
    // medic walks to it.
    CSettler* farWounded = Soldier(40, 40, 1, SETTLER_SWORDSMAN_01);
    CSettler* medic2 = Soldier(37, 40, 1, SETTLER_MEDIC_01);
    farWounded->Damage(5);
    CProbeWarrior w2;
    StartFree(w2, *medic2);
    EXPECT_FALSE(w2.RangeTest(*medic2, farWounded->GetId()));
    w2.UpdateSoldier(*medic2, 10);
    EXPECT_EQ(w2.GetTarget(), farWounded->GetId());
    EXPECT_EQ(medic2->GetWalker()->GetTarget(), farWounded->GetPosition());
    EXPECT_EQ(w2.m_Log, std::vector<std::string>{"step"});
}

TEST_F(WarriorBehaviorTest, HoldAndFollowModes)
{
    CSettler* swordsman = Soldier(10, 10, 1, SETTLER_SWORDSMAN_01);
    CProbeWarrior w;
    // The high digit of the command word picks the mode: 1 walks fighting, 5 holds, 6 follows, 7
    // attacks a given target. The second argument changes with it: a packed position for 1 and 5,
    // an entity id for 6 and 7.
    w.Start(*swordsman, Pos(10, 10), 0x500000);
    EXPECT_EQ(w.GetMode(), CWarriorBehavior::HOLD);
    w.UpdateSoldier(*swordsman, 1);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"step"});
    CSettler* enemy = Soldier(11, 10, 2, SETTLER_SWORDSMAN_01);
    w.m_Log.clear();
    w.UpdateSoldier(*swordsman, 31);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"attack " + std::to_string(enemy->GetId()) + " 4"});

    CSettler* follower = Soldier(30, 30, 1, SETTLER_SWORDSMAN_01);
    CSettler* leader = Soldier(31, 30, 1, SETTLER_SQUADLEADER);
    CProbeWarrior f;
    f.Start(*follower, leader->GetId(), 0x600000);
    EXPECT_EQ(f.GetMode(), CWarriorBehavior::FOLLOW);
    f.UpdateSoldier(*follower, 1);
    EXPECT_EQ(f.m_Log, std::vector<std::string>{"stand"});
    leader->ClearStateFlags(EntityFlag::COMMANDABLE);
    // A leader that is no longer commandable ends the following on the next update, one tick
    // later, without waiting for a search to fall due.
    f.UpdateSoldier(*follower, 2);
    EXPECT_EQ(f.GetMode(), CWarriorBehavior::DONE);
    EXPECT_EQ(f.GetWalkTarget(), -1);
}

// A building as the attack-spot searches see it: kind, player, people,
// flags and its attack spots in the buildings' recorder.
class CProbeBuilding final : public IEntity
{
public:
    CProbeBuilding(int id, int x, int y, int player, int people, uint32_t flags) : IEntity(id)
    {
        m_byKind = EntityKind::BUILDING;
        m_iPosition = int32_t(PackMapPos(x, y));
        // The player goes in the upper four bits and the people in the lower four, so both must
        // stay below 16: player 2 with people 2 gives 0x22.
        m_byPlayerRace = uint8_t(player << 4 | people);
        SetStateFlags(flags);
    }
    ~CProbeBuilding() override { RemoveEntityFromGridIfLinked(this); }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }

private:
    SGfxObjectInfo m_Draw;
};

class WarriorBuildingSpotTest : public WarriorBehaviorTest
{
protected:
    static constexpr uint32_t MILITARY = 12;

    int Building(int x, int y, int player, int people, uint32_t flags, std::vector<int32_t> spots)
    {
        auto* b = new CProbeBuilding(m_pObjects->GetFreeEntityId(), x, y, player, people, flags);
        // The grid entry lets a search meet the building, while its spots are looked up by its id,
        // so both are set before a Find.
        InsertEntityIntoGrid(b, b->GetPosition());
        m_Buildings.m_AttackSpots[b->GetId()] = std::move(spots);
        return b->GetId();
    }
    SWarriorFind Find(int x, int y, int type, EWarriorSearch search)
    {
        // The settler made here stays on the map after the call, so later searches in the same
        // test share the map with it.
        CSettler* owner = Soldier(x, y, 1, type);
        CProbeWarrior w;
        StartFree(w, *owner);
        return w.Search(*owner, search);
    }
};

TEST_F(WarriorBuildingSpotTest, AxeWarriorsAndSaboteursPickTheirSpots)
{
    using S = EWarriorSearch;
    constexpr uint32_t TARGETABLE = EntityFlag::COMMANDABLE;
    // Around (20, 20): an enemy tower with spots 8 and 9 away, an enemy
    // house with a spot 3 away, and buildings no search may take.
    const int tower = Building(30, 20, 2, 2, MILITARY | TARGETABLE, {Pos(29, 21), Pos(28, 20)});
    const int house = Building(24, 20, 2, 2, TARGETABLE, {Pos(23, 20), Pos(23, 19)});
    // The spots of these four decoys are closer to (20, 20) than those of the tower and the house,
    // so a skipped check on people, flags, player or distance would change a result.
    Building(21, 22, 2, 3, MILITARY | TARGETABLE, {Pos(21, 21)});  // the Dark Tribe's
    Building(19, 22, 2, 2, MILITARY, {Pos(19, 21)});               // not attackable
    Building(18, 18, 1, 0, MILITARY | TARGETABLE, {Pos(19, 19)});  // the owner's own
    // The building is 22 cells from (20, 20) though its spot is next to that cell: the limit
    // applies to the building and not to the spot.
    Building(42, 20, 2, 2, MILITARY | TARGETABLE, {Pos(21, 20)});  // beyond 21 cells
    struct SCase
    {
        const char* m_pszWhat;
        int m_iX, m_iY, m_iType;
        S m_Search;
        int m_iTarget;
        int32_t m_iSpot;
    };
    // From (27, 21) both tower spots are 2 cells away and the one listed first, (29, 21), is
    // expected. From (28, 20) the spot underfoot wins, at 0 cells against 1, though it is listed
    // second. From (22, 19) the spot (23, 19) is next door, but BUILDING_SPOT wants the cell
    // itself.
    const SCase cases[] = {
        {"axe, near: the tower's nearer spot", 20, 20, SETTLER_AXEWARRIOR_01, S::BUILDING_SPOT_NEAR, tower, Pos(28, 20)},
        {"axe, in range: no spot within 2, no unit", 20, 20, SETTLER_AXEWARRIOR_01, S::BUILDING_OR_IN_RANGE, 0, -1},
        {"axe, in range: a tower spot 2 away", 27, 21, SETTLER_AXEWARRIOR_01, S::BUILDING_OR_IN_RANGE, tower, Pos(29, 21)},
        {"axe, on a spot: it wins", 28, 20, SETTLER_AXEWARRIOR_02, S::BUILDING_OR_IN_RANGE, tower, Pos(28, 20)},
        {"saboteur, far: the house's free spot", 20, 20, SETTLER_SABOTEUR, S::BUILDING_SPOT_FAR, house, Pos(23, 20)},
        {"saboteur, at the spot: it stands there", 23, 19, SETTLER_SABOTEUR, S::BUILDING_SPOT, house, Pos(23, 19)},
        {"saboteur, off every spot", 22, 19, SETTLER_SABOTEUR, S::BUILDING_SPOT, 0, -1},
    };
    for (const SCase& c : cases)
    {
        const SWarriorFind found = Find(c.m_iX, c.m_iY, c.m_iType, c.m_Search);
        EXPECT_EQ(found.m_iTarget, c.m_iTarget) << c.m_pszWhat;
        EXPECT_EQ(found.m_iPosition, c.m_iSpot) << c.m_pszWhat;
    }
}

TEST_F(WarriorBuildingSpotTest, SaboteursAvoidCrowdedSpots)
{
    constexpr uint32_t TARGETABLE = EntityFlag::COMMANDABLE;
    const int house = Building(24, 20, 2, 2, TARGETABLE, {Pos(23, 20), Pos(29, 20)});
    EXPECT_EQ(Find(20, 30, SETTLER_SABOTEUR, EWarriorSearch::BUILDING_SPOT_FAR).m_iTarget, 0) << "13 cells away";
    // From (20, 19) the spots are 3 and 9 away. A unit beside the near one
    // adds 2: 5 < 9, still the near one.
    Soldier(22, 20, 1, SETTLER_SWORDSMAN_01);
    // The unit beside the spot belongs to the saboteur's own side, so friends count towards the
    // crowd too.
    SWarriorFind found = Find(20, 19, SETTLER_SABOTEUR, EWarriorSearch::BUILDING_SPOT_FAR);
    EXPECT_EQ(found.m_iPosition, Pos(23, 20));
    EXPECT_EQ(found.m_iTarget, house);
    // From (20, 21) they are 4 and 10 away; a unit on the near one adds 8:
    // 4 + 8 + 2 = 14 > 10.
    Soldier(23, 20, 1, SETTLER_SWORDSMAN_01);
    found = Find(20, 21, SETTLER_SABOTEUR, EWarriorSearch::BUILDING_SPOT_FAR);
    EXPECT_EQ(found.m_iPosition, Pos(29, 20));
    // An axe warrior takes no count of the crowd, nor of a house.
    EXPECT_EQ(Find(20, 18, SETTLER_AXEWARRIOR_01, EWarriorSearch::BUILDING_SPOT_NEAR).m_iTarget, 0) << "a house is no tower";
}

class WarriorVehicleTest : public WarriorBehaviorTest
{
protected:
    CProbeVehicle* Vehicle(int x, int y, int player, uint32_t category)
    {
        auto* v = new CProbeVehicle(m_pObjects->GetFreeEntityId(), x, y, player, category);
        InsertEntityIntoGrid(v, v->GetPosition());
        return v;
    }
};

TEST_F(WarriorVehicleTest, CatapultPrefersTheCartInRangeOverTheCatapultBeyond)
{
    CProbeVehicle* catapult = Vehicle(10, 10, 1, 8);
    CProbeVehicle* enemyCatapult = Vehicle(35, 10, 2, 8);  // 25 away: 8
    CProbeVehicle* cart = Vehicle(25, 10, 2, 9);           // 15 away: 8 + 10
    CProbeWarrior w;
    w.Start(*catapult, 0, 0);
    ASSERT_EQ(w.GetDescriptorIndex(), 8);
    // Both enemies have priority 8, so the 10 added for being in range decides: 18 against 8. The
    // range ends at 20 cells, which leaves the catapult at 25 outside.
    const SWarriorGridResult found = w.GridSearch(*catapult, 0);
    EXPECT_EQ(found.m_iBest, cart->GetId());
    EXPECT_EQ(found.m_iScore, 18);
    EXPECT_EQ(found.m_iDistance, 15);
    EXPECT_EQ(found.m_iNearestImportant, 15);
    (void)enemyCatapult;

    w.UpdateVehicle(*catapult, 100, 0);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"attack " + std::to_string(cart->GetId()) + " 4"});
    // An attack sets the next vehicle search 20 ticks on, from 100 to 120. Finding nothing sets it
    // 40 on, as the idle test shows with 7 and 47.
    EXPECT_EQ(w.GetNextSearch(), 120u);
    // Not ready: stands facing its target; cannot fire: drops it.
    w.m_Log.clear();
    // Tick 101 is before the next search at 120, so the target is still held and the flag alone
    // decides between standing and dropping it.
    w.UpdateVehicle(*catapult, 101, CWarriorBehavior::NOT_READY);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"stand"});
    w.UpdateVehicle(*catapult, 102, CWarriorBehavior::CANNOT_FIRE);
    EXPECT_EQ(w.GetTarget(), 0);
}

TEST_F(WarriorVehicleTest, LoadedAndEmptyEnemyCarts)
{
    CProbeVehicle* catapult = Vehicle(10, 10, 1, 8);
    // An empty cart carries no attackable bit 0x20000: not a target.
    CProbeVehicle* empty = Vehicle(14, 10, 2, 9);
    empty->ClearStateFlags(0x20000);
    CProbeVehicle* loaded = Vehicle(18, 10, 2, 9);
    CProbeWarrior w;
    w.Start(*catapult, 0, 0);
    EXPECT_FALSE(w.IsValidEnemy(*catapult, *empty));
    EXPECT_TRUE(w.IsValidEnemy(*catapult, *loaded));
    // The empty cart is nearer, 4 cells against 8, yet the search must pass it over.
    EXPECT_EQ(w.GridSearch(*catapult, 0).m_iBest, loaded->GetId());
}

TEST_F(WarriorVehicleTest, NothingFoundIdlesAndSearchesLater)
{
    CProbeVehicle* catapult = Vehicle(10, 10, 1, 8);
    CProbeWarrior w;
    w.Start(*catapult, 0, 0);
    w.UpdateVehicle(*catapult, 7, 0);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"stand"});
    EXPECT_EQ(w.GetNextSearch(), 47u);
}

// An ordered attack reaches a land vehicle one cell beyond the maximum
// range; a ship or a settler only within it.
TEST_F(WarriorVehicleTest, OrderedAttackReachesALandVehicleOneCellFarther)
{
    CProbeVehicle* catapult = Vehicle(10, 10, 1, 8);
    CProbeWarrior w;
    w.Start(*catapult, 0, 0);
    ASSERT_EQ(w.GetDescriptorIndex(), 8);
    struct SCase
    {
        int iDistance;
        uint8_t byKind;
        uint32_t uCategory;
        bool bInRange;
    };
    const SCase cases[] = {
        {20, EntityKind::VEHICLE, 8, true},  {21, EntityKind::VEHICLE, 8, true}, {22, EntityKind::VEHICLE, 8, false},
        {21, EntityKind::VEHICLE, 9, true},  {20, EntityKind::SHIP, 10, true},   {21, EntityKind::SHIP, 10, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.iDistance) + " cells, kind " + std::to_string(c.byKind));
        CProbeVehicle* target = Vehicle(10 + c.iDistance, 10, 2, c.uCategory);
        target->SetKind(c.byKind);
        // Holds in all six rows, so a false IsInRange comes from distance and kind and not from an
        // unfit target.
        EXPECT_TRUE(w.IsValidEnemy(*catapult, *target));
        EXPECT_EQ(w.IsInRange(*catapult, *target), c.bInRange);
        // Several rows use the same distance and so the same cell. The grid entry has to go before
        // the delete, or the grid would keep a pointer to a freed vehicle; the destructor then
        // clears the cell for the next row.
        RemoveEntityFromGrid(target);
        delete target;
    }
}

TEST_F(WarriorVehicleTest, AttackGivenTargetChoosesAPositionAndFinishesWhenItIsGone)
{
    CProbeVehicle* catapult = Vehicle(10, 10, 1, 8);
    CProbeVehicle* target = Vehicle(40, 10, 2, 9);
    CProbeWarrior w;
    // The target is 30 cells away, beyond the range, so the first update has to choose a place to
    // walk to instead of attacking.
    w.Start(*catapult, target->GetId(), 0x700000);
    EXPECT_EQ(w.GetMode(), CWarriorBehavior::ATTACK_GIVEN);
    EXPECT_EQ(w.GetTarget(), target->GetId());
    w.m_byStepResult = 0;
    w.UpdateVehicle(*catapult, 1, 0);
    // The target's own cell is taken: the first free cell of the spiral
    // around it is (41, 10).
    EXPECT_EQ(w.GetWalkTarget(), Pos(41, 10));
    EXPECT_EQ(catapult->m_Walker.m_iTarget, Pos(41, 10));
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"step"});
    // Without COMMANDABLE the target is no longer valid, which the behaviour treats as gone: the
    // next update finishes without another step.
    target->ClearStateFlags(EntityFlag::COMMANDABLE);
    w.m_Log.clear();
    w.UpdateVehicle(*catapult, 2, 0);
    EXPECT_EQ(w.m_Log, std::vector<std::string>{"finish"});
}
}  // namespace
