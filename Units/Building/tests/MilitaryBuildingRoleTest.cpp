#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Units/Building/CastleRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/tests/MilitaryFixture.h"
#include "Units/Building/tests/RoleStreamFields.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/SoldierRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/TowerSoldier.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
constexpr int SMALL_TOWER = 46;  // 1 low place, 2 top places
constexpr int BIG_TOWER = 47;    // 3 low places, 3 top places
constexpr int CASTLE = 48;
constexpr int SWORDSMAN_KIND = 0;  // map soldier kinds: SETTLER_SWORDSMAN_01
constexpr int BOWMAN_KIND = 3;     // SETTLER_BOWMAN_01
constexpr int SWORDSMAN = 29;
constexpr int BOWMAN = 32;
constexpr int ENEMY = 2;
constexpr int DARK = 4;

class MilitaryBuildingRoleTest : public MilitaryFixture
{
protected:
    int AddTower(int type, int player = 1, int x = CX, int y = CY)
    {
        const int id = GetBuildingMgr().AddBuilding(x, y, player, type, false);
        EXPECT_NE(id, 0);
        return id;
    }
    static CMilitaryBuildingRole& Role(int id) { return *dynamic_cast<CMilitaryBuildingRole*>(B(id).GetRole()); }
    int Soldier(int x, int y, int type, int player = 1) { return Settlers().CreateSettler(x, y, player, type, 0); }
    static int DoorX(int id) { return MapPosX(uint32_t(B(id).GetDoorPos())); }
    static int DoorY(int id) { return MapPosY(uint32_t(B(id).GetDoorPos())); }
    static int PlacedCount(const CMilitaryBuildingRole& role)
    {
        int n = 0;
        for (uint16_t id : role.GetPlaces())
            n += id != 0;
        return n;
    }
    static std::string Stored(const IBuildingRole& role)
    {
        std::ostringstream out;
        role.Store(out);
        return out.str();
    }
};
}  // namespace

// A new tower has one place per place of its data, all free, no soldier
// wanted, and a visible guard in its door that belongs to it.
TEST_F(MilitaryBuildingRoleTest, InitSetsUpPlacesAndADoorGuard)
{
    const int id = AddTower(BIG_TOWER);
    const CMilitaryBuildingRole& role = Role(id);
    EXPECT_EQ(role.GetRoleKind(), 10);
    EXPECT_EQ(role.GetPlaces(), std::vector<uint16_t>(6, 0));
    EXPECT_EQ(role.GetLowWanted() + role.GetTopWanted(), 0);
    EXPECT_TRUE(B(id).HasStateFlags(0x0203000C));
    const CSettler* guard = S(role.GetDoorGuard());
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetPosition(), B(id).GetDoorPos());
    EXPECT_EQ(guard->GetRole()->GetHomeBuilding(), id);
    EXPECT_TRUE(guard->HasStateFlags(0x10000));
    EXPECT_FALSE(role.IsWorkerPresent());
}

// Places are booked only while both the wish and the soldiers present or
// coming stay below the places of the category; a test booking changes nothing.
TEST_F(MilitaryBuildingRoleTest, ReservationsStopAtThePlacesOfEachCategory)
{
    const int id = AddTower(SMALL_TOWER);
    CMilitaryBuildingRole& role = Role(id);
    EXPECT_TRUE(role.CanReserveSoldierPlace(2, true));
    EXPECT_EQ(role.GetLowComing(), 0);
    EXPECT_TRUE(role.ReserveSoldierPlace(2));
    EXPECT_FALSE(role.ReserveSoldierPlace(2));
    EXPECT_TRUE(role.ReserveSoldierPlace(3));
    EXPECT_TRUE(role.ReserveSoldierPlace(3));
    EXPECT_FALSE(role.ReserveSoldierPlace(3));
    EXPECT_FALSE(role.ReserveSoldierPlace(4));
    EXPECT_EQ(role.GetLowWanted(), 1);
    EXPECT_EQ(role.GetLowComing(), 1);
    EXPECT_EQ(role.GetTopWanted(), 2);
    EXPECT_EQ(role.GetTopComing(), 2);

    // A full wish books nothing more, though no soldier is on its way.
    const int other = AddTower(BIG_TOWER, 1, CX - 30, CY);
    Role(other).HandleEvent(B(other), CEntityEvent::ManFully());
    EXPECT_FALSE(Role(other).ReserveSoldierPlace(2));
    EXPECT_FALSE(Role(other).CanReserveSoldierPlace(3, true));
    EXPECT_EQ(Role(other).GetLowWanted(), 3);
}

