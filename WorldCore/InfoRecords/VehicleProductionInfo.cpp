/*
 * Walks the building fields, then five piles, the progress and the vehicle type: 18 bytes of its
 * own.
 */
#include "WorldCore/InfoRecords/VehicleProductionInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CVehicleProductionInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aPiles);
    fields(m_iProgress);
    fields(m_iVehicleType);
}
