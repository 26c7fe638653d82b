#pragma once
// The dialog of a port: its goods piles. A port variant reports the counts
// of the plain port.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CPortInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 5;
    static constexpr int PILES = 15;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aPiles[PILES] = {};
};
