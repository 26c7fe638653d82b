/*
 * Runs a mine from worker to ore. LogicUpdate asks StepCycle whether the rest is over, then
 * WorkCycle pays one credit, lets Dig try the cells nearby and notes the result in the history.
 * After a good dig the next update comes from the worker's return through OnWorkerArrived; after a
 * failed one WorkCycle schedules it. A mine with neither credit nor food schedules nothing and
 * relies on OnGoodDelivered to start it again. Piles are kept as ids and looked up at each use, so
 * a pile may vanish between two updates.
 */
#include "Units/Building/MineRole.h"

#include <algorithm>
#include <numeric>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/GoodTypes.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CMineRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// A building with this state bit gets no new update from a delivery.
constexpr uint32_t BEING_DESTROYED = 0x20000000;
// The building type of the first MINE_FOOD row: type 14 reads row 0 and type 18 row 4, so the rows
// must keep the order of the building types.
constexpr int FIRST_MINE = 14;

// One mine's resource and its taste in food. Init turns the food order into the order of
// m_vFoodPiles, where the first place earns the higher credit.
struct SMineFood
{
    uint8_t m_byResource;  // the resource layer's high nibble
    int m_aiFood[3];       // eating order, the preferred food first
};
// Stone, iron, gold, coal and sulfur mine.
constexpr SMineFood MINE_FOOD[] = {
    {0x50, {GOOD_BREAD, GOOD_MEAT, GOOD_FISH}}, {0x20, {GOOD_MEAT, GOOD_BREAD, GOOD_FISH}},
    {0x30, {GOOD_FISH, GOOD_BREAD, GOOD_MEAT}}, {0x10, {GOOD_BREAD, GOOD_MEAT, GOOD_FISH}},
    {0x40, {GOOD_MEAT, GOOD_BREAD, GOOD_FISH}},
};

// A computer player's chances for credit without food: below 0x4000 of a
// draw's 65536 from level 3, below 0xCCC at level 2.
constexpr uint32_t FREE_CREDIT_CHANCE = 0x4000;
// 0xCCC is 3276, about one draw in twenty, against one in four for FREE_CREDIT_CHANCE.
constexpr uint32_t LEVEL2_CREDIT_CHANCE = 0xCCC;
constexpr int FREE_CREDIT = 10;
constexpr int LOW_OUTPUT = 4;  // fewer goods than this earn a computer player 3 more
// Credit without food is drawn for only while fewer goods than this lie on the output pile, that
// is 0 or 1.
constexpr int EMPTY_OUTPUT = 2;

// A pile that is gone counts as full.
int GoodsLying(int pileId)
{
    // Returning the limit makes the room test in LogicUpdate fail, so no cycle starts without a
    // place for the ore.
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetAmount() : CMineRole::OUTPUT_LIMIT;
}

SInfoPair PairOf(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? SInfoPair{uint8_t(pile->GetGood()), uint8_t(pile->GetAmount())} : SInfoPair{};
}
}  // namespace

// Loading and storing both run through this one list, so the two cannot drift apart. Changing the
// order or width of a field changes the saved format.
template <class TSelf, class TVisitor>
void CMineRole::Fields(TSelf& self, TVisitor& v)
{
    const auto id = [](auto& element, auto& value) { element.Field(value); };
    // Fills three 16-bit places in the stream: zeros when stored, and whatever is read back is
    // dropped.
    uint16_t reserved = 0;
    v.Version(OWN_VERSION);
    v.Field(self.m_byResourceKind);
    v.Field(self.m_byWorkCredit);
    v.Field(self.m_wOutputPile);
    for (int i = 0; i < 3; ++i)
        v.Field(reserved);
    v.Sequence(self.m_vInputPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES), id);
    v.Sequence(self.m_vFoodPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES), id);
    for (auto& result : self.m_abyHistory)
        v.Field(result);
}

