// The war machines of the three peoples on the small test map: refills from
// piles, the Viking machine's mana, shots that land on an enemy, commands
// onto enemies, their bars and their saved form.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/MayaCatapult.h"
#include "Units/Vehicle/RomanCatapult.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Units/Vehicle/VikingCatapult.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/MagicTable.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/InfoRecords/VehicleInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldCore/tests/PassOnSelection.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/tests/GameFixture.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr int PEOPLE_ROMAN = 0, PEOPLE_VIKING = 1, PEOPLE_MAYA = 2;
constexpr int GOOD_AMMO = 2, GOOD_GUNPOWDER = 17;
constexpr int PILE_ROLE_ANYWHERE = 3;

// Each player's mana; a shot takes the cost the machine's rules name.
class CTestMana final : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override {}
    int GetCurrentManaAmount(int player) override { return m_Mana[player]; }
    int GetSpellCost(int, int) override { return 1; }
    int GetCastableSpellCount(int, int) override { return 0; }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return false; }
    int GetSpellRange(int, int) override { return 0; }
    void AddManaForDonation(int) override {}
    void AddManaForBigTemple(int) override {}
    bool TrySpendMana(int, int) override { return false; }
    // Checks and pays in one call: too little mana leaves the balance untouched and returns false.
    // With a cost of 15, a balance of 31 drops to 16, then to 1, and the third call is refused.
    bool SpendManaForWarMachineShot(int player) override
    {
        // Counted before the balance is checked, so refused attempts count as well as paid shots.
        ++m_iSpent;
        if (m_Mana[player] < CVikingCatapult::GetShotCost())
            return false;
        m_Mana[player] -= CVikingCatapult::GetShotCost();
        return true;
    }
    // Reading a player who has no entry creates one with 0, so a test that sets nothing starts
    // with no mana.
    std::map<int, int> m_Mana;
    int m_iSpent = 0;
};

// A local selection the test names.
class CTestSelection final : public CPassOnSelection
{
public:
    SBoxSelectionState* GetBox() override { return nullptr; }
    // Hands out the address of the member itself, so ids put into m_Ids later are seen without
    // setting up the selection again.
    const std::vector<uint16_t>* GetSelectedIds() const override { return &m_Ids; }
    std::vector<uint16_t> m_Ids;
};

// Keeps only the event numbers, in the order they were published; the record passed with them is
// ignored.
class CTestPublisher final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange&) override { m_Events.push_back(event); }
    std::vector<uint32_t> m_Events;
};

class CatapultTest : public GameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
        // Every player is every other's enemy.
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        // Nine different alliance numbers mean that no two players share one, which lets machines
        // of players 1 and 2 fight without further setup.
        SetPlayerAlliances(alliance);
    }
    void TearDown() override
    {
        // The frozen table is shared by the whole program. Without this, the shot cost of 0 set in
        // the mana test would still apply to tests that run after it.
        CMagicTable::Freeze(CMagicTable());
        GameFixture::TearDown();
    }
    // Gives null both when the manager refuses the machine and when the entity is not a catapult,
    // so callers check the pointer before using it.
    CCatapult* Add(int people, int x = 30, int y = 20, int player = 1)
    {
        // Must come before AddVehicle, which picks the machine's class by the player's people. The
        // entry stays changed afterwards, but machines already standing keep their class, so one
        // player can own a Roman and a Viking machine.
        g_aPlayerRecords[player].m_iRace = people;
        const int id = CVehicleMgr::GetInstance().AddVehicle(x, y, player, VEHICLE_WARMACHINE, 0, false);
        return id ? dynamic_cast<CCatapult*>(g_pMapObjectMgr->GetEntity(id)) : nullptr;
    }
    static CPile* Pile(int x, int y, int good, int amount)
    {
        const int id = g_cPileMgr.CreatePile(x, y, good, amount, PILE_ROLE_ANYWHERE, 0, 0, 0, 0);
        return PileMgr::GetPile(id);
    }
    // Player 2's machine without ammunition: a target that never shoots back.
    CCatapult* Enemy(int x, int y) { return Add(PEOPLE_ROMAN, x, y, 2); }
    void RunTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
};

