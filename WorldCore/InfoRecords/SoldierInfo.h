#pragma once
// The selected soldiers: per kind and level, then squad leaders and priests,
// the owner's strengths in percent and its mana.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CSoldierInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 18;
    static constexpr int GROUPS = 11;

    // A statistic value in 1/256 as the record's percent.
    static int32_t StrengthPercent(int32_t value256) { return int32_t(int64_t(value256) * 100 >> 8); }

    void VisitFields(CInfoFields& fields) override;

    // Swordsmen, bowmen and the people's third kind by level 1..3, then
    // squad leaders and priests.
    SInfoUnitGroup m_aGroups[GROUPS] = {};
    int32_t m_iOffensivePercent = 0;
    int32_t m_iDefensivePercent = 0;
    int32_t m_iMana = 0;
};