// The base part leaves the stream before the mine's own fields, the order in which Store wrote
// them.
CMineRole::CMineRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CMineRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CMineRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = WAIT_FOR_WORKER;
    m_byCounter = 0;
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    m_wOutputPile = 0;
    m_vInputPiles.clear();
    m_abyHistory.fill(0);
    for (int i = 0; i < m_pInfo->m_byPileNumber; ++i)
    {
        const SPilePlace& place = m_pInfo->m_aPile[size_t(i)];
        const int id = CreateListedPile(building, place);
        // A pile that could not be made is left out; if it was the production pile, m_wOutputPile
        // keeps its 0.
        if (id == 0)
            continue;
        if (place.m_byType == PileKind::PRODUCTION)
            m_wOutputPile = uint16_t(id);
        else if (place.m_byType == PileKind::DELIVER)
            m_vInputPiles.push_back(uint16_t(id));
    }
    m_byWorkCredit = CREDIT_AT_START;
    m_vFoodPiles.clear();
    m_byResourceKind = 0;
    // This touches the one global record that mines and production buildings both fill, not state
    // of this mine.
    g_cInfoRecords.m_ResourceUpgradeInfo.m_bySlider = 0;
    // A type outside the table keeps resource kind 0 and gets no food piles.
    const int mine = building.GetBuildingType() - FIRST_MINE;
    if (mine >= 0 && size_t(mine) < std::size(MINE_FOOD))
    {
        m_byResourceKind = MINE_FOOD[mine].m_byResource;
        for (const int food : MINE_FOOD[mine].m_aiFood)
        {
            // The table decides the order, not the creation of the piles. With bread in pile 7,
            // meat in 8 and fish in 9, the iron mine's list becomes 8, 7, 9.
            const auto pile = std::find_if(m_vInputPiles.begin(), m_vInputPiles.end(), [food](uint16_t id) {
                const CPile* p = PileMgr::GetPile(id);
                return p && p->GetGood() == food;
            });
            if (pile != m_vInputPiles.end())
                m_vFoodPiles.push_back(*pile);
        }
    }
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

void CMineRole::LogicUpdate(CBuilding& building)
{
    // Stands before the cycle test so that an open dialog is refreshed on resting updates too.
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!StepCycle(building, MINIMUM_DELAY))
        return;
    // Seven goods on the output pile still allow a cycle, eight do not. A mine held up here asks
    // again after WAIT_TICKS, unlike one without food.
    if (m_bWorkerPresent && building.HasStateFlags(BuildingFlag::WORK) && GoodsLying(m_wOutputPile) < OUTPUT_LIMIT)
        WorkCycle(building);
    else
        building.ScheduleUpdate(WAIT_TICKS);
}

void CMineRole::WorkCycle(CBuilding& building)
{
    const int level = Service<IGameSession>().GetAIPlayerLevel(building.GetPlayer());
    // Food is touched only at zero credit, so for a human player one preferred food carries ten
    // cycles and another food two.
    if (m_byWorkCredit == 0)
        Eat(level, GoodsLying(m_wOutputPile));
    // Without food the mine sleeps until a delivery wakes it.
    if (m_byWorkCredit == 0)
        return;
    // Paid before the dig, so a failed dig costs as much as a good one. The return above keeps the
    // byte from wrapping below zero.
    --m_byWorkCredit;
    if (Dig(building, level))
    {
        Record(DUG);
        // Without its job list the worker would never come back to wake
        // the mine: it rests as after a failed dig.
        if (!SendWorkerOnJob(building, 0))
            building.ScheduleUpdate(DELAY_PERIOD_TICKS);
    }
    else
    {
        Record(0);
        building.ScheduleUpdate(DELAY_PERIOD_TICKS);
    }
    // Both outcomes begin a fresh rest, counted from zero by the coming updates.
    m_byState = DELAY;
    m_byCounter = 0;
}

int CMineRole::Eat(int level, int outputLying)
{
    int gain = 0;
    for (size_t i = 0; i < m_vFoodPiles.size(); ++i)
    {
        CPile* pile = PileMgr::GetPile(m_vFoodPiles[i]);
        // Reserved goods are left lying: with 2 goods and 2 reserved the mine passes on to its
        // next food.
        if (pile && pile->GetAmount() > pile->GetReserved())
        {
            pile->TakeGoods(1);
            gain = i == 0 ? PREFERRED_FOOD_CREDIT : OTHER_FOOD_CREDIT;
            break;
        }
    }
    int credit = gain;
    if (level > 1)
    {
        // At level 3 with 3 goods lying, a preferred food gives 10 + 3 + 3 = 16; with 5 lying,
        // another food gives 2 + 3 = 5.
        if (gain > 0)
            credit = gain + level + (outputLying < LOW_OUTPUT ? 3 : 0);
        else if (outputLying >= EMPTY_OUTPUT)
            credit = 0;
        else if (level >= 3)
            credit = GameRandomDraw() < FREE_CREDIT_CHANCE ? FREE_CREDIT : 0;
        else
            credit = GameRandomDraw() < LEVEL2_CREDIT_CHANCE ? level + 3 : 0;
    }
    // The credit is a byte: 250 + 16 is held at 255 instead of wrapping to 10. The returned gain
    // is not cut.
    m_byWorkCredit = uint8_t(std::min(255, m_byWorkCredit + credit));
    return credit;
}

