#pragma once
// The dialog of a workshop: its piles and the vehicle being built.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CVehicleProductionInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 9;
    static constexpr int PILES = 5;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aPiles[PILES] = {};
    int32_t m_iProgress = 0;
    int32_t m_iVehicleType = 0;
};
