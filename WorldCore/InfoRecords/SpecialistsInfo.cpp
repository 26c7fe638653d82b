/*
 * Walks five groups of 12 bytes: 64 bytes with the kind.
 */
#include "WorldCore/InfoRecords/SpecialistsInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CSpecialistsInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aGroups);
}
