/*
 * Hands the visitor the seven entries as one array; each entry lists its good before the two
 * totals.
 */
#include "WorldCore/InfoRecords/EconomyGameInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CEconomyGameInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aEntries);
}

void CEconomyGameInfo::SEntry::VisitFields(CInfoFields& fields)
{
    fields(m_iGood);
    fields(m_iTeamOne);
    fields(m_iOthers);
}
