// The war ships on the lake map: refills from their people's shipyards in
// whole units, the Viking ship's mana, the attack commands, the scrap
// command, shots that sink an enemy ferry, and the fighting state across a
// saved game.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/NullBuildingRole.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/MayaWarShip.h"
#include "Units/Vehicle/RomanWarShip.h"
#include "Units/Vehicle/VikingWarShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/MagicTable.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int SHIPYARD_VARIANT = 58;
constexpr int WORKSHOP_ROLE_KIND = 5;

// A shipyard's workshop: one pile of its goods.
class CProbeYardRole final : public CNullBuildingRole
{
public:
    explicit CProbeYardRole(int kind, int pile) : CNullBuildingRole(kind), m_iPile(pile) {}
    int GetPileForGood(int good) override
    {
        const CPile* pile = PileMgr::GetPile(m_iPile);
        return pile && pile->GetGood() == good ? m_iPile : 0;
    }

private:
    int m_iPile;
};

// Mana to spend, shot by shot.
class CRecordingMana final : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override {}
    int GetCurrentManaAmount(int) override { return m_iMana; }
    int GetSpellCost(int, int) override { return 1; }
    int GetCastableSpellCount(int, int) override { return 0; }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return false; }
    int GetSpellRange(int, int) override { return 0; }
    void AddManaForDonation(int) override {}
    void AddManaForBigTemple(int) override {}
    bool TrySpendMana(int, int) override { return false; }
    bool SpendManaForWarMachineShot(int player) override
    {
        ++m_iShots;
        m_iPlayer = player;
        if (m_iMana < CVikingWarShip::ShotCost())
            return false;
        m_iMana -= CVikingWarShip::ShotCost();
        return true;
    }
    int m_iMana = 0;
    int m_iShots = 0;
    int m_iPlayer = 0;
};

class WarShipTest : public LakeGameFixture
{
protected:
    void TearDown() override
    {
        CMagicTable::Freeze(CMagicTable());
        LakeGameFixture::TearDown();
    }
    // A shipyard of the player on the west shore with a pile of the good.
    static CPile* AddYard(int player, int good, int amount, int roleKind = WORKSHOP_ROLE_KIND)
    {
        const int yard = GetBuildingMgr().AddBuilding(8, 32, player, SHIPYARD_VARIANT, false);
        EXPECT_NE(yard, 0);
        const int pile = g_cPileMgr.CreatePile(12, 32, good, amount, 0, 0, 0, 0, 0);
        EXPECT_NE(pile, 0);
        if (CBuilding* building = GetBuilding(yard))
            building->ReplaceRole(std::make_unique<CProbeYardRole>(roleKind, pile));
        return PileMgr::GetPile(pile);
    }
    static CWarShip* AddWarShip(int x, int y, int player)
    {
        return AddShip<CWarShip>(x, y, player, VEHICLE_WARSHIP);
    }
};

TEST_F(WarShipTest, EachPeopleHasItsClassAndShotsPerUnit)
{
    CWarShip* roman = AddWarShip(24, 30, ROMANS);
    CWarShip* viking = AddWarShip(40, 30, VIKINGS);
    CWarShip* maya = AddWarShip(32, 40, MAYA);
    ASSERT_NE(dynamic_cast<CRomanWarShip*>(roman), nullptr);
    ASSERT_NE(dynamic_cast<CVikingWarShip*>(viking), nullptr);
    ASSERT_NE(dynamic_cast<CMayaWarShip*>(maya), nullptr);
    EXPECT_EQ(roman->GetShotsPerUnit(), 4);
    EXPECT_EQ(viking->GetShotsPerUnit(), 4);
    EXPECT_EQ(maya->GetShotsPerUnit(), 8);
    EXPECT_TRUE(roman->IsAutoSupply());
    EXPECT_EQ(roman->GetMode(), CWarriorBehavior::FREE);
}

