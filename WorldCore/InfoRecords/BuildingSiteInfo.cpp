/*
 * Visits the shared building header first, then the tool, the missing materials, the piles and the
 * priority.
 */
#include "WorldCore/InfoRecords/BuildingSiteInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CBuildingSiteInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_cTool);
    fields(m_aMissing);
    fields(m_aPiles);
    fields(m_byPriority);
}
