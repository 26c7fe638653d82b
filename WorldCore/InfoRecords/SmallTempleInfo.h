#pragma once
// The dialog of a small temple: the good it takes and the owner's mana.

#include <cstdint>

#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/InfoRecords/InfoExchange.h"

class CSmallTempleInfo final : public CBuildingInfo, public CInfoExchange
{
public:
    static constexpr int32_t KIND = 8;

    void VisitFields(CInfoFields& fields) override;

    SInfoPair m_Offering;
    int32_t m_iMana = 0;
};
