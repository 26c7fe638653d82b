#pragma once
// The barrack's side bar: the sector's recruitment orders by soldier kind
// and level, the squad leader order and the carriers that can be recruited.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CAddSoldierSideBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 16;
    static constexpr int KINDS = 3;
    static constexpr int LEVELS = 3;

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_aabyOrders[KINDS][LEVELS] = {};
    uint8_t m_bySquadLeaders = 0;
    // Carriers above the reserve, never below 0.
    int32_t m_iRecruitable = 0;
};