TEST_F(CatapultTest, EachPeopleBuildsItsOwnClass)
{
    struct SCase
    {
        int iPeople;
        uint32_t uClassID;
        int iShotsPerUnit;
    };
    const SCase cases[] = {
        {PEOPLE_ROMAN, CRomanCatapult::s_uClassID, 4},
        {PEOPLE_VIKING, CVikingCatapult::s_uClassID, 4},
        {PEOPLE_MAYA, CMayaCatapult::s_uClassID, 8},
    };
    // Raised before each use, so the machines stand in rows 20, 26 and 32 and do not get in each
    // other's way.
    int y = 14;
    for (const SCase& c : cases)
    {
        CCatapult* catapult = Add(c.iPeople, 30, y += 6);
        ASSERT_NE(catapult, nullptr) << c.iPeople;
        EXPECT_NE(c.uClassID, CPersistence::NO_CLASS_ID);
        EXPECT_EQ(catapult->GetClassID(), c.uClassID);
        EXPECT_EQ(catapult->GetShotsPerUnit(), c.iShotsPerUnit);
        // The behaviour reads the machine's category: the catapults' record.
        EXPECT_EQ(catapult->GetDescriptorIndex(), 8);
    }
    // The vehicle manager works with blocks of a fixed size, so a field added to one of these
    // classes must not push it past that size.
    EXPECT_LE(sizeof(CRomanCatapult), CVehicleMgr::BLOCK_SIZE);
    EXPECT_LE(sizeof(CVikingCatapult), CVehicleMgr::BLOCK_SIZE);
}

TEST_F(CatapultTest, RefillTakesWholeUnitsFromAPileNearBy)
{
    struct SCase
    {
        const char* pszName;
        int iPeople, iGood, iShots, iPile, iReserved, iDistance;
        int iTaken, iShotsAfter;
    };
    // Units taken are the missing shots divided by the shots per unit, rounded down, and limited
    // by the unreserved goods in the pile. Ten short at 4 a unit gives 2 units and 38 shots; an
    // empty Maya machine has room for 5 units but finds 3, which makes 24. A pile five cells away
    // still counts, one six cells away does not.
    const SCase cases[] = {
        {"three shots short is less than a unit", PEOPLE_ROMAN, GOOD_AMMO, 37, 5, 0, 2, 0, 37},
        {"Maya, empty, three gunpowder", PEOPLE_MAYA, GOOD_GUNPOWDER, 0, 3, 0, 2, 3, 24},
        {"Roman, empty, a full pile", PEOPLE_ROMAN, GOOD_AMMO, 0, 8, 0, 3, 8, 32},
        {"Roman, ten short: two units", PEOPLE_ROMAN, GOOD_AMMO, 30, 8, 0, 5, 2, 38},
        {"reserved goods stay", PEOPLE_ROMAN, GOOD_AMMO, 0, 6, 4, 1, 2, 8},
        {"the wrong good", PEOPLE_ROMAN, GOOD_GUNPOWDER, 0, 6, 0, 1, 0, 0},
        {"beyond five cells", PEOPLE_ROMAN, GOOD_AMMO, 0, 6, 0, 6, 0, 0},
        {"full", PEOPLE_MAYA, GOOD_GUNPOWDER, 40, 6, 0, 1, 0, 40},
    };
    for (const SCase& c : cases)
    {
        CCatapult* catapult = Add(c.iPeople);
        ASSERT_NE(catapult, nullptr) << c.pszName;
        // Adds the difference, so the case starts at its exact count whatever a new machine holds.
        catapult->AddAmmunition(c.iShots - catapult->GetAmmunition());
        ASSERT_EQ(catapult->GetAmmunition(), c.iShots) << c.pszName;
        CPile* pile = Pile(catapult->GetX() + c.iDistance, catapult->GetY(), c.iGood, c.iPile);
        ASSERT_NE(pile, nullptr) << c.pszName;
        pile->AddReservations(c.iReserved);
        catapult->RefillFromPile();
        EXPECT_EQ(c.iPile - pile->GetAmount(), c.iTaken) << c.pszName;
        EXPECT_EQ(catapult->GetAmmunition(), c.iShotsAfter) << c.pszName;

        // Switched off, nothing is taken.
        catapult->AddAmmunition(-catapult->GetAmmunition());
        // The machine was emptied first, so a refill that takes nothing here is due to the switch
        // and not to a full stock.
        catapult->SetAutoSupply(false);
        const int before = pile->GetAmount();
        catapult->RefillFromPile();
        EXPECT_EQ(pile->GetAmount(), before) << c.pszName;

        // The reserved goods go first, then whatever amount is left. Goods left lying here could
        // feed the machine of the next case, which is set up on the same cell.
        pile->TakeReservedGoods(c.iReserved);
        pile->TakeGoods(pile->GetAmount());
        CVehicleMgr::GetInstance().DeleteVehicle(catapult->GetId());
        // Gives the removal some ticks to take effect before the next machine is placed at the
        // same position.
        RunTicks(4);
    }
}