// Soldiers of the map's record take their places: the first occupies the
// building, each one becomes a tower soldier on the first free place of
// its kind, and the first top place is the stone thrower's.
TEST_F(MilitaryBuildingRoleTest, MannedRecordsPlaceTheirSoldiers)
{
    const int id = AddTower(BIG_TOWER);
    for (int k : {SWORDSMAN_KIND, SWORDSMAN_KIND, BOWMAN_KIND, BOWMAN_KIND})
        GetBuildingMgr().AddSoldierToBuilding(id, k);
    const CMilitaryBuildingRole& role = Role(id);
    EXPECT_TRUE(role.IsWorkerPresent());
    EXPECT_EQ(role.GetLowPresent(), 2);
    EXPECT_EQ(role.GetTopPresent(), 2);
    EXPECT_EQ(role.GetLowComing() + role.GetTopComing(), 0);
    const std::vector<uint16_t>& places = role.GetPlaces();
    ASSERT_EQ(places.size(), 6u);
    EXPECT_NE(places[0], 0);
    EXPECT_NE(places[1], 0);
    EXPECT_EQ(places[2], 0);
    EXPECT_NE(places[3], 0);
    EXPECT_NE(places[4], 0);
    EXPECT_EQ(places[5], 0);
    const int expectedKind[6] = {0, 0, -1, CTowerSoldier::PLACE_STONE_THROWER, CTowerSoldier::PLACE_ARCHER, -1};
    for (int p = 0; p < 6; ++p)
    {
        if (places[size_t(p)] == 0)
            continue;
        const CSettler* s = S(places[size_t(p)]);
        ASSERT_NE(s, nullptr);
        const auto* tower = dynamic_cast<const CTowerSoldier*>(s->GetRole());
        ASSERT_NE(tower, nullptr) << p;
        EXPECT_EQ(tower->GetPlaceIndex(), p);
        EXPECT_EQ(tower->GetPlaceKind(), expectedKind[p]);
        EXPECT_EQ(tower->GetHomeBuilding(), id);
        EXPECT_TRUE(s->HasStateFlags(EntityFlag::OFF_MAP));
    }
    // A third bowman finds the third top place, a fourth none.
    GetBuildingMgr().AddSoldierToBuilding(id, BOWMAN_KIND);
    GetBuildingMgr().AddSoldierToBuilding(id, BOWMAN_KIND);
    EXPECT_EQ(Role(id).GetTopPresent(), 3);
}

// The player's wishes: man fully, then lower the low wish one by one with
// 5032 (any amount of 0 or more); the surplus leaves one per update, the
// last non-top soldier first, and none leaves while an enemy is near.
TEST_F(MilitaryBuildingRoleTest, WishesCallAndSendOutSoldiers)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bEnemyNear;
        int m_iLowPresentAfter;
    };
    for (const SCase& c : {SCase{"quiet", false, 1}, SCase{"under threat", true, 3}})
    {
        SCOPED_TRACE(c.m_pName);
        Restart();
        const int id = AddTower(BIG_TOWER);
        for (int i = 0; i < 3; ++i)
            GetBuildingMgr().AddSoldierToBuilding(id, SWORDSMAN_KIND);
        CBuilding& b = B(id);
        CMilitaryBuildingRole& role = Role(id);
        role.HandleEvent(b, CEntityEvent::ManFully());
        EXPECT_EQ(role.GetLowWanted(), 3);
        EXPECT_EQ(role.GetTopWanted(), 3);
        EXPECT_TRUE(b.HasStateFlags(BuildingFlag::RUN_ROLE_AFTER_EVENT));
        role.HandleEvent(b, CEntityEvent::ChangeManning(0, 7));
        role.HandleEvent(b, CEntityEvent::ChangeManning(0, 0));
        EXPECT_EQ(role.GetLowWanted(), 1);
        // The last soldier is kept: a wish of 1 drops only while a top soldier is wanted and present.
        role.HandleEvent(b, CEntityEvent::ChangeManning(0, 0));
        EXPECT_EQ(role.GetLowWanted(), 1);
        const uint16_t last = role.GetPlaces()[2];
        int enemy = 0;
        if (c.m_bEnemyNear)
            enemy = Soldier(CX + 8, CY, SWORDSMAN, ENEMY);
        role.LogicUpdate(b);
        if (!c.m_bEnemyNear)
        {
            EXPECT_EQ(role.GetLowPresent(), 2);
            EXPECT_EQ(role.GetPlaces()[2], 0);
            const CSettler* out = S(last);
            ASSERT_NE(out, nullptr);
            EXPECT_FALSE(out->HasStateFlags(EntityFlag::OFF_MAP));
            EXPECT_TRUE(out->HasStateFlags(EntityFlag::BOX_SELECTABLE));
            EXPECT_NE(dynamic_cast<const CSoldierRole*>(out->GetRole()), nullptr);
        }
        role.LogicUpdate(b);
        role.LogicUpdate(b);
        EXPECT_EQ(role.GetLowPresent(), c.m_iLowPresentAfter);
        EXPECT_EQ(PlacedCount(role), c.m_iLowPresentAfter);
        EXPECT_NE(role.GetPlaces()[0], 0);
        (void)enemy;
    }
}

// A negative amount keeps exactly one soldier wanted: a swordsman when
// one is present (or only one is coming), else a bowman present or coming.
TEST_F(MilitaryBuildingRoleTest, MinimumManningKeepsOneSoldier)
{
    struct SCase
    {
        int m_iLowPresent, m_iLowComing, m_iTopPresent, m_iTopComing;
        int m_iLowWanted, m_iTopWanted;
    };
    const SCase cases[] = {
        {1, 0, 1, 0, 1, 0}, {0, 0, 1, 1, 0, 1}, {0, 1, 0, 0, 1, 0},
        {0, 1, 1, 0, 0, 1}, {0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iLowPresent << c.m_iLowComing << c.m_iTopPresent << c.m_iTopComing);
        Restart();
        const int id = AddTower(BIG_TOWER);
        for (int i = 0; i < c.m_iLowPresent; ++i)
            GetBuildingMgr().AddSoldierToBuilding(id, SWORDSMAN_KIND);
        for (int i = 0; i < c.m_iTopPresent; ++i)
            GetBuildingMgr().AddSoldierToBuilding(id, BOWMAN_KIND);
        CMilitaryBuildingRole& role = Role(id);
        for (int i = 0; i < c.m_iLowComing; ++i)
            role.ReserveSoldierPlace(2);
        for (int i = 0; i < c.m_iTopComing; ++i)
            role.ReserveSoldierPlace(3);
        role.HandleEvent(B(id), CEntityEvent::ChangeManning(0, -1));
        EXPECT_EQ(role.GetLowWanted(), c.m_iLowWanted);
        EXPECT_EQ(role.GetTopWanted(), c.m_iTopWanted);
        EXPECT_EQ(role.GetLowComing() + role.GetTopComing(), 0);
    }
}

