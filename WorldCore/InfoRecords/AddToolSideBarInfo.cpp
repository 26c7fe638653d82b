/*
 * Hands the visitor all seven tool orders as one array.
 */
#include "WorldCore/InfoRecords/AddToolSideBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CAddToolSideBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_abyOrders);
}
