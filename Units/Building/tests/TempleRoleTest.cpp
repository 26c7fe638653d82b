/*
 * Runs the two temple roles against a magic service that only keeps books. The fixture puts that
 * service in its slot before a test places a temple, so what a temple credits can be read as a
 * balance per player and as a count of donations and bonuses. The small temple is manned and
 * driven by hand, one run or arrival at a time, while the big temple is left to clock ticks. The
 * stream tests work on the stored text, exchanging or appending values separated by blanks before
 * loading it again.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/BigTempleRole.h"
#include "Units/Building/SmallTempleRole.h"
#include "Units/Building/tests/RoleStreamFields.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/InfoRecords/InfoRecords.h"

namespace
{
constexpr int SMALL_TEMPLE = 43;
constexpr int BIG_TEMPLE = 44;
constexpr int TEMPLE_SERVANT = 56;

// The magic as the temples reach it: what each player was credited.
class CTempleMana final : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override {}
    int GetCurrentManaAmount(int player) override { return m_aiMana[player]; }
    int GetSpellCost(int, int) override { return 1; }
    int GetCastableSpellCount(int, int) override { return 0; }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return false; }
    int GetSpellRange(int, int) override { return 0; }
    // Balance and count are kept apart so that a test can tell the source of the mana: three
    // donations leave 3 mana and m_iDonations at 3, one bonus leaves 8 mana and m_iBonuses at 1.
    void AddManaForDonation(int player) override { m_aiMana[player] += 1, ++m_iDonations; }
    void AddManaForBigTemple(int player) override { m_aiMana[player] += 8, ++m_iBonuses; }
    bool SpendManaForWarMachineShot(int) override { return false; }
    // Takes the whole amount or nothing: with a balance of 5, a request for 8 returns false and
    // leaves the 5.
    bool TrySpendMana(int player, int amount) override
    {
        if (m_aiMana[player] < amount)
            return false;
        m_aiMana[player] -= amount;
        return true;
    }

    // Indexed by the player number without a check, so players must lie in 0 to 8; the temples
    // here belong to player 1.
    int m_aiMana[9] = {};
    int m_iDonations = 0;
    int m_iBonuses = 0;
};

class TempleRoleTest : public WorkerBuildingFixture
{
protected:
    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        // Installed after the base has set up its world but before the test body adds a building,
        // because a big temple credits its bonus while it is being added.
        TServiceSlot<IMagicService>::Install(&m_Mana);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the slot has let go of m_Mana before the base
        // takes its world down.
        TServiceSlot<IMagicService>::Remove(&m_Mana);
        WorkerBuildingFixture::TearDown();
    }

    // The settlers of a type standing on the map now.
    static int CountSettlers(int type)
    {
        int count = 0;
        for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
        {
            const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            // The whole && chain is the condition of the ?:, so an entity adds 1 only if it passes
            // each test. The null test has to come first, as an id in the range may have no
            // entity.
            count += e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER && e->GetType() == type ? 1 : 0;
        }
        return count;
    }

    CTempleMana m_Mana;
};
}  // namespace

TEST_F(TempleRoleTest, TheServantsFirstArrivalGivesNoManaAndEachReturnFromADonationOne)
{
    CBuilding* building = nullptr;
    int servant = 0;
    // AddManned fills building and servant through its reference parameters and returns the role,
    // so both are valid only after this call.
    CSmallTempleRole& temple = AddManned<CSmallTempleRole>(SMALL_TEMPLE, building, servant);
    ASSERT_NE(temple.GetPile(), 0);
    EXPECT_EQ(m_Mana.m_iDonations, 0) << "moving in is no donation";
    // An empty pile only waits.
    EXPECT_EQ(TryRun(temple, *building, servant), 0);
    // One good for each of the three rounds below; the donation count must follow as 1, 2, 3.
    Put(temple.GetPile(), 3);
    for (int expected = 1; expected <= 3; ++expected)
    {
        EXPECT_NE(TryRun(temple, *building, servant), 0);
        EXPECT_EQ(m_Mana.m_iDonations, expected);
    }
    EXPECT_EQ(m_Mana.m_aiMana[1], 3);
    // Stopped, it sends no one.
    Put(temple.GetPile(), 1);
    // A good lies on the pile again, so only the cleared WORK flag can be what keeps the servant
    // at home.
    building->ClearStateFlags(BuildingFlag::WORK);
    EXPECT_EQ(TryRun(temple, *building, servant), 0);
}

TEST_F(TempleRoleTest, TheSmallTempleDialogShowsItsOfferingAndTheMana)
{
    CBuilding* building = nullptr;
    int servant = 0;
    CSmallTempleRole& temple = AddManned<CSmallTempleRole>(SMALL_TEMPLE, building, servant);
    Put(temple.GetPile(), 2);
    // Written straight into the balance, without any donation, so the dialog can show 77 only by
    // asking the magic service.
    m_Mana.m_aiMana[1] = 77;
    building->ClearStateFlags(BuildingFlag::WORK);
    temple.FillDialogInfo(*building, false);
    // FillDialogInfo is handed no record; its result is read from the global set of info records.
    const CSmallTempleInfo& record = g_cInfoRecords.m_SmallTempleInfo;
    EXPECT_EQ(record.m_iKind, CSmallTempleInfo::KIND);
    EXPECT_EQ(record.m_byBuildingType, SMALL_TEMPLE);
    EXPECT_EQ(record.m_byOccupied, 1);
    EXPECT_EQ(record.m_byWorking, 1) << "shown as working even when stopped";
    EXPECT_EQ(record.m_bySlider, CBuildingInfo::NO_SLIDER);
    EXPECT_EQ(record.m_byWorkerType, TEMPLE_SERVANT);
    EXPECT_EQ(record.m_Offering.m_byAmount, 2);
    EXPECT_NE(record.m_Offering.m_byGood, 0);
    EXPECT_EQ(record.m_iMana, 77);
}

TEST_F(TempleRoleTest, TheSmallTempleWaitsItsDelayAfterEachReturn)
{
    for (const int delay : {0, 3})
    {
        SCOPED_TRACE("delay " + std::to_string(delay));
        // Set before the temple is added, so that it is created and run under the delay of this
        // round.
        SetDelay("BUILDING_SMALLTEMPLE", delay);
        CBuilding* building = nullptr;
        int servant = 0;
        CSmallTempleRole& temple = AddManned<CSmallTempleRole>(SMALL_TEMPLE, building, servant);
        Put(temple.GetPile(), 1);
        // The round trip is played by hand: the update must give the servant exactly one job, then
        // his return is reported at once without any walking. Delay 0 leads straight to READY,
        // delay 3 to DELAY.
        temple.LogicUpdate(*building);
        ASSERT_EQ(TakeJobs(servant).size(), 1u);
        temple.OnWorkerArrived(*building, servant);
        EXPECT_EQ(temple.GetState(), delay > 0 ? IWorkerBuildingRole::DELAY : IWorkerBuildingRole::READY);
        // AddManned is given no position, so the temple of one round is cleared away before the
        // next is placed.
        GetBuildingMgr().RemoveBuilding(building->GetId());
    }
}

TEST_F(TempleRoleTest, SmallTempleStreamsOfOtherVersionsAreRefused)
{
    CBuilding* building = nullptr;
    int servant = 0;
    CSmallTempleRole& temple = AddManned<CSmallTempleRole>(SMALL_TEMPLE, building, servant);
    std::ostringstream out;
    temple.Store(out);
    const std::string stored = out.str();
    {
        std::istringstream in(stored);
        ReadUInt32(in);  // the class id
        const CSmallTempleRole loaded(in);
        EXPECT_EQ(loaded.GetPile(), temple.GetPile());
    }
    // The own part's version follows the base part: replace it.
    std::ostringstream base;
    // The qualified call writes just the base part of the same role, class id included. Its length
    // is therefore the offset at which the own version starts in the full text.
    temple.IBuildingRole::Store(base);
    for (const char* version : {"0 ", "2 "})
    {
        std::string damaged = stored;
        // Two characters, digit and blank, replace two, so the values behind the version keep
        // their places.
        damaged.replace(base.str().size(), 2, version);
        std::istringstream in(damaged);
        ReadUInt32(in);
        EXPECT_THROW(CSmallTempleRole{in}, CKZInvalidMapException) << version;
    }
}

TEST_F(TempleRoleTest, TheBigTempleGivesItsBonusAndTenSettlersSpacedByItsDelay)
{
    SetDelay("BUILDING_BIGTEMPLE", 2);
    CBuilding* building = GetBuilding(GetBuildingMgr().AddBuilding(CX, CY, 1, BIG_TEMPLE, false));
    ASSERT_NE(building, nullptr);
    auto* temple = dynamic_cast<CBigTempleRole*>(building->GetRole());
    ASSERT_NE(temple, nullptr);
    // No tick has run yet: the bonus comes with the placing of the building, not with its first
    // settler.
    EXPECT_EQ(m_Mana.m_iBonuses, 1);
    EXPECT_EQ(m_Mana.m_aiMana[1], 8);
    const int before = CountSettlers(TEMPLE_SERVANT);
    std::vector<uint32_t> made;
    // Settlers come 14 * 4 + 1 = 57 ticks apart, so the nine gaps between ten take 513 ticks. The
    // rest of the 2000 gives an eleventh the time to show up.
    for (int t = 0; t < 2000; ++t)
    {
        Tick();
        // The role's counter is ahead of the list only in the tick that made a settler, so each
        // one is noted once, with its tick.
        if (temple->GetSettlersCreated() > int(made.size()))
        {
            made.push_back(m_pClock->m_uTick);
            // The new settler walks off the door in its own time: the test
            // clears the door so that the next one finds it free.
            const int door = building->GetDoorCellIndex();
            if (const int id = g_WorldManager.GetMovingEntityId(door))
                g_pMapObjectMgr->KillEntity(id, 0);
        }
    }
    ASSERT_EQ(made.size(), size_t(CBigTempleRole::MOST_SETTLERS));
    EXPECT_EQ(CountSettlers(TEMPLE_SERVANT), before) << "each was taken off the door";
    // Between two settlers: 14 ticks for each of the delay's periods plus
    // the one that ends it, and one to the ready test.
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_EQ(made[i] - made[i - 1], uint32_t(14 * (2 + 2) + 1)) << i;
}

TEST_F(TempleRoleTest, ABigTempleWithItsDoorTakenMakesNoSettlerThenAndTriesAgainAfterItsDelay)
{
    SetDelay("BUILDING_BIGTEMPLE", 0);
    CBuilding* building = GetBuilding(GetBuildingMgr().AddBuilding(CX, CY, 1, BIG_TEMPLE, false));
    auto* temple = dynamic_cast<CBigTempleRole*>(building->GetRole());
    ASSERT_NE(temple, nullptr);
    const int door = building->GetDoorCellIndex();
    // A cell index is row * 128 + column, so index 1290 is column 10, row 10. The blocker stands
    // exactly on the door.
    const int blocker = m_Settlers->Mgr().CreateSettler(door % 128, door / 128, 1, 1, 0);
    ASSERT_GT(blocker, 0);
    // Far longer than the 40 ticks that are enough for a settler once the door is free.
    for (int t = 0; t < 100; ++t)
        Tick();
    EXPECT_EQ(temple->GetSettlersCreated(), 0);
    g_pMapObjectMgr->KillEntity(blocker, 0);
    for (int t = 0; t < 40; ++t)
        Tick();
    // Exactly one: the attempts that failed at the taken door are not made up for afterwards.
    EXPECT_EQ(temple->GetSettlersCreated(), 1);
}

// Every field of a manned small temple's and of a big temple's stream
// comes back from a load, or its changed value is refused. The small
// temple's reserved value, after its version and pile, is read and stored
// as 0.
TEST_F(TempleRoleTest, EveryStoredFieldComesBackOrIsRefused)
{
    CBuilding* small = nullptr;
    int servant = 0;
    CSmallTempleRole& smallTemple = AddManned<CSmallTempleRole>(SMALL_TEMPLE, small, servant);
    CBuilding* big = GetBuilding(GetBuildingMgr().AddBuilding(CX - 20, CY, 1, BIG_TEMPLE, false));
    ASSERT_NE(big, nullptr);
    // The last value of each tuple is the distance from the own version to the reserved value:
    // version, pile, reserved gives 2. The big temple has none, and its 0 just names the version
    // again.
    for (const auto& [what, building, role, dropped] :
         {std::tuple{"small temple", small, static_cast<const IBuildingRole*>(&smallTemple), size_t(2)},
          std::tuple{"big temple", big, static_cast<const IBuildingRole*>(big->GetRole()), size_t(0)}})
    {
        SCOPED_TRACE(what);
        std::ostringstream base;
        role->IBuildingRole::Store(base);
        // The number of fields in the base part is also the index of the first field behind it,
        // the own version.
        const size_t own = RoleStreamFields::Split(base.str()).size();
        EXPECT_EQ(RoleStreamFields::FieldsThatDoNotComeBack(*role, role->GetRoleKind(), *building, {0, own, own + dropped}),
                  std::vector<std::string>{});
    }
}

TEST_F(TempleRoleTest, BigTempleStreamsOfVersionsOneAndTwoLoad)
{
    CBuilding* building = GetBuilding(GetBuildingMgr().AddBuilding(CX, CY, 1, BIG_TEMPLE, false));
    auto* temple = dynamic_cast<CBigTempleRole*>(building->GetRole());
    ASSERT_NE(temple, nullptr);
    std::ostringstream base;
    temple->IBuildingRole::Store(base);
    struct SCase
    {
        const char* m_pOwn;
        bool m_bLoads;
        int m_iCreated;
    };
    // Version 2 carries the number of settlers made, version 1 has none and loads as 0. Refused
    // are the unknown version 3 and a count of 11, one more than the ten a temple makes.
    const SCase cases[] = {{"2 7 ", true, 7}, {"1 ", true, 0}, {"3 0 ", false, 0}, {"2 11 ", false, 0}};
    for (const SCase& c : cases)
    {
        std::istringstream in(base.str() + c.m_pOwn);
        ReadUInt32(in);
        if (!c.m_bLoads)
        {
            EXPECT_THROW(CBigTempleRole{in}, CKZInvalidMapException) << c.m_pOwn;
            continue;
        }
        const CBigTempleRole loaded(in);
        EXPECT_EQ(loaded.GetSettlersCreated(), c.m_iCreated) << c.m_pOwn;
    }
}
