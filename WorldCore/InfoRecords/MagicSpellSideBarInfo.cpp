/*
 * Walks eight spells of four 32-bit values, 16 bytes each: 132 bytes with the kind.
 */
#include "WorldCore/InfoRecords/MagicSpellSideBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CMagicSpellSideBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aSpells);
}

void CMagicSpellSideBarInfo::SSpell::VisitFields(CInfoFields& fields)
{
    fields(m_iSpell);
    fields(m_iCastable);
    fields(m_iCostPercent);
    fields(m_iCost);
}
