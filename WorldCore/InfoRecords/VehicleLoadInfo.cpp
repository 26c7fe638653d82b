/*
 * Walks 20 slots of 12 bytes, four single bytes and two 32-bit values: 256 bytes with the kind.
 */
#include "WorldCore/InfoRecords/VehicleLoadInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CVehicleLoadInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aSlots);
    fields(m_byCanFound);
    fields(m_byFoundationCart);
    fields(m_byCanBecomeFoundationCart);
    // Takes its byte in the written record; without it the two values below would move.
    fields(m_byUnused);
    fields(m_iFoundationLoad);
    fields(m_iFoundationCapacity);
}

void CVehicleLoadInfo::SSlot::VisitFields(CInfoFields& fields)
{
    fields(m_iType);
    fields(m_iAmount);
    fields(m_iOnTheWay);
}
