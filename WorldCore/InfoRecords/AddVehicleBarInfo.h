#pragma once
// The workshop's side bar: three vehicle types with their orders and costs.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CAddVehicleBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 17;
    static constexpr int ENTRIES = 3;
    struct SEntry
    {
        int8_t m_cVehicleType = 0;
        int8_t m_cOrders = 0;
        int8_t m_cBoards = 0;
        int8_t m_cIronBars = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    SEntry m_aEntries[ENTRIES] = {};
};