// An empty building that wants nothing calls one swordsman; only when none
// is found does it call a bowman; nothing at all warns the owner.
TEST_F(MilitaryBuildingRoleTest, EmptyBuildingCallsOneSoldier)
{
    struct SCase
    {
        int m_iFreeType;  // 0: none
        int m_iLowWanted, m_iTopWanted;
        bool m_bWarned;
    };
    for (const SCase& c : {SCase{SWORDSMAN + 2, 1, 0, false}, SCase{BOWMAN, 0, 1, false}, SCase{0, 0, 0, true}})
    {
        SCOPED_TRACE(c.m_iFreeType);
        Restart();
        const int id = AddTower(SMALL_TOWER);
        const int flagX = MapPosX(uint32_t(B(id).GetFlagPos()));
        const int flagY = MapPosY(uint32_t(B(id).GetFlagPos()));
        const int free = c.m_iFreeType ? Soldier(flagX + 5, flagY, c.m_iFreeType) : 0;
        CMilitaryBuildingRole& role = Role(id);
        m_Game.m_Warnings.clear();
        role.LogicUpdate(B(id));
        EXPECT_EQ(role.GetLowWanted(), c.m_iLowWanted);
        EXPECT_EQ(role.GetTopWanted(), c.m_iTopWanted);
        EXPECT_EQ(role.GetLowComing(), c.m_iLowWanted);
        EXPECT_EQ(role.GetTopComing(), c.m_iTopWanted);
        EXPECT_EQ(B(id).GetInhabitants().Contains(free), free != 0);
        EXPECT_EQ(std::count(m_Game.m_Warnings.begin(), m_Game.m_Warnings.end(), 1798), c.m_bWarned ? 1 : 0);
    }
}

// A soldier lost on its way lowers its coming count once, though both the
// loss and the removal from the inhabitants report it.
TEST_F(MilitaryBuildingRoleTest, ALostComingSoldierCountsOnce)
{
    const int id = AddTower(BIG_TOWER);
    const int flagX = MapPosX(uint32_t(B(id).GetFlagPos()));
    const int flagY = MapPosY(uint32_t(B(id).GetFlagPos()));
    Soldier(flagX + 4, flagY, SWORDSMAN);
    const int second = Soldier(flagX + 6, flagY, SWORDSMAN);
    CMilitaryBuildingRole& role = Role(id);
    role.HandleEvent(B(id), CEntityEvent::ManFully());
    role.LogicUpdate(B(id));
    role.LogicUpdate(B(id));
    ASSERT_EQ(role.GetLowComing(), 2);
    ASSERT_TRUE(B(id).GetInhabitants().Contains(second));
    // It has taken the call: the building is its home.
    S(second)->GetRole()->SetHomeBuilding(id);
    Settlers().KillSettler(second);
    EXPECT_EQ(role.GetLowComing(), 1);
    EXPECT_FALSE(B(id).GetInhabitants().Contains(second));
}

// Smoke stages follow the health in steps, start the smoke above stage 0
// and stop it at full health; healing takes one random draw per update.
TEST_F(MilitaryBuildingRoleTest, SmokeAndHealingFromFixedRandomStates)
{
    const int id = AddTower(SMALL_TOWER);
    CBuilding& b = B(id);
    CMilitaryBuildingRole& role = Role(id);
    const int full = b.GetInfo().m_byHitpoints;
    ASSERT_EQ(full, 100);
    ASSERT_EQ(b.GetHealth(), full);
    struct SHit
    {
        int m_iAttack;
        int m_iHealth;
        int m_iStage;
    };
    // A hit of a takes (a - 5) / 2.
    for (const SHit& hit : {SHit{35, 85, 0}, SHit{35, 70, 1}, SHit{65, 40, 2}, SHit{25, 30, 3}})
    {
        b.Damage(hit.m_iAttack);
        EXPECT_EQ(b.GetHealth(), hit.m_iHealth);
        EXPECT_EQ(role.GetSmokeStage(), hit.m_iStage) << hit.m_iHealth;
    }
    EXPECT_TRUE(role.IsSmoking());
    EXPECT_EQ(role.GetSmokePlumes(b).size(), 3u);
    EXPECT_EQ(role.GetSmokePlumes(b)[0].m_sEffect, 80);

    // State 1 draws 0x6C07: above the chance, no healing; state 0 draws 0.
    g_pGameInfoRecord->m_uRandomState = 1;
    role.LogicUpdate(b);
    EXPECT_EQ(b.GetHealth(), 30);
    EXPECT_EQ(g_pGameInfoRecord->m_uRandomState, RandomStep(1));
    g_pGameInfoRecord->m_uRandomState = 0;
    role.LogicUpdate(b);
    EXPECT_EQ(b.GetHealth(), 31);
    b.SetHealth(full - 1);
    g_pGameInfoRecord->m_uRandomState = 0;
    role.LogicUpdate(b);
    EXPECT_EQ(b.GetHealth(), full);
    EXPECT_FALSE(role.IsSmoking());
    EXPECT_EQ(role.GetSmokeStage(), 0);
    // At full health nothing is drawn.
    const uint32_t state = g_pGameInfoRecord->m_uRandomState;
    role.LogicUpdate(b);
    EXPECT_EQ(g_pGameInfoRecord->m_uRandomState, state);
}