// The level shapes a dig in three ways: the number of tries, how poor a cell may still yield, and
// whether a cell can be emptied. Levels 0 and 1 get one try; from level 2 there are as many tries
// as the level.
bool CMineRole::Dig(const CBuilding& building, int level)
{
    const int tries = level > 1 ? level : 1;
    // At level 0 a cell can be dug down to nothing; at other levels its last unit stays and can be
    // dug again.
    const int floor = level != 0 ? 1 : 0;
    const int bound = level < 2 ? 3 : level == 2 ? 1 : 0;
    for (int t = 0; t < tries; ++t)
    {
        // The mask gives 0 to 63 and works only while DIG_CELLS is a power of two.
        const SSpiralEntry& at = CSpiralTable::Get()[int(GameRandomDraw() & (DIG_CELLS - 1))];
        const int x = building.GetX() + at.m_cDx;
        const int y = building.GetY() + at.m_cDy;
        // A cell off the map uses up the try, as does one of another resource below.
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        const uint8_t resource = g_WorldManager.GetResource(cell);
        if ((resource & 0xF0) != m_byResourceKind)
            continue;
        const int amount = resource & 0x0F;
        // With bound 3, amount 1 yields on one draw in four, amount 2 on two, and 4 or more
        // always. Level 2 caps the draw at 1, so amount 2 is enough; from level 3 one unit is. An
        // empty cell yields nothing at any level.
        const int chance = std::min(int(GameRandomDraw() & 3), bound);
        if (chance < amount)
        {
            // The kind in the high nibble is kept: at level 0, 0x51 becomes 0x50, while at level 1
            // it stays 0x51.
            g_WorldManager.SetResource(cell, uint8_t((resource & 0xF0) | (amount > floor ? amount - 1 : floor)));
            return true;
        }
    }
    return false;
}

void CMineRole::Record(uint8_t result)
{
    // Moves the oldest result to the end, where the new one overwrites it.
    std::rotate(m_abyHistory.begin(), m_abyHistory.begin() + 1, m_abyHistory.end());
    m_abyHistory.back() = result;
}

int CMineRole::GetProductivity() const
{
    // The division is by all 15 places, so a new mine climbs from 0: three digs give 300 / 15 =
    // 20.
    return std::accumulate(m_abyHistory.begin(), m_abyHistory.end(), 0) / HISTORY;
}

// Input piles are searched before the output pile; 0 means that no pile holds the good.
int CMineRole::GetPileForGood(int good)
{
    for (const uint16_t id : m_vInputPiles)
        if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == good)
            return id;
    const CPile* output = PileMgr::GetPile(m_wOutputPile);
    return output && output->GetGood() == good ? m_wOutputPile : 0;
}

void CMineRole::OnGoodDelivered(int)
{
    // The good does not matter here. The building is looked up again because the call brings none,
    // and it may be gone.
    CBuilding* building = GetBuilding(m_wBuildingId);
    if (building && !building->HasStateFlags(BEING_DESTROYED))
        building->ScheduleUpdate(DELIVERY_WAKE_TICKS);
}

bool CMineRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    TakeWorkerIn(building, settlerId);
    // The Roman mines show their miner on the building's own cell.
    ParkWorker(building, settlerId, building.GetRace() != 0);
    // Besides starting the rest, this schedules the update that WorkCycle left out after a good
    // dig.
    m_byState = DELAY;
    m_byCounter = 0;
    building.ScheduleUpdate(DELAY_PERIOD_TICKS);
    return true;
}

void CMineRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CResourceUpgradeInfo& record = g_cInfoRecords.m_ResourceUpgradeInfo;
    // The record is shared, so what another building left in it must go first. Input piles beyond
    // INPUTS are not shown.
    record.Clear();
    record.m_iKind = CResourceUpgradeInfo::KIND;
    FillDialogHeader(building, record, uint8_t(GetProductivity()));
    for (size_t i = 0; i < m_vInputPiles.size() && i < size_t(CResourceUpgradeInfo::INPUTS); ++i)
        record.m_aInputs[i] = PairOf(m_vInputPiles[i]);
    record.m_aOutputs[0] = PairOf(m_wOutputPile);
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

void CMineRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    UpdateAnimationSlots(building);
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}
