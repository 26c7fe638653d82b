/*
 * Hands the visitor the nine order bytes as one array, then the squad leader order and the
 * recruitable count.
 */
#include "WorldCore/InfoRecords/AddSoldierSideBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CAddSoldierSideBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aabyOrders);
    fields(m_bySquadLeaders);
    fields(m_iRecruitable);
}
