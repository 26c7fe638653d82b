#include "Units/Building/BuildingDialogHeader.h"

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "WorldCore/InfoRecords/BuildingInfoEx.h"

void CBuildingDialogHeader::Fill(const CBuilding& building, CBuildingInfo& record)
{
    const CBuildingMgr& mgr = GetBuildingMgr();
    record.m_byBuildingType = uint8_t(building.GetBuildingType());
    record.m_byPeople = uint8_t(building.GetRace());
    record.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    record.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
}

void CBuildingDialogHeader::ShowWithoutWork(const CBuilding& building, bool refresh)
{
    CBuildingInfoEx record;
    Fill(building, record);
    record.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    record.m_bySlider = CBuildingInfo::NO_SLIDER;
    Service<IBuildingDialogs>().ShowBuildingInfo(record, refresh);
}
