// The wheeled vehicle on the small test map: its seven-cell footprint, its
// steps, its repair, its draw record and its saved form.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/StaticConfigVarInt.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Units/Vehicle/Wheeler.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/tests/GameFixture.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// A wheeler that starts each task as a plain drive.
class CTestWheeler final : public CWheeler
{
public:
    using CWheeler::CWheeler;
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    {
        return new CTestWheeler(x, y, player, id, type, direction, underConstruction);
    }
    // With no task left the walk target and action stay as they are, but the wheeler still asks to
    // be woken on the next tick.
    void StartNextTask() override
    {
        const CEntityTask* task = GetTask();
        StartTaskAction(task);
        if (task)
        {
            SetWalkTarget(int32_t(PackMapPos(task->m_sX, task->m_sY)), 0);
            m_byAction = VehicleAction::DRIVE;
        }
        ScheduleUpdate(1);
    }
};

class WheelerTest : public GameFixture
{
protected:
    // Installs the test class for people 0 to 2 once the game runs, so that AddVehicle builds
    // CTestWheeler objects; the guard ends the setup if the map did not start.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
        for (int people = 0; people < 3; ++people)
            CVehicleMgr::SetCreator(VEHICLE_WARMACHINE, people, &CTestWheeler::Make);
    }
    // Creators and the repair rate are set through static calls and would carry over to later
    // tests, so both are put back before the base fixture shuts down.
    void TearDown() override
    {
        for (int people = 0; people < CVehicleInfoMgr::PEOPLE_COUNT; ++people)
            CVehicleMgr::SetCreator(VEHICLE_WARMACHINE, people, nullptr);
        CWheeler::RepairRate().SetInt(1);
        GameFixture::TearDown();
    }
    // The static_cast holds only because SetUp registered CTestWheeler::Make for this vehicle
    // type; an id of 0 means nothing was added and gives null.
    static CTestWheeler* Add(int x, int y, int direction = 0)
    {
        const int id = CVehicleMgr::GetInstance().AddVehicle(x, y, 1, VEHICLE_WARMACHINE, direction, false);
        return id ? static_cast<CTestWheeler*>(g_pMapObjectMgr->GetEntity(id)) : nullptr;
    }
    static uint16_t At(int x, int y) { return g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)); }
    // The seven marks around the cell: the centre, then directions 0..5.
    static std::vector<uint16_t> Footprint(int x, int y)
    {
        std::vector<uint16_t> marks{At(x, y)};
        for (int d = 0; d < DIRECTION_COUNT; ++d)
            marks.push_back(At(x + g_acDirDx[d], y + g_acDirDy[d]));
        return marks;
    }
    // The centre cell carries the entity id and the neighbour in direction d carries d + 1, so
    // direction 0 reads 1 and direction 5 reads 6.
    static std::vector<uint16_t> Marks(uint16_t id) { return {id, 1, 2, 3, 4, 5, 6}; }
    static const std::vector<uint16_t> EMPTY;
};
const std::vector<uint16_t> WheelerTest::EMPTY(7, 0);

TEST_F(WheelerTest, FootprintMarksOnlyFreeCellsAndClearsOnlyItsOwn)
{
    const int foreign = 900;
    const int nx = 30 + g_acDirDx[2], ny = 20 + g_acDirDy[2];
    g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(nx, ny), uint16_t(foreign));
    CTestWheeler* wheeler = Add(30, 20);
    ASSERT_NE(wheeler, nullptr);
    std::vector<uint16_t> expected = Marks(wheeler->GetId());
    // Direction 2 is entry 3 of the footprint because the centre takes entry 0; the expected marks
    // become id, 1, 2, 900, 4, 5, 6.
    expected[3] = foreign;
    EXPECT_EQ(Footprint(30, 20), expected);

    // Releasing must spare marks that are not the wheeler's own: six entries fall to 0 while the
    // foreign 900 stays in entry 3.
    wheeler->ReleaseCells(wheeler->GetPosition());
    std::vector<uint16_t> released = EMPTY;
    released[3] = foreign;
    EXPECT_EQ(Footprint(30, 20), released);
    g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(nx, ny), 0);
    wheeler->OccupyCells(wheeler->GetPosition());
    EXPECT_EQ(Footprint(30, 20), Marks(wheeler->GetId()));
}