// The guard falls, the last soldier steps out as defender and falls too:
// a hostile soldier within 3 of the door is sent in and takes the
// building for its player; one farther away is not, nor one of the owner,
// of an ally or one that is dying, and a guard is kept.
TEST_F(MilitaryBuildingRoleTest, CaptureByAHostileSoldierNearTheDoor)
{
    constexpr int OWNER = 1;
    constexpr int ALLY = 3;
    struct SCase
    {
        const char* m_pWhat;
        int m_iDistance;
        int m_iPlayer;
        bool m_bDying;
        bool m_bCaptured;
    };
    const SCase cases[] = {
        {"an enemy at 2", 2, ENEMY, false, true},
        {"an enemy at 3", 3, ENEMY, false, true},
        {"an enemy at 4", 4, ENEMY, false, false},
        {"an enemy at 5", 5, ENEMY, false, false},
        {"the owner's soldier at 2", 2, OWNER, false, false},
        {"an ally's soldier at 2", 2, ALLY, false, false},
        {"a dying enemy at 2", 2, ENEMY, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        Restart();
        const int32_t alliances[PLAYER_TABLE_SIZE] = {0, 1, 2, 1, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliances);
        const int id = AddTower(SMALL_TOWER);
        GetBuildingMgr().AddSoldierToBuilding(id, SWORDSMAN_KIND);
        CMilitaryBuildingRole& role = Role(id);
        const int inside = role.GetPlaces()[0];
        ASSERT_NE(inside, 0);
        const int enemy = Soldier(DoorX(id) + c.m_iDistance, DoorY(id), SWORDSMAN, c.m_iPlayer);
        ASSERT_NE(enemy, 0);
        ASSERT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(DoorX(id) + c.m_iDistance, DoorY(id))),
                  enemy);
        if (c.m_bDying)
            g_pMapObjectMgr->KillEntity(enemy, 0);
        const int32_t serial = B(id).GetSerial();

        Settlers().KillSettler(role.GetDoorGuard());
        EXPECT_EQ(role.GetDefender(), inside);
        EXPECT_EQ(S(inside)->GetPosition(), B(id).GetDoorPos());
        EXPECT_EQ(dynamic_cast<const CTowerSoldier*>(S(inside)->GetRole())->GetPlaceKind(), CTowerSoldier::PLACE_DOOR_GUARD);

        Settlers().KillSettler(inside);
        EXPECT_EQ(role.GetDefender(), 0);
        EXPECT_FALSE(role.IsWorkerPresent());
        EXPECT_EQ(B(id).GetInhabitants().Contains(enemy), c.m_bCaptured);
        ASSERT_NE(role.GetDoorGuard(), 0);
        EXPECT_EQ(S(role.GetDoorGuard())->HasStateFlags(0x10000), !c.m_bCaptured);
        if (!c.m_bCaptured)
            continue;
        EXPECT_EQ(role.GetLowComing(), 1);

        m_Game.m_AIEvents.clear();
        m_Game.m_Records.clear();
        // The territory the recalculation finds once the tower is the enemy's.
        m_Towers.m_Towers = {{CX, CY, SMALL_TOWER, ENEMY}};
        EXPECT_TRUE(role.OnWorkerArrived(B(id), enemy));
        EXPECT_EQ(GetCellTerritoryOwner(B(id).GetMapIndex()), ENEMY);
        EXPECT_EQ(B(id).GetPlayer(), ENEMY);
        EXPECT_NE(B(id).GetSerial(), serial);
        EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(ENEMY, SMALL_TOWER, 1), 1);
        EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(1, SMALL_TOWER, 1), 0);
        ASSERT_EQ(m_Game.m_Conquests.size(), 1u);
        EXPECT_EQ(m_Game.m_Conquests[0], (std::array<int, 3>{ENEMY, 1, SMALL_TOWER}));
        ASSERT_EQ(m_Game.m_Records.size(), 1u);
        EXPECT_EQ(m_Game.m_Records[0], (std::array<int, 3>{703, 1, id}));
        EXPECT_EQ(std::count(m_Game.m_AIEvents.begin(), m_Game.m_AIEvents.end(), 3), 1);
        EXPECT_EQ(std::count(m_Game.m_Warnings.begin(), m_Game.m_Warnings.end(), 1799), 1);
        EXPECT_TRUE(role.IsWorkerPresent());
        EXPECT_EQ(role.GetPlaces()[0], enemy);
        EXPECT_EQ(role.GetLowPresent(), 1);
        EXPECT_EQ(role.GetLowComing(), 0);
        EXPECT_EQ(S(role.GetDoorGuard())->GetPlayer(), ENEMY);
        EXPECT_EQ(g_WorldManager.GetMovingEntityId(B(id).GetMapIndex()), id);
    }
}

