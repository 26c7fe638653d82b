#pragma once
// The port's export side bar: the export mark of each good the port may send.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CPortGoodsOutBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 14;
    static constexpr int GOODS = 38;

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_abyGoods[GOODS] = {};
};
