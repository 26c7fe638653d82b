#pragma once
// The dialog of a production, mine or work-up building: its input and output
// piles; the slider holds the work progress (255 without).

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CResourceUpgradeInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 3;
    static constexpr int INPUTS = 5;
    static constexpr int OUTPUTS = 10;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aInputs[INPUTS] = {};
    SInfoPair m_aOutputs[OUTPUTS] = {};
};