// A Dark Tribe soldier cannot occupy another people's military building:
// it dies and the building is destroyed. The Dark Tribe's own fortress
// takes its soldiers in.
TEST_F(MilitaryBuildingRoleTest, DarkTribeSoldierDestroysTheBuilding)
{
    const int id = AddTower(SMALL_TOWER);
    const int dark = Soldier(CX + 6, CY + 6, SWORDSMAN, DARK);
    ASSERT_NE(dark, 0);
    EXPECT_TRUE(Role(id).OnWorkerArrived(B(id), dark));
    EXPECT_EQ(S(dark), nullptr);
    EXPECT_TRUE(GetBuilding(id) == nullptr || GetBuilding(id)->IsKilled());
    EXPECT_EQ(m_Game.m_MilitaryLost, std::vector<int>{1});

    const int fortress = AddTower(51, DARK, CX - 30, CY);
    GetBuildingMgr().AddSoldierToBuilding(fortress, SWORDSMAN_KIND);
    EXPECT_TRUE(Role(fortress).IsWorkerPresent());
    EXPECT_EQ(Role(fortress).GetLowPresent(), 1);
    EXPECT_FALSE(B(fortress).IsKilled());
}

// The stored role reads back to the same text, as a castle when it was
// one; older versions read with defaults; damage is refused.
TEST_F(MilitaryBuildingRoleTest, StreamsRoundTripAndDamageIsRefused)
{
    const int tower = AddTower(BIG_TOWER);
    GetBuildingMgr().AddSoldierToBuilding(tower, SWORDSMAN_KIND);
    GetBuildingMgr().AddSoldierToBuilding(tower, BOWMAN_KIND);
    B(tower).Damage(75);
    const std::string text = Stored(Role(tower));
    {
        std::istringstream in(text);
        const std::unique_ptr<IBuildingRole> loaded = GetBuildingMgr().LoadBuildingRole(in, 10);
        ASSERT_NE(dynamic_cast<CMilitaryBuildingRole*>(loaded.get()), nullptr);
        EXPECT_EQ(Stored(*loaded), text);
        EXPECT_NO_THROW(loaded->CheckLoaded(B(tower)));
    }
    const int castle = AddTower(CASTLE, 1, CX - 30, CY);
    EXPECT_EQ(B(castle).GetRole()->GetRoleKind(), 15);
    {
        std::istringstream in(Stored(*B(castle).GetRole()));
        const std::unique_ptr<IBuildingRole> loaded = GetBuildingMgr().LoadBuildingRole(in, 15);
        ASSERT_NE(dynamic_cast<CCastleRole*>(loaded.get()), nullptr);
        EXPECT_EQ(loaded->GetRoleKind(), 15);
    }

    // The own part: version, six counts, guard, defender, reserved,
    // smoking, frames, stage, the extra ids, the places.
    std::vector<std::string> tokens;
    {
        std::istringstream split(text);
        for (std::string t; split >> t;)
            tokens.push_back(t);
    }
    const size_t own = tokens.size() - (15 + 6);
    ASSERT_EQ(tokens[own], "3");
    auto load = [&](const std::vector<std::string>& t) {
        std::string s;
        for (const std::string& x : t)
            s += x + " ";
        std::istringstream in(s);
        return GetBuildingMgr().LoadBuildingRole(in, 10);
    };
    // Version 1 stores neither the reserved value nor the smoke.
    std::vector<std::string> v1(tokens.begin(), tokens.begin() + long(own) + 9);
    v1[own] = "1";
    v1.insert(v1.end(), tokens.begin() + long(own) + 13, tokens.end());
    const std::unique_ptr<IBuildingRole> old = load(v1);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dynamic_cast<CMilitaryBuildingRole&>(*old).GetSmokeStage(), 0);
    EXPECT_EQ(dynamic_cast<CMilitaryBuildingRole&>(*old).GetLowPresent(), 1);

    struct SDamage
    {
        const char* m_pName;
        size_t m_uToken;
        const char* m_pValue;
        bool m_bReadFails;  // else the check against the building fails
    };
    const SDamage damages[] = {
        {"version 0", own, "0", true},
        {"version 4", own, "4", true},
        {"stage 6", own + 12, "6", true},
        {"places 22", own + 14, "22", true},
        {"top present off by one", own + 1, "2", false},
        {"low wanted above the places", own + 6, "4", false},
        {"a place naming the guard", own + 15, tokens[own + 7].c_str(), false},
    };
    for (const SDamage& d : damages)
    {
        SCOPED_TRACE(d.m_pName);
        std::vector<std::string> t = tokens;
        t[d.m_uToken] = d.m_pValue;
        if (d.m_bReadFails)
        {
            EXPECT_THROW(load(t), CKZInvalidMapException);
            continue;
        }
        const std::unique_ptr<IBuildingRole> loaded = load(t);
        EXPECT_THROW(loaded->CheckLoaded(B(tower)), CKZInvalidMapException);
    }
    // One place fewer than the building has.
    std::vector<std::string> shorter = tokens;
    shorter[own + 14] = "5";
    shorter.pop_back();
    EXPECT_THROW(load(shorter)->CheckLoaded(B(tower)), CKZInvalidMapException);
}

