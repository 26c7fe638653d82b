/*
 * Drives a complete dark temple by hand and checks what it makes, takes in, saves, hands on and
 * hunts. The fixture installs a mana purse and a recorder of slaves as services, then builds the
 * temple, so that each test can set the mana, place orders or settlers, move the clock and run one
 * temple update. Results are read back from the temple, the map, the purse, the recorder or the
 * pending future events. The tests of the tribe's rules call the real rules object directly, past
 * the recorder in the service slot. Clock, map, random state and alliance table are shared state,
 * so the order of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/WalkingBase.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "Units/Building/tests/RoleStreamFields.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "economy/DarkTribe.h"

namespace
{
constexpr int DARK = 4;  // the fixture's Dark Tribe player
constexpr int ROMAN = 1;
constexpr int ALLY_OF_DARK = 2;  // not in the tribe's hostile mask

// The mana of each player as the temple spends it.
class CDarkMana final : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override {}
    int GetCurrentManaAmount(int player) override { return m_aiMana[player]; }
    int GetSpellCost(int, int) override { return 1; }
    int GetCastableSpellCount(int, int) override { return 0; }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return false; }
    int GetSpellRange(int, int) override { return 0; }
    void AddManaForDonation(int) override {}
    void AddManaForBigTemple(int) override {}
    bool SpendManaForWarMachineShot(int) override { return false; }
    // All or nothing: a purse of 19 asked for 20 stays at 19 and the call fails, while a purse of
    // exactly 20 is emptied. The tests rely on this to see that a refused order costs nothing.
    bool TrySpendMana(int player, int amount) override
    {
        if (m_aiMana[player] < amount)
            return false;
        m_aiMana[player] -= amount;
        return true;
    }
    // Indexed by the player number itself, with no shift by one, so player 4 uses entry 4 and the
    // valid numbers are 0 to 8.
    int m_aiMana[9] = {};
};

// The slaves the temple handed on.
class CSlaveRecorder final : public IDarkTribe
{
public:
    void SpreadDarkLand(int, int, bool) override {}
    void MakeLandGreen(int, int, int) override {}
    // Keeps the ids in the order of the calls, because the tests compare the whole list and so
    // check the order as well as the choice.
    void AssignSlavedSettler(int settlerId) override { m_Assigned.push_back(settlerId); }
    int CreateFarmWorker(int) override { return -1; }
    int SendToDarkTemple(int, int) override { return -1; }
    void ReleaseHelper(int, int) override {}
    std::vector<int> m_Assigned;
};

// A settler role that only says whether it waits for work.
class CIdleProbeRole final : public ISettlerRole
{
public:
    void AfterLoad(CSettler&) override {}
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override
    {
        return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
    }
    void LogicUpdateJob(CSettler&) override {}
    void NextJobPart(CSettler&) override {}
    void TakeJob(CSettler&) override {}
    void Init(CSettler&) override {}
    void ConvertEventIntoGoal(CSettler&, const CEntityEvent&) override {}
    int GetRoleType() const override { return 17; }
    bool IsAwaitingWork() const override { return m_bIdle; }
    bool m_bIdle = false;
};

// The temple belongs to the fixture's world; the two pointers to it are borrowed. A test that
// removes the building must not use either of them afterwards.
class DarkTempleRoleTest : public WorkerBuildingFixture
{
protected:
    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        // Both services go in before the temple is built, so they are there for whatever it asks
        // while being added. They also precede the assertions: when SetUp fails, gtest skips the
        // test body but still runs TearDown, which removes both.
        TServiceSlot<IMagicService>::Install(&m_Mana);
        TServiceSlot<IDarkTribe>::Install(&m_Tribe);
        // The last argument false adds the temple as a finished building; a later test passes true
        // to get one that is still being built.
        m_pBuilding = GetBuilding(GetBuildingMgr().AddBuilding(CX, CY, DARK, BuildingType::DARKTEMPLE, false));
        ASSERT_NE(m_pBuilding, nullptr);
        m_pTemple = dynamic_cast<CDarkTempleRole*>(m_pBuilding->GetRole());
        ASSERT_NE(m_pTemple, nullptr);
    }
    void TearDown() override
    {
        // The slots hold plain pointers to members of this fixture, so they are emptied before
        // those members are destroyed, in the reverse order of installing and before the base
        // fixture is taken down.
        TServiceSlot<IDarkTribe>::Remove(&m_Tribe);
        TServiceSlot<IMagicService>::Remove(&m_Mana);
        WorkerBuildingFixture::TearDown();
    }

    // Scans the whole id range instead of the map cells, so settlers that stand on no cell, such
    // as gardeners waiting inside, would be counted too. An entity already marked as killed is
    // left out even while the manager still returns it.
    static int CountSettlers(int type, int player = DARK)
    {
        int count = 0;
        for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            count += e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER && e->GetType() == type &&
                             e->GetPlayer() == player
                         ? 1
                         : 0;
        }
        return count;
    }

    void Order(int type, int amount) { m_pTemple->ChangeSettlerOrder(type, amount); }
    // A type without a slot maps to slot 0, so asking for its order reads the entry of slot 0 and
    // reports no error.
    int OrderOf(int type) const { return m_pTemple->GetOrder(CDarkTempleRole::SlotOf(type)); }
    // One temple update at the tick.
    void UpdateAt(uint32_t tick)
    {
        m_pClock->m_uTick = tick;
        m_pTemple->LogicUpdate(*m_pBuilding);
    }
    // The spawn position is one packed number holding both coordinates; it is cast to unsigned
    // before it is split into x and y.
    int SpawnX() const { return MapPosX(uint32_t(m_pTemple->GetSpawnPos())); }
    int SpawnY() const { return MapPosY(uint32_t(m_pTemple->GetSpawnPos())); }

    CDarkMana m_Mana;
    CSlaveRecorder m_Tribe;
    CBuilding* m_pBuilding = nullptr;
    CDarkTempleRole* m_pTemple = nullptr;
};
}  // namespace

TEST_F(DarkTempleRoleTest, OrdersChangeByTheirAmounts)
{
    struct SCase
    {
        int m_iBefore;
        int m_iAmount;
        int m_iAfter;
    };
    // The amounts fall into ranges. Small ones add and stay within 0 to 99, so 98 + 5 gives 99.
    // From 100 up to 9999 the order becomes 100, which means unlimited. From 10000 on, the rest
    // above 10000 is the new order, so 10005 gives 5, and a rest of 100 or more gives 100. An
    // unlimited order ignores -5, but -100 clears it.
    const SCase cases[] = {
        {0, 5, 5},       {3, -5, 0},      {98, 5, 99},      {0, 99, 99},   {0, 100, 100},  {40, 250, 100},
        {100, -5, 100},  {7, -100, 0},    {100, -100, 0},   {7, -99, 0},   {7, 10005, 5},  {100, 10003, 3},
        {5, 10000, 0},   {5, 9999, 100},  {9, 20000, 100},  {9, 9900, 100},
    };
    for (const SCase& c : cases)
    {
        // Uses the setting form of the amount, so the start value does not depend on what the case
        // before left behind: 10000 + 98 sets 98, and 10000 + 100 sets the unlimited order.
        Order(SETTLER_SHAMAN, 10000 + c.m_iBefore);
        ASSERT_EQ(OrderOf(SETTLER_SHAMAN), c.m_iBefore == 100 ? 100 : c.m_iBefore);
        Order(SETTLER_SHAMAN, c.m_iAmount);
        EXPECT_EQ(OrderOf(SETTLER_SHAMAN), c.m_iAfter) << c.m_iBefore << " + " << c.m_iAmount;
    }
    // Types without a slot change nothing; each slot keeps its own order.
    Order(SETTLER_SHAMAN, 10000);
    Order(SETTLER_CARRIER, 7);
    Order(SETTLER_BOWMAN_01, 3);
    // Checks every slot, so a carrier order that landed in a wrong slot, or a bowman order that
    // spilled into a neighbour, would show up.
    for (int slot = 0; slot < CDarkTempleRole::SLOT_COUNT; ++slot)
        EXPECT_EQ(m_pTemple->GetOrder(slot), CDarkTempleRole::SlotType(slot) == SETTLER_BOWMAN_01 ? 3 : 0) << slot;
}

TEST_F(DarkTempleRoleTest, OrdersAreMadeWhileTheManaLastsAndOnlyAboveTheThreshold)
{
    const int cost = CDarkTempleRole::ManaCost(SETTLER_SHAMAN);
    // The shaman part needs a cost above the threshold and a rest above it too. Otherwise the
    // third order could wait because of the threshold, and the test would say nothing about the
    // cost.
    ASSERT_GT(cost, CDarkTempleRole::MANA_THRESHOLD);
    Order(SETTLER_SHAMAN, 3);
    const int rest = cost - 1;
    ASSERT_GT(rest, CDarkTempleRole::MANA_THRESHOLD);
    // With the shaman's cost of 20 this is 59 mana: two updates spend 40 and leave 19, one short
    // of the third shaman.
    m_Mana.m_aiMana[DARK] = 2 * cost + rest;
    UpdateAt(100);
    UpdateAt(131);
    EXPECT_EQ(CountSettlers(SETTLER_SHAMAN), 2);
    EXPECT_EQ(OrderOf(SETTLER_SHAMAN), 1);
    EXPECT_EQ(m_Mana.m_aiMana[DARK], rest);
    // After a settler is made the search moves on to the slot behind it, so one open order cannot
    // keep the others from their turn.
    EXPECT_EQ(m_pTemple->GetNextSlot(), CDarkTempleRole::SlotOf(SETTLER_SHAMAN) + 1);
    // Short of the cost the order waits and the search starts at its slot.
    UpdateAt(162);
    EXPECT_EQ(m_Mana.m_aiMana[DARK], rest);
    EXPECT_EQ(CountSettlers(SETTLER_SHAMAN), 2);
    // A slot that cannot be paid becomes the start of the next search, so the waiting order is
    // tried first once mana arrives.
    EXPECT_EQ(m_pTemple->GetNextSlot(), CDarkTempleRole::SlotOf(SETTLER_SHAMAN));
    // Exactly the cost is enough, and the purse may end at 0: the threshold is compared with the
    // mana before spending, not with what is left.
    m_Mana.m_aiMana[DARK] = cost;
    UpdateAt(193);
    EXPECT_EQ(CountSettlers(SETTLER_SHAMAN), 3);
    EXPECT_EQ(OrderOf(SETTLER_SHAMAN), 0);
    EXPECT_EQ(m_Mana.m_aiMana[DARK], 0);

    // A cost at or below the threshold: the mana must still be above it.
    const int farmerCost = CDarkTempleRole::ManaCost(SETTLER_MUSHROOMFARMER);
    // The farmer is cheap enough that the threshold, not the cost, decides. With threshold + 1 in
    // the purse the cost is covered, so the two updates below differ by a single point of mana and
    // only the second makes a farmer.
    ASSERT_LE(farmerCost, CDarkTempleRole::MANA_THRESHOLD + 1);
    Order(SETTLER_MUSHROOMFARMER, 2);
    m_Mana.m_aiMana[DARK] = CDarkTempleRole::MANA_THRESHOLD;
    UpdateAt(300);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), 0);
    m_Mana.m_aiMana[DARK] = CDarkTempleRole::MANA_THRESHOLD + 1;
    UpdateAt(331);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), farmerCost <= CDarkTempleRole::MANA_THRESHOLD + 1 ? 1 : 0);
}

TEST_F(DarkTempleRoleTest, AnUnlimitedOrderNeverRunsOut)
{
    const int cost = CDarkTempleRole::ManaCost(SETTLER_SHAMAN);
    Order(SETTLER_SHAMAN, 100);
    for (int i = 0; i < 5; ++i)
    {
        // Refilled to the exact cost before each update, so every round can pay for one shaman and
        // no mana carries over. The order still reads 100 after five, where a counted order would
        // have gone down.
        m_Mana.m_aiMana[DARK] = cost;
        UpdateAt(uint32_t(100 + 31 * i));
        EXPECT_EQ(CountSettlers(SETTLER_SHAMAN), i + 1);
        EXPECT_EQ(OrderOf(SETTLER_SHAMAN), 100);
    }
}

TEST_F(DarkTempleRoleTest, FarmersComeOnlyWhenNoOtherOrderIsOpenAndNotTooOften)
{
    // Far more than the 60 that two shamans and two farmers cost, so mana limits nothing here and
    // only the order of the slots and the ticks decide.
    m_Mana.m_aiMana[DARK] = 1000;
    Order(SETTLER_SHAMAN, 2);
    Order(SETTLER_MUSHROOMFARMER, 3);
    UpdateAt(100);
    UpdateAt(131);
    EXPECT_EQ(CountSettlers(SETTLER_SHAMAN), 2);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), 0);
    // Both shaman orders are used up by now, so this is the first update at which the farmer order
    // gets its turn.
    UpdateAt(162);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), 1);
    EXPECT_EQ(m_pTemple->GetLastFarmerTick(), 162);
    // Exactly 30 ticks later is too early; 31 is not.
    UpdateAt(192);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), 1);
    UpdateAt(193);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), 2);
    EXPECT_EQ(OrderOf(SETTLER_MUSHROOMFARMER), 1);
}

TEST_F(DarkTempleRoleTest, ABlockedSpawnSpendsNothingAndMakesNoOne)
{
    // Every cell of the map reserved and a settler on the spawn cell: no
    // free cell anywhere near.
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        g_WorldManager.SetFlag(cell, CellFlag::RESERVED);
    const int blocker = m_Settlers->Mgr().CreateSettler(SpawnX(), SpawnY(), ROMAN, SETTLER_CARRIER, 0);
    ASSERT_GT(blocker, 0);
    const int cost = CDarkTempleRole::ManaCost(SETTLER_SHAMAN);
    m_Mana.m_aiMana[DARK] = cost;
    Order(SETTLER_SHAMAN, 1);
    UpdateAt(100);
    EXPECT_EQ(CountSettlers(SETTLER_SHAMAN), 0);
    // Mana and order must both be untouched. If the temple paid or counted down before it had
    // found a cell, each blocked update would lose one settler.
    EXPECT_EQ(m_Mana.m_aiMana[DARK], cost);
    EXPECT_EQ(OrderOf(SETTLER_SHAMAN), 1);
    // The direct way of making a settler reports a blocked spawn with 0 instead of an id, so a
    // caller has to test for it before using the result.
    EXPECT_EQ(m_pTemple->CreateSettlerAtTemple(*m_pBuilding, SETTLER_MUSHROOMFARMER), 0);
    // A free cell next to the spawn cell takes the settler (the ones
    // beside it are kept free around the temple).
    g_WorldManager.ClearFlag(Cell(SpawnX() + 1, SpawnY() + 1), CellFlag::RESERVED);
    // The order and the mana kept from the blocked update are enough now; nothing is ordered or
    // paid in again.
    UpdateAt(131);
    ASSERT_EQ(CountSettlers(SETTLER_SHAMAN), 1);
    EXPECT_EQ(m_Mana.m_aiMana[DARK], 0);
    EXPECT_EQ(OrderOf(SETTLER_SHAMAN), 0);
    EXPECT_EQ(g_WorldManager.GetSettlerAt(SpawnX() + 1, SpawnY() + 1) != 0, true);
}

TEST_F(DarkTempleRoleTest, GardenersWaitInsideAndLeaveLastInFirstOut)
{
    std::vector<int> gardeners;
    for (int i = 0; i < 2; ++i)
    {
        gardeners.push_back(m_Settlers->Mgr().CreateSettler(CX + 8 + i, CY + 8, DARK, SETTLER_DARKGARDENER, 0));
        ASSERT_GT(gardeners.back(), 0);
        // A gardener that arrives is not killed but stored: it turns invisible, leaves its cell
        // free for others and takes the building's position. All three have to be undone when it
        // is let out again.
        EXPECT_TRUE(m_pTemple->OnWorkerArrived(*m_pBuilding, gardeners.back()));
        const IEntity* g = g_pMapObjectMgr->GetEntity(gardeners.back());
        EXPECT_FALSE(g->HasStateFlags(EntityFlag::VISIBLE));
        EXPECT_EQ(g_WorldManager.GetMovingEntityId(Cell(CX + 8 + i, CY + 8)), 0);
        EXPECT_EQ(g->GetPosition(), m_pBuilding->GetPosition());
    }
    ASSERT_EQ(m_pTemple->GetWaiting().size(), 2u);
    // One update lets out one gardener, taken from the back of the list. The second arrival
    // therefore leaves first, and the first one stays at the front.
    UpdateAt(100);
    ASSERT_EQ(m_pTemple->GetWaiting().size(), 1u);
    EXPECT_EQ(m_pTemple->GetWaiting().front(), gardeners[0]);
    const IEntity* out = g_pMapObjectMgr->GetEntity(gardeners[1]);
    EXPECT_TRUE(out->HasStateFlags(EntityFlag::VISIBLE));
    EXPECT_EQ(out->GetX(), SpawnX());
    EXPECT_EQ(out->GetY(), SpawnY());
    // Being visible at the spawn position is not enough; the cell must name the gardener too, or
    // others could walk onto it.
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(Cell(SpawnX(), SpawnY())), gardeners[1]);
    // Without a free cell the last one keeps waiting.
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        g_WorldManager.SetFlag(cell, CellFlag::RESERVED);
    UpdateAt(131);
    EXPECT_EQ(m_pTemple->GetWaiting().size(), 1u);
}

TEST_F(DarkTempleRoleTest, FarmersAndSlavesEnterToDieAndOnlySlavesAreCounted)
{
    const int farmer = m_Settlers->Mgr().CreateSettler(CX + 8, CY + 8, DARK, SETTLER_MUSHROOMFARMER, 0);
    const int slave = m_Settlers->Mgr().CreateSettler(CX + 9, CY + 8, DARK, SETTLER_SLAVED_SETTLER, 0);
    const int carrier = m_Settlers->Mgr().CreateSettler(CX + 10, CY + 8, DARK, SETTLER_CARRIER, 0);
    for (const int id : {farmer, slave, carrier})
        ASSERT_GT(id, 0);
    // What happens on arrival depends on the settler's type. The farmer and the slave die inside,
    // and the slave alone raises the counter. The carrier stays alive, and none of the three joins
    // the waiting list.
    m_pTemple->OnWorkerArrived(*m_pBuilding, farmer);
    m_pTemple->OnWorkerArrived(*m_pBuilding, slave);
    m_pTemple->OnWorkerArrived(*m_pBuilding, carrier);
    EXPECT_EQ(CountSettlers(SETTLER_MUSHROOMFARMER), 0);
    EXPECT_EQ(CountSettlers(SETTLER_SLAVED_SETTLER), 0);
    EXPECT_EQ(CountSettlers(SETTLER_CARRIER), 1);
    EXPECT_EQ(m_pTemple->GetSlavesReceived(), 1);
    EXPECT_TRUE(m_pTemple->GetWaiting().empty());
}

// Every field of a temple's stream, with orders and a waiting gardener,
// comes back from a load or its changed value is refused.
TEST_F(DarkTempleRoleTest, EveryStoredFieldComesBackOrIsRefused)
{
    const int gardener = m_Settlers->Mgr().CreateSettler(CX + 8, CY + 8, DARK, SETTLER_DARKGARDENER, 0);
    ASSERT_GT(gardener, 0);
    // A waiting gardener and both a counted and an unlimited order are set up first, so the stream
    // holds more than zeros and an empty list.
    m_pTemple->OnWorkerArrived(*m_pBuilding, gardener);
    Order(SETTLER_SHAMAN, 7);
    Order(SETTLER_BOWMAN_01, 100);
    // An empty result means that no field was lost; otherwise the comparison prints the names of
    // the fields that failed.
    EXPECT_EQ(RoleStreamFields::FieldsThatDoNotComeBack(*m_pTemple, 18, *m_pBuilding, {0}), std::vector<std::string>{});
}

TEST_F(DarkTempleRoleTest, TheStoredFormKeepsOrdersAndOnlyLiveOwnGardenersWait)
{
    const int own = m_Settlers->Mgr().CreateSettler(CX + 8, CY + 8, DARK, SETTLER_DARKGARDENER, 0);
    // Same type as the gardener that may wait, but owned by player 3, so it differs from a valid
    // entry in nothing but its owner.
    const int foreign = m_Settlers->Mgr().CreateSettler(CX + 9, CY + 8, 3, SETTLER_DARKGARDENER, 0);
    const int dead = m_Settlers->Mgr().CreateSettler(CX + 10, CY + 8, DARK, SETTLER_DARKGARDENER, 0);
    const int carrier = m_Settlers->Mgr().CreateSettler(CX + 11, CY + 8, DARK, SETTLER_CARRIER, 0);
    for (const int id : {own, foreign, dead, carrier})
        ASSERT_GT(id, 0);
    m_pTemple->OnWorkerArrived(*m_pBuilding, own);
    m_pTemple->OnWorkerArrived(*m_pBuilding, dead);
    Order(SETTLER_SHAMAN, 7);
    Order(SETTLER_BOWMAN_01, 100);
    std::ostringstream out;
    m_pTemple->Store(out);
    // The part written by the base class is taken on its own, so that hand-made text for the
    // temple's own fields can be put behind it.
    std::ostringstream base;
    m_pTemple->IBuildingRole::Store(base);
    const std::string baseText = base.str();
    // Killed only after the temple was stored, so the saved text still names this gardener as
    // waiting.
    g_pMapObjectMgr->KillEntity(dead, 0);

    // A saved list naming a foreign gardener, a carrier and the dead one.
    const std::string own6 = "1 0 0 0 7 0 100 3 -1024 2 ";
    const std::string listed = std::to_string(own) + " " + std::to_string(foreign) + " " + std::to_string(carrier) +
                               " " + std::to_string(dead) + " ";
    {
        std::istringstream in(baseText + own6 + "4 " + listed);
        // The stored text begins with a number that the loading constructor expects to be read
        // already. Without this line every later field would be taken one place too early.
        ReadUInt32(in);
        CDarkTempleRole loaded(in);
        EXPECT_EQ(loaded.GetOrder(CDarkTempleRole::SlotOf(SETTLER_SHAMAN)), 7);
        EXPECT_EQ(loaded.GetOrder(CDarkTempleRole::SlotOf(SETTLER_BOWMAN_01)), 100);
        EXPECT_EQ(loaded.GetNextSlot(), 3);
        EXPECT_EQ(loaded.GetSlavesReceived(), 2);
        EXPECT_EQ(loaded.GetWaiting().size(), 4u);
        loaded.AfterLoad(*m_pBuilding);
        EXPECT_EQ(loaded.GetWaiting().size(), 4u) << "the settlers load after the buildings";
        // The list can be checked only when the settlers exist, which is why this is a step of its
        // own after AfterLoad. It drops the foreign gardener, the carrier and the dead one, and
        // leaves the temple's own living gardener.
        loaded.CheckLoadedSettlers(*m_pBuilding);
        ASSERT_EQ(loaded.GetWaiting().size(), 1u);
        EXPECT_EQ(loaded.GetWaiting().front(), own);
        EXPECT_EQ(loaded.GetSpawnPos(), m_pTemple->GetSpawnPos());
    }
    {
        std::istringstream in(out.str());
        ReadUInt32(in);
        const CDarkTempleRole loaded(in);
        // Both ids are still there, the dead gardener's included, because this copy was not
        // checked against the settlers.
        EXPECT_EQ(loaded.GetWaiting().size(), 2u);
        EXPECT_EQ(loaded.GetLastFarmerTick(), CDarkTempleRole::NO_FARMER_YET);
    }
    // Other versions, orders out of range, a slot past the last, a
    // waiting count beyond the bound: refused.
    for (const std::string& tail : {std::string("2 0 0 0 0 0 0 0 0 0 0 "), std::string("1 0 0 0 101 0 0 0 0 0 0 "),
                                  std::string("1 0 0 0 -1 0 0 0 0 0 0 "), std::string("1 0 0 0 0 0 0 6 0 0 0 "),
                                  std::string("1 0 0 0 0 0 0 0 0 0 ") + std::to_string(CDarkTempleRole::MOST_WAITING + 1)})
    {
        std::istringstream in(baseText + tail);
        ReadUInt32(in);
        EXPECT_THROW(CDarkTempleRole{in}, CKZInvalidMapException) << tail;
    }
}

TEST_F(DarkTempleRoleTest, IdleSlavesAreHandedOnAtMostThreeAnUpdate)
{
    // Five of the tribe's slaves, the second busy, and an idle one of
    // another player.
    std::vector<int> slaves;
    const auto slave = [&](int x, int player, bool idle) {
        const int id = m_Settlers->Mgr().CreateSettler(x, CY + 8, player, SETTLER_SLAVED_SETTLER, 0);
        // EXPECT and not ASSERT, because this lambda returns an id and gtest's ASSERT macros need
        // a function that returns nothing.
        EXPECT_GT(id, 0);
        auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id));
        auto role = std::make_unique<CIdleProbeRole>();
        role->m_bIdle = idle;
        settler->SetRole(true, std::move(role));
        return id;
    };
    // Only i = 1 is busy. The update skips it, hands on 0, 2 and 3, and then has its three, so
    // slave 4 is left although it is idle.
    for (int i = 0; i < 5; ++i)
        slaves.push_back(slave(CX + 8 + i, DARK, i != 1));
    slave(CX + 14, ROMAN, true);
    UpdateAt(100);
    EXPECT_EQ(m_Tribe.m_Assigned, (std::vector<int>{slaves[0], slaves[2], slaves[3]}));
}

// Whose slaves the temple hands on: only the tribe's own living idle ones,
// and the others, lower in id order, neither go nor use up the three of an
// update.
TEST_F(DarkTempleRoleTest, OnlyTheTribesOwnLivingIdleSlavesAreHandedOnWhoeverComesFirst)
{
    constexpr int OTHER_DARK = 5;
    struct SSlave
    {
        const char* m_pWhat;
        int m_iPlayer;
        bool m_bIdle;
        bool m_bDying;
        bool m_bHandedOn;
    };
    // The order of the rows matters: slaves are created from top to bottom, and the four that must
    // be passed over come first. If one of them counted towards the limit, fewer than three of the
    // own idle slaves below would be handed on.
    const SSlave slaves[] = {
        {"an enemy's idle slave", ROMAN, true, false, false},
        {"another dark player's idle slave", OTHER_DARK, true, false, false},
        {"an idle own slave that is dying", DARK, true, true, false},
        {"a busy own slave", DARK, false, false, false},
        {"an idle own slave", DARK, true, false, true},
        {"a second idle own slave", DARK, true, false, true},
        {"a third idle own slave", DARK, true, false, true},
        {"a fourth idle own slave, past the three", DARK, true, false, false},
    };
    std::vector<int> expected;
    int x = CX + 6;
    for (const SSlave& slave : slaves)
    {
        const int id = m_Settlers->Mgr().CreateSettler(x++, CY + 8, slave.m_iPlayer, SETTLER_SLAVED_SETTLER, 0);
        ASSERT_GT(id, 0) << slave.m_pWhat;
        auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id));
        auto role = std::make_unique<CIdleProbeRole>();
        role->m_bIdle = slave.m_bIdle;
        settler->SetRole(true, std::move(role));
        // Killed after it has received its idle role, so being dead is the one thing that keeps
        // this slave from being chosen.
        if (slave.m_bDying)
            g_pMapObjectMgr->KillEntity(id, 0);
        if (slave.m_bHandedOn)
            expected.push_back(id);
    }
    UpdateAt(100);
    EXPECT_EQ(m_Tribe.m_Assigned, expected);
}

namespace
{
// The game random generator, stepped by the test the way the game steps it.
struct SReplay
{
    uint32_t m_uState;
    uint32_t Draw()
    {
        // Unsigned arithmetic wraps at 32 bits, which is part of the generator. The upper 16 bits
        // are the result, so a draw lies between 0 and 65535.
        m_uState = m_uState * 1812433253u + 1u;
        return m_uState >> 16;
    }
};
}  // namespace

TEST_F(DarkTempleRoleTest, DarkFlamesHuntByTheNumberOfReadyFarmsInTheirDocumentedDrawOrder)
{
    struct SCase
    {
        int m_iFarms;
        int m_iNear;  // hostile soldiers on dark land in ring 8
        int m_iFar;   // the same in ring 19
    };
    // Farms are added from case to case and not removed, so their number must not fall from one
    // row to the next. The single-farm row has more soldiers than the limit of 16 candidates, and
    // the rows with 30 far ones exceed the limit for far targets.
    const SCase cases[] = {{0, 5, 0}, {1, 20, 0}, {2, 20, 6}, {3, 10, 30}, {4, 20, 0}, {4, 3, 30}};
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The rings are counted from this cell, not from the temple's own position. Soldiers placed
    // around another centre would come up in a different order and the replayed draws would no
    // longer match.
    const int cx = m_pBuilding->GetX() + 1;
    const int cy = m_pBuilding->GetY() + 2;
    // Player n is bit n - 1 of the mask, so player 1 is bit 0. Player 2 would be bit 1, which
    // stays clear and makes its soldier no target.
    PlayerAllianceTables.m_auHostileMask[DARK] = 1u << (ROMAN - 1);
    int farmsBuilt = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("farms " + std::to_string(c.m_iFarms) + ", far " + std::to_string(c.m_iFar));
        for (; farmsBuilt < c.m_iFarms; ++farmsBuilt)
            ASSERT_NE(GetBuildingMgr().AddBuilding(12 + 14 * farmsBuilt, 12, DARK, BuildingType::MUSHROOMFARM, false),
                      0);
        std::vector<int> victims;
        // Puts settlers on consecutive cells of one ring, starting at the given index, and marks
        // the ground dark on request. The check of the cell afterwards makes sure that each one
        // really stands where the spiral will look for it.
        const auto place = [&](int ring, int count, int player, int type, bool dark, int first = 0) {
            for (int i = first; i < first + count; ++i)
            {
                const SSpiralEntry& e = spiral[spiral.GetRingFirst(ring) + i];
                const int x = cx + e.m_cDx;
                const int y = cy + e.m_cDy;
                if (dark)
                    g_WorldManager.SetFlag(Cell(x, y), CellFlag::DARK_LAND);
                const int id = m_Settlers->Mgr().CreateSettler(x, y, player, type, 0);
                ASSERT_GT(id, 0);
                ASSERT_EQ(g_WorldManager.GetMovingEntityId(Cell(x, y)), id);
                victims.push_back(id);
            }
        };
        place(8, c.m_iNear, ROMAN, SETTLER_SWORDSMAN_01, true);
        place(19, c.m_iFar, ROMAN, SETTLER_SWORDSMAN_01, true);
        // Never candidates: the tribe's own soldier, an ally's, a carrier (category 0)
        // and a soldier off dark land.
        place(5, 1, DARK, SETTLER_SWORDSMAN_01, true);
        // Starts at index 1 because the carrier on the next line takes index 0 of the same ring.
        place(6, 1, ALLY_OF_DARK, SETTLER_SWORDSMAN_01, true, 1);
        place(6, 1, ROMAN, SETTLER_CARRIER, true);
        place(7, 1, ROMAN, SETTLER_SWORDSMAN_01, false);
        // Each case has near soldiers, so the first entry is a swordsman. A category other than 0
        // is what sets it apart from the carrier, which must not be hit.
        ASSERT_NE(g_pMapObjectMgr->GetEntity(victims.front())->GetStateFlags() & EntityFlag::CATEGORY_MASK, 0u);

        // Copied once all settlers are placed and right before the update, so draws made during
        // the setup cannot shift the replay.
        SReplay replay{m_pClock->m_uRandomState};
        int hits = 0;
        if (c.m_iFarms > 0)
        {
            const bool full = c.m_iFarms >= 4;
            // The number of candidates grows with the square of the farms: 16, 64 and 144 for one
            // to three.
            const int most = full ? 16384 : 16 * c.m_iFarms * c.m_iFarms;
            // One farm gives 16384 of 65536, a quarter, and three give three quarters. With four,
            // the chance of 65536 lies above every possible draw, so each candidate is hit.
            const uint32_t chance = full ? 65536 : uint32_t(c.m_iFarms) * 16384;
            // The first draw sets how many far soldiers may be considered, from 8 to 15.
            const int allowed = 8 + int(replay.Draw() & 7);
            // These draws do not affect the hits counted here, but they move the generator on: 3
            // for one farm, 12 for four. Leaving them out would shift every draw that follows.
            for (int i = 0; i < std::min(3 * c.m_iFarms, 40); ++i)
                replay.Draw();
            int candidates = 0;
            int far = 0;
            for (int i = 0; i < c.m_iNear + c.m_iFar && candidates < most; ++i, ++candidates)
            {
                const bool isFar = i >= c.m_iNear;
                // The first far soldier over the limit ends the search before it draws. With 3
                // near and 30 far soldiers at four farms, that gives between 11 and 18 hits.
                if (isFar && ++far > allowed)
                    break;
                // Every candidate costs one draw, hit or not. A hit costs one more, and a hit on a
                // far soldier two more, so the final state depends on who was hit as well as on
                // how many.
                if (replay.Draw() < chance)
                {
                    if (isFar)
                        replay.Draw();
                    replay.Draw();
                    ++hits;
                }
            }
        }
        // Only the difference counts, since hits of earlier cases may still be pending. The update
        // schedules one future event for each hit, and nothing fires between the two readings.
        const int pending = g_pFutureEvents->GetPendingCount();
        UpdateAt(m_pClock->m_uTick + 31);
        EXPECT_EQ(g_pFutureEvents->GetPendingCount() - pending, hits);
        EXPECT_EQ(m_pClock->m_uRandomState, replay.m_uState) << "the draws in their order";
        EXPECT_EQ(m_pTemple->WasPlayerHit(ROMAN), hits > 0);
        EXPECT_FALSE(m_pTemple->WasPlayerHit(DARK));
        EXPECT_FALSE(m_pTemple->WasPlayerHit(ALLY_OF_DARK));
        if (c.m_iFarms == 4 && c.m_iFar == 0)
        {
            EXPECT_EQ(hits, c.m_iNear) << "four farms hit every candidate";
        }
        // The settlers must go before the next updates, or the temple would hit them again and the
        // mark for the Romans would not fade. Entities that are buildings are spared, because the
        // temple and the farms are needed further on.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (const int id = g_WorldManager.GetMovingEntityId(cell); id && GetBuilding(id) == nullptr)
                g_pMapObjectMgr->KillEntity(id, 0);
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            g_WorldManager.ClearFlag(cell, CellFlag::DARK_LAND);
        // The hit shows through the next update, then no longer.
        UpdateAt(m_pClock->m_uTick + 31);
        EXPECT_EQ(m_pTemple->WasPlayerHit(ROMAN), hits > 0);
        UpdateAt(m_pClock->m_uTick + 31);
        EXPECT_FALSE(m_pTemple->WasPlayerHit(ROMAN));
    }
    // The alliance table is global, so the mask is cleared again for the tests that run
    // afterwards.
    PlayerAllianceTables.m_auHostileMask[DARK] = 0;
}

TEST_F(DarkTempleRoleTest, TheTribesRulesSendSettlersToTheFirstCompleteTempleElseFortress)
{
    // A temple still being built comes first in the list and is passed over.
    const int site = GetBuildingMgr().AddBuilding(CX - 20, CY, DARK, BuildingType::DARKTEMPLE, true);
    ASSERT_NE(site, 0);
    // Makes sure the unfinished temple really heads the list. Otherwise the next check would pass
    // without anything having been passed over.
    ASSERT_EQ(GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::DARKTEMPLE), site);
    EXPECT_EQ(CDarkTribe::FindDarkTemple(DARK), m_pBuilding->GetId());
    const int fortress = GetBuildingMgr().AddBuilding(CX + 20, CY, DARK, BuildingType::FORTRESS, false);
    ASSERT_NE(fortress, 0);
    // The finished temple still wins although there is now a fortress; the fortress is the answer
    // only after the temple has been removed.
    EXPECT_EQ(CDarkTribe::FindDarkTemple(DARK), m_pBuilding->GetId());

    const int farmer = m_Settlers->Mgr().CreateSettler(CX + 8, CY + 8, DARK, SETTLER_MUSHROOMFARMER, 0);
    auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(farmer));
    settler->ClearEvents();
    // The results differ: 1 when the settler was sent and has its event, 0 when there is nowhere
    // to go and no event is added, and -1 when the id is no settler.
    EXPECT_EQ(g_DarkTribe.SendToDarkTemple(farmer, 0x101), 1);
    ASSERT_EQ(settler->GetEvents().size(), 1u);
    EXPECT_EQ(settler->GetEvents().front(), CEntityEvent(2, 0, m_pBuilding->GetId(), 1, 0));
    EXPECT_EQ(g_DarkTribe.SendToDarkTemple(m_pBuilding->GetId(), 0), -1) << "a building is no settler";

    GetBuildingMgr().RemoveBuilding(m_pBuilding->GetId());
    // The building is gone, so the pointer is cleared. The unfinished temple is still in the list
    // but does not count, and the fortress takes over.
    m_pBuilding = nullptr;
    EXPECT_EQ(CDarkTribe::FindDarkTemple(DARK), fortress);
    GetBuildingMgr().RemoveBuilding(fortress);
    EXPECT_EQ(CDarkTribe::FindDarkTemple(DARK), 0);
    settler->ClearEvents();
    EXPECT_EQ(g_DarkTribe.SendToDarkTemple(farmer, 0), 0);
    EXPECT_TRUE(settler->GetEvents().empty());
}

TEST_F(DarkTempleRoleTest, AFarmWorkerIsMadeAtTheTempleForNoManaAndSentToTheFarm)
{
    const int farm = GetBuildingMgr().AddBuilding(CX - 20, CY, DARK, BuildingType::MUSHROOMFARM, false);
    ASSERT_NE(farm, 0);
    m_Mana.m_aiMana[DARK] = 50;
    Order(SETTLER_MUSHROOMFARMER, 2);
    // Called on the real rules object, since the recorder in the service slot would just answer
    // -1.
    const int farmer = g_DarkTribe.CreateFarmWorker(farm);
    ASSERT_GT(farmer, 0);
    const auto* settler = static_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(farmer));
    EXPECT_EQ(settler->GetType(), SETTLER_MUSHROOMFARMER);
    EXPECT_EQ(settler->GetPosition(), m_pTemple->GetSpawnPos());
    bool sent = false;
    // The event that sends the farmer to the farm is looked for among all its events, so others
    // beside it do not disturb the test.
    for (const CEntityEvent& event : settler->GetEvents())
        sent = sent || event == CEntityEvent(1, 0, farm, 0, 0);
    EXPECT_TRUE(sent);
    // An open farmer order and enough mana are there on purpose: a farm's worker must use up
    // neither.
    EXPECT_EQ(m_Mana.m_aiMana[DARK], 50);
    EXPECT_EQ(OrderOf(SETTLER_MUSHROOMFARMER), 2);
    EXPECT_EQ(g_DarkTribe.CreateFarmWorker(m_pBuilding->GetId()), -1) << "a temple is no farm";
    GetBuildingMgr().RemoveBuilding(m_pBuilding->GetId());
    m_pBuilding = nullptr;
    EXPECT_EQ(g_DarkTribe.CreateFarmWorker(farm), -1) << "no temple";
}

TEST_F(DarkTempleRoleTest, TheTribesDataGivesItsBuildingsTheirRolesAndItsSettlersTheirCosts)
{
    constexpr int PEOPLE = 3;
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    EXPECT_EQ(table.GetInfo(PEOPLE, BuildingType::DARKTEMPLE).m_byKind, CDarkTempleRole::KIND);
    const SBuildingInfo& farm = table.GetInfo(PEOPLE, BuildingType::MUSHROOMFARM);
    EXPECT_EQ(farm.m_byKind, CDarkMushroomFarmRole::KIND);
    EXPECT_EQ(farm.m_byInhabitant, SETTLER_MUSHROOMFARMER);
    EXPECT_GT(farm.m_iWorkingAreaRadius, 0);
    // The farmer's growth search and its planting search with the offsets.
    EXPECT_EQ(GetSettlerTypeInfo(PEOPLE, SETTLER_MUSHROOMFARMER).m_byRole, 15);
    EXPECT_GE(GetSettlerTypeInfo(PEOPLE, SETTLER_MUSHROOMFARMER).m_Search.size(), 3u);
    // Every slot but the first makes a type of its own at our cost for it.
    const std::pair<int, int> slots[] = {{0, 0},
                                         {SETTLER_MUSHROOMFARMER, 10},
                                         {SETTLER_DARKGARDENER, 10},
                                         {SETTLER_SHAMAN, 20},
                                         {SETTLER_SWORDSMAN_01, 15},
                                         {SETTLER_BOWMAN_01, 15}};
    ASSERT_EQ(std::size(slots), size_t(CDarkTempleRole::SLOT_COUNT));
    for (int slot = 1; slot < CDarkTempleRole::SLOT_COUNT; ++slot)
    {
        const auto [type, cost] = slots[slot];
        EXPECT_EQ(CDarkTempleRole::SlotType(slot), type) << slot;
        EXPECT_EQ(CDarkTempleRole::SlotOf(type), slot);
        EXPECT_EQ(CDarkTempleRole::ManaCost(type), cost) << type;
    }
    EXPECT_EQ(CDarkTempleRole::SlotOf(SETTLER_CARRIER), 0);
    EXPECT_EQ(CDarkTempleRole::ManaCost(SETTLER_CARRIER), 0);

    // The fortress is the tribe's military building: six soldiers, the
    // first three below, the last three on top, and settlers come and go
    // by the temple's door and flag.
    const SBuildingInfo& fortress = table.GetInfo(PEOPLE, BuildingType::FORTRESS);
    EXPECT_EQ(fortress.m_byKind, HouseKind::MILITARY);
    EXPECT_EQ(fortress.m_Door.m_cX, 3);
    EXPECT_EQ(fortress.m_Door.m_cY, 3);
    EXPECT_EQ(fortress.m_Flag.m_cX, 4);
    EXPECT_EQ(fortress.m_Flag.m_cY, 4);
    ASSERT_EQ(fortress.m_bySettlerNumber, 6);
    EXPECT_EQ(fortress.m_byLowerSettlers, 3);
    EXPECT_EQ(fortress.m_byTopSettlers, 3);
    EXPECT_EQ(fortress.m_byFirstTopSettler, 3);
    for (int place = 0; place < 6; ++place)
    {
        const SSettlerPlace& p = fortress.m_aSettler[size_t(place)];
        // The places stand 6 apart in one row, from -12 for the first to 18 for the last. Each
        // place's direction equals its index, and the upper ones begin at index 3.
        EXPECT_EQ(p.m_iX, -12 + 6 * place) << place;
        EXPECT_EQ(p.m_iY, -10) << place;
        EXPECT_EQ(p.m_byDirection, place) << place;
        EXPECT_EQ(p.m_bTop, place >= 3) << place;
    }
    const int built = GetBuildingMgr().AddBuilding(CX + 20, CY, DARK, BuildingType::FORTRESS, false);
    ASSERT_NE(built, 0);
    const CBuilding* b = GetBuilding(built);
    EXPECT_EQ(b->GetRole()->GetRoleKind(), HouseKind::MILITARY);
    EXPECT_NE(dynamic_cast<const CMilitaryBuildingRole*>(b->GetRole()), nullptr);
    // A position packs x into the low 16 bits and y above them. The door and flag offsets from the
    // building table are added to the building's own cell.
    EXPECT_EQ(b->GetDoorPos(), int32_t((CX + 20 + 3) | (CY + 3) << 16));
    EXPECT_EQ(b->GetFlagPos(), int32_t((CX + 20 + 4) | (CY + 4) << 16));
}

TEST_F(DarkTempleRoleTest, ASlaveGoesToTheFarmWithFewestSlavesANearerOneWinningBy50CellsASlave)
{
    struct SFarm
    {
        int m_iY;  // on the slave's column; the slave stands at y 110
        int m_iSlaves;
    };
    struct SCase
    {
        const char* m_pWhat;
        std::vector<SFarm> m_Farms;
        int m_iChosen;  // index into the farms, -1 for none
    };
    // The slave stands at y 110, so a farm at y 90 is 20 away. Counting 50 cells for each slave,
    // the third case weighs 80 against 10 + 50 = 60 and the second farm wins; in the fourth it is
    // 50 against 60 and the first wins. Five slaves fill a farm.
    const SCase cases[] = {
        {"equal slaves: the nearer", {{40, 0}, {90, 0}}, 1},
        {"two slaves fewer beat any distance", {{90, 2}, {30, 0}}, 1},
        {"one slave more, 50 cells nearer and then some", {{30, 0}, {100, 1}}, 1},
        {"one slave more, not 50 cells nearer", {{60, 0}, {100, 1}}, 0},
        {"full farms take no one", {{90, 5}}, -1},
        {"no farm", {}, -1},
    };
    constexpr int X = 30;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        std::vector<int> farms;
        std::vector<int> helpers;
        for (const SFarm& f : c.m_Farms)
        {
            farms.push_back(GetBuildingMgr().AddBuilding(X, f.m_iY, DARK, BuildingType::MUSHROOMFARM, false));
            ASSERT_NE(farms.back(), 0);
            auto* role = dynamic_cast<CDarkMushroomFarmRole*>(GetBuilding(farms.back())->GetRole());
            ASSERT_NE(role, nullptr);
            for (int i = 0; i < f.m_iSlaves; ++i)
            {
                // Attached directly to the farm's role, so the starting number is exactly that of
                // the case and does not depend on the choice being tested.
                helpers.push_back(m_Settlers->Mgr().CreateSettler(X + 10 + i, f.m_iY, DARK, SETTLER_SLAVED_SETTLER, 0));
                role->AttachHelper(*GetBuilding(farms.back()), helpers.back());
            }
        }
        const int slave = m_Settlers->Mgr().CreateSettler(X, 110, DARK, SETTLER_SLAVED_SETTLER, 0);
        ASSERT_GT(slave, 0);
        const int expected = c.m_iChosen < 0 ? 0 : farms[size_t(c.m_iChosen)];
        // Asked before the slave is assigned, because the assignment raises the count of the
        // chosen farm and could change the answer.
        EXPECT_EQ(CDarkTribe::FindFarmForSlave(slave), expected);
        g_DarkTribe.AssignSlavedSettler(slave);
        if (expected != 0)
        {
            const auto* role = dynamic_cast<CDarkMushroomFarmRole*>(GetBuilding(expected)->GetRole());
            EXPECT_EQ(role->GetHelpers(), c.m_Farms[size_t(c.m_iChosen)].m_iSlaves + 1);
        }
        bool sentToFarm = false;
        // A slave without a farm has an expected id of 0, and the added test for 0 keeps an event
        // with a zero argument from counting as being sent.
        for (const CEntityEvent& event : static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(slave))->GetEvents())
            sentToFarm = sentToFarm || (event.m_iType == 1 && event.m_aiArgs[1] == expected && expected != 0);
        EXPECT_EQ(sentToFarm, expected != 0);
        for (const int id : helpers)
            g_pMapObjectMgr->KillEntity(id, 0);
        g_pMapObjectMgr->KillEntity(slave, 0);
        // Farms left standing would take part in the next case's choice, and the last case needs a
        // map with none.
        for (const int id : farms)
            GetBuildingMgr().RemoveBuilding(id);
    }
}

TEST_F(DarkTempleRoleTest, ASlaveThatDiesLeavesItsFarmWhichTakesSlavesAgain)
{
    // Puts the real rules in the slot for this test. The fixture's recorder ignores ReleaseHelper,
    // so with it a slave's death would not lower the farm's count.
    TScopedService<IDarkTribe> rules(&g_DarkTribe);
    constexpr int X = 30;
    const int farm = GetBuildingMgr().AddBuilding(X, 90, DARK, BuildingType::MUSHROOMFARM, false);
    ASSERT_NE(farm, 0);
    const auto* role = dynamic_cast<const CDarkMushroomFarmRole*>(GetBuilding(farm)->GetRole());
    ASSERT_NE(role, nullptr);
    std::vector<int> slaves;
    for (int i = 0; i < 5; ++i)
    {
        slaves.push_back(m_Settlers->Mgr().CreateSettler(X + 10 + i, 100, DARK, SETTLER_SLAVED_SETTLER, 0));
        // Assigned to the farm by id and not through the search, until all five places are taken.
        CDarkTribe::AssignToFarm(slaves.back(), farm);
    }
    ASSERT_EQ(role->GetHelpers(), 5);
    const int waiting = m_Settlers->Mgr().CreateSettler(X, 110, DARK, SETTLER_SLAVED_SETTLER, 0);
    EXPECT_EQ(CDarkTribe::FindFarmForSlave(waiting), 0) << "full";

    // Killed through the settler manager, with no direct call to the farm. The death itself must
    // free the place, both in the count and in the list of inhabitants.
    m_Settlers->Mgr().KillSettler(slaves[2]);
    EXPECT_EQ(role->GetHelpers(), 4);
    EXPECT_FALSE(GetBuilding(farm)->GetInhabitants().Contains(slaves[2]));
    EXPECT_EQ(CDarkTribe::FindFarmForSlave(waiting), farm);
    // A helper that has left counts only once.
    g_DarkTribe.ReleaseHelper(farm, slaves[2]);
    EXPECT_EQ(role->GetHelpers(), 4);
    for (const int id : slaves)
        g_pMapObjectMgr->KillEntity(id, 0);
    g_pMapObjectMgr->KillEntity(waiting, 0);
    GetBuildingMgr().RemoveBuilding(farm);
}
