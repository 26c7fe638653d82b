/*
 * Walks one byte per good: 42 bytes with the kind.
 */
#include "WorldCore/InfoRecords/PortGoodsOutBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CPortGoodsOutBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_abyGoods);
}
