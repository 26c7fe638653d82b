/*
 * Builds the priests' magic numbers in layers: the constructor copies the built-in tables, Read
 * lays the keys of a configuration over them, and Freeze publishes the finished table as the one
 * shared instance that Frozen hands out. The stored numbers stay as configured; where a value has
 * a range, its getter applies it at each read, so the limits hold whatever the source. Code that
 * calls Frozen before the first Freeze sees the built-in values.
 */
#include "WorldCore/MagicTable.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigVar.h"
#include "BaseLib/TraceF.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* SECTION = "Magic";
// Indexed by the people number and appended to the key names, so the costs of people 1 are read
// from SpellCostsViking. The order must match the rows of the default tables.
constexpr const char* PEOPLE_NAMES[CMagicTable::PEOPLE_COUNT] = {"Roman", "Viking", "Maya"};
constexpr int LAST_GOOD = 37;
constexpr int LAST_EFFECT = 85;
constexpr int LAST_SOUND = 96;
constexpr int LONGEST_DURATION_SECONDS = 600;

using TSpells = int[CMagicTable::SPELL_COUNT];

// DEFAULTS fills this by position, so the members must keep the order of its rows; as each row is
// an int array of the same size, a swap would compile unnoticed.
struct SDefaults
{
    TSpells m_aiEffect;
    TSpells m_aiSound;
    TSpells m_aiCost;
    TSpells m_aiRadius;
    TSpells m_aiLimitMin;
    TSpells m_aiLimitMax;
    TSpells m_aiDuration;  // seconds
};

// Column n belongs to spell n: the Viking attack spell, number 5, has effect 33, sound 70 and cost
// 40.
constexpr SDefaults DEFAULTS[CMagicTable::PEOPLE_COUNT] = {
    // Roman
    {{24, 27, 48, 30, 39, 49, 35, 36},
     {65, 67, 74, 64, 72, 75, 68, 83},
     {10, 20, 15, 30, 20, 40, 20, 30},
     {8, 8, 8, 8, 8, 8, 8, 8},
     {3, 10, 40, 10, 10, 10, 10, 40},
     {5, 10, 60, 10, 10, 10, 10, 60},
     {20, 20, 20, 20, 20, 20, 20, 20}},
    // Viking
    {{24, 27, 42, 30, 44, 33, 46, 0},
     {65, 67, 73, 64, 82, 70, 60, 62},
     {10, 20, 30, 30, 20, 40, 20, 40},
     {8, 8, 50, 8, 8, 8, 8, 8},
     {3, 10, 3, 10, 10, 10, 10, 10},
     {5, 10, 6, 10, 10, 10, 10, 10},
     {20, 20, 50, 20, 20, 20, 20, 20}},
    // Maya
    {{24, 27, 37, 30, 38, 40, 41, 47},
     {65, 67, 66, 64, 0, 84, 81, 71},
     {10, 20, 30, 30, 20, 40, 20, 40},
     {8, 8, 8, 8, 8, 8, 8, 8},
     {3, 10, 10, 10, 10, 10, 10, 4},
     {5, 10, 10, 10, 10, 10, 10, 8},
     {20, 20, 20, 20, 20, 20, 20, 0}},
};

// The divine present is the same for every people.
constexpr TSpells PRESENT_GOODS = {7, 32, 20, 14, 34, 8, 25, 18};
// Cumulative bounds: equal steps of 125 up to 1000 give the eight goods equal shares. Changing one
// bound shifts the shares on both sides of it.
constexpr TSpells PRESENT_CHANCES = {125, 250, 375, 500, 625, 750, 875, 1000};
constexpr TSpells PRESENT_AMOUNTS = {8, 8, 6, 6, 4, 4, 4, 4};

// Source and destination of the convert-good and terrain spells per people.
constexpr int CONVERT_DEFAULTS[CMagicTable::PEOPLE_COUNT][2] = {{11, 32}, {32, 20}, {7, 14}};
constexpr int TERRAIN_DEFAULTS[CMagicTable::PEOPLE_COUNT][2] = {{80, 16}, {64, 16}, {16, 64}};

// Moves a value to the nearest bound, which suits quantities; ZeroOutside serves ids, where the
// nearest number would name a different thing.
int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }

// A value kept only inside its range; outside it reads as 0.
int ZeroOutside(int value, int low, int high) { return value >= low && value <= high ? value : 0; }

// The array key of a people: as many values as the configuration declares
// replace the ones held.
void ReadArray(IConfigManager& config, const char* key, int people, int (&values)[CMagicTable::SPELL_COUNT])
{
    const std::string name = std::string(key) + PEOPLE_NAMES[people];
    CConfigVar* var = config.FindVar(SECTION, name.c_str());
    const int* read = var ? var->GetIntArray() : nullptr;
    if (read == nullptr)
        return;
    // Extra values are dropped and a short list leaves the tail: three costs replace those of
    // spells 0 to 2 and keep 3 to 7.
    const int count = std::min<int>(var->GetCount(), CMagicTable::SPELL_COUNT);
    std::copy(read, read + count, values);
}

