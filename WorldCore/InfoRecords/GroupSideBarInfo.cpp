/*
 * Walks the ten group values of 32 bits each: 44 bytes with the record's kind.
 */
#include "WorldCore/InfoRecords/GroupSideBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CGroupSideBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aiGroupKind);
}
