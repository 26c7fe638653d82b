/*
 * Walks 38 pairs of two bytes: 80 bytes with the kind.
 */
#include "WorldCore/InfoRecords/StorageSideBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CStorageSideBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aGoods);
}
