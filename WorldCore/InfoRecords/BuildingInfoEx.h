#pragma once
// The dialog of a building that has no dialog of its own (residence, healer,
// temples, lookout tower, eye-catcher): the building header alone.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CBuildingInfoEx final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 0;

    void VisitFields(CInfoFields& fields) override;
};
