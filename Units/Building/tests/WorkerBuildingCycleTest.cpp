#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Units/Building/WorkerBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"

namespace
{
constexpr int SAWMILL = 3;

// A role that runs the cycle and counts its ready tests; a run is "started"
// at each of them, so it sleeps until the worker returns.
class CCycleProbe final : public IWorkerBuildingRole
{
public:
    void LogicUpdate(CBuilding& building) override
    {
        if (StepCycle(building))
            ++m_iReadyTests;
    }
    void GetDrawInfo(CBuilding&, SBuildingDrawInfo&) override {}
    void Init(CBuilding& building) override
    {
        InitBase(building);
        m_byState = WAIT_FOR_WORKER;
        building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    }
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding& building, int settlerId) override
    {
        TakeWorkerIn(building, settlerId);
        ParkWorker(building, settlerId);
        StartDelay(building);
        return true;
    }
    void FillDialogInfo(CBuilding&, bool) override {}
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return 2; }

    int m_iReadyTests = 0;
};

class WorkerBuildingCycleTest : public WorkerBuildingFixture
{
protected:
    // Ticks from the worker's return to the building's next ready test.
    // The worker comes back during a tick: the first update of the ring
    // after the call is that tick's.
    int TicksToNextTest(CCycleProbe& probe, CBuilding& building, int worker)
    {
        const int before = probe.m_iReadyTests;
        probe.OnWorkerArrived(building, worker);
        for (int ticks = 0; ticks <= 5000; ++ticks)
        {
            Tick();
            if (probe.m_iReadyTests != before)
                return ticks;
        }
        return -1;
    }
};

TEST_F(WorkerBuildingCycleTest, TheDelayIsCountedOffInPeriodsOfFourteenTicks)
{
    // 14 ticks after the return, delay + 1 periods of 14, then 1 tick; a
    // type without delay tests again after 31 ticks.
    const struct
    {
        int m_iDelay;
        int m_iTicks;
    } cases[] = {{0, 31}, {3, 71}, {4, 85}, {6, 113}, {254, 3585}};
    for (const auto& c : cases)
    {
        SetDelay("BUILDING_SAWMILL", c.m_iDelay);
        const int id = GetBuildingMgr().AddBuilding(CX, CY, 1, SAWMILL, false);
        CBuilding* building = GetBuilding(id);
        ASSERT_NE(building, nullptr);
        auto owned = std::make_unique<CCycleProbe>();
        CCycleProbe& probe = *owned;
        building->ReplaceRole(std::move(owned));
        probe.Init(*building);
        const int worker = m_Settlers->Mgr().CreateSettler(CX + 3, CY + 3, 1, 10, 0);
        m_Promising.m_iPromised = worker;
        // The first update asks for the worker, who is promised: ready, and
        // nothing is scheduled until the worker is in.
        for (int i = 0; i <= IWorkerBuildingRole::FIRST_UPDATE_TICKS; ++i)
            Tick();
        ASSERT_EQ(probe.GetState(), IWorkerBuildingRole::READY);
        ASSERT_EQ(probe.m_iReadyTests, 0);
        EXPECT_EQ(TicksToNextTest(probe, *building, worker), c.m_iTicks) << "delay " << c.m_iDelay;
        // The worker is inside, hidden, drawn at the door (two cells right
        // and down of the position).
        EXPECT_TRUE(probe.IsWorkerPresent());
        EXPECT_EQ(probe.GetWorkerId(), worker);
        IEntity* parked = g_pMapObjectMgr->GetEntity(worker);
        EXPECT_FALSE(parked->HasStateFlags(EntityFlag::VISIBLE));
        EXPECT_TRUE(parked->HasStateFlags(EntityFlag::HIDDEN));
        const auto* settler = static_cast<CSettler*>(parked);
        EXPECT_EQ(settler->m_byFrameExtra, IWorkerBuildingRole::PARKED_ANIMATION);
        EXPECT_FLOAT_EQ(settler->GetRole()->GetDrawOffsetX(), 24.0f);
        EXPECT_FLOAT_EQ(settler->GetRole()->GetDrawOffsetY(), 24.0f);
        // Back from the next run: the same wait again, counted from zero.
        EXPECT_EQ(TicksToNextTest(probe, *building, worker), c.m_iTicks) << "delay " << c.m_iDelay;
        EXPECT_EQ(probe.GetState(), IWorkerBuildingRole::READY);
        building->Crush();
        for (int i = 0; i < 40; ++i)
            Tick();
    }
}
}  // namespace