// Every field of a manned, damaged tower's stream comes back from a load,
// or its changed value is refused.
TEST_F(MilitaryBuildingRoleTest, EveryStoredFieldComesBackOrIsRefused)
{
    const int tower = AddTower(BIG_TOWER);
    GetBuildingMgr().AddSoldierToBuilding(tower, SWORDSMAN_KIND);
    GetBuildingMgr().AddSoldierToBuilding(tower, BOWMAN_KIND);
    GetBuildingMgr().AddSoldierToBuilding(tower, BOWMAN_KIND);
    B(tower).Damage(75);
    ASSERT_TRUE(Role(tower).CanReserveSoldierPlace(CMilitaryBuildingRole::TOP_CATEGORY, false));
    // The base part's version first; the own part (its version, 14 numbers,
    // the six places) last.
    const size_t own = RoleStreamFields::Split(Stored(Role(tower))).size() - (15 + 6);
    EXPECT_EQ(RoleStreamFields::FieldsThatDoNotComeBack(Role(tower), 10, B(tower), {0, own}),
              std::vector<std::string>{});
}

// A tower soldier's stored place: index, kind and direction within what a
// building and a soldier can have; anything else is a damaged game.
TEST_F(MilitaryBuildingRoleTest, TowerSoldierStreamKeepsItsPlaceAndRefusesDamage)
{
    const int tower = AddTower(BIG_TOWER);
    GetBuildingMgr().AddSoldierToBuilding(tower, BOWMAN_KIND);
    CSettler* bowman = nullptr;
    for (const uint16_t id : Role(tower).GetPlaces())
        if (id != 0)
            bowman = S(id);
    ASSERT_NE(bowman, nullptr);
    const auto& role = dynamic_cast<const CTowerSoldier&>(*bowman->GetRole());
    std::ostringstream out;
    role.Store(out);
    std::vector<std::string> tokens;
    {
        std::istringstream split(out.str());
        for (std::string s; split >> s;)
            tokens.push_back(s);
    }
    // The own part: version, place index, kind, direction, attack, tick.
    const size_t own = tokens.size() - 6;
    ASSERT_EQ(tokens[own], "1");
    ASSERT_EQ(tokens[own + 1], std::to_string(role.GetPlaceIndex()));
    ASSERT_EQ(tokens[own + 2], std::to_string(role.GetPlaceKind()));
    const auto load = [&](const std::vector<std::string>& t) {
        std::string s;
        for (const std::string& x : t)
            s += x + " ";
        std::istringstream in(s);
        return CSettlerMgr::LoadRole(in, RoleKind::TOWER_SOLDIER);
    };
    const std::unique_ptr<ISettlerRole> loaded = load(tokens);
    const auto* back = dynamic_cast<const CTowerSoldier*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPlaceIndex(), role.GetPlaceIndex());
    EXPECT_EQ(back->GetPlaceKind(), role.GetPlaceKind());
    EXPECT_EQ(back->GetDirection(), role.GetDirection());
    struct SDamage
    {
        const char* m_pName;
        size_t m_uToken;
        const char* m_pValue;
    };
    for (const SDamage& d : {SDamage{"place 21", own + 1, "21"}, SDamage{"kind 4", own + 2, "4"},
                             SDamage{"direction 6", own + 3, "6"}, SDamage{"version 2", own, "2"}})
    {
        std::vector<std::string> damaged = tokens;
        damaged[d.m_uToken] = d.m_pValue;
        EXPECT_THROW(load(damaged), CKZInvalidMapException) << d.m_pName;
    }
    std::vector<std::string> edge = tokens;
    edge[own + 1] = "20";
    edge[own + 2] = "3";
    edge[own + 3] = "5";
    EXPECT_NO_THROW(load(edge)) << "the last place, the door guard, the last direction";
}

