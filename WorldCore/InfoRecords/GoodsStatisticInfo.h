#pragma once
// The goods page: the local player's goods or those of the sector near the
// view; slot g holds good g, the last slot stays empty.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CGoodsStatisticInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 32;
    static constexpr int SLOTS = 38;
    struct SSlot
    {
        int32_t m_iGood = 0;
        int32_t m_iAmount = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_bySectorMode = 0;
    SSlot m_aSlots[SLOTS] = {};
};
