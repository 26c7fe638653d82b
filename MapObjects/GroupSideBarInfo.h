#pragma once
// The published records of the group side bar (record 25) and the spell
// side bar (record 26): filled by the unit groups, read by the dialogs
// while they handle the side-bar events. One instance of each.

#include <cstdint>

struct CGroupSideBarInfo
{
    static constexpr int32_t INFO_TYPE = 25;
    static constexpr int GROUP_COUNT = 10;

    void Clear() { *this = CGroupSideBarInfo{}; }

    int32_t m_iInfoType = INFO_TYPE;
    // Per group 1..10: 0 none, 1 soldiers, 2 specialists' category 7, 3 categories 10 and 11.
    uint8_t m_abyGroupKind[GROUP_COUNT] = {};
};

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

extern CGroupSideBarInfo g_cGroupSideBarInfo;
extern CMagicSpellSideBarInfo g_cMagicSpellSideBarInfo;
