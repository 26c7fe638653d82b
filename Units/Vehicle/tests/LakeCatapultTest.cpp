// War machines on the lake map, driven only through the players'
// commands: a Roman machine drives to an ammunition pile, fills up, is
// ordered onto the Viking machine north of the lake and shoots it; the
// Viking machine, ordered onto the Roman one, answers with shots its
// people pay in mana. The run is the same every time and goes on the
// same after a save and a load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Vehicle/Catapult.h"
#include "Units/Vehicle/VikingCatapult.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "WorldCore/IMagicService.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"

namespace
{
using namespace PlayerCommand;

constexpr int MAX_TICKS = 3000;
constexpr int GOOD_AMMO = 2;
constexpr int PILE_ROLE_ANYWHERE = 3;
constexpr int FUTURE_FIRE = 6;
constexpr int FUTURE_DAMAGE = 2;
// North of the lake: the Roman machine in the west, its pile a drive away
// to the east, the Viking machine further east.
constexpr int ROMAN_X = 6, ROMAN_Y = 8;
constexpr int PILE_X = 18, PILE_Y = 8;
constexpr int FILL_X = 16, FILL_Y = 8;
constexpr int VIKING_X = 40, VIKING_Y = 8;
constexpr int VIKING_DONATIONS = 45;

struct SScript
{
    bool bToPile = false;
    bool bOntoEnemy = false;
};

struct SMilestones
{
    int iFilled = -1;
    int iFirstFire = -1;     // the Roman shot's fire event pending
    int iFirstDamage = -1;   // its damage event pending on the Viking machine
    int iFirstHit = -1;      // the Viking machine's health lower
    int iManaSpent = -1;     // the Vikings paid for a shot
    int iDestroyed = -1;     // one of the two machines destroyed
    int iRomanHealth = 0;
    int iVikingHealth = 0;
    int iVikingMana = 0;
    int iAmmunitionFilled = 0;
    int iAmmunitionLeft = 0;
    bool operator==(const SMilestones&) const = default;
};

struct SRun
{
    SScript script;
    SMilestones at;
    std::vector<uint32_t> sync;
};

class LakeCatapultTest : public LakeGameFixture
{
protected:
    // Each run starts its own game (StartFight).
    void SetUp() override { RoundTripFixture::SetUp(); }

    void StartFight()
    {
        StartLake();
        CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
        m_iRoman = vehicles.AddVehicle(ROMAN_X, ROMAN_Y, ROMANS, VEHICLE_WARMACHINE, 0, false);
        m_iViking = vehicles.AddVehicle(VIKING_X, VIKING_Y, VIKINGS, VEHICLE_WARMACHINE, 3, false);
        ASSERT_TRUE(Machine(m_iRoman) && Machine(m_iViking));
        ASSERT_NE(g_cPileMgr.CreatePile(PILE_X, PILE_Y, GOOD_AMMO, 8, PILE_ROLE_ANYWHERE, 0, 0, 0, 0), 0);
        // The Vikings' temple has had its donations.
        for (int i = 0; i < VIKING_DONATIONS; ++i)
            Service<IMagicService>().AddManaForDonation(VIKINGS);
        m_iRomanFullHealth = HealthOf(m_iRoman);
        m_iVikingFullHealth = HealthOf(m_iViking);
    }

    static CCatapult* Machine(int id) { return Get<CCatapult>(id); }
    static int HealthOf(int id)
    {
        const CCatapult* machine = Machine(id);
        return machine && !machine->IsKilled() ? machine->GetHealth() : 0;
    }

    static void Command(uint32_t kind, int32_t first, int32_t second, int player, uint16_t id)
    {
        g_pLogicRingBuffer->Push(Make(kind, first, second, player, &id, 1));
    }

    void Play(SScript& s, const SMilestones& at) const
    {
        if (!s.bToPile)
        {
            s.bToPile = true;
            Command(MOVE_UNITS, PackPosition(FILL_X, FILL_Y), 0, ROMANS, uint16_t(m_iRoman));
        }
        else if (!s.bOntoEnemy && at.iFilled >= 0)
        {
            // Each machine is ordered onto the other: an ordered attack
            // reaches a war machine one cell beyond the range a free
            // machine searches, so a Viking left to itself would never
            // see the Roman machine that shoots it.
            s.bOntoEnemy = true;
            Command(MOVE_UNITS, PackPosition(VIKING_X, VIKING_Y), 0, ROMANS, uint16_t(m_iRoman));
            const CCatapult* roman = Machine(m_iRoman);
            Command(MOVE_UNITS, PackPosition(roman->GetX(), roman->GetY()), 0, VIKINGS, uint16_t(m_iViking));
        }
    }

    // Whether a future event of the handler for the entity is pending.
    static bool Pending(int handler, int entity)
    {
        const auto* events = dynamic_cast<const CFutureEvents*>(g_pFutureEvents);
        if (!events)
            return false;
        for (int i = CFutureEvents::FIRST_EVENT; i < CFutureEvents::RECORD_COUNT; ++i)
        {
            const CFutureEvents::SRecord& record = events->GetRecord(i);
            if (record.m_byHandler == handler && record.m_wEntityId == entity)
                return true;
        }
        return false;
    }

