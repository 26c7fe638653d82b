/*
 * Walks nine relation bytes, then 38 goods bytes: 51 with the kind.
 */
#include "WorldCore/InfoRecords/PortGoodsTradeBarInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CPortGoodsTradeBarInfo::VisitFields(CInfoFields& fields)
{
    fields(m_abyRelations);
    fields(m_abyGoods);
}
