#pragma once
// What a ferry carries: gardeners, geologists, thieves, pioneers, saboteurs,
// swordsmen, bowmen, the third soldier kind, squad leaders, priests, war
// machines, carts.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CFerryLoadInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 23;
    static constexpr int COUNTS = 12;

    void VisitFields(CInfoFields& fields) override;

    int32_t m_aiCounts[COUNTS] = {};
};
