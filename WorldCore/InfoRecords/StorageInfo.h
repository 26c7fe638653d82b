#pragma once
// The dialog of a storage: its piles; the occupied mark and the worker are 0.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CStorageInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 6;
    static constexpr int PILES = 10;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_aPiles[PILES] = {};
};
