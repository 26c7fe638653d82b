/*
 * Gives the building records their common header visit and the narrowing of counts to a byte.
 */
#include "WorldCore/InfoRecords/BuildingInfo.h"

#include <algorithm>

#include "WorldCore/InfoRecords/InfoFields.h"

// The clamp must come before the cast: 300 gives 255 where a bare cast gives 44, and -1 gives 0
// instead of 255.
uint8_t CBuildingInfo::CountByte(int count) { return uint8_t(std::clamp(count, 0, 255)); }

void CBuildingInfo::VisitBuildingFields(CInfoFields& fields)
{
    fields(m_byBuildingType);
    fields(m_byPeople);
    fields(m_byOccupied);
    fields(m_byStopButton);
    fields(m_byWorking);
    fields(m_byWorkAreaButton);
    fields(m_bySlider);
    fields(m_bySites);
    fields(m_byFinished);
    fields(m_byWorkerType);
}
