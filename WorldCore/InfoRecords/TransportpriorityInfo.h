#pragma once
// The transport priority page: the goods of the sector near the view in the
// order they are carried; the count bounds what the dialog reads.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CTransportpriorityInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 33;
    static constexpr int GOODS = 30;

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_byValid = 0;
    int32_t m_iCount = 0;
    int32_t m_aiGoods[GOODS] = {};
};
