/*
 * Hands the visitor the five unit groups as one array.
 */
#include "WorldCore/InfoRecords/CommandedUnitsInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CSpecialistsInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aGroups);
}
