/*
 * Prepares the building dialog's record for callers outside the role classes and publishes it.
 * Begin clears and heads the shared record, the caller adds its own fields, and Send publishes the
 * result, so the calls must come in that order.
 */
#include "Units/Building/BuildingDialogHeader.h"

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"

void CBuildingDialogHeader::Fill(const CBuilding& building, CBuildingInfo& record)
{
    const CBuildingMgr& mgr = GetBuildingMgr();
    record.m_byBuildingType = uint8_t(building.GetBuildingType());
    record.m_byPeople = uint8_t(building.GetRace());
    // Counted by base type, although the type shown above is the placed one.
    record.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    record.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
}

CBuildingInfoEx& CBuildingDialogHeader::Begin(const CBuilding& building)
{
    CBuildingInfoEx& record = g_cInfoRecords.m_BuildingInfoEx;
    // The record is global and keeps the last dialog's values until cleared.
    record.Clear();
    record.m_iKind = CBuildingInfoEx::KIND;
    Fill(building, record);
    return record;
}

void CBuildingDialogHeader::Send(bool refresh)
{
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), g_cInfoRecords.m_BuildingInfoEx);
}

// Follows the whole sequence for a building that shows no slider.
void CBuildingDialogHeader::ShowWithoutWork(const CBuilding& building, bool refresh)
{
    CBuildingInfoEx& record = Begin(building);
    record.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    record.m_bySlider = CBuildingInfo::NO_SLIDER;
    Send(refresh);
}