// The dialog record: wished places (254), the soldiers present with their
// health from the area's start, then the coming ones (255).
TEST_F(MilitaryBuildingRoleTest, DialogRecordShowsWishesSoldiersAndComing)
{
    const int id = AddTower(BIG_TOWER);
    GetBuildingMgr().AddSoldierToBuilding(id, SWORDSMAN_KIND);
    CMilitaryBuildingRole& role = Role(id);
    role.ReserveSoldierPlace(3);
    role.HandleEvent(B(id), CEntityEvent::ManFully());
    CMilitaryBuildingInfo record;
    role.FillMilitaryInfo(B(id), record);
    EXPECT_EQ(record.m_iKind, 4);
    EXPECT_EQ(record.m_byBuildingType, BIG_TOWER);
    EXPECT_EQ(record.m_byOccupied, 1);
    EXPECT_EQ(record.m_byFinished, 1);
    const SInfoPair low[4] = {{SWORDSMAN, 100}, {254, 0}, {254, 0}, {0, 0}};
    const SInfoPair top[4] = {{255, 0}, {254, 0}, {254, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(record.m_aOtherSlots[i], low[i]) << i;
        EXPECT_EQ(record.m_aTopSlots[i], top[i]) << i;
    }
    B(id).SetStateFlags(BuildingFlag::SELECTED);
    role.LogicUpdate(B(id));
    ASSERT_FALSE(m_Dialogs.m_Military.empty());
    EXPECT_TRUE(m_Dialogs.m_Military.back().second);
}

// The dialog shows ten slots per area, however many places a castle's data
// gives it (up to 21): with more soldiers wished, present and on their way
// than that, slots 0 to 9 are filled and nothing runs over into the other
// area, which is empty.
TEST_F(MilitaryBuildingRoleTest, DialogRecordFillsAtMostTenSlotsPerArea)
{
    struct SRow
    {
        bool m_bTop;     // the area that holds every place
        int m_iPresent;  // soldiers in it, then as many on their way as places are left
    };
        for (const SRow& row : {SRow{true, 12}, SRow{false, 8}})
    {
        SCOPED_TRACE(row.m_bTop ? "top" : "low");
        Restart();
        // Every castle record with all its places in the row's area.
        std::string xml = ReadSourceFile("data/GameData/BuildingInfo.xml");
        std::string places = "<settlerNumber>" + std::to_string(SBuildingInfo::MAX_SETTLERS) + "</settlerNumber>";
        for (int i = 0; i < SBuildingInfo::MAX_SETTLERS; ++i)
            places += std::string("<settler><xOffset>") + std::to_string(i) +
                      "</xOffset><yOffset>-10</yOffset><direction>0</direction><top>" +
                      (row.m_bTop ? "true" : "false") + "</top></settler>";
        int replaced = 0;
        for (size_t at = xml.find("<building id=\"BUILDING_CASTLE\">"); at != std::string::npos;
             at = xml.find("<building id=\"BUILDING_CASTLE\">", at + 1), ++replaced)
        {
            const size_t from = xml.find("<settlerNumber>", at);
            const size_t to = xml.find("<patchSettlerSlot>", at);
            ASSERT_LT(from, to);
            xml.replace(from, to - from, places);
        }
        ASSERT_EQ(replaced, 3);
        BuildingInfoTable::Get().LoadFromText(xml, ReadSourceFile("data/GameData/BuildingTrigger.xml"));

        const int id = AddTower(CASTLE);
        CMilitaryBuildingRole& role = Role(id);
        ASSERT_EQ(row.m_bTop ? B(id).GetInfo().m_byTopSettlers : B(id).GetInfo().m_byLowerSettlers, SBuildingInfo::MAX_SETTLERS);
        for (int i = 0; i < row.m_iPresent; ++i)
            GetBuildingMgr().AddSoldierToBuilding(id, row.m_bTop ? BOWMAN_KIND : SWORDSMAN_KIND);
        for (int i = row.m_iPresent; i < SBuildingInfo::MAX_SETTLERS; ++i)
            ASSERT_TRUE(role.ReserveSoldierPlace(row.m_bTop ? 3 : 2)) << i;
        role.HandleEvent(B(id), CEntityEvent::ManFully());
        ASSERT_EQ(row.m_bTop ? role.GetTopPresent() : role.GetLowPresent(), row.m_iPresent);
        ASSERT_EQ(row.m_bTop ? role.GetTopComing() : role.GetLowComing(), SBuildingInfo::MAX_SETTLERS - row.m_iPresent);
        ASSERT_EQ(row.m_bTop ? role.GetTopWanted() : role.GetLowWanted(), SBuildingInfo::MAX_SETTLERS);

        CMilitaryBuildingInfo record;
        role.FillMilitaryInfo(B(id), record);
        const SInfoPair* full = row.m_bTop ? record.m_aTopSlots : record.m_aOtherSlots;
        const SInfoPair* empty = row.m_bTop ? record.m_aOtherSlots : record.m_aTopSlots;
        const SInfoPair soldier = {uint8_t(row.m_bTop ? BOWMAN : SWORDSMAN), 100};
        const SInfoPair coming = {CMilitaryBuildingInfo::ON_THE_WAY, 0};
        for (int i = 0; i < CMilitaryBuildingInfo::SLOTS; ++i)
        {
            EXPECT_EQ(full[i], i < row.m_iPresent ? soldier : coming) << i;
            EXPECT_EQ(empty[i], SInfoPair{}) << i;
        }
    }
}

// A tower shoots only soldiers of other alliances standing on its own
// alliance's land (or no one's).
TEST_F(MilitaryBuildingRoleTest, TowerTargetsAreEnemiesOnOwnLand)
{
    const int32_t centre = int32_t(PackMapPos(CX + 10, CY));
    const int enemy = Soldier(CX + 11, CY, SWORDSMAN, ENEMY);
    ASSERT_NE(enemy, 0);
    EXPECT_EQ(CTowerSoldier::FindTowerTarget(1, centre), enemy);
    // Player 1's land: player 2's tower does not shoot player 1 there.
    const int own = Soldier(CX + 9, CY, SWORDSMAN, 1);
    ASSERT_NE(own, 0);
    EXPECT_EQ(CTowerSoldier::FindTowerTarget(ENEMY, centre), 0);
    EXPECT_EQ(CTowerSoldier::FindArcherTarget(1, int32_t(PackMapPos(CX + 20, CY))), enemy);
}

// The stone thrower without a victim next to the door falls back to the
// archer's scan and bonus; the archer's attack value is its type's damage
// plus the bonus, and never more than its byte holds.
TEST_F(MilitaryBuildingRoleTest, TowerSoldiersAttackWithTheirPlacesBonus)
{
    const int id = AddTower(BIG_TOWER);
    GetBuildingMgr().AddSoldierToBuilding(id, BOWMAN_KIND);
    GetBuildingMgr().AddSoldierToBuilding(id, BOWMAN_KIND);
    const int enemy = Soldier(CX + 8, CY, SWORDSMAN, ENEMY);
    ASSERT_NE(enemy, 0);
    const int damage = GetSettlerTypeInfo(0, BOWMAN).m_byDamage;
    struct SCase
    {
        int m_iPlace;
        int m_iBonus;
        int m_iAttack;
    };
    for (const SCase& c : {SCase{3, 2, damage + 2}, SCase{4, 2, damage + 2}, SCase{4, 1000, 255}, SCase{4, -1000, 0}})
    {
        SCOPED_TRACE(c.m_iPlace);
        CTowerSoldier::BowmanExtraDamage().SetInt(c.m_iBonus);
        CSettler& bowman = *S(Role(id).GetPlaces()[size_t(c.m_iPlace)]);
        auto& tower = dynamic_cast<CTowerSoldier&>(*bowman.GetRole());
        tower.LogicUpdate(bowman);
        EXPECT_EQ(tower.GetTargetEntity(), enemy);
        EXPECT_EQ(tower.GetAttackValue(), c.m_iAttack);
    }
    CTowerSoldier::BowmanExtraDamage().SetInt(2);
}

// A chunk whose military role does not fit its building is refused as a
// whole before anything changes; the undamaged chunk loads the role back.
TEST_F(MilitaryBuildingRoleTest, ADamagedRoleInTheBuildingsChunkChangesNothing)
{
    const int id = AddTower(BIG_TOWER);
    GetBuildingMgr().AddSoldierToBuilding(id, SWORDSMAN_KIND);
    const std::string role = Stored(Role(id));
    const std::string text = GetBuildingMgr().StoreBuildingsText();
    const std::vector<uint8_t> digger = GetBuildingMgr().StoreDiggerBytes();
    const size_t at = text.find(role);
    ASSERT_NE(at, std::string::npos);
    // The role's low-present count, the second value of its own part.
    std::vector<size_t> starts;
    for (size_t i = 0; i < role.size(); ++i)
        if (role[i] != ' ' && (i == 0 || role[i - 1] == ' '))
            starts.push_back(i);
    const size_t lowPresent = starts[starts.size() - (15 + 6) + 2];
    ASSERT_EQ(role[lowPresent], '1');
    std::string damaged = text;
    damaged[at + lowPresent] = '2';

    Restart();
    EXPECT_THROW(GetBuildingMgr().LoadChunks(damaged.data(), damaged.size(), digger.data(), digger.size()),
                 CKZInvalidMapException);
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), 0);
    EXPECT_EQ(GetBuilding(id), nullptr);
    GetBuildingMgr().LoadChunks(text.data(), text.size(), digger.data(), digger.size());
    ASSERT_NE(GetBuilding(id), nullptr);
    EXPECT_EQ(Role(id).GetLowPresent(), 1);
    EXPECT_EQ(GetBuildingMgr().StoreBuildingsText(), text);
}

