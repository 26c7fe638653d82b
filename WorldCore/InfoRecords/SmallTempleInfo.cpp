/*
 * Walks the building fields, then the offering's two bytes and the 32-bit mana.
 */
#include "WorldCore/InfoRecords/SmallTempleInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CSmallTempleInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_Offering);
    fields(m_iMana);
}