void ReadInt(IConfigManager& config, const std::string& key, int& value)
{
    // The held value goes in as the fallback, so an absent key changes nothing.
    value = config.PeekInt(SECTION, key.c_str(), value);
}

CMagicTable& Current()
{
    // Built on first use, so Frozen works even from another file's static initialiser.
    static CMagicTable table;
    return table;
}

template <std::size_t N>
void Copy(const int (&from)[N], int (&to)[N])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}
}  // namespace

// The members of SPeopleSpells have no initialisers, so a new one must be set here or it may hold
// garbage; the single values get theirs in the class.
CMagicTable::CMagicTable()
{
    for (int people = 0; people < PEOPLE_COUNT; ++people)
    {
        const SDefaults& d = DEFAULTS[people];
        SPeopleSpells& spells = m_aPeople[people];
        Copy(d.m_aiEffect, spells.m_aiEffect);
        Copy(d.m_aiSound, spells.m_aiSound);
        Copy(d.m_aiCost, spells.m_aiCost);
        Copy(d.m_aiRadius, spells.m_aiRadius);
        Copy(d.m_aiLimitMin, spells.m_aiLimitMin);
        Copy(d.m_aiLimitMax, spells.m_aiLimitMax);
        Copy(d.m_aiDuration, spells.m_aiDuration);
        Copy(PRESENT_GOODS, spells.m_aiPresentGood);
        Copy(PRESENT_CHANCES, spells.m_aiPresentChance);
        Copy(PRESENT_AMOUNTS, spells.m_aiPresentAmount);
        spells.m_iConvertSource = CONVERT_DEFAULTS[people][0];
        spells.m_iConvertDestination = CONVERT_DEFAULTS[people][1];
        spells.m_iTerrainSource = TERRAIN_DEFAULTS[people][0];
        spells.m_iTerrainDestination = TERRAIN_DEFAULTS[people][1];
    }
}

// Can run several times on one table: the last configuration that holds a key wins, key by key.
// Nothing is range-checked here.
void CMagicTable::Read(IConfigManager& config)
{
    for (int people = 0; people < PEOPLE_COUNT; ++people)
    {
        SPeopleSpells& spells = m_aPeople[people];
        ReadArray(config, "SpellEffects", people, spells.m_aiEffect);
        ReadArray(config, "SpellSoundEffects", people, spells.m_aiSound);
        ReadArray(config, "SpellCosts", people, spells.m_aiCost);
        ReadArray(config, "SpellRadii", people, spells.m_aiRadius);
        ReadArray(config, "SpellLimitsMin", people, spells.m_aiLimitMin);
        ReadArray(config, "SpellLimitsMax", people, spells.m_aiLimitMax);
        ReadArray(config, "SpellDurations", people, spells.m_aiDuration);
        ReadArray(config, "PresentGoods", people, spells.m_aiPresentGood);
        ReadArray(config, "PresentChances", people, spells.m_aiPresentChance);
        ReadArray(config, "PresentAmounts", people, spells.m_aiPresentAmount);
        const std::string name = PEOPLE_NAMES[people];
        ReadInt(config, "ConvertGood" + name + "Src", spells.m_iConvertSource);
        ReadInt(config, "ConvertGood" + name + "Dst", spells.m_iConvertDestination);
        ReadInt(config, "Terrain" + name + "Src", spells.m_iTerrainSource);
        ReadInt(config, "Terrain" + name + "Dst", spells.m_iTerrainDestination);
    }
    ReadInt(config, "LightningBoltDamageMin", m_iLightningBoltDamageMin);
    ReadInt(config, "LightningBoltDamageMax", m_iLightningBoltDamageMax);
    ReadInt(config, "ShieldDmgDecrease256", m_iShieldDmgDecrease256);
    ReadInt(config, "BloodlustDmgIncrease256", m_iBloodlustDmgIncrease256);
    ReadInt(config, "FasterCropsDecrease256", m_iFasterCropsDecrease256);
    ReadInt(config, "VikingWarmachineShotCost", m_iVikingWarmachineShotCost);
    ReadInt(config, "VikingWarmachineShotDmg", m_iVikingWarmachineShotDmg);
    ReadInt(config, "SpellCostIncrease", m_iSpellCostIncrease);
    ReadInt(config, "SpellCostMaxIncrease", m_iSpellCostMaxIncrease);
    ReadInt(config, "ManaPerDonation", m_iManaPerDonation);
    ReadInt(config, "ManaPerBigTemple", m_iManaPerBigTemple);
    ReadInt(config, "DefaultSpellRange", m_iDefaultSpellRange);
}

const CMagicTable& CMagicTable::Frozen() { return Current(); }

