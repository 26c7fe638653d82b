// Called aboard a vehicle, every player-commanded role walks to the place
// the vehicle gives it and becomes its passenger, out of the selection, its
// groups and reach of the box: or, given no place or (except the thief) a
// vehicle neither being built nor in service, stays selectable on its
// default list.

#include "Units/Settler/tests/RoleFixture.h"

#include "Units/Settler/PioneerRole.h"
#include "Units/Settler/PriestRole.h"
#include "Units/Settler/SelectableSettlerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/tests/PassOnSelection.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Notes each removal from the groups, so a test can see that it happens once, and only on
// boarding.
class CRecordingGroups final : public IEntityGroups
{
public:
    void RemoveFromAllGroups(int id) override { m_Log.push_back("groups " + std::to_string(id)); }
    std::vector<std::string> m_Log;
};

// The session recorder of the settlers' fixture that also notes who leaves
// the selection.
class CSelectionSession final : public CNullGameSession, public CPassOnSelection
{
public:
    // Writes to the same log as RemoveFromSelection, which lets a test check the order of the two
    // calls as well as their content.
    void OnAIEvent(int event, int player, int unit, int value) override
    {
        m_Log.push_back("ai " + std::to_string(event) + " " + std::to_string(player) + " " + std::to_string(unit) + " " +
                        std::to_string(value));
    }
    void OnSettlerCountChanged(int, int, int) override {}
    void RemoveFromSelection(int id) override { m_Log.push_back("unselect " + std::to_string(id)); }
    bool IsSelectionEmpty() override { return true; }
    bool IsSelectionConvertingInto(int) override { return false; }
    void AddToSelection(int) override {}
    void CreateSettlerAnimation(int, int, int, int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}
    void SetCombatActivity() override {}
    std::vector<std::string> m_Log;
};

// One object stands in for both the session and the selection, so their calls land in one log.
class BoardingRoleTest : public RoleFixture
{
protected:
    // After the world's set-up, which installs its own group manager.
    void SetUp() override
    {
        RoleFixture::SetUp();
        // Installed here and not as a plain member: a member would be in place before the base
        // set-up, which would then put its own manager over it.
        m_GroupsSlot.emplace(&m_Groups);
    }
    void TearDown() override
    {
        // Taken out before the base class tears down the world, the reverse of the order in SetUp.
        m_GroupsSlot.reset();
        RoleFixture::TearDown();
    }

    CRecordingGroups m_Groups;
    CSelectionSession m_Session;
    std::optional<TScopedService<IEntityGroups>> m_GroupsSlot;
    TScopedService<IGameSession> m_SessionSlot{&m_Session};
    TScopedService<IGameSelection> m_SelectionSlot{&m_Session};
};

// State bits 24 and 25; a vehicle needs one of them before roles other than the thief may board.
constexpr uint32_t BEING_BUILT = 0x1000000;
constexpr uint32_t IN_SERVICE = 0x2000000;
constexpr uint32_t SELECTED_MARK = 0x200;
constexpr uint32_t BOX_SELECTABLE = 0x2000;

struct SRole
{
    const char* m_pszName;
    int m_iType;
    // True for a role that boards even when the vehicle has neither state bit.
    bool m_bBoardsAnyVehicle;
    bool m_bWalksToTarget;  // the boarding place becomes the role's target (the soldiers walk their own list)
};

struct SVehicle
{
    const char* m_pszName;
    uint32_t m_uFlags;
    bool m_bGivesPlace;
};

