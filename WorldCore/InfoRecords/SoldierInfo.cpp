/*
 * Walks eleven groups of 12 bytes, then three 32-bit values: 148 bytes with the kind.
 */
#include "WorldCore/InfoRecords/SoldierInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CSoldierInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aGroups);
    fields(m_iOffensivePercent);
    fields(m_iDefensivePercent);
    fields(m_iMana);
}
