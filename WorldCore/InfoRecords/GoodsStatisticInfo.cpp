/*
 * Walks the mode byte, then 38 slots of 8 bytes: 309 bytes with the kind.
 */
#include "WorldCore/InfoRecords/GoodsStatisticInfo.h"

#include "WorldCore/InfoRecords/InfoFields.h"

void CGoodsStatisticInfo::VisitFields(CInfoFields& fields)
{
    fields(m_bySectorMode);
    fields(m_aSlots);
}

void CGoodsStatisticInfo::SSlot::VisitFields(CInfoFields& fields)
{
    fields(m_iGood);
    fields(m_iAmount);
}
