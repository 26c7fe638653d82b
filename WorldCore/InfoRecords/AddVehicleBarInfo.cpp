/*
 * Hands the visitor the three entries as one array, while each entry lists its own four bytes:
 * type, orders, then the two costs.
 */
#include "WorldCore/InfoRecords/AddVehicleBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CAddVehicleBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_aEntries);
}

void CAddVehicleBarInfo::SEntry::VisitFields(CInfoFields& fields)
{
    fields(m_cVehicleType);
    fields(m_cOrders);
    fields(m_cBoards);
    fields(m_cIronBars);
}
