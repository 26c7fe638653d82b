/*
 * Walks five entries, the free carriers and the valid mark: 94 bytes with the kind.
 */
#include "WorldCore/InfoRecords/SettlerProductionInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CSettlerProductionInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aEntries);
    fields(m_iFreeCarriers);
    fields(m_byValid);
}

void CSettlerProductionInfo::SEntry::VisitFields(CInfoFields& fields)
{
    fields(m_iType);
    fields(m_iCount);
    fields(m_iOrder);
    // A single byte between 32-bit values: written without padding, an entry takes 17 bytes.
    fields(m_byToolThere);
    fields(m_iToolStock);
}
