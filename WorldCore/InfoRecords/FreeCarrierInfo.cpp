/*
 * Visits the three carrier numbers, then the diggers and the builders through the same nested
 * field list, and the valid byte last.
 */
#include "WorldCore/InfoRecords/FreeCarrierInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CFreeCarrierInfo::VisitFields(CInfoFields& fields)
{
    fields(m_iCarriers);
    fields(m_iReserve);
    fields(m_iFreeCarriers);
    fields(m_Diggers);
    fields(m_Builders);
    fields(m_byValid);
}

void CFreeCarrierInfo::SWorkers::VisitFields(CInfoFields& fields)
{
    fields(m_iCount);
    fields(m_iOrder);
    fields(m_iToolThere);
    fields(m_iToolStock);
}