TEST_F(CatapultTest, DeliveriesAreCappedAtTheRowsMaximum)
{
    CCatapult* catapult = Add(PEOPLE_ROMAN);
    ASSERT_NE(catapult, nullptr);
    // An arbitrary id, set only to show that a delivery clears the pending order.
    catapult->SetPendingSupplier(77);
    catapult->DeliverGoods(GOOD_AMMO, 3);
    EXPECT_EQ(catapult->GetAmmunition(), 12);
    EXPECT_EQ(catapult->GetPendingSupplier(), 0);
    catapult->DeliverGoods(GOOD_AMMO, 8);
    // 12 shots plus 8 units of 4 would make 44; the surplus of 4 is dropped.
    EXPECT_EQ(catapult->GetAmmunition(), 40);
}

// The Viking machine keeps no stock of its own: its ammunition is the player's mana divided by the
// shot cost. Refills, added shots and deliveries therefore leave it at 0 until there is mana.
TEST_F(CatapultTest, VikingShotsArePaidWithMana)
{
    CTestMana mana;
    TScopedService<IMagicService> slot(&mana);
    CCatapult* viking = Add(PEOPLE_VIKING);
    ASSERT_NE(viking, nullptr);
    Pile(viking->GetX() + 1, viking->GetY(), GOOD_AMMO, 8);
    viking->RefillFromPile();
    viking->AddAmmunition(10);
    viking->DeliverGoods(GOOD_AMMO, 2);
    EXPECT_EQ(viking->GetAmmunition(), 0);
    EXPECT_FALSE(viking->HasAmmunition());

    mana.m_Mana[1] = 31;
    EXPECT_TRUE(viking->HasAmmunition());
    // 31 mana at 15 a shot pays for two shots, and the remainder of 1 counts for nothing. After
    // one shot, 16 mana is left, enough for one more.
    EXPECT_EQ(viking->GetAmmunition(), 2);
    EXPECT_EQ(viking->UseAmmunition(), 1);
    EXPECT_EQ(mana.m_Mana[1], 16);

    // A cost of 0 still takes one mana a shot.
    CMagicTable cheap;
    cheap.m_iVikingWarmachineShotCost = 0;
    // Freezing replaces the table at once, so the machine already standing uses the new cost from
    // its next query.
    CMagicTable::Freeze(cheap);
    mana.m_Mana[1] = 1;
    EXPECT_TRUE(viking->HasAmmunition());
    EXPECT_EQ(viking->UseAmmunition(), 0);
    EXPECT_FALSE(viking->HasAmmunition());
    // One payment for each of the two shots; asking whether there is ammunition costs nothing.
    EXPECT_EQ(mana.m_iSpent, 2);
}

// No mana service is put in place here. The enemy stands only four cells away, yet the machine
// does not even take it as a target, so the check covers the choice of target as well as the
// damage.
TEST_F(CatapultTest, WithoutMagicTheVikingMachineNeverFires)
{
    CCatapult* viking = Add(PEOPLE_VIKING);
    CCatapult* enemy = Enemy(34, 20);
    ASSERT_TRUE(viking && enemy);
    const int health = enemy->GetHealth();
    RunTicks(120);
    EXPECT_EQ(enemy->GetHealth(), health);
    EXPECT_EQ(viking->GetTarget(), 0);
}

