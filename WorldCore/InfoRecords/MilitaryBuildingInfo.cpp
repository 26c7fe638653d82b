/*
 * Walks the building fields and both rows of slots, and works out the health percent of a soldier.
 */
#include "WorldCore/InfoRecords/MilitaryBuildingInfo.h"

#include <algorithm>

#include "WorldCore/InfoRecords/InfoFields.h"

void CMilitaryBuildingInfo::VisitFields(CInfoFields& fields)
{
    VisitBuildingFields(fields);
    fields(m_aTopSlots);
    fields(m_aOtherSlots);
}

uint8_t CMilitaryBuildingInfo::HealthPercent(int health, int maximum)
{
    // Returning here also keeps a zero maximum out of the division below.
    if (maximum <= 0 || health >= maximum)
        return 100;
    // Rounded down, so 0 to 99: 33 of 80 gives 41, a negative health 0. The 64 bits keep the
    // product from overflowing.
    return uint8_t(int64_t(std::max(health, 0)) * 100 / maximum);
}
