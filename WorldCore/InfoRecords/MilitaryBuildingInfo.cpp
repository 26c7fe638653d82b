#include "WorldCore/InfoRecords/MilitaryBuildingInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CMilitaryBuildingInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aTopSlots);
    fields(m_aOtherSlots);
}
