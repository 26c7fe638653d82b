/*
 * Holds the settler-type table in file-level arrays indexed by race and type, together with the
 * squad-leader bonuses and a fixed category table. Loading code clears the table, then fills
 * records through the writable accessor; readers get a shared zero record instead of a failure
 * when an index is out of range. The search look-up builds on that same read path.
 */
#include "Units/Settler/SettlerTypeInfo.h"

#include <array>
#include <cstddef>

#include "WorldCore/UnitTypes.h"

namespace
{
struct SCategoryPair
{
    uint8_t m_byType;
    uint8_t m_byCategory;
};

// (type, category) pairs ended by type 0; every other type is 0.
constexpr SCategoryPair CATEGORY_PAIRS[] = {
    {29, 2}, {30, 2}, {31, 2}, {32, 3}, {33, 3}, {34, 3}, {35, 4}, {36, 4}, {37, 4}, {38, 4}, {39, 4},
    {40, 4}, {41, 4}, {42, 4}, {43, 4}, {44, 5}, {45, 6}, {46, 7}, {47, 7}, {48, 7}, {49, 7}, {50, 7},
    {52, 7}, {53, 1}, {54, 4}, {55, 1}, {60, 14}, {0, 0}};

std::array<uint8_t, 64> BuildCategories()
{
    std::array<uint8_t, 64> table{};
    // Stops at the zero type, so the closing {0, 0} pair must stay last. The pair {35, 4} sets
    // table[35] to 4, while the unlisted 51 keeps 0.
    for (const SCategoryPair* pair = CATEGORY_PAIRS; pair->m_byType != 0; ++pair)
        table[pair->m_byType] = pair->m_byCategory;
    return table;
}

const std::array<uint8_t, 64> CATEGORIES = BuildCategories();

SSettlerTypeInfo s_aTypes[4][SettlerType::COUNT];
int s_aiSquadLeaderBonus[4] = {};
const SSettlerTypeInfo ZERO_RECORD{};
}  // namespace

uint8_t GetSettlerCategory(int type)
{
    return type >= 0 && type < 64 ? CATEGORIES[std::size_t(type)] : 0;
}

const SSettlerTypeInfo& GetSettlerTypeInfo(int race, int type)
{
    const SSettlerTypeInfo* record = GetSettlerTypeInfoForWrite(race, type);
    return record != nullptr ? *record : ZERO_RECORD;
}

SSettlerTypeInfo* GetSettlerTypeInfoForWrite(int race, int type)
{
    if (race < 0 || race >= 4 || type < 0 || type >= SettlerType::COUNT)
        return nullptr;
    return &s_aTypes[race][type];
}

// A bad race or type reaches the zero record, whose empty list gives null for every index. The
// pointer goes into the record's vector and dies when that record is rewritten or cleared.
const SSearchEntry* GetSettlerSearchEntry(int race, int type, int index)
{
    const std::vector<SSearchEntry>& entries = GetSettlerTypeInfo(race, type).m_Search;
    return index >= 0 && std::size_t(index) < entries.size() ? &entries[std::size_t(index)] : nullptr;
}

void ClearSettlerTypeTable()
{
    for (auto& race : s_aTypes)
        for (SSettlerTypeInfo& record : race)
            record = SSettlerTypeInfo{};
    for (int& bonus : s_aiSquadLeaderBonus)
        bonus = 0;
}

int GetSquadLeaderBonus(int race)
{
    return race >= 0 && race < 4 ? s_aiSquadLeaderBonus[race] : 0;
}

void SetSquadLeaderBonus(int race, int bonus)
{
    if (race >= 0 && race < 4)
        s_aiSquadLeaderBonus[race] = bonus;
}

int GetSoldierOrderSlot(int settlerType)
{
    if (settlerType >= SETTLER_SWORDSMAN_01 && settlerType <= SETTLER_SWORDSMAN_03)
        return settlerType - SETTLER_SWORDSMAN_01;
    if (settlerType >= SETTLER_BOWMAN_01 && settlerType <= SETTLER_BOWMAN_03)
        return 3 + settlerType - SETTLER_BOWMAN_01;
    // These three kinds share slots 6 to 8, so the second level of each gives 6 + 1 = 7.
    for (const int first : {SETTLER_MEDIC_01, SETTLER_AXEWARRIOR_01, SETTLER_BLOWGUNWARRIOR_01})
        if (settlerType >= first && settlerType <= first + 2)
            return 6 + settlerType - first;
    return settlerType == SETTLER_SQUADLEADER ? 9 : -1;
}