TEST_F(BoardingRoleTest, EveryCommandedRoleBoardsAVehicleThatGivesItAPlaceAndIsInService)
{
    // Each role meets each vehicle, 8 times 4 pairs, with a fresh settler and vehicle every time.
    const SRole roles[] = {
        {"gardener", SETTLER_GARDENER, false, true},   {"geologist", SETTLER_GEOLOGIST, false, true},
        {"pioneer", SETTLER_PIONEER, false, true},     {"thief", SETTLER_THIEF, true, true},
        {"priest", SETTLER_PRIEST, false, true},       {"swordsman", SETTLER_SWORDSMAN_01, false, false},
        {"bowman", SETTLER_BOWMAN_01, false, false},   {"saboteur", SETTLER_SABOTEUR, false, false},
    };
    // A full vehicle and one of another player give no place.
    const SVehicle vehicles[] = {
        {"in service", IN_SERVICE, true},
        {"being built", BEING_BUILT, true},
        {"neither built nor in service", 0, true},
        {"no place", IN_SERVICE, false},
    };
    const int32_t boarding = Pos(9, 3);
    for (const SRole& r : roles)
        for (const SVehicle& v : vehicles)
        {
            SCOPED_TRACE(std::string(r.m_pszName) + ", " + v.m_pszName);
            CSettler* s = Create(4, 3, 1, r.m_iType);
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(s->HasStateFlags(BOX_SELECTABLE));
            // Set by hand, so that its removal on boarding can be seen.
            s->SetStateFlags(SELECTED_MARK);
            CProbeEntity* vehicle = Probe(EntityKind::VEHICLE, 10, 3);
            vehicle->SetStateFlags(v.m_uFlags);
            // A boarding position of 0 means that the vehicle has no place to give.
            m_Cargo.m_iBoarding = v.m_bGivesPlace ? boarding : 0;
            // Creating the settler and the vehicle may have left lines; from here the logs hold
            // only what the boarding event causes.
            m_Cargo.m_Log.clear();
            m_Session.m_Log.clear();
            m_Groups.m_Log.clear();
            const std::string id = std::to_string(s->GetId());
            const std::string vid = std::to_string(vehicle->GetId());

            s->HandleEvent(CEntityEvent::BoardVehicle(vehicle->GetId()));

            // A place is always needed. With flags 0 and a place the thief boards and the gardener
            // stays; with no place neither does, even if the vehicle is in service.
            const bool boards = v.m_bGivesPlace && (v.m_uFlags != 0 || r.m_bBoardsAnyVehicle);
            const SSettlerTypeInfo& type = GetSettlerTypeInfo(s->GetRace(), r.m_iType);
            // The first of the type's lists is the walk aboard. A type without lists makes at()
            // throw, which fails the test instead of reading past the end.
            const CJobList* walk = g_pJobInfoMgr->GetJobList(s->GetRace(), type.m_AnimLists.at(0));
            const CJobList* own = g_pJobInfoMgr->GetJobList(s->GetRace(), r.m_iType);
            // If the two lists were the same, the next check could not tell boarding from staying.
            ASSERT_NE(walk, own);
            EXPECT_EQ(s->GetJobList(), boards ? walk : own);
            // The vehicle takes the place of the home building; 0 means that the settler belongs
            // to none.
            EXPECT_EQ(s->GetRole()->GetHomeBuilding(), boards ? vehicle->GetId() : 0);
            EXPECT_EQ(s->HasStateFlags(BOX_SELECTABLE), !boards);
            EXPECT_EQ(s->HasStateFlags(SELECTED_MARK), !boards);
            using TLog = std::vector<std::string>;
            EXPECT_EQ(m_Cargo.m_Log, boards ? TLog{"passenger " + vid + " " + id + " 0"} : TLog{});
            // The settler leaves the selection first, then event 18 reports player 1, the settler
            // and the vehicle.
            const TLog entered = {"unselect " + id, "ai 18 1 " + id + " " + vid};
            EXPECT_EQ(m_Session.m_Log, boards ? entered : TLog{});
            EXPECT_EQ(m_Groups.m_Log, boards ? TLog{"groups " + id} : TLog{});
            if (boards && r.m_bWalksToTarget)
            {
                EXPECT_EQ(s->GetRole()->GetTargetPosition(), boarding);
            }
            // Both go, so that the next pair can use the same cells.
            m_pSettlers->KillSettler(s->GetId());
            m_pObjects->KillEntity(vehicle->GetId(), 0);
        }
}

