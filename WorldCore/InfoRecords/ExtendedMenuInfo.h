#pragma once
// The extended main bar: the local player's free carriers, housing, building
// materials, weapons, food, soldiers, strengths in percent and mana.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CExtendedMenuInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 37;
    static constexpr int VALUES = 11;

    void VisitFields(CInfoFields& fields) override;

    int32_t m_aiValues[VALUES] = {};
};
