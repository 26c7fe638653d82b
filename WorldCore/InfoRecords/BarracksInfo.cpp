/*
 * Visits the shared building header first, then the six pile pairs.
 */
#include "WorldCore/InfoRecords/BarracksInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CBarracksInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aPiles);
}
