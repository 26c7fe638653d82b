/*
 * Runs a building that turns input goods into one product through a single worker. Init creates
 * the piles and schedules the first LogicUpdate. Once the shared worker cycle is ready,
 * LogicUpdate tests worker, work flag, output room and inputs, sends the worker on a job and marks
 * the input piles busy. It schedules nothing for the length of that job: OnWorkerArrived clears
 * the marks and starts the delay that leads to the next test. Piles are held as ids and looked up
 * on each use, so a pile that is gone shows up as a null pointer.
 */
#include "Units/Building/WorkUpBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CWorkUpBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr uint32_t PILE_BUSY = 0x10;
constexpr uint32_t FIRST_VERSION = 1;  // without the charcoal cycle

// The good and the amount not yet reserved: 5 lying with 2 reserved gives 3. A pile that is gone
// gives an empty pair.
SInfoPair FreePairOf(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? SInfoPair{uint8_t(pile->GetGood()), uint8_t(pile->GetAmount() - pile->GetReserved())} : SInfoPair{};
}
}  // namespace

// One field list serves both loading and storing, so the order of these calls is the stream
// layout. TSelf is const when storing. A version 1 stream has no cycle byte, and the member then
// keeps its initial 0.
template <class TSelf, class TVisitor>
void CWorkUpBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION, FIRST_VERSION);
    v.Field(self.m_byCharcoalCycle, FIELD.Since(2));
    v.Field(self.m_wOutputPile);
    v.Sequence(self.m_vInputPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES),
               [](auto& element, auto& id) { element.Field(id); });
}

CWorkUpBuildingRole::CWorkUpBuildingRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CWorkUpBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CWorkUpBuildingRole::AfterLoad(CBuilding& building) { BindInfo(building); }

void CWorkUpBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byCharcoalCycle = 0;
    m_wOutputPile = 0;
    m_vInputPiles.clear();
    for (int i = 0; i < m_pInfo->m_byPileNumber; ++i)
    {
        const SPilePlace& place = m_pInfo->m_aPile[size_t(i)];
        const int id = CreateListedPile(building, place);
        // A pile that could not be made is left out, so id 0 never enters the input list, where it
        // would block HasInputs for good.
        if (id == 0)
            continue;
        if (place.m_byType == PileKind::PRODUCTION)
            m_wOutputPile = uint16_t(id);
        else if (place.m_byType == PileKind::DELIVER)
            m_vInputPiles.push_back(uint16_t(id));
    }
    m_byState = WAIT_FOR_WORKER;
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
}

void CWorkUpBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!StepCycle(building))
        return;
    // The order matters: ChooseJob advances the charcoal counter, so it may run only after the
    // other tests have passed. Otherwise mere waiting would use up runs of the cycle.
    if (m_bWorkerPresent && building.HasStateFlags(BuildingFlag::WORK) && OutputLying() < OUTPUT_LIMIT && HasInputs() &&
        SendWorkerOnJob(building, ChooseJob()))
    {
        SetPilesBusy(building, true);
        return;
    }
    building.ScheduleUpdate(WAIT_TICKS);
}

// Workers other than the charcoal maker use entry 0. For the charcoal maker the counter goes from
// 0 to 5 over five calls that return 1; the sixth call finds 5, resets it to 0 and returns 0.
int CWorkUpBuildingRole::ChooseJob()
{
    const IEntity* worker = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(m_wWorkerId) : nullptr;
    if (!worker || worker->GetType() != CHARCOAL_MAKER)
        return 0;
    if (m_byCharcoalCycle >= CHARCOAL_RUNS)
    {
        m_byCharcoalCycle = 0;
        return 0;
    }
    ++m_byCharcoalCycle;
    return 1;
}

int CWorkUpBuildingRole::OutputLying() const
{
    const CPile* pile = PileMgr::GetPile(m_wOutputPile);
    // Reserved goods still count as lying here. Returning the limit for a missing pile makes the
    // room test in LogicUpdate fail, so no run starts without a place for the product.
    return pile ? pile->GetAmount() : OUTPUT_LIMIT;
}

bool CWorkUpBuildingRole::HasInputs() const
{
    // With an empty list this is true, so a building without input piles is held back only by its
    // other conditions.
    return std::all_of(m_vInputPiles.begin(), m_vInputPiles.end(), [](uint16_t id) {
        const CPile* pile = PileMgr::GetPile(id);
        return pile && pile->GetAmount() > pile->GetReserved();
    });
}

int CWorkUpBuildingRole::GetInputPileForGood(int good)
{
    for (const uint16_t id : m_vInputPiles)
        if (const CPile* pile = PileMgr::GetPile(id); pile && pile->GetGood() == good)
            return id;
    return 0;
}

int CWorkUpBuildingRole::GetPileForGood(int good)
{
    // Inputs are searched first, so an input pile wins if the output pile holds the same good.
    if (const int input = GetInputPileForGood(good))
        return input;
    const CPile* output = PileMgr::GetPile(m_wOutputPile);
    return output && output->GetGood() == good ? m_wOutputPile : 0;
}

void CWorkUpBuildingRole::SetPilesBusy(CBuilding&, bool on)
{
    for (const uint16_t id : m_vInputPiles)
    {
        if (CPile* pile = PileMgr::GetPile(id))
        {
            if (on)
                pile->SetStateFlags(PILE_BUSY);
            else
                pile->ClearStateFlags(PILE_BUSY);
        }
    }
}

bool CWorkUpBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    TakeWorkerIn(building, settlerId);
    ParkWorker(building, settlerId);
    StartDelay(building);
    SetPilesBusy(building, false);
    return true;
}

void CWorkUpBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CResourceUpgradeInfo& record = g_cInfoRecords.m_ResourceUpgradeInfo;
    record.Clear();
    record.m_iKind = CResourceUpgradeInfo::KIND;
    FillDialogHeader(building, record, CBuildingInfo::NO_SLIDER);
    for (size_t i = 0; i < m_vInputPiles.size() && i < size_t(CResourceUpgradeInfo::INPUTS); ++i)
        record.m_aInputs[i] = FreePairOf(m_vInputPiles[i]);
    record.m_aOutputs[0] = FreePairOf(m_wOutputPile);
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

void CWorkUpBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    UpdateAnimationSlots(building);
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}
