#pragma once
// The port's trade side bar: the owner's trade relation to each player slot
// (slot 0 stays 0) and the port's trade setting of each good.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CPortGoodsTradeBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 13;
    static constexpr int SLOTS = 9;
    static constexpr int GOODS = 38;

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_abyRelations[SLOTS] = {};
    uint8_t m_abyGoods[GOODS] = {};
};