// Whole units up to what fits: a ship short of less than one unit is filled
// up without taking a good; a Viking ship, a ship without auto supply, a yard of another
// people or a role that is no workshop give nothing.
TEST_F(WarShipTest, RefillTakesWholeUnitsFromTheYardsOfItsPeople)
{
    struct SCase
    {
        const char* pszName;
        int iPlayer, iYardPlayer, iGood, iPile, iReserved, iAmmo;
        bool bAutoSupply;
        int iRoleKind, iExpectedAmmo, iExpectedPile;
    };
    const SCase cases[] = {
        {"roman short of 3 shots", ROMANS, ROMANS, 2, 5, 0, 37, true, 5, 40, 5},
        {"roman empty", ROMANS, ROMANS, 2, 5, 0, 0, true, 5, 20, 0},
        {"roman up to full", ROMANS, ROMANS, 2, 8, 0, 0, true, 5, 32, 0},
        {"roman, reserved goods stay", ROMANS, ROMANS, 2, 8, 6, 30, true, 5, 38, 6},
        {"maya gunpowder", MAYA, MAYA, 17, 2, 0, 0, true, 5, 16, 0},
        {"auto supply off", ROMANS, ROMANS, 2, 5, 0, 0, false, 5, 0, 5},
        {"another people's yard", ROMANS, MAYA, 2, 5, 0, 0, true, 5, 0, 5},
        {"no workshop", ROMANS, ROMANS, 2, 5, 0, 0, true, 4, 0, 5},
        {"viking", VIKINGS, VIKINGS, 2, 5, 0, 0, true, 5, 0, 5},
    };
    for (const SCase& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(StartLake());
        CPile* pile = AddYard(c.iYardPlayer, c.iGood, c.iPile, c.iRoleKind);
        ASSERT_NE(pile, nullptr);
        pile->AddReservations(c.iReserved);
        CWarShip* ship = AddWarShip(24, 32, c.iPlayer);
        ASSERT_NE(ship, nullptr);
        ship->AddAmmunition(c.iAmmo);
        ship->SetAutoSupply(c.bAutoSupply);
        ship->RefillFromShipyard();
        EXPECT_EQ(ship->GetAmmunition(), c.iExpectedAmmo) << c.pszName;
        EXPECT_EQ(pile->GetAmount(), c.iExpectedPile) << c.pszName;
    }
}
}  // namespace
namespace
{
struct SFight
{
    int iShip = 0, iFerry = 0;
};

class WarShipFightTest : public WarShipTest
{
protected:
    // A Roman war ship with a full load and a Viking ferry eight cells off.
    SFight StartFight()
    {
        SFight fight;
        CWarShip* ship = AddWarShip(24, 32, ROMANS);
        CFerryShip* ferry = AddShip<CFerryShip>(32, 32, VIKINGS, VEHICLE_FERRY);
        EXPECT_TRUE(ship && ferry);
        if (!ship || !ferry)
            return fight;
        ship->AddAmmunition(ship->GetInfo().MaxAmmo);
        fight.iShip = ship->GetId();
        fight.iFerry = ferry->GetId();
        return fight;
    }
    static CWarShip* Ship(const SFight& fight) { return Get<CWarShip>(fight.iShip); }
    static IEntity* Ferry(const SFight& fight) { return g_pMapObjectMgr->GetEntity(fight.iFerry); }
};

// An attack command onto a point with an enemy ship within two cells: the
// war ship attacks it, shot by shot through the scheduled hits, until it
// sinks; the behaviour then goes back to free.
TEST_F(WarShipFightTest, RomanWarShipSinksAnEnemyFerry)
{
    const SFight fight = StartFight();
    CWarShip* ship = Ship(fight);
    ASSERT_NE(ship, nullptr);
    const int32_t near = int32_t(PackMapPos(33, 32));
    ship->PostEvent(CEntityEvent::GoTo(VehicleCommand::ATTACK, near));
    RunTicks(2);
    EXPECT_EQ(ship->GetMode(), CWarriorBehavior::ATTACK_GIVEN);
    EXPECT_EQ(ship->GetTarget(), fight.iFerry);
    int ticks = 0;
    while (Ferry(fight) && Ferry(fight)->GetHealth() > 0 && ticks < 400)
        Tick(), ++ticks;
    ASSERT_LT(ticks, 400) << "the ferry sinks";
    const int shots = ship->GetInfo().MaxAmmo - ship->GetAmmunition();
    // Golden: the run as it goes today; a change of the fight's timing or
    // damage shows here first.
    EXPECT_EQ(ticks, 92);
    EXPECT_EQ(shots, 10);
    RunTicks(CMapObjectMgr::RING_SIZE + 40);
    EXPECT_EQ(Ferry(fight), nullptr);
    EXPECT_EQ(ship->GetMode(), CWarriorBehavior::FREE);
    EXPECT_EQ(ship->GetInfo().MaxAmmo - ship->GetAmmunition(), shots) << "no shot after the sinking";
}

// Without an enemy at the point an attack command aims at the first enemy
// within ten cells (followed), and with none (the hostile players' units
// count) it is an attack move.
TEST_F(WarShipFightTest, AttackCommandWithoutAnEnemyAtThePoint)
{
    const SFight fight = StartFight();
    CWarShip* ship = Ship(fight);
    ASSERT_NE(ship, nullptr);
    ship->PostEvent(CEntityEvent::GoTo(VehicleCommand::ATTACK, int32_t(PackMapPos(28, 34))));
    while (!ship->GetEvents().empty())
        Tick();
    ASSERT_FALSE(ship->GetTasks().empty());
    EXPECT_EQ(ship->GetTasks()[0].m_byTask, VehicleTask::ATTACK);
    EXPECT_EQ(ship->GetTasks()[0].m_awWords[0], fight.iFerry);
    EXPECT_EQ(ship->GetMode(), CWarriorBehavior::FOLLOW);

    // A ship of a player the Romans are not hostile to is no target.
    CWarShip* other = AddWarShip(40, 40, ROMANS);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(AddShip<CFerryShip>(42, 44, MAYA, VEHICLE_FERRY), nullptr);
    PlayerAllianceTables.m_auHostileMask[ROMANS] &= ~(1u << (MAYA - 1));
    RunTicks(2);
    other->PostEvent(CEntityEvent::GoTo(VehicleCommand::ATTACK, int32_t(PackMapPos(42, 44))));
    while (!other->GetEvents().empty())
        Tick();
    ASSERT_FALSE(other->GetTasks().empty());
    EXPECT_EQ(other->GetTasks()[0].m_byTask, VehicleTask::ATTACK_MOVE);
    EXPECT_EQ(other->GetMode(), CWarriorBehavior::WALK_ONLY);
}

// A scrap command deletes the war ship at once, selected or not.
TEST_F(WarShipFightTest, ScrapCommandDeletesTheShip)
{
    for (const bool selected : {false, true})
    {
        CWarShip* ship = AddWarShip(24, 28, ROMANS);
        ASSERT_NE(ship, nullptr);
        const int id = ship->GetId();
        if (selected)
            ship->SetStateFlags(EntityFlag::SELECTED_A);
        RunTicks(2);
        ship->PostEvent(CEntityEvent::GoTo(VehicleCommand::SCRAP, ship->GetPosition()));
        RunTicks(CMapObjectMgr::RING_SIZE + 2);
        EXPECT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr) << selected;
        EXPECT_EQ(MovingAt(24, 28), 0) << selected;
    }
}