TEST_F(CatapultTest, ShotAtAnEnemyMachineLandsAsFireThenDamage)
{
    CCatapult* catapult = Add(PEOPLE_ROMAN);
    CCatapult* enemy = Enemy(40, 20);
    ASSERT_TRUE(catapult && enemy && g_pFutureEvents);
    catapult->AddAmmunition(40);
    const int health = enemy->GetHealth();
    // The event records are read from the concrete class, since the test looks into the table
    // itself.
    auto* events = dynamic_cast<CFutureEvents*>(g_pFutureEvents);
    ASSERT_NE(events, nullptr);
    // The handlers of the pending events, tick by tick, until the hit.
    std::vector<int> seen;
    // Scans the whole record table and keeps only entries of this shot: handler 6 with the
    // catapult's id, handler 2 with the enemy's. Events of other entities are skipped.
    auto pending = [&] {
        std::vector<int> handlers;
        for (int i = CFutureEvents::FIRST_EVENT; i < CFutureEvents::RECORD_COUNT; ++i)
        {
            const CFutureEvents::SRecord& record = events->GetRecord(i);
            if (record.m_byHandler == 6 && record.m_wEntityId == catapult->GetId())
                handlers.push_back(6);
            if (record.m_byHandler == 2 && record.m_wEntityId == enemy->GetId())
                handlers.push_back(2);
        }
        return handlers;
    };
    // Stops at the first loss of health, or after 200 ticks so that a machine that never fires
    // fails the test instead of hanging it.
    for (int i = 0; i < 200 && enemy->GetHealth() == health; ++i)
    {
        Tick();
        // An event stays pending for several ticks and would be seen in each, so repeats in a row
        // are folded: 6, 6, 6, 2, 2 becomes 6, 2.
        for (int handler : pending())
            if (seen.empty() || seen.back() != handler)
                seen.push_back(handler);
    }
    EXPECT_LT(enemy->GetHealth(), health);
    // Fatal on purpose, because the next two checks index the list.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], 6);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(catapult->GetTarget(), enemy->GetId());
    EXPECT_LT(catapult->GetAmmunition(), 40);
    EXPECT_GT(catapult->GetReadyTick(), 0u);
}

TEST_F(CatapultTest, CommandNearAnEnemyAttacksItInsteadOfDriving)
{
    CCatapult* catapult = Add(PEOPLE_ROMAN);
    CCatapult* enemy = Enemy(40, 24);
    ASSERT_TRUE(catapult && enemy);
    catapult->AddAmmunition(40);
    // Two cells off the enemy: it becomes the given target.
    catapult->PostEvent(CEntityEvent::GoTo(0, int32_t(PackMapPos(42, 24))));
    Tick();
    RunTicks(2);
    EXPECT_EQ(catapult->GetMode(), CWarriorBehavior::ATTACK_GIVEN);
    EXPECT_EQ(catapult->GetTarget(), enemy->GetId());
    // The order is used up by choosing the target, so no drive is queued.
    EXPECT_TRUE(catapult->GetTasks().empty());

    // Three cells off: a move, which the behaviour walks fighting (the
    // machine takes its events at its next wake-up).
    catapult->PostEvent(CEntityEvent::GoTo(0, int32_t(PackMapPos(40, 27))));
    for (int i = 0; i < 60 && catapult->GetTasks().empty(); ++i)
        Tick();
    EXPECT_EQ(catapult->GetMode(), CWarriorBehavior::WALK_FIGHTING);
    // Fatal on purpose, because the next check reads the first task.
    ASSERT_EQ(catapult->GetTasks().size(), 1u);
    EXPECT_EQ(catapult->GetTasks()[0].m_byTask, VehicleTask::MOVE);
}

