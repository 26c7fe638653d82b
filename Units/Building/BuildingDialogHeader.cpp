#include "Units/Building/BuildingDialogHeader.h"

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/InfoRecords/BuildingInfo.h"

SBuildingDialogHeader SBuildingDialogHeader::Of(const CBuilding& building)
{
    const CBuildingMgr& mgr = GetBuildingMgr();
    SBuildingDialogHeader header;
    header.m_byBuildingType = uint8_t(building.GetBuildingType());
    header.m_byPeople = uint8_t(building.GetRace());
    header.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    header.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
    return header;
}
