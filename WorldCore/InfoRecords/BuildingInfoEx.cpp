/*
 * Visits the shared building header and adds no field of its own.
 */
#include "WorldCore/InfoRecords/BuildingInfoEx.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CBuildingInfoEx::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
}