TEST_F(CatapultTest, BarsFollowHealthAndAmmunition)
{
    CTestMana mana;
    TScopedService<IMagicService> slot(&mana);
    CCatapult* roman = Add(PEOPLE_ROMAN, 30, 20);
    CCatapult* viking = Add(PEOPLE_VIKING, 30, 26);
    ASSERT_TRUE(roman && viking);
    // The health marker rises as health falls, from 65 undamaged to 72 at one point of health. The
    // ammunition marker runs the other way, from 64 when empty down to 60 when full.
    EXPECT_EQ(roman->GetHealthMarker(), 65);
    EXPECT_EQ(roman->GetAmmunitionMarker(), 64);
    roman->AddAmmunition(40);
    EXPECT_EQ(roman->GetAmmunitionMarker(), 60);
    roman->SetHealth(1);
    EXPECT_EQ(roman->GetHealthMarker(), 72);
    // Drawn selected: the bar in the record, and nothing of the machine
    // changed by the drawing.
    roman->SetStateFlags(EntityFlag::SELECTED_A);
    // Comparing the saved form before and after drawing covers every stored field at once, so a
    // draw call that alters game state is noticed.
    std::ostringstream before, after;
    roman->Store(before);
    const SGfxObjectInfo* drawn = roman->GetDrawInfo();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->m_byHealthBar, 72);
    roman->Store(after);
    EXPECT_EQ(after.str(), before.str());
    roman->ClearStateFlags(EntityFlag::SELECTED_A);
    EXPECT_EQ(roman->GetDrawInfo()->m_byHealthBar, 0);

    struct SCase
    {
        int iMana, iMarker;
    };
    // The marker drops by one for every ten shots, up to four steps. At 15 mana a shot, 149 mana
    // is 9 shots and stays at 64, 150 is 10 shots and gives 63, and 600 is 40 shots and gives 60.
    // More mana than that changes nothing.
    for (const SCase& c : {SCase{0, 64}, SCase{149, 64}, SCase{150, 63}, SCase{300, 62}, SCase{600, 60}, SCase{9000, 60}})
    {
        mana.m_Mana[1] = c.iMana;
        EXPECT_EQ(viking->GetAmmunitionMarker(), c.iMarker) << c.iMana;
    }
}

TEST_F(CatapultTest, SavedFormReadsBackAndRefusesOtherVersions)
{
    CCatapult* catapult = Add(PEOPLE_MAYA);
    ASSERT_NE(catapult, nullptr);
    catapult->SetAutoSupply(false);
    catapult->SetPendingSupplier(321);
    catapult->AddAmmunition(16);
    RunTicks(30);
    std::ostringstream stored, wheeler;
    catapult->Store(stored);
    // The base class part on its own. Its length marks where the catapult's own fields begin in
    // the full text.
    catapult->CWheeler::Store(wheeler);
    const std::string text = stored.str();
    const uint32_t lastService = catapult->GetLastServiceTick();
    const int id = catapult->GetId();
    CVehicleMgr::GetInstance().DeleteVehicle(id);
    // Removal takes effect only after some ticks. The id has to be free before the stored machine
    // is read, since the loaded object comes back under the same one.
    RunTicks(32);
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);

    std::istringstream in(text);
    // The class id stands first in the stream and has to be consumed here, because the constructor
    // starts reading behind it.
    EXPECT_EQ(ReadUInt32(in), CMayaCatapult::s_uClassID);
    std::unique_ptr<CMayaCatapult> back(new CMayaCatapult(in));
    EXPECT_FALSE(back->GetAutoSupply());
    EXPECT_EQ(back->GetPendingSupplier(), 321);
    EXPECT_EQ(back->GetLastServiceTick(), lastService);
    EXPECT_EQ(back->GetAmmunition(), 16);
    EXPECT_EQ(back->GetMode(), CWarriorBehavior::FREE);
    std::ostringstream again;
    back->Store(again);
    EXPECT_EQ(again.str(), text);
    // Releases the loaded machine before the damaged texts are read, which carry the same id.
    back.reset();

    // The machine's version, then the people's, each the only one read.
    const std::string own = text.substr(wheeler.str().size());
    std::istringstream words(own);
    std::vector<std::string> numbers;
    for (std::string number; words >> number;)
        numbers.push_back(number);
    // Pins the number of the catapult's own fields. A field added to the saved form changes this
    // count and may shift the index of the second version.
    ASSERT_EQ(numbers.size(), 5u);
    // Changes one version at a time, so each of the two checks has to refuse the text by itself.
    for (size_t at : {size_t(0), size_t(4)})
    {
        std::vector<std::string> changed = numbers;
        changed[at] = "2";
        std::string variant = wheeler.str();
        for (const std::string& n : changed)
            variant += " " + n + " ";
        std::istringstream bad(variant);
        // Skips the class id, as in the good case, so that the exception comes from the
        // constructor.
        ReadUInt32(bad);
        EXPECT_THROW(CMayaCatapult loaded(bad), CKZInvalidMapException) << at;
    }
}
TEST_F(CatapultTest, AmmunitionOrderSendsACarrierFromTheNearestPile)
{
    // Player 1's land around the machine, which makes an economy sector.
    for (int y = 12; y <= 28; ++y)
        for (int x = 22; x <= 38; ++x)
            g_Tiling.SetCellOwner(x, y, 1);
    CCatapult* catapult = Add(PEOPLE_ROMAN);
    ASSERT_NE(catapult, nullptr);
    // Ordering a carrier does not depend on automatic supply, so the orders below work with it
    // switched off.
    catapult->SetAutoSupply(false);
    EXPECT_EQ(catapult->OrderAmmunition(), 0) << "no pile, no order";
    EXPECT_EQ(catapult->GetPendingSupplier(), 0);

    ASSERT_NE(g_pSettlerMgr, nullptr);
    const int carrier = g_pSettlerMgr->CreateSettler(26, 16, 1, SETTLER_CARRIER, 0);
    ASSERT_NE(carrier, 0);
    // Lies inside the land given to player 1 above, as does the carrier's starting cell.
    CPile* pile = Pile(36, 24, GOOD_AMMO, 6);
    ASSERT_NE(pile, nullptr);
    const int ordered = catapult->OrderAmmunition();
    EXPECT_EQ(ordered, carrier);
    EXPECT_EQ(catapult->GetPendingSupplier(), carrier);
    EXPECT_EQ(pile->GetReserved(), 1) << "the carrier's pickup is booked";
    // A pending order is the answer until it is delivered.
    EXPECT_EQ(catapult->OrderAmmunition(), carrier);
    catapult->DeliverGoods(GOOD_AMMO, 1);
    EXPECT_EQ(catapult->GetAmmunition(), 4);
    EXPECT_EQ(catapult->GetPendingSupplier(), 0);

    // Full: an answer, and no order.
    catapult->AddAmmunition(40);
    // A full machine answers with something other than 0 although no carrier was sent, so a
    // non-zero result alone does not prove that an order is pending.
    EXPECT_NE(catapult->OrderAmmunition(), 0);
    EXPECT_EQ(catapult->GetPendingSupplier(), 0);
}