// The settlers load after the buildings: a place naming a settler of
// another player, a soldier of another building, a settler that is no
// tower soldier or an id no settler holds refuses the saved settlers as a
// whole, and the world keeps what it held.
TEST_F(MilitaryBuildingRoleTest, LoadedPlacesMustNameTheBuildingsOwnTowerSoldiers)
{
    struct SCase
    {
        const char* m_pName;
        void (*m_pDamage)(CSettler& soldier, int otherTower);
        bool m_bRefused;
    };
    const SCase cases[] = {
        {"intact", [](CSettler&, int) {}, false},
        {"of another player", [](CSettler& s, int) { s.SetPlayerAndRace(ENEMY, s.GetRace()); }, true},
        {"of another building", [](CSettler& s, int other) { s.GetRole()->SetHomeBuilding(other); }, true},
        {"no tower soldier",
         [](CSettler& s, int) {
             const int home = s.GetRole()->GetHomeBuilding();
             s.SetRole(true, g_pSettlerMgr->CreateRole(s.GetRace(), s.GetType()));
             s.GetRole()->SetHomeBuilding(home);
         },
         true},
        {"a free id", [](CSettler& s, int) { RequireMapObjectMgr().DeleteEntity(s.GetId()); }, true},
    };
    const auto countEntities = [] {
        int n = 0;
        for (int id = 1; id <= RequireMapObjectMgr().GetUpperMark(); ++id)
            n += RequireMapObjectMgr().GetEntity(id) != nullptr;
        return n;
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        Restart();
        const int tower = AddTower(BIG_TOWER);
        const int other = AddTower(BIG_TOWER, 1, CX - 30, CY);
        GetBuildingMgr().AddSoldierToBuilding(tower, SWORDSMAN_KIND);
        GetBuildingMgr().AddSoldierToBuilding(tower, BOWMAN_KIND);
        GetBuildingMgr().AddSoldierToBuilding(other, SWORDSMAN_KIND);
        const int soldier = Role(tower).GetPlaces()[0];
        ASSERT_NE(S(soldier), nullptr);
        c.m_pDamage(*S(soldier), other);
        std::ostringstream out;
        Settlers().StoreText(out);
        const std::string stored = out.str();
        for (int id = 1; id <= RequireMapObjectMgr().GetUpperMark(); ++id)
            if (S(id))
                RequireMapObjectMgr().DeleteEntity(id);
        const int entities = countEntities();
        if (!c.m_bRefused)
        {
            ASSERT_NO_THROW(Settlers().LoadText(stored.data(), stored.size()));
            const auto* role = dynamic_cast<const CTowerSoldier*>(S(soldier)->GetRole());
            ASSERT_NE(role, nullptr);
            EXPECT_EQ(role->GetHomeBuilding(), tower);
            EXPECT_GT(countEntities(), entities);
            continue;
        }
        EXPECT_THROW(Settlers().LoadText(stored.data(), stored.size()), CKZInvalidMapException);
        EXPECT_EQ(countEntities(), entities);
        EXPECT_EQ(S(soldier), nullptr);
    }
}
