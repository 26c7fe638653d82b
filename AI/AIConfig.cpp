/*
 * Holds the tunable values of the computer players as a default table, a record per player copied
 * from it, and the script regions with their guard flags. BuildDefaultTable reads the
 * configuration, Reset copies that table into the records, and SetPlayerVar then overwrites single
 * values, so a Reset or a load drops earlier script overrides. The row order of the key table is
 * the index shared by the columns, the enum and the stored records. Regions and records are
 * separate blocks, to be loaded in the order they were saved.
 */
#include "AI/AIConfig.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigVar.h"
#include "BaseLib/IKZChunk.h"
#include "logic/TeamTable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Row n must describe enumerator n of EAIConfigValue, because Get indexes the columns by
// enumerator while SetPlayerVar takes the index from the row it finds by name. A row gives the
// defaults of levels 1 to 3, then the smallest and largest allowed value.
constexpr SAILeveledKey LEVELED_KEYS[AI_LEVELED_VALUES] = {
    {"AttackMode", {2, 2, 2}, 0, 3},
    {"AttackDelay", {75, 45, 30}, 1, 600},
    {"AttackChancePartial", {20, 20, 20}, 1, 20},
    {"AttackThresholdPartial", {175, 175, 175}, 1, 1000},
    {"AttackThresholdTotal", {225, 225, 225}, 1, 1000},
    {"SoldierLimitAbsolute", {250, 500, 0}, 0, 10000},
    {"SoldierLimitRelative", {200, 250, 0}, 0, 1000},
    {"WarmachineMode", {0, 0, 0}, 0, 99},
    {"MagicMode", {0, 0, 0}, 0, 99},
    {"SpellMask", {127, 255, 255}, 0, 255},
    {"SpellFlags", {0, 0, 0}, 0, 2147483647},
    {"DTManaPerSphere", {2, 6, 8}, 1, 1000},
    {"DTMaxFarmsBase", {3, 5, 0}, 0, 1000},
    {"DTMaxFarmsPerHour", {12, 15, 0}, 0, 1000},
    {"DTExtraManaBaseAmount", {1, 2, 3}, 0, 1000},
    {"DTExtraManaAmountPerFarm2", {1, 2, 3}, 0, 1000},
    {"DTExtraManaDelay", {60, 60, 60}, 1, 1000},
    {"DTExtraManaLimit", {100, 200, 0}, 0, 10000},
    {"UsePioneers", {1, 2, 2}, 0, 2},
};

// Stored in front of the columns as the last index, 18 for 19 values; LoadRecords also accepts a
// smaller one.
constexpr uint32_t HIGHEST_VALUE_INDEX = AI_LEVELED_VALUES - 1;

bool IsComputerPlayer(int player) { return player >= 1 && player <= 8; }
bool TakesPart(int player) { return IsComputerPlayer(player) && g_TeamTable.m_aiTeam[player] >= 1; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A script's value: -1 when it gave no number, -2 when negative, else
// clamped into the key's range.
int ScriptValue(const std::optional<double>& value, const SAILeveledKey& key)
{
    if (!value || std::isnan(*value))
        return -1;
    // Kept apart from -1: a missing value can be filled from the level before it, a negative one
    // makes SetPlayerVar refuse the call.
    if (*value < 0)
        return -2;
    // Clamped while still a double, since converting a double outside int's range is undefined.
    const double clamped = std::clamp(*value, double(key.m_iMin), double(key.m_iMax));
    return int(clamped);
}
}  // namespace

std::span<const SAILeveledKey> CAIConfig::GetLeveledKeys() { return LEVELED_KEYS; }

void CAIConfig::BuildDefaultTable(IConfigManager& config)
{
    const std::string section(SECTION);
    for (int v = 0; v < AI_LEVELED_VALUES; ++v)
    {
        const SAILeveledKey& key = LEVELED_KEYS[v];
        int values[3] = {key.m_aiDefaults[0], key.m_aiDefaults[1], key.m_aiDefaults[2]};
        if (CConfigVar* var = config.FindVar(section.c_str(), key.m_pszKey))
        {
            const int given = var->GetIntArray() ? std::min<int>(var->GetCount(), 3) : 1;
            for (int i = 0; i < 3; ++i)
            {
                // An array of 4 and 6 gives levels 1, 2 and 3 the values 4, 6 and 6; a plain
                // number serves all three.
                const int from = std::min(i, given - 1);
                values[i] = var->GetIntArray() ? var->GetIntArray()[from] : var->GetInt();
            }
        }
        m_aaiDefaults[0][size_t(v)] = 0;
        for (int level = 1; level <= 3; ++level)
            m_aaiDefaults[size_t(level)][size_t(v)] = std::clamp(values[level - 1], key.m_iMin, key.m_iMax);
    }
}

void CAIConfig::ResetRecord(SAIPlayerConfig& record) const
{
    record.m_iLevel = 2;
    record.m_uFlags = 0;
    // This is a copy, so a later BuildDefaultTable does not reach the record until its next reset.
    record.m_aaiColumns = m_aaiDefaults;
}

void CAIConfig::Reset()
{
    for (SAIPlayerConfig& record : m_aRecords)
        ResetRecord(record);
    m_aRegions = {};
    m_iHighestRegion = 0;
    m_aauGuard = {};
}