TEST_F(CatapultTest, SelectionRecordCountsTheSelectedVehiclesByType)
{
    CTestSelection selection;
    CTestPublisher publisher;
    TScopedService<IGameSelection> selectionSlot(&selection);
    TScopedService<IGameMessages> publisherSlot(&publisher);
    CCatapult* first = Add(PEOPLE_ROMAN, 30, 20);
    CCatapult* second = Add(PEOPLE_ROMAN, 30, 26);
    const int cart = CVehicleMgr::GetInstance().AddVehicle(30, 32, 1, VEHICLE_CART, 0, false);
    ASSERT_TRUE(first && second && cart);
    // A settler and an id of nothing are no vehicles.
    selection.m_Ids = {uint16_t(first->GetId()), uint16_t(cart), uint16_t(second->GetId()), 1, 60000};
    CVehicleInfo record;
    // A leftover value that the fill has to overwrite: the third entry must come out as 0, not 9.
    record.m_aEntries[2].m_iSelected = 9;
    CVehicleMgr::GetInstance().FillVehicleSelectionInfo(record, true);
    EXPECT_EQ(record.m_iKind, CVehicleInfo::KIND);
    // The entries have a fixed order and are present even with a count of 0. The selected cart has
    // no entry and is counted nowhere.
    const int expected[CVehicleInfo::ENTRIES][2] = {{VEHICLE_WARMACHINE, 2}, {VEHICLE_WARSHIP, 0}, {VEHICLE_FERRY, 0}};
    for (int i = 0; i < CVehicleInfo::ENTRIES; ++i)
    {
        EXPECT_EQ(record.m_aEntries[i].m_iVehicleType, expected[i][0]) << i;
        EXPECT_EQ(record.m_aEntries[i].m_iSelected, expected[i][1]) << i;
    }
    CVehicleMgr::GetInstance().FillVehicleSelectionInfo(record, false);
    // The flag picks the message: true publishes a refresh, false an opening, in the order of the
    // two calls.
    EXPECT_EQ(publisher.m_Events, (std::vector<uint32_t>{InfoEvent::REFRESH, InfoEvent::OPEN}));
}
}  // namespace