void CMagicTable::Freeze()
{
    // Starts from a fresh table and not from the current one, so that no value of the previous
    // game survives where its key has since disappeared.
    CMagicTable table;
    table.Read(*CConfigManager::GetInstance());
    CConfigManager file;
    if (file.LoadFile(FILE_NAME))
        table.Read(file);
    else
        TraceF("Couldn't find '%s'", FILE_NAME);
    // Published only once both layers are read, so Frozen never returns a half-read table.
    Current() = table;
}

void CMagicTable::Freeze(const CMagicTable& table) { Current() = table; }

// Returns the whole record of the people, not the one spell's values; checking the spell here is
// what lets the getters index their arrays with it directly.
const CMagicTable::SPeopleSpells* CMagicTable::Spells(int people, int spell) const
{
    if (people < 0 || people >= PEOPLE_COUNT || spell < 0 || spell >= SPELL_COUNT)
        return nullptr;
    return &m_aPeople[people];
}

// An effect of 86 reads as 0 and not as 85, which would be a different effect.
int CMagicTable::GetEffect(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    return s ? ZeroOutside(s->m_aiEffect[spell], 1, LAST_EFFECT) : 0;
}

int CMagicTable::GetSound(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    return s ? ZeroOutside(s->m_aiSound[spell], 1, LAST_SOUND) : 0;
}

// Never below 1, even for a configured 0 or an invalid people or spell.
int CMagicTable::GetCost(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    return s ? Clamp(s->m_aiCost[spell], 1, 1000) : 1;
}

// The built-in radius 50 of the Viking food spell comes out as 30.
int CMagicTable::GetRadius(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    return s ? Clamp(s->m_aiRadius[spell], 0, 30) : 0;
}

// A valid pair gives at least 1, so 0 is returned only for a bad people or spell. The two limits
// are clamped separately and not compared with each other.
int CMagicTable::GetLimitMin(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    return s ? Clamp(s->m_aiLimitMin[spell], 1, 1000) : 0;
}

int CMagicTable::GetLimitMax(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    return s ? Clamp(s->m_aiLimitMax[spell], 1, 1000) : 0;
}

// Zero or less becomes one second, 14 ticks, as for the last Maya spell; the usual built-in 20
// seconds give 280. The cap comes before the multiplication, so a huge configured number can't
// overflow.
int CMagicTable::GetDurationTicks(int people, int spell) const
{
    const SPeopleSpells* s = Spells(people, spell);
    if (s == nullptr)
        return 0;
    const int seconds = s->m_aiDuration[spell];
    if (seconds <= 0)
        return TICKS_PER_SECOND;
    return std::min(seconds, LONGEST_DURATION_SECONDS) * TICKS_PER_SECOND;
}

int CMagicTable::GetPresentGood(int people, int i) const
{
    const SPeopleSpells* s = Spells(people, i);
    return s ? ZeroOutside(s->m_aiPresentGood[i], 1, LAST_GOOD) : 0;
}

int CMagicTable::GetPresentChance(int people, int i) const
{
    const SPeopleSpells* s = Spells(people, i);
    return s ? s->m_aiPresentChance[i] : 0;
}

int CMagicTable::GetPresentAmount(int people, int i) const
{
    const SPeopleSpells* s = Spells(people, i);
    return s ? s->m_aiPresentAmount[i] : 0;
}

// Spell 0 is passed just to satisfy the check; only the people matters. Good 0 is in range here,
// unlike in the present list.
int CMagicTable::GetConvertGoodSource(int people) const
{
    const SPeopleSpells* s = Spells(people, 0);
    return s ? ZeroOutside(s->m_iConvertSource, 0, LAST_GOOD) : 0;
}

int CMagicTable::GetConvertGoodDestination(int people) const
{
    const SPeopleSpells* s = Spells(people, 0);
    return s ? ZeroOutside(s->m_iConvertDestination, 0, LAST_GOOD) : 0;
}

int CMagicTable::GetTerrainSource(int people) const
{
    const SPeopleSpells* s = Spells(people, 0);
    return s ? s->m_iTerrainSource : 0;
}

int CMagicTable::GetTerrainDestination(int people) const
{
    const SPeopleSpells* s = Spells(people, 0);
    return s ? s->m_iTerrainDestination : 0;
}

int CMagicTable::GetLightningBoltDamageMin() const { return std::max(1, m_iLightningBoltDamageMin); }

// Uses the corrected minimum, so the range is never inverted: a minimum of 150 with a maximum of
// 100 gives 150 for both.
int CMagicTable::GetLightningBoltDamageMax() const
{
    return std::max(GetLightningBoltDamageMin(), m_iLightningBoltDamageMax);
}

int CMagicTable::GetVikingWarmachineShotCost() const { return Clamp(m_iVikingWarmachineShotCost, 1, 999); }

int CMagicTable::GetManaPerDonation() const { return Clamp(m_iManaPerDonation, 1, 99); }

// 0 is allowed here, unlike for a donation.
int CMagicTable::GetManaPerBigTemple() const { return Clamp(m_iManaPerBigTemple, 0, 999); }

int CMagicTable::GetDefaultSpellRange() const { return Clamp(m_iDefaultSpellRange, 5, 50); }
