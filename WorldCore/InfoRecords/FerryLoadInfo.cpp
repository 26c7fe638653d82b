/*
 * Hands the visitor the twelve counts as one array, told apart only by index.
 */
#include "WorldCore/InfoRecords/FerryLoadInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CFerryLoadInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aiCounts);
}