TEST_F(WheelerTest, StepMovesTheFootprintOrIsBlockedByAnotherVehicle)
{
    CTestWheeler* wheeler = Add(30, 20, 0);
    ASSERT_NE(wheeler, nullptr);
    const int x1 = 30 + g_acDirDx[1], y1 = 20 + g_acDirDy[1];
    wheeler->ApplyWalkStep(1);
    EXPECT_EQ(wheeler->GetStepResult(), 1);
    EXPECT_EQ(wheeler->GetX(), x1);
    EXPECT_EQ(wheeler->GetY(), y1);
    EXPECT_EQ(wheeler->m_byDirection, 1);
    EXPECT_EQ(wheeler->m_byStepRemainder, IMovingEntity::STEP_BEGUN);
    EXPECT_EQ(Footprint(x1, y1), Marks(wheeler->GetId()));
    // Direction 4 points opposite to 1, so this cell behind the old centre is outside the new
    // footprint and must have been cleared by the step.
    EXPECT_EQ(At(30 + g_acDirDx[4], 20 + g_acDirDy[4]), 0);

    // A second vehicle two cells on: the step towards it would overlap.
    CTestWheeler* other = Add(x1 + 3 * g_acDirDx[1], y1 + 3 * g_acDirDy[1]);
    ASSERT_NE(other, nullptr);
    // The centres are three cells apart; one more step would leave two and make the footprints
    // share cells, so the position and both footprints must stay unchanged.
    wheeler->ApplyWalkStep(1);
    // A blocked step still reports its direction in the low bits: 1 | 0x88 is 0x89.
    EXPECT_EQ(wheeler->GetStepResult(), 1 | 0x88);
    EXPECT_EQ(wheeler->GetX(), x1);
    EXPECT_EQ(Footprint(x1, y1), Marks(wheeler->GetId()));
    EXPECT_EQ(Footprint(other->GetX(), other->GetY()), Marks(other->GetId()));
}

TEST_F(WheelerTest, RepairNeverPassesTheRowsHitpoints)
{
    CTestWheeler* wheeler = Add(30, 20);
    ASSERT_NE(wheeler, nullptr);
    const int full = wheeler->GetInfo().Hitpoints;
    struct SCase
    {
        int iHealth, iRate, iAfter;
    };
    // The rows cover a plain gain, a gain cut at the limit (full - 2 + 5 would be full + 3), a
    // vehicle already full, and a rate of 0 that changes nothing.
    const SCase cases[] = {{full - 5, 1, full - 4}, {full - 2, 5, full}, {full, 3, full}, {10, 0, 10}};
    for (const SCase& c : cases)
    {
        wheeler->SetHealth(c.iHealth);
        CWheeler::RepairRate().SetInt(c.iRate);
        wheeler->Repair();
        EXPECT_EQ(wheeler->GetHealth(), c.iAfter) << c.iHealth << " + " << c.iRate;
    }
}

