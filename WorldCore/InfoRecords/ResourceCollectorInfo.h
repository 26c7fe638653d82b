#pragma once
// The dialog of a gathering or farming building: the good it lacks or works on.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CResourceCollectorInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 2;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_Good;
};
