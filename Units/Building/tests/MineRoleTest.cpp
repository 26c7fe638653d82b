#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/PersistStream.h"
#include "Units/Building/MineRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/SpiralTable.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameScriptService.h"

namespace
{
constexpr int COALMINE = 17;
constexpr int BREAD = 9, FISH = 11, MEAT = 24, COAL = 10;
constexpr uint8_t COAL_KIND = 0x10;
constexpr uint8_t IRON_KIND = 0x20;

class CLevelledGame final : public CRecordingGame
{
public:
    int GetAIPlayerLevel(int player) override { return m_Levels[player]; }
    std::map<int, int> m_Levels;
};

// The state before two draws of the game generator whose first picks spiral
// cell `cell` of the dig's 64 and whose second has the low bits `low`.
uint32_t StateForDig(int cell, int low)
{
    uint32_t inverse = 1812433253u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1812433253u * inverse;
    for (uint32_t below = 0; below < 65536; ++below)
    {
        const uint32_t first = uint32_t(cell) << 16 | below;
        if ((RandomStep(first) >> 16 & 3u) == uint32_t(low))
            return (first - 1u) * inverse;
    }
    ADD_FAILURE() << "no state for cell " << cell << " and low bits " << low;
    return 0;
}

class MineRoleTest : public WorkerBuildingFixture
{
protected:
    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        LoadBuildingData(WithRomanPiles(ReadSourceFile("data/GameData/BuildingInfo.xml"), "BUILDING_COALMINE",
                                        {"GOOD_FISH:1", "GOOD_BREAD:1", "GOOD_COAL:0"}, "JOBLIST_SAWMILLWORKER_WORK"));
        m_Mine = &AddManned<CMineRole>(COALMINE, m_pBuilding, m_iWorker);
    }

    int FoodPile(int good) const { return m_Mine->GetPileForGood(good); }
    // The resource byte of the dig's spiral cell around the mine.
    static int CellOfDig(int entry)
    {
        const SSpiralEntry& at = CSpiralTable::Get()[entry];
        return g_WorldManager.GetCellIndex(CX + at.m_cDx, CY + at.m_cDy);
    }

    CLevelledGame m_Levelled;
    TScopedService<IGameSession> m_LevelledSlot{&m_Levelled};
    CMineRole* m_Mine = nullptr;
    CBuilding* m_pBuilding = nullptr;
    int m_iWorker = 0;
};

TEST_F(MineRoleTest, InitSetsTheEatingOrderAndResourceOfTheType)
{
    EXPECT_EQ(m_Mine->GetResourceKind(), COAL_KIND);
    // Bread first, meat has no pile, fish last.
    EXPECT_EQ(m_Mine->GetFoodPiles(), (std::vector<uint16_t>{uint16_t(FoodPile(BREAD)), uint16_t(FoodPile(FISH))}));
    EXPECT_EQ(FoodPile(MEAT), 0);
    EXPECT_EQ(m_Mine->GetInputPileForGood(BREAD), 0);
    EXPECT_EQ(m_Mine->GetPileForGood(COAL), m_Mine->GetOutputPile());
    EXPECT_EQ(m_Mine->GetWorkCredit(), CMineRole::CREDIT_AT_START);
}

TEST_F(MineRoleTest, DigTableAtSetGeneratorStates)
{
    const struct
    {
        int m_iLevel;
        int m_iCell;      // the spiral entry the first draw picks
        int m_iLow;       // the low bits of the second draw
        uint8_t m_byBefore;
        bool m_bDug;
        uint8_t m_byAfter;
    } cases[] = {
        {0, 5, 3, COAL_KIND | 4, true, COAL_KIND | 3},  // four or more always yield
        {0, 63, 2, COAL_KIND | 3, true, COAL_KIND | 2},
        {0, 7, 3, COAL_KIND | 3, false, COAL_KIND | 3},
        {0, 0, 0, COAL_KIND | 1, true, COAL_KIND | 0},  // a human's mine works a cell down to 0
        {0, 9, 1, COAL_KIND | 1, false, COAL_KIND | 1},
        {0, 12, 0, IRON_KIND | 5, false, IRON_KIND | 5},  // another resource
        {0, 12, 0, COAL_KIND | 0, false, COAL_KIND | 0},
        {1, 20, 0, COAL_KIND | 1, true, COAL_KIND | 1},  // a computer player's cell stays at 1
        {3, 30, 3, COAL_KIND | 1, true, COAL_KIND | 1},  // level 3: the second draw is bound to 0
        {2, 40, 3, COAL_KIND | 2, true, COAL_KIND | 1},  // level 2: bound to 1
    };
    for (const auto& c : cases)
    {
        const int cell = CellOfDig(c.m_iCell);
        // Only this cell holds anything; the other tries find nothing.
        for (int e = 0; e < CMineRole::DIG_CELLS; ++e)
            g_WorldManager.SetResource(CellOfDig(e), 0);
        g_WorldManager.SetResource(cell, c.m_byBefore);
        m_pClock->m_uRandomState = StateForDig(c.m_iCell, c.m_iLow);
        EXPECT_EQ(m_Mine->Dig(*m_pBuilding, c.m_iLevel), c.m_bDug) << "cell " << c.m_iCell;
        EXPECT_EQ(g_WorldManager.GetResource(cell), c.m_byAfter) << "cell " << c.m_iCell;
    }
}

