/*
 * Walks the building fields, then the two bytes of the one good.
 */
#include "WorldCore/InfoRecords/ResourceCollectorInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CResourceCollectorInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_Good);
}