// The Viking war ship pays each shot with its player's mana: without magic
// it has none and holds its fire; with mana it shoots what the mana pays.
TEST_F(WarShipFightTest, VikingWarShipPaysShotsWithMana)
{
    CWarShip* viking = AddWarShip(40, 32, VIKINGS);
    CWarShip* target = AddWarShip(32, 32, ROMANS);
    ASSERT_TRUE(viking && target);
    viking->AddAmmunition(40);
    EXPECT_EQ(viking->GetAmmunition(), 0);
    EXPECT_FALSE(viking->HasAmmunition());
    EXPECT_EQ(viking->GetAmmunitionBar(), 80);
    const int full = target->GetHealth();
    viking->PostEvent(CEntityEvent::GoTo(VehicleCommand::ATTACK, target->GetPosition()));
    RunTicks(200);
    EXPECT_EQ(target->GetHealth(), full) << "no mana, no shot";

    CRecordingMana mana;
    TScopedService<IMagicService> slot(&mana);
    mana.m_iMana = 2 * CVikingWarShip::ShotCost() + 3;
    EXPECT_EQ(viking->GetAmmunition(), 2);
    RunTicks(200);
    EXPECT_LT(target->GetHealth(), full);
    EXPECT_EQ(mana.m_iMana, 3);
    EXPECT_EQ(mana.m_iPlayer, VIKINGS);
    EXPECT_FALSE(viking->HasAmmunition());

    struct SBar
    {
        int iMana, iCost, iBar;
    };
    for (const SBar& bar : {SBar{0, 15, 80}, SBar{600, 15, 76}, SBar{300, 15, 78}, SBar{6000, 15, 76}, SBar{40, 0, 76}})
    {
        mana.m_iMana = bar.iMana;
        CMagicTable table;
        table.m_iVikingWarmachineShotCost = bar.iCost;
        CMagicTable::Freeze(table);
        EXPECT_EQ(viking->GetAmmunitionBar(), bar.iBar) << bar.iMana << " " << bar.iCost;
    }
}