TEST_F(MineRoleTest, CreditForEachFoodAndComputerLevel)
{
    const struct
    {
        int m_iLevel;
        int m_iBread, m_iFish;
        int m_iOutput;   // goods on the output pile
        uint32_t m_uDraw;  // the draw of the free credit, when one is made
        int m_iCredit;
    } cases[] = {
        {0, 1, 1, 0, 0, 10},   {0, 0, 1, 0, 0, 2},         {0, 0, 0, 0, 0, 0},          {1, 0, 0, 0, 0, 0},
        {2, 1, 0, 0, 0, 15},   {2, 1, 0, 5, 0, 12},        {3, 0, 1, 3, 0, 8},          {3, 0, 0, 2, 0, 0},
        {3, 0, 0, 1, 0x3FFF, 10}, {3, 0, 0, 0, 0x4000, 0}, {2, 0, 0, 1, 0x0CCB, 5},    {2, 0, 0, 0, 0x0CCC, 0},
    };
    for (const auto& c : cases)
    {
        CPile* bread = PileMgr::GetPile(FoodPile(BREAD));
        CPile* fish = PileMgr::GetPile(FoodPile(FISH));
        bread->TakeGoods(8);
        fish->TakeGoods(8);
        bread->AddGoods(c.m_iBread);
        fish->AddGoods(c.m_iFish);
        m_Mine->SetWorkCredit(0);
        uint32_t inverse = 1812433253u;
        for (int i = 0; i < 5; ++i)
            inverse *= 2u - 1812433253u * inverse;
        m_pClock->m_uRandomState = ((c.m_uDraw << 16) - 1u) * inverse;
        const uint32_t state = m_pClock->m_uRandomState;
        EXPECT_EQ(m_Mine->Eat(c.m_iLevel, c.m_iOutput), c.m_iCredit) << "level " << c.m_iLevel;
        EXPECT_EQ(m_Mine->GetWorkCredit(), c.m_iCredit);
        // One good eaten at most, the preferred one first.
        EXPECT_EQ(bread->GetAmount(), std::max(0, c.m_iBread - 1));
        EXPECT_EQ(fish->GetAmount(), c.m_iBread > 0 ? c.m_iFish : std::max(0, c.m_iFish - 1));
        // Only a computer player above level 1 without food and with an
        // almost empty output pile draws.
        const bool draws = c.m_iLevel > 1 && c.m_iBread + c.m_iFish == 0 && c.m_iOutput < 2;
        EXPECT_EQ(m_pClock->m_uRandomState != state, draws) << "level " << c.m_iLevel;
    }
}

TEST_F(MineRoleTest, AHumansMineDigsItsFieldEmptyThenFailsAndStillEats)
{
    // A field of known total in the dig's cells.
    int total = 0;
    for (int e = 0; e < CMineRole::DIG_CELLS; ++e)
    {
        const int amount = e % 7 == 0 ? 1 + e % 5 : 0;
        g_WorldManager.SetResource(CellOfDig(e), uint8_t(amount ? COAL_KIND | amount : 0));
        total += amount;
    }
    ASSERT_GT(total, 10);
    const auto left = [] {
        int sum = 0;
        for (int e = 0; e < CMineRole::DIG_CELLS; ++e)
            sum += g_WorldManager.GetResource(CellOfDig(e)) & 0x0F;
        return sum;
    };
    CPile* bread = PileMgr::GetPile(FoodPile(BREAD));
    int dug = 0, cycles = 0, eaten = 0;
    const auto cycle = [&] {
        if (bread->GetAmount() == 0)
        {
            bread->AddGoods(8);
            eaten += 8;
        }
        ++cycles;
        return TryRun(*m_Mine, *m_pBuilding, m_iWorker);
    };
    while (left() > 0 && cycles < 20000)
        if (cycle())
            ++dug;
    EXPECT_EQ(dug, total);
    // One bread is ten cycles.
    EXPECT_EQ(10 * (eaten - bread->GetAmount()) + CMineRole::CREDIT_AT_START - m_Mine->GetWorkCredit(), cycles);
    // Nothing left: each cycle still costs its credit, and the productivity falls to 0.
    for (int i = 0; i < CMineRole::HISTORY; ++i)
    {
        const int credit = m_Mine->GetWorkCredit();
        EXPECT_EQ(cycle(), 0);
        EXPECT_EQ(m_Mine->GetWorkCredit(), credit == 0 ? 9 : credit - 1);
    }
    EXPECT_EQ(m_Mine->GetProductivity(), 0);
}

