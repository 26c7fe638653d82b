/*
 * Drives the work-up and animal ranch roles through whole work cycles and checks which job list
 * each run sends, what stops a run, how a ranch gains and loses animals, and what survives
 * storing. The fixture mans a building, fills its inputs and remembers building and worker, so
 * each later run acts on the building added last. Ranch outcomes depend on a random draw, so those
 * tests set the clock's random state right before a run. Nothing here executes a job list: the
 * worker is reported back at once and the role is updated until it is ready again.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/PersistStream.h"
#include "Units/Building/AnimalRanchRole.h"
#include "Units/Building/WorkUpBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"

namespace
{
// Building types as AddBuilding takes them; they must match the BUILDING_ symbols whose records
// SetUp edits.
constexpr int SAWMILL = 3;
constexpr int ANIMALRANCH = 12;
constexpr int DONKEYRANCH = 13;
constexpr int CHARCOALMAKER = 25;
constexpr int FIRST_JOB = 150;   // JOBLIST_SAWMILLWORKER_WORK
constexpr int SECOND_JOB = 151;  // JOBLIST_WOODCUTTER_WORK
constexpr int SHEEP = 30;

// The state that the game generator leaves so that its next draw is `draw`.
uint32_t StateBeforeDraw(uint32_t draw)
{
    // Newton's iteration for the inverse of the multiplier modulo 2^32. An odd number is its own
    // inverse modulo 8, so the start has 3 correct bits and each round doubles them: 6, 12, 24,
    // 48, which covers 32 bits by the fourth round.
    uint32_t inverse = 1812433253u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1812433253u * inverse;
    // Solves state * multiplier + 1 = draw << 16 for the state, with unsigned wrap-around. The
    // draw is thus expected in the upper 16 bits of the new state, and an argument above 65535
    // would lose its top bits.
    return ((draw << 16) - 1u) * inverse;
}

class WorkUpBuildingRoleTest : public WorkerBuildingFixture
{
protected:
    void SetUp() override
    {
        // The base must come first: it sets up the services, and the edited building data has to
        // be the last that is loaded.
        WorkerBuildingFixture::SetUp();
        std::string xml = ReadSourceFile("data/GameData/BuildingInfo.xml");
        // The edits pile up in one text, so a single load covers the four types. The order of the
        // lists matters: index 0 is FIRST_JOB and index 1 is SECOND_JOB.
        for (const char* symbol :
             {"BUILDING_SAWMILL", "BUILDING_CHARCOALMAKER", "BUILDING_ANIMALRANCH", "BUILDING_DONKEYRANCH"})
            xml = WithRomanAnimLists(xml, symbol, {"JOBLIST_SAWMILLWORKER_WORK", "JOBLIST_WOODCUTTER_WORK"});
        LoadBuildingData(xml);
    }
    template <class TRole>
    TRole& Add(int type)
    {
        // Overwrites the remembered building and worker. A role from an earlier Add must not be
        // given to Run afterwards, since Run would pair it with the newer building.
        TRole& role = AddManned<TRole>(type, m_pBuilding, m_iWorker);
        for (const uint16_t input : role.GetInputPiles())
            Put(input, 8);
        return role;
    }
    // Returns the first job list sent, or 0 if the ready test started nothing.
    int Run(IWorkerBuildingRole& role) { return TryRun(role, *m_pBuilding, m_iWorker); }

    CBuilding* m_pBuilding = nullptr;
    int m_iWorker = 0;
};

TEST_F(WorkUpBuildingRoleTest, TheCharcoalMakerBurnsFiveTimesThenOnceWithItsFirstList)
{
    CWorkUpBuildingRole& role = Add<CWorkUpBuildingRole>(CHARCOALMAKER);
    std::vector<int> jobs;
    // Twelve runs make two full rounds of six, which shows that the cycle wraps and does not
    // merely switch once.
    for (int i = 0; i < 12; ++i)
    {
        jobs.push_back(Run(role));
        PileMgr::GetPile(role.GetOutputPile())->TakeGoods(8);  // room for the next run
    }
    const int s = SECOND_JOB, f = FIRST_JOB;
    EXPECT_EQ(jobs, (std::vector<int>{s, s, s, s, s, f, s, s, s, s, s, f}));
    // Another worker always runs the first list.
    CWorkUpBuildingRole& mill = Add<CWorkUpBuildingRole>(SAWMILL);
    EXPECT_EQ(Run(mill), FIRST_JOB);
    EXPECT_EQ(Run(mill), FIRST_JOB);
    EXPECT_EQ(mill.GetCharcoalCycle(), 0);
}

TEST_F(WorkUpBuildingRoleTest, InputsPromisedToCarriersOrAFullOutputStartNothing)
{
    CWorkUpBuildingRole& role = Add<CWorkUpBuildingRole>(SAWMILL);
    CPile* logs = PileMgr::GetPile(role.GetInputPiles()[0]);
    // Swaps the eight logs from Add for two that are both promised: 2 - 2 = 0 are left for the
    // worker.
    logs->TakeGoods(8);
    logs->AddGoods(2);
    logs->AddReservations(2);
    EXPECT_FALSE(role.HasInputs());
    EXPECT_EQ(Run(role), 0);
    CRecordedPublications published;
    {
        // The recorder is installed for this one call only; the inner scope takes it out again
        // before the runs below.
        TScopedService<IGameMessages> slot(&published);
        role.FillDialogInfo(*m_pBuilding, false);
    }
    const CResourceUpgradeInfo& record = g_cInfoRecords.m_ResourceUpgradeInfo;
    EXPECT_EQ(record.m_bySlider, CBuildingInfo::NO_SLIDER);
    EXPECT_EQ(record.m_aInputs[0].m_byAmount, 0);  // lying minus promised
    EXPECT_EQ(published.m_Events, (std::vector<uint32_t>{602}));
    // Three logs less two promised leave one free, so from here only the full output can hold the
    // run back.
    logs->AddGoods(1);
    Put(role.GetOutputPile(), 8);
    EXPECT_EQ(Run(role), 0);
    // Seven of eight goods leave room for one, which is enough to start.
    PileMgr::GetPile(role.GetOutputPile())->TakeGoods(1);
    EXPECT_EQ(Run(role), FIRST_JOB);
    // Only the input piles are busy while the worker is out.
    role.LogicUpdate(*m_pBuilding);
    // The update above is called directly because Run would bring the worker back at once and end
    // the busy state.
    EXPECT_TRUE(logs->HasStateFlags(0x10));
    EXPECT_FALSE(PileMgr::GetPile(role.GetOutputPile())->HasStateFlags(0x10));
}

TEST_F(WorkUpBuildingRoleTest, AFirstVersionStreamLoadsWithTheCharcoalCycleAtZero)
{
    CWorkUpBuildingRole& role = Add<CWorkUpBuildingRole>(CHARCOALMAKER);
    // Two runs make the stored cycle differ from the zero that an old stream must give.
    Run(role);
    Run(role);
    ASSERT_EQ(role.GetCharcoalCycle(), 2);
    std::ostringstream out;
    role.Store(out);
    // Version 1 has no charcoal cycle: " 2  2  <output> ..." becomes " 1  <output> ...".
    std::string text = out.str();
    const std::string own = " 2  2  " + std::to_string(role.GetOutputPile()) + " ";
    // Searches from the end because the role's own fields follow those of its base, where the same
    // digits might occur earlier.
    const size_t at = text.rfind(own);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, own.size(), " 1  " + std::to_string(role.GetOutputPile()) + " ");
    for (const std::string& stream : {out.str(), text})
    {
        std::istringstream in(stream);
        // The class id stands ahead of the fields the constructor reads, so it has to be consumed
        // first.
        ASSERT_EQ(ReadUInt32(in), CWorkUpBuildingRole::s_uClassID);
        CWorkUpBuildingRole loaded(in);
        EXPECT_EQ(loaded.GetCharcoalCycle(), stream == text ? 0 : 2);
        EXPECT_EQ(loaded.GetOutputPile(), role.GetOutputPile());
        EXPECT_EQ(loaded.GetInputPiles(), role.GetInputPiles());
    }
}

TEST_F(WorkUpBuildingRoleTest, TheSixthAnimalBecomesOneGood)
{
    CAnimalRanchRole& ranch = Add<CAnimalRanchRole>(ANIMALRANCH);
    EXPECT_EQ(ranch.GetAnimals(), 1);
    EXPECT_TRUE(ranch.GetSlot(0).m_bActive);
    EXPECT_EQ(ranch.GetSlot(0).m_iAnim, 2);  // the first picture after the building's own
    // A feeding whose draw is not above the threshold adds nothing.
    m_pClock->m_uRandomState = StateBeforeDraw(CAnimalRanchRole::ANIMAL_GROWS_ABOVE);
    EXPECT_EQ(Run(ranch), FIRST_JOB);
    EXPECT_EQ(ranch.GetAnimals(), 1);
    for (int animals = 2; animals <= CAnimalRanchRole::MOST_ANIMALS; ++animals)
    {
        m_pClock->m_uRandomState = StateBeforeDraw(CAnimalRanchRole::ANIMAL_GROWS_ABOVE + 1);
        EXPECT_EQ(Run(ranch), FIRST_JOB);
        EXPECT_EQ(ranch.GetAnimals(), animals);
        // The picture follows the count: two animals show picture 3, six show picture 7.
        EXPECT_EQ(ranch.GetSlot(0).m_iAnim, animals + 1);
    }
    // No job: one animal leaves as a good.
    EXPECT_EQ(Run(ranch), 0);
    EXPECT_EQ(ranch.GetAnimals(), 5);
    const CPile* sheep = PileMgr::GetPile(ranch.GetOutputPile());
    EXPECT_EQ(sheep->GetGood(), SHEEP);
    EXPECT_EQ(sheep->GetAmount(), 1);

    std::ostringstream out;
    ranch.Store(out);
    std::istringstream in(out.str());
    ASSERT_EQ(ReadUInt32(in), CAnimalRanchRole::s_uClassID);
    CAnimalRanchRole loaded(in);
    EXPECT_EQ(loaded.GetAnimals(), 5);
    // Five animals give picture 6 straight from the stream constructor, without Init or AfterLoad.
    EXPECT_EQ(loaded.GetSlot(0).m_iAnim, 6);
}

TEST_F(WorkUpBuildingRoleTest, ADonkeyLeavesOnlyOnAFreeFlagCellAndWhenItWasMade)
{
    CAnimalRanchRole& ranch = Add<CAnimalRanchRole>(DONKEYRANCH);
    // The state is set anew for each feeding, as a run may move the generator on.
    const auto feed = [&](uint32_t draw) {
        m_pClock->m_uRandomState = StateBeforeDraw(draw);
        EXPECT_EQ(Run(ranch), FIRST_JOB);
    };
    feed(CAnimalRanchRole::DONKEY_BELOW);  // one chance in four only
    EXPECT_EQ(ranch.GetAnimals(), 1);
    // Zero and DONKEY_BELOW - 1 are the two ends of the lucky range, taking the count from 1 to 3.
    // With three animals the next lucky feeding tries to send a donkey out instead of adding one.
    feed(0);
    feed(CAnimalRanchRole::DONKEY_BELOW - 1);
    EXPECT_EQ(ranch.GetAnimals(), 3);
    const int flag = m_pBuilding->GetFlagCellIndex();
    const int settlers = m_Settlers->Mgr().GetAliveCount();
    // Someone on the flag cell.
    g_WorldManager.SetMovingEntityId(flag, uint16_t(m_iWorker));
    feed(0);
    EXPECT_EQ(ranch.GetAnimals(), 3);
    // The occupant goes before the cell is blocked, so that each obstacle is tested alone.
    g_WorldManager.SetMovingEntityId(flag, 0);
    g_WorldManager.SetFlag(flag, CellFlag::BLOCKED);
    feed(0);
    EXPECT_EQ(ranch.GetAnimals(), 3);
    g_WorldManager.ClearFlag(flag, CellFlag::BLOCKED);
    // The failed attempts must not have left a settler behind either.
    EXPECT_EQ(m_Settlers->Mgr().GetAliveCount(), settlers);
    // The settler limit: no donkey is made, none leaves.
    std::vector<int> crowd;
    while (m_Settlers->Mgr().GetAliveCount() < CSettlerMgr::MAX_SETTLERS)
        crowd.push_back(m_Settlers->Mgr().CreateSettler(10, 10, 2, 1, 0));
    feed(0);
    EXPECT_EQ(ranch.GetAnimals(), 3);
    // Frees exactly one place, and the assertion after it makes sure the death already counts
    // before the next feeding.
    g_pMapObjectMgr->KillEntity(crowd.back(), 0);
    ASSERT_LT(m_Settlers->Mgr().GetAliveCount(), CSettlerMgr::MAX_SETTLERS);
    feed(0);
    // The same lucky draw now succeeds: 3 - 1 = 2, and the new donkey stands on the flag cell.
    EXPECT_EQ(ranch.GetAnimals(), 2);
    const IEntity* donkey = g_pMapObjectMgr->GetEntity(g_WorldManager.GetMovingEntityId(flag));
    ASSERT_NE(donkey, nullptr);
    EXPECT_EQ(donkey->GetType(), CAnimalRanchRole::SETTLER_DONKEY);
}

TEST_F(WorkUpBuildingRoleTest, ARanchMarksItsFlagCellAndClearsItWhenRemoved)
{
    Add<CAnimalRanchRole>(ANIMALRANCH);
    const int flag = m_pBuilding->GetFlagCellIndex();
    EXPECT_EQ(g_WorldManager.GetWalkCountLayer()->GetMoveCost(size_t(flag)), MoveCost::OBJECT);
    EXPECT_TRUE(g_WorldManager.HasFlag(flag, CellFlag::SINGLE_OBJECT));
    // Calls the role's hook alone; the building itself stays in the manager, so its cells can
    // still be examined.
    m_pBuilding->GetRole()->OnRemove(*m_pBuilding);
    EXPECT_EQ(g_WorldManager.GetWalkCountLayer()->GetMoveCost(size_t(flag)), MoveCost::NORMAL);
    EXPECT_FALSE(g_WorldManager.HasFlag(flag, CellFlag::SINGLE_OBJECT));
    // With a pile on the cell the mark stays.
    CBuilding* first = m_pBuilding;
    m_pBuilding = GetBuilding(GetBuildingMgr().AddBuilding(CX - 10, CY, 1, ANIMALRANCH, false));
    const int other = m_pBuilding->GetFlagCellIndex();
    // The pile has to lie exactly on the flag cell, three cells right and down of the position;
    // the assertion below catches a wrong offset.
    g_cPileMgr.CreatePile(CX - 10 + 3, CY + 3, SHEEP, 1, PileKind::ANYWHERE, 0, 0, 0, 0);
    ASSERT_NE(g_WorldManager.GetPileAt(other), 0);
    m_pBuilding->GetRole()->OnRemove(*m_pBuilding);
    EXPECT_TRUE(g_WorldManager.HasFlag(other, CellFlag::SINGLE_OBJECT));
    EXPECT_NE(first, m_pBuilding);
}
}  // namespace
