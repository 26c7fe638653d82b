/*
 * Trades goods on one pile for mana, one servant trip at a time. LogicUpdate sends the servant on
 * a job when the pile holds something and marks the pile busy; OnWorkerArrived clears the mark,
 * credits the donation and starts the delay before the next trip. No update is booked while the
 * servant is out, so the cycle depends on that arrival. m_wPile, set in Init and stored with the
 * role, links all these steps.
 */
#include "Units/Building/SmallTempleRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CSmallTempleRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr uint32_t PILE_BUSY = 0x10;
constexpr int OFFERING_PILE_KIND = PileKind::DELIVER;
}  // namespace

// One field list serves both loading and storing, so the two cannot drift apart in order. A change
// here changes the stored format.
template <class TSelf, class TVisitor>
void CSmallTempleRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION);
    v.Field(self.m_wPile);
    v.Field(self.m_uReserved);
}

CSmallTempleRole::CSmallTempleRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // Whatever the stream held is dropped, so the next Store writes 0 again.
    m_uReserved = 0;
}

void CSmallTempleRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CSmallTempleRole::Init(CBuilding& building)
{
    InitBase(building);
    m_uReserved = 0;
    m_byState = WAIT_FOR_WORKER;
    // 0 stands for no pile and remains if no offering pile could be made.
    m_wPile = 0;
    for (int i = 0; i < m_pInfo->m_byPileNumber; ++i)
    {
        const SPilePlace& place = m_pInfo->m_aPile[size_t(i)];
        const int id = CreateListedPile(building, place);
        // Other listed piles are created too but not remembered. Should several be of the offering
        // kind, the last one counts.
        if (id != 0 && place.m_byType == OFFERING_PILE_KIND)
            m_wPile = uint16_t(id);
    }
    RequestWorker(building);
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

void CSmallTempleRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!StepCycle(building))
        return;
    // The pile is looked up by id at each update and may be missing; the temple then just waits.
    const CPile* pile = PileMgr::GetPile(m_wPile);
    // SendWorkerOnJob stands last because it acts: it must not run unless the servant is in, work
    // is on and the pile holds a good.
    if (m_bWorkerPresent && building.HasStateFlags(BuildingFlag::WORK) && pile && pile->GetAmount() > 0 &&
        SendWorkerOnJob(building, 0))
    {
        SetPilesBusy(building, true);
        return;
    }
    building.ScheduleUpdate(WAIT_TICKS);
}

void CSmallTempleRole::SetPilesBusy(CBuilding&, bool on)
{
    if (CPile* pile = PileMgr::GetPile(m_wPile))
    {
        if (on)
            pile->SetStateFlags(PILE_BUSY);
        else
            pile->ClearStateFlags(PILE_BUSY);
    }
}

bool CSmallTempleRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    // Cleared on the first arrival too, where no job has marked the pile; that does no harm.
    SetPilesBusy(building, false);
    // The first arrival is the servant moving in; every later one is the
    // servant back from a donation.
    if (m_bWorkerPresent)
        Service<IMagicService>().AddManaForDonation(building.GetPlayer());
    else
        TakeWorkerIn(building, settlerId);
    // Both kinds of arrival end alike, with the servant parked and the delay started, which keeps
    // the cycle going.
    ParkWorker(building, settlerId);
    StartDelay(building);
    return true;
}

void CSmallTempleRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CSmallTempleInfo& record = g_cInfoRecords.m_SmallTempleInfo;
    record.Clear();
    record.m_iKind = CSmallTempleInfo::KIND;
    // Filled in before the fields below, so that the working field set next is not overwritten by
    // the header.
    FillDialogHeader(building, record, CBuildingInfo::NO_SLIDER);
    // The temple cannot be stopped from its dialog: the field shows work on.
    record.m_byWorking = 1;
    record.m_byWorkAreaButton = m_pInfo && m_pInfo->m_iWorkingAreaRadius > 0 ? 1 : 0;
    // Without a pile the offering keeps its cleared value.
    if (const CPile* pile = PileMgr::GetPile(m_wPile))
        record.m_Offering = {uint8_t(pile->GetGood()), uint8_t(pile->GetAmount())};
    record.m_iMana = Service<IMagicService>().GetCurrentManaAmount(building.GetPlayer());
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

void CSmallTempleRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    UpdateAnimationSlots(building);
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}
