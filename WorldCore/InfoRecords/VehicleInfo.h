#pragma once
// The selected vehicles: war machines, war ships and ferries with their
// numbers.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CVehicleInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 20;
    static constexpr int ENTRIES = 3;
    struct SEntry
    {
        int32_t m_iVehicleType = 0;
        int32_t m_iSelected = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    SEntry m_aEntries[ENTRIES] = {};
};