TEST_F(MineRoleTest, WithoutFoodTheMineSleepsUntilADelivery)
{
    m_Mine->SetWorkCredit(0);
    for (int i = 0; i < 40; ++i)
        Tick();
    // Asleep in the ready state: nothing wakes the building.
    EXPECT_EQ(m_Mine->GetState(), IWorkerBuildingRole::READY);
    EXPECT_FALSE(m_pBuilding->HasStateFlags(EntityFlag::SCHEDULED));
    PileMgr::GetPile(FoodPile(FISH))->AddGoods(1);
    m_Mine->OnGoodDelivered(FISH);
    for (int i = 0; i < CMineRole::DELIVERY_WAKE_TICKS + 1; ++i)
        Tick();
    EXPECT_EQ(m_Mine->GetWorkCredit(), CMineRole::OTHER_FOOD_CREDIT - 1);
    EXPECT_EQ(m_Mine->GetState(), IWorkerBuildingRole::DELAY);
}

// The scripts hear of a delivery (building type, good, 1) when they listen,
// and the role is woken as before.
class CDeliveryScripts final : public IGameScriptService
{
public:
    int GetSubscriberCount(int eventId) override { return eventId == 17 ? m_iSubscribers : 0; }
    void RaiseEvent(int eventId, int a, int b, int c) override { m_Raised.push_back({eventId, a, b, c}); }
    void RaiseEvent(int eventId, int a) override { m_Raised.push_back({eventId, a}); }
    int m_iSubscribers = 0;
    std::vector<std::vector<int>> m_Raised;
};

TEST_F(MineRoleTest, ADeliveryToTheBuildingIsScriptEventSeventeenWhenSubscribed)
{
    CDeliveryScripts scripts;
    TScopedService<IGameScriptService> slot(&scripts);
    m_Mine->SetWorkCredit(0);
    PileMgr::GetPile(FoodPile(FISH))->AddGoods(1);
    m_pBuilding->OnGoodDelivered(FISH);
    EXPECT_TRUE(scripts.m_Raised.empty());
    scripts.m_iSubscribers = 1;
    PileMgr::GetPile(FoodPile(FISH))->AddGoods(1);
    m_pBuilding->OnGoodDelivered(FISH);
    EXPECT_EQ(scripts.m_Raised, (std::vector<std::vector<int>>{{17, COALMINE, FISH, 1}}));
    for (int i = 0; i < CMineRole::DELIVERY_WAKE_TICKS + 1; ++i)
        Tick();
    EXPECT_EQ(m_Mine->GetState(), IWorkerBuildingRole::DELAY);
}

TEST_F(MineRoleTest, ProductivityIsTheMeanOfTheLastFifteenCycles)
{
    CPile* bread = PileMgr::GetPile(FoodPile(BREAD));
    bread->AddGoods(8);
    for (int e = 0; e < CMineRole::DIG_CELLS; ++e)
        g_WorldManager.SetResource(CellOfDig(e), COAL_KIND | 15);
    for (int i = 0; i < CMineRole::HISTORY; ++i)
        EXPECT_EQ(TryRun(*m_Mine, *m_pBuilding, m_iWorker), 150);
    EXPECT_EQ(m_Mine->GetProductivity(), 100);
    for (int e = 0; e < CMineRole::DIG_CELLS; ++e)
        g_WorldManager.SetResource(CellOfDig(e), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TryRun(*m_Mine, *m_pBuilding, m_iWorker), 0);
    EXPECT_EQ(m_Mine->GetProductivity(), 80);
    // A full output pile: no cycle, the credit stays.
    PileMgr::GetPile(m_Mine->GetOutputPile())->AddGoods(8);
    const int credit = m_Mine->GetWorkCredit();
    EXPECT_EQ(TryRun(*m_Mine, *m_pBuilding, m_iWorker), 0);
    EXPECT_EQ(m_Mine->GetWorkCredit(), credit);
    EXPECT_EQ(m_Mine->GetState(), IWorkerBuildingRole::READY);

    std::ostringstream out;
    m_Mine->Store(out);
    std::istringstream in(out.str());
    ASSERT_EQ(ReadUInt32(in), CMineRole::s_uClassID);
    CMineRole loaded(in);
    std::ostringstream again;
    loaded.Store(again);
    EXPECT_EQ(again.str(), out.str());
    EXPECT_EQ(loaded.GetProductivity(), 80);
    EXPECT_EQ(loaded.GetFoodPiles(), m_Mine->GetFoodPiles());
}
}  // namespace
