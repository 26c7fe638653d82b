#pragma once
// The tool smith's side bar: the sector's orders of axe, hammer, pickaxe,
// rod, scythe, shovel and saw.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CAddToolSideBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 12;
    static constexpr int TOOLS = 7;

    void VisitFields(CInfoFields& fields) override;

    uint8_t m_abyOrders[TOOLS] = {};
};
