/*
 * Walks the mode byte, then four entries of 6 bytes each, written without padding: 29 bytes with
 * the kind.
 */
#include "WorldCore/InfoRecords/WeaponSideBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CWeaponSideBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_bySharesMode);
    fields(m_aEntries);
}

void CWeaponSideBarInfo::SEntry::VisitFields(CInfoFields& fields)
{
    fields(m_byGood);
    fields(m_iValue);
    fields(m_bySharePercent);
}
