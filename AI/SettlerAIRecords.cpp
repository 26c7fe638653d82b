/*
 * Checks the record's runtime type, so any other kind yields 0.
 */
#include "AI/SettlerAIRecords.h"

#include "AI/EntityAIInfo.h"

int CSettlerAIRecords::GetLinkedSoldier(const IEntityAIRecord& record)
{
    const auto* info = dynamic_cast<const SEntityAIInfo*>(&record);
    return info ? info->m_wLinkedSoldier : 0;
}
