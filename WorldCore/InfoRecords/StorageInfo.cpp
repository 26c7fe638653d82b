/*
 * Walks the building fields, then ten piles of two bytes each.
 */
#include "WorldCore/InfoRecords/StorageInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CStorageInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aPiles);
}
