/*
 * Visits the menu number and its switch ahead of the ten entries.
 */
#include "WorldCore/InfoRecords/BuildingMenu.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void SBuildingMenu::VisitFields(CInfoFields& fields)
{
    fields(m_byMenu);
    fields(m_byGlobal);
    fields(m_aEntries);
}