TEST_F(WarShipFightTest, AmmunitionBarAndRefillEveryTwentyTicks)
{
    CPile* pile = AddYard(ROMANS, 2, 8);
    ASSERT_NE(pile, nullptr);
    CWarShip* ship = AddWarShip(24, 32, ROMANS);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetAmmunitionBar(), 80);
    RunTicks(25);
    EXPECT_EQ(ship->GetAmmunition(), 32) << "eight units of four shots";
    EXPECT_EQ(pile->GetAmount(), 0);
    EXPECT_EQ(ship->GetAmmunitionBar(), 80 - 32 * 4 / 40);
    ship->AddAmmunition(40);
    EXPECT_EQ(ship->GetAmmunition(), 40) << "capped";
    EXPECT_EQ(ship->GetAmmunitionBar(), 76);
}

// The fight goes on after a saved game as if it had never stopped: the
// behaviour's state comes back from the continuation, and the sync values
// of two runs, one of them saved and loaded at each milestone, agree. A war
// ship read from its saved form alone starts without a target.
TEST_F(WarShipFightTest, FightGoesOnAfterASavedGame)
{
    constexpr int MILESTONES[] = {30, 50, 70};
    const auto attack = [](const SFight& fight) {
        Ship(fight)->PostEvent(CEntityEvent::GoTo(VehicleCommand::ATTACK, Ferry(fight)->GetPosition()));
    };
    SFight fight = StartFight();
    attack(fight);
    std::vector<uint32_t> sync;
    for (int tick = 0; const int milestone : MILESTONES)
    {
        RunTicks(milestone - tick);
        tick = milestone;
        sync.push_back(g_pMapObjectMgr->GetSyncValue());
    }
    const int health = Ferry(fight)->GetHealth();
    const int ammunition = Ship(fight)->GetAmmunition();
    ASSERT_LT(health, 75);
    ASSERT_GT(health, 0);

    ASSERT_NO_FATAL_FAILURE(StartLake());
    fight = StartFight();
    attack(fight);
    for (int tick = 0, i = 0; const int milestone : MILESTONES)
    {
        RunTicks(milestone - tick);
        tick = milestone;
        EXPECT_EQ(g_pMapObjectMgr->GetSyncValue(), sync[size_t(i++)]) << "tick " << tick;
        if (tick == MILESTONES[2])
            break;
        const SWarriorState state = Ship(fight)->GetState();
        ASSERT_EQ(state.m_byMode, CWarriorBehavior::ATTACK_GIVEN);
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        ASSERT_NE(Ship(fight), nullptr);
        EXPECT_EQ(Ship(fight)->GetMode(), state.m_byMode);
        EXPECT_EQ(Ship(fight)->GetTarget(), state.m_wTarget);
        EXPECT_EQ(Ship(fight)->GetNextSearch(), state.m_uNextSearch);
    }
    EXPECT_EQ(Ferry(fight)->GetHealth(), health);
    EXPECT_EQ(Ship(fight)->GetAmmunition(), ammunition);

    std::ostringstream out;
    Ship(fight)->Store(out);
    const int id = fight.iShip;
    CVehicleMgr::GetInstance().DeleteVehicle(id);
    RunTicks(CMapObjectMgr::RING_SIZE + 1);
    std::istringstream in(out.str());
    std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
    auto* alone = dynamic_cast<CRomanWarShip*>(loaded.get());
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetTarget(), 0);
    EXPECT_EQ(alone->GetMode(), CWarriorBehavior::FREE);
    EXPECT_TRUE(alone->IsAutoSupply());
}
}  // namespace