    void Observe(SRun& run)
    {
        const int tick = int(m_pClock->m_uTick);
        SMilestones& at = run.at;
        const auto mark = [tick](int& milestone, bool reached) {
            if (milestone < 0 && reached)
                milestone = tick;
        };
        const CCatapult* roman = Machine(m_iRoman);
        mark(at.iFilled, roman && roman->GetAmmunition() > 0);
        mark(at.iFirstFire, Pending(FUTURE_FIRE, m_iRoman));
        mark(at.iFirstDamage, at.iFirstFire >= 0 && Pending(FUTURE_DAMAGE, m_iViking));
        mark(at.iFirstHit, HealthOf(m_iViking) < m_iVikingFullHealth);
        const int mana = Service<IMagicService>().GetCurrentManaAmount(VIKINGS);
        mark(at.iManaSpent, mana < VIKING_DONATIONS);
        mark(at.iDestroyed, HealthOf(m_iRoman) == 0 || HealthOf(m_iViking) == 0);
        if (at.iFilled == tick)
            at.iAmmunitionFilled = roman->GetAmmunition();
        at.iAmmunitionLeft = roman ? roman->GetAmmunition() : 0;
        at.iRomanHealth = HealthOf(m_iRoman);
        at.iVikingHealth = HealthOf(m_iViking);
        at.iVikingMana = mana;
    }

    void Run(SRun& run, int stop)
    {
        while (int(m_pClock->m_uTick) < stop && run.at.iDestroyed < 0)
        {
            Play(run.script, run.at);
            Tick();
            run.sync.push_back(g_pMapObjectMgr->GetSyncValue());
            Observe(run);
        }
    }

    SRun Straight()
    {
        StartFight();
        SRun run;
        Run(run, MAX_TICKS);
        return run;
    }

    int m_iRoman = 0;
    int m_iViking = 0;
    int m_iVikingFullHealth = 0;
    int m_iRomanFullHealth = 0;
};

TEST_F(LakeCatapultTest, TheFightEndsTheSameWayEveryRun)
{
    const SRun first = Straight();
    const SMilestones& at = first.at;
    // The pile's eight units filled the empty machine with whole units of
    // four shots, below its maximum of 40.
    EXPECT_EQ(at.iAmmunitionFilled, 32);
    EXPECT_EQ(PileMgr::GetPile(g_WorldManager.GetPileAt(g_WorldManager.GetCellIndex(PILE_X, PILE_Y))), nullptr)
        << "the pile is used up";
    // The shot: its fire event first, then the damage on the target.
    EXPECT_LT(at.iFilled, at.iFirstFire);
    EXPECT_LT(at.iFirstFire, at.iFirstDamage);
    EXPECT_LT(at.iFirstDamage, at.iFirstHit);
    // The Vikings paid each shot with its mana until none was left, and
    // their shots hurt the Roman machine; the Roman machine won.
    EXPECT_EQ(at.iVikingMana, VIKING_DONATIONS % CVikingCatapult::GetShotCost());
    EXPECT_LT(at.iRomanHealth, m_iRomanFullHealth);
    EXPECT_GT(at.iRomanHealth, 0);
    EXPECT_EQ(at.iVikingHealth, 0);
    EXPECT_LT(at.iAmmunitionLeft, at.iAmmunitionFilled);

    // The golden ticks and values; they move only with a change of the
    // rules, the data or the orders.
    EXPECT_EQ(at.iFilled, 74);
    EXPECT_EQ(at.iManaSpent, 91);
    EXPECT_EQ(at.iFirstFire, 90);
    EXPECT_EQ(at.iFirstDamage, 95);
    EXPECT_EQ(at.iFirstHit, 116);
    EXPECT_EQ(at.iDestroyed, 480);
    EXPECT_EQ(at.iRomanHealth, 98);
    EXPECT_EQ(at.iAmmunitionLeft, 18);

    EndGame();
    const SRun second = Straight();
    EXPECT_TRUE(second.at == first.at);
    EXPECT_EQ(second.sync, first.sync);
}

// Saved at each step, with the first shot in the air among them, loaded,
// and fought on.
TEST_F(LakeCatapultTest, AFightSavedAndLoadedGoesOnAsTheOneThatNeverStopped)
{
    const SRun straight = Straight();
    const SMilestones& at = straight.at;
    EndGame();
    for (const int stop : {at.iFilled, at.iManaSpent, at.iFirstFire, at.iFirstDamage, at.iFirstHit})
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        ASSERT_GT(stop, 0);
        StartFight();
        SRun resumed;
        Run(resumed, stop);
        ASSERT_EQ(int(m_pClock->m_uTick), stop);
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        Run(resumed, MAX_TICKS);
        EXPECT_TRUE(resumed.at == straight.at);
        EXPECT_EQ(resumed.sync, straight.sync);
        EndGame();
    }
}
}  // namespace
