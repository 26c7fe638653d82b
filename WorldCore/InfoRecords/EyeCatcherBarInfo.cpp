/*
 * Hands the visitor the twelve menu entries as one array.
 */
#include "WorldCore/InfoRecords/EyeCatcherBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CEyeCatcherBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aEntries);
}
