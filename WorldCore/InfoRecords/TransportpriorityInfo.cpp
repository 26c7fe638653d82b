/*
 * Walks all 30 goods whatever the count says: 129 bytes with the kind.
 */
#include "WorldCore/InfoRecords/TransportpriorityInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CTransportpriorityInfo::VisitFields(CInfoFields& fields)
{
    fields(m_byValid);
    fields(m_iCount);
    fields(m_aiGoods);
}
