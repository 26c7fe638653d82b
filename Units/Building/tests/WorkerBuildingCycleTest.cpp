#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Units/Building/AnimalRanchRole.h"
#include "Units/Building/IBuildingSectorOrders.h"
#include "Units/Building/MineRole.h"
#include "Units/Building/ProductionBuildingRole.h"
#include "Units/Building/WorkUpBuildingRole.h"
#include "Units/Building/WorkerBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "WorldCore/SpiralTable.h"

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

// The tool smith's every order is endless.
class CEndlessOrders final : public IBuildingSectorOrders
{
public:
    int GetOrder(int, EGoods, int) override { return ENDLESS; }
    void LowerOrder(int, EGoods, int) override {}
    bool IsShareMode(int) override { return false; }
    int GetWeaponShare(int, int) override { return 0; }
};

TEST_F(WorkerBuildingCycleTest, EveryRoleTestsAgainAsItsDelaySays)
{
    CEndlessOrders orders;
    TScopedService<IBuildingSectorOrders> ordersSlot(&orders);
    struct SRole
    {
        const char* m_pSymbol;
        int m_iType;
        int m_aiTicks[5];  // for the delays below
    };
    const int delays[5] = {0, 3, 4, 6, 254};
    // The mine rests at least four periods.
    const SRole roles[] = {{"BUILDING_TOOLSMITH", 21, {31, 71, 85, 113, 3585}},
                           {"BUILDING_COALMINE", 17, {85, 85, 85, 113, 3585}},
                           {"BUILDING_SAWMILL", 3, {31, 71, 85, 113, 3585}},
                           {"BUILDING_ANIMALRANCH", 12, {31, 71, 85, 113, 3585}}};
    for (const SRole& r : roles)
    {
        for (int d = 0; d < 5; ++d)
        {
            LoadBuildingData(WithRomanAnimLists(
                WithRomanDelay(ReadSourceFile("data/GameData/BuildingInfo.xml"), r.m_pSymbol, delays[d]), r.m_pSymbol,
                {"JOBLIST_SAWMILLWORKER_WORK"}));
            CBuilding* building = nullptr;
            int worker = 0;
            IWorkerBuildingRole& role = AddManned<IWorkerBuildingRole>(r.m_iType, building, worker);
            for (int i = 0; i < SBuildingInfo::MAX_PILES; ++i)
                if (const int input = role.GetPileForGood(building->GetInfo().m_aPile[size_t(i)].m_byGood);
                    input != 0 && building->GetInfo().m_aPile[size_t(i)].m_byType == PileKind::DELIVER)
                    Put(input, 8);
            for (int e = 0; e < CMineRole::DIG_CELLS; ++e)
            {
                const SSpiralEntry& at = CSpiralTable::Get()[e];
                g_WorldManager.SetResource(g_WorldManager.GetCellIndex(CX + at.m_cDx, CY + at.m_cDy), 0x1F);
            }
            // The worker comes back during a tick, and is sent out again on
            // the next ready test.
            TakeJobs(worker);
            role.OnWorkerArrived(*building, worker);
            int ticks = 0;
            for (; ticks < 5000; ++ticks)
            {
                Tick();
                if (!TakeJobs(worker).empty())
                    break;
            }
            EXPECT_EQ(ticks, r.m_aiTicks[d]) << r.m_pSymbol << " delay " << delays[d];
            // The next building stands on the same cells: nothing may be left of this one.
            building->Crush();
            for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
                if (const int pile = g_WorldManager.GetPileAt(cell))
                    g_cPileMgr.DeletePile(pile);
            for (int i = 0; i < 40; ++i)
                Tick();
        }
    }
}
}  // namespace
