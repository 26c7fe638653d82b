#pragma once
// The settler-type data: per people and settler type 0..60 the role kind,
// health, fighting values, tool, search entries and the job lists the roles
// start by index, read from GameData\settlerValues.xml; and the built-in
// category of every settler type 0..63. Every access checks its index: a
// type outside the table reads as the zero record.

#include <cstdint>
#include <vector>

namespace SettlerType
{
constexpr int CARRIER = 1;
constexpr int BUILDER = 3;
constexpr int SQUADLEADER = 44;
constexpr int MEDIC_01 = 35;
constexpr int DONKEY = 60;
constexpr int LAST = 60;
constexpr int COUNT = 61;
constexpr int PLACEHOLDER = 62;
constexpr int DOOR_GUARD = 63;
}  // namespace SettlerType

namespace SettlerCategory
{
constexpr uint8_t WORKER = 0;
constexpr uint8_t DOOR_GUARD = 13;
}  // namespace SettlerCategory

struct SSearchEntry
{
    uint8_t m_bySearchType = 0;  // 1..24; the test function is the search table's
    int8_t m_cDx = 0;
    int8_t m_cDy = 0;
};

struct SSettlerTypeInfo
{
    uint8_t m_byRole = 0;
    uint8_t m_bySpeed = 0;
    uint8_t m_byHealth = 0;
    uint8_t m_byDamage = 0;
    uint8_t m_byArmor = 0;
    uint8_t m_byTool = 0;
    uint8_t m_byOther = 0;
    uint8_t m_byMisc = 0;
    std::vector<SSearchEntry> m_Search;
    std::vector<uint8_t> m_AnimLists;
    uint8_t m_byDamage2 = 0;
    uint8_t m_byDamage3 = 0;
};

// Category of a settler type; 0 outside 0..63.
uint8_t GetSettlerCategory(int type);

// The record of (race, type); the zero record for an index outside 0..3,
// 0..60.
const SSettlerTypeInfo& GetSettlerTypeInfo(int race, int type);
SSettlerTypeInfo* GetSettlerTypeInfoForWrite(int race, int type);
// Search entry `index` of (race, type), null past the type's list.
const SSearchEntry* GetSettlerSearchEntry(int race, int type, int index);
// Every record back to zero.
void ClearSettlerTypeTable();

// The economy sector's soldier order slot of a soldier type: swordsmen of
// levels 1-3 0..2, bowmen 3..5, the third kinds 6..8, the squad leader 9;
// -1 for every other type. An order of 100 has no limit.
int GetSoldierOrderSlot(int settlerType);
constexpr int UNLIMITED_SOLDIER_ORDER = 100;

// Squad-leader bonus per race in 1/256.
int GetSquadLeaderBonus(int race);
void SetSquadLeaderBonus(int race, int bonus);
