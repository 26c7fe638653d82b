#pragma once
// The dialog of a military building: a slot per place, the top places (ranged
// soldiers) first. A slot is (settler type, health percent): type 254 a
// wanted place not yet called, 255 a soldier on the way, 0 beyond the wish.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CMilitaryBuildingInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 4;
    static constexpr int SLOTS = 10;
    static constexpr uint8_t WANTED = 254;
    static constexpr uint8_t ON_THE_WAY = 255;

    // A soldier's health in percent of its type's maximum: 100 when the
    // maximum is 0 or the health above it.
    static uint8_t HealthPercent(int health, int maximum);

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aTopSlots[SLOTS] = {};
    SInfoPair m_aOtherSlots[SLOTS] = {};
};