bool CAIConfig::SetPlayerVar(int player, std::string_view name, std::span<const std::optional<double>> given)
{
    if (player != 0 && !TakesPart(player))
        return false;
    const auto key = std::find_if(std::begin(LEVELED_KEYS), std::end(LEVELED_KEYS),
                                  [name](const SAILeveledKey& k) { return EqualNoCase(k.m_pszKey, name); });
    if (key == std::end(LEVELED_KEYS))
        return false;
    int values[3];
    for (size_t i = 0; i < 3; ++i)
        values[i] = ScriptValue(i < given.size() ? given[i] : std::nullopt, *key);
    // 40 alone becomes 40, 40, 40, and 40, none, 20 becomes 40, 40, 20. A missing first value has
    // nothing to inherit, so the check below refuses it.
    if (values[0] >= 0)
    {
        if (values[1] == -1)
            values[1] = values[0];
        if (values[2] == -1)
            values[2] = values[1];
    }
    if (values[0] < 0 || values[1] < 0 || values[2] < 0)
        return false;
    const size_t index = size_t(key - std::begin(LEVELED_KEYS));
    // Player 0 writes records 1 to 8, including players that take no part; record 0 itself stays
    // as it was.
    const int first = player == 0 ? 1 : player, last = player == 0 ? 8 : player;
    for (int p = first; p <= last; ++p)
        for (int level = 1; level <= 3; ++level)
            m_aRecords[size_t(p)].m_aaiColumns[size_t(level)][index] = values[level - 1];
    return true;
}

bool CAIConfig::DefineRegion(int region, int x, int y, int radius, int mapWidth)
{
    if (region < 1 || region >= REGIONS || x < 0 || y < 0 || x >= mapWidth || y >= mapWidth || radius <= 0)
        return false;
    m_aRegions[size_t(region)] = {x, y, radius};
    m_iHighestRegion = std::max(m_iHighestRegion, region);
    return true;
}

bool CAIConfig::GuardRegion(int player, int region)
{
    if (!TakesPart(player) || region < 1 || region >= REGIONS)
        return false;
    // Just bit 0 is set, so repeating the call changes nothing and other loaded bits survive.
    m_aauGuard[size_t(player)][size_t(region)] |= 1;
    return true;
}

void CAIConfig::SaveRegions(IKZChunk& chunk) const
{
    chunk.WriteInt(REGIONS);
    for (const SAIRegion& r : m_aRegions)
    {
        chunk.WriteInt(uint32_t(r.m_iX));
        chunk.WriteInt(uint32_t(r.m_iY));
        chunk.WriteInt(uint32_t(r.m_iRadius));
    }
    for (const auto& player : m_aauGuard)
        for (const uint32_t flags : player)
            chunk.WriteInt(flags);
}

void CAIConfig::LoadRegions(IKZChunk& chunk)
{
    chunk.ReadIntInRange(REGIONS, REGIONS);
    for (SAIRegion& r : m_aRegions)
    {
        r.m_iX = int32_t(chunk.ReadInt());
        r.m_iY = int32_t(chunk.ReadInt());
        r.m_iRadius = int32_t(chunk.ReadInt());
    }
    for (auto& player : m_aauGuard)
        for (uint32_t& flags : player)
            flags = chunk.ReadInt();
    // Not stored in the chunk, so it is found again from the radii; the last defined region wins.
    m_iHighestRegion = 0;
    for (int region = 1; region < REGIONS; ++region)
        if (m_aRegions[size_t(region)].m_iRadius > 0)
            m_iHighestRegion = region;
}

void CAIConfig::SaveRecords(IKZChunk& chunk) const
{
    chunk.WriteTag(RECORDS_TAG);
    chunk.WriteInt(PLAYERS);
    for (const SAIPlayerConfig& record : m_aRecords)
    {
        chunk.WriteInt(uint32_t(record.m_iLevel));
        chunk.WriteInt(record.m_uFlags);
        chunk.WriteInt(HIGHEST_VALUE_INDEX);
        for (const auto& column : record.m_aaiColumns)
            for (const int32_t value : column)
                chunk.WriteInt(uint32_t(value));
    }
}

void CAIConfig::LoadRecords(IKZChunk& chunk)
{
    chunk.ReadTag(RECORDS_TAG);
    const uint32_t count = chunk.ReadIntInRange(0, PLAYERS);
    for (uint32_t p = 0; p < uint32_t(PLAYERS); ++p)
    {
        SAIPlayerConfig& record = m_aRecords[p];
        // Reset first, so whatever the chunk leaves out keeps its default: a highest index of 10
        // fills values 0 to 10 and leaves 11 to 18.
        ResetRecord(record);
        if (p >= count)
            continue;
        // Held to 0 to 3 because Get uses the level as a column index without a test.
        record.m_iLevel = int(chunk.ReadIntInRange(0, 3));
        record.m_uFlags = chunk.ReadInt();
        const uint32_t highest = chunk.ReadIntInRange(0, HIGHEST_VALUE_INDEX);
        for (auto& column : record.m_aaiColumns)
            for (uint32_t v = 0; v <= highest; ++v)
                column[v] = int32_t(chunk.ReadInt());
    }
}
