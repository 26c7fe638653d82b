/*
 * Walks the mode byte, seven 32-bit figures and 36 rows of 8 bytes: 321 bytes with the kind.
 */
#include "WorldCore/InfoRecords/SettlerStatisticInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CSettlerStatisticInfo::VisitFields(CInfoFields& fields)
{
    fields(m_bySectorMode);
    fields(m_iCapacity);
    fields(m_iBaseCapacity);
    fields(m_iResidenceBeds);
    fields(m_iActiveCarriers);
    fields(m_iInactiveCarriers);
    fields(m_iShownActiveCarriers);
    fields(m_iShownInactiveCarriers);
    // Clearing zeroes the types in the rows as well as the counts, so types written in beforehand
    // are lost.
    fields(m_aRows);
}

void CSettlerStatisticInfo::SRow::VisitFields(CInfoFields& fields)
{
    fields(m_iType);
    fields(m_iCount);
}
