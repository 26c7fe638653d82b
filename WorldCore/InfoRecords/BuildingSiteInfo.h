#pragma once
// The construction site's dialog. The header's worker byte holds the worker
// the finished building needs as a signed value (negated when the sector has
// none), the tool byte that worker's tool (negated when the piles hold none).

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CBuildingSiteInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 1;
    static constexpr int MATERIALS = 3;

    void VisitFields(CInfoFields& fields) override;

    int8_t m_cTool = 0;
    // Boards, stones, gold bars: the amount still to come, negated when the
    // sector's stock is smaller; (0, 0) when none is needed.
    SInfoSignedPair m_aMissing[MATERIALS] = {};
    // The builders' and diggers' piles.
    SInfoSignedPair m_aPiles[MATERIALS] = {};
    uint8_t m_byPriority = 0;
};
