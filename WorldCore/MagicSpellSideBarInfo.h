#pragma once
// The published record of the spell side bar (record 26): filled by the
// unit groups from the magic, read by the dialogs while they handle the
// side-bar events. One instance.

#include <cstdint>

struct CMagicSpellSideBarInfo
{
    static constexpr int32_t INFO_TYPE = 26;
    static constexpr int SPELL_COUNT = 8;

    struct SSpell
    {
        int32_t m_iSpell = 0;
        int32_t m_iCastable = 0;
        int32_t m_iCostPercent = 0;  // of the current mana; 0 without mana
        int32_t m_iCost = 0;
    };

    void Clear() { *this = CMagicSpellSideBarInfo{}; }

    int32_t m_iInfoType = INFO_TYPE;
    SSpell m_aSpells[SPELL_COUNT] = {};
};

extern CMagicSpellSideBarInfo g_cMagicSpellSideBarInfo;
