/*
 * Walks the building fields, then five input and ten output piles: 30 bytes of its own.
 */
#include "WorldCore/InfoRecords/ResourceUpgradeInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CResourceUpgradeInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aInputs);
    fields(m_aOutputs);
}
