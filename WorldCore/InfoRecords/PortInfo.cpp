/*
 * Walks the building fields, then 15 piles of two bytes each.
 */
#include "WorldCore/InfoRecords/PortInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CPortInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aPiles);
}
