#pragma once
// The spell side bar: per spell how often the owner can cast it and its cost.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CMagicSpellSideBarInfo final : public CInfoExchange
{
public:
    static constexpr int32_t KIND = 26;
    static constexpr int SPELLS = 8;
    struct SSpell
    {
        int32_t m_iSpell = 0;
        int32_t m_iCastable = 0;
        int32_t m_iCostPercent = 0;  // of the current mana; 0 without mana
        int32_t m_iCost = 0;
        void VisitFields(CInfoFields& fields);
    };

    void VisitFields(CInfoFields& fields) override;

    SSpell m_aSpells[SPELLS] = {};
};
