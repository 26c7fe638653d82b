/*
 * Walks three entries of a type and a number, 8 bytes each: 28 with the kind.
 */
#include "WorldCore/InfoRecords/VehicleInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CVehicleInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aEntries);
}

void CVehicleInfo::SEntry::VisitFields(CInfoFields& fields)
{
    fields(m_iVehicleType);
    fields(m_iSelected);
}
