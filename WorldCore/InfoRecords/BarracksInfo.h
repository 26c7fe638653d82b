#pragma once
// The dialog of a barrack: one pair per input pile.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CBarracksInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 7;
    static constexpr int PILES = 6;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aPiles[PILES] = {};
};