// A ferry that sets sail stops whoever has not reached it yet (event 7 with
// the ferry's id): on the map again, selectable and on its default list.
TEST_F(BoardingRoleTest, ARoleLeftBehindOnItsWayAboardIsFreeAgain)
{
    const std::pair<const char*, int> roles[] = {
        {"gardener", SETTLER_GARDENER}, {"geologist", SETTLER_GEOLOGIST}, {"pioneer", SETTLER_PIONEER},
        {"thief", SETTLER_THIEF},       {"priest", SETTLER_PRIEST},
    };
    for (const auto& [name, type] : roles)
    {
        SCOPED_TRACE(name);
        CSettler* s = Create(4, 3, 1, type);
        ASSERT_NE(s, nullptr);
        // The roles are called aboard a ship here, which takes the same boarding event as a land
        // vehicle.
        CProbeEntity* ferry = Probe(EntityKind::SHIP, 10, 3);
        ferry->SetStateFlags(IN_SERVICE);
        m_Cargo.m_iBoarding = Pos(9, 3);
        s->HandleEvent(CEntityEvent::BoardVehicle(ferry->GetId()));
        // Proves that the boarding took hold; otherwise the checks after the stop would pass for a
        // settler that never left its default state.
        ASSERT_FALSE(s->HasStateFlags(BOX_SELECTABLE));
        // Set by hand, so that the test shows the stop clearing it.
        s->SetStateFlags(EntityFlag::OFF_MAP);
        // Drops the lines written on boarding, so that event 21 must be the only one the stop
        // causes.
        m_Session.m_Log.clear();

        // The id is that of the ferry the settler took as its home building when it was called.
        s->HandleEvent(CEntityEvent::Stop(ferry->GetId()));

        EXPECT_TRUE(s->HasStateFlags(BOX_SELECTABLE));
        EXPECT_FALSE(s->HasStateFlags(EntityFlag::OFF_MAP));
        EXPECT_EQ(s->GetJobList(), g_pJobInfoMgr->GetJobList(s->GetRace(), type));
        EXPECT_EQ(m_Session.m_Log, std::vector<std::string>{"ai 21 1 " + std::to_string(s->GetId()) + " " +
                                                            std::to_string(ferry->GetId())});
        m_pSettlers->KillSettler(s->GetId());
        m_pObjects->KillEntity(ferry->GetId(), 0);
    }
}

TEST_F(BoardingRoleTest, APioneerCalledAboardGivesUpTheCellItReserved)
{
    CSettler* pioneer = Create(20, 3, 1, SETTLER_PIONEER);
    ASSERT_NE(pioneer, nullptr);
    auto& role = *dynamic_cast<CPioneerRole*>(pioneer->GetRole());
    // The search both reserves the cell it finds and makes it the role's target.
    ASSERT_TRUE(role.FindNextCell(*pioneer));
    // Copied now, because boarding overwrites the target and the reserved cell could no longer be
    // found through the role.
    const int32_t reserved = role.GetTargetPosition();
    // Reads the flag from the map on each call, so the same check serves before and after
    // boarding.
    const auto isReserved = [&] {
        return g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(MapPosX(uint32_t(reserved)), MapPosY(uint32_t(reserved))),
                                      CPioneerRole::RESERVED_CELL);
    };
    ASSERT_TRUE(isReserved());
    CProbeEntity* cart = Probe(EntityKind::VEHICLE, 26, 3);
    cart->SetStateFlags(IN_SERVICE);
    m_Cargo.m_iBoarding = Pos(25, 3);
    pioneer->HandleEvent(CEntityEvent::BoardVehicle(cart->GetId()));
    EXPECT_FALSE(isReserved());
    // The target is now the boarding place, one cell west of the cart.
    EXPECT_EQ(role.GetTargetPosition(), Pos(25, 3));
}

TEST_F(BoardingRoleTest, APriestCalledAboardDropsTheSpellItWasSentToCast)
{
    // The spell must go in both cases: the call aboard cancels it even when the vehicle has no
    // place and the priest stays behind.
    for (const bool givesPlace : {true, false})
    {
        SCOPED_TRACE(givesPlace);
        CSettler* priest = Create(4, 3, 1, SETTLER_PRIEST);
        ASSERT_NE(priest, nullptr);
        priest->HandleEvent(CEntityEvent::CastSpell(2, 1, Pos(12, 3)));
        // Makes sure that spell 2 is really waiting, or the check for NO_SPELL would prove
        // nothing.
        ASSERT_EQ(dynamic_cast<CPriestRole*>(priest->GetRole())->GetPendingSpell(), 2);
        CProbeEntity* vehicle = Probe(EntityKind::VEHICLE, 10, 3);
        vehicle->SetStateFlags(IN_SERVICE);
        m_Cargo.m_iBoarding = givesPlace ? Pos(9, 3) : 0;
        priest->HandleEvent(CEntityEvent::BoardVehicle(vehicle->GetId()));
        EXPECT_EQ(dynamic_cast<CPriestRole*>(priest->GetRole())->GetPendingSpell(), CPriestRole::NO_SPELL);
        // Only a priest who was given a place is tied to the vehicle.
        EXPECT_EQ(priest->GetRole()->GetHomeBuilding(), givesPlace ? vehicle->GetId() : 0);
        m_pSettlers->KillSettler(priest->GetId());
        m_pObjects->KillEntity(vehicle->GetId(), 0);
    }
}
}  // namespace
