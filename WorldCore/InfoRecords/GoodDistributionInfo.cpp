/*
 * Visits the count and people, the five entries, then the marker, the good and the last sector
 * shown.
 */
#include "WorldCore/InfoRecords/GoodDistributionInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CGoodDistributionInfo::VisitFields(CInfoFields& fields)
{
    fields(m_iCount);
    fields(m_iPeople);
    fields(m_aEntries);
    fields(m_byMarker);
    fields(m_iGood);
    // The last sector shown is visited like the other fields, so a fresh record presents NO_SECTOR
    // (-1) here, not 0.
    fields(m_iShownSector);
}

void CGoodDistributionInfo::SEntry::VisitFields(CInfoFields& fields)
{
    fields(m_iBuildingType);
    fields(m_iShare);
}