TEST_F(WheelerTest, DrawingComputesTheFrameWithoutStoringIt)
{
    CTestWheeler* wheeler = Add(30, 20, 0);
    ASSERT_NE(wheeler, nullptr);
    wheeler->AddCommandTask(40, 20, 0);
    wheeler->StartNextTask();
    wheeler->ApplyWalkStep(0);
    ASSERT_EQ(wheeler->m_byStepRemainder, IMovingEntity::STEP_BEGUN);
    const uint8_t frame = wheeler->m_byFrame;
    const uint8_t step = wheeler->m_byStepRemainder;
    const int32_t animValue = wheeler->m_iAnimValue;
    // Moves the clock on without running updates, so the step is three ticks old for drawing while
    // the stored animation still stands at its start.
    for (int i = 0; i < 3; ++i)
        ++g_pGameInfoRecord->m_uTick;
    const SVehicleAnimationState shown = wheeler->GetShownAnimation();
    const SGfxObjectInfo* record = wheeler->GetDrawInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_byFrame, shown.m_byFrame);
    EXPECT_LT(record->m_byStepRemainder, IMovingEntity::STEP_BEGUN);
    EXPECT_EQ(record->m_byKind, 4);
    EXPECT_EQ(record->m_byPlayer, 1);
    EXPECT_EQ(wheeler->m_byFrame, frame);
    EXPECT_EQ(wheeler->m_byStepRemainder, step);
    EXPECT_EQ(wheeler->m_iAnimValue, animValue);
    // At the same tick the storing path must arrive at the very frame and remainder that drawing
    // had only computed.
    wheeler->AdvanceAnimation();
    EXPECT_EQ(wheeler->m_byFrame, shown.m_byFrame);
    EXPECT_EQ(wheeler->m_byStepRemainder, shown.m_byStepRemainder);
    g_pGameInfoRecord->m_uTick -= 3;

    wheeler->SetStateFlags(EntityFlag::SELECTED_A);
    EXPECT_EQ(wheeler->GetDrawInfo()->m_byBadge, CWheeler::BADGE_SELECTED);
    wheeler->ClearStateFlags(EntityFlag::SELECTED_A);
    wheeler->SetStateFlags(EntityFlag::SELECTED_B);
    EXPECT_EQ(wheeler->GetDrawInfo()->m_byBadge, CWheeler::BADGE_HIGHLIGHTED);
}

TEST_F(WheelerTest, SavedFormKeepsTargetAndLinkAndRefusesOtherVersions)
{
    CTestWheeler* wheeler = Add(30, 20);
    ASSERT_NE(wheeler, nullptr);
    wheeler->SetLink(0, 4321);
    EXPECT_TRUE(wheeler->HasStateFlags(CWheeler::FLAG_LINKED));
    EXPECT_EQ(wheeler->GetLink(1), 0);
    std::ostringstream stored, base;
    wheeler->Store(stored);
    // The qualified call bypasses the override and writes the CVehicle part alone, which later
    // serves as the prefix to cut off.
    wheeler->CVehicle::Store(base);
    const std::string text = stored.str();
    wheeler->SetLink(0, 0);
    EXPECT_FALSE(wheeler->HasStateFlags(CWheeler::FLAG_LINKED));
    const int id = wheeler->GetId();
    CVehicleMgr::GetInstance().DeleteVehicle(id);
    // Loading throws when the stored id is still in the table, so the deleted vehicle must have
    // left it; 32 ticks exceed the ring's longest delay of 31.
    for (int i = 0; i < 32; ++i)
        Tick();
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);

    ASSERT_EQ(text.compare(0, base.str().size(), base.str()), 0);
    std::istringstream own(text.substr(base.str().size()));
    std::vector<std::string> numbers;
    for (std::string number; own >> number;)
        numbers.push_back(number);
    ASSERT_EQ(numbers, (std::vector<std::string>{"1", "0", "4321", "0"}));
    for (const char* version : {"1", "2", "0"})
    {
        std::istringstream in(base.str() + " " + version + " 0 4321 0 ");
        // Store puts the class id first and the loading constructor does not read it, so it is
        // consumed here.
        ReadUInt32(in);
        if (std::string(version) == "1")
        {
            // Destroying the loaded wheeler at the end of this block frees its id again; otherwise
            // the later rounds would throw for a taken id and not for their version.
            std::unique_ptr<CTestWheeler> loaded(new CTestWheeler(in));
            EXPECT_EQ(loaded->GetLink(0), 4321);
            std::ostringstream again;
            loaded->Store(again);
            EXPECT_EQ(again.str(), text);
        }
        else
            EXPECT_THROW(CTestWheeler loaded(in), CKZInvalidMapException) << version;
    }
}
}  // namespace
