#pragma once
// What a map designer or a configuration file tunes about the computer
// players: the leveled values of section AI (one per difficulty level,
// copied into one record per player, which scripts may override), the
// single values, the script regions and the players' guard flags. The
// records and the regions are stored with the computer players.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class IConfigManager;
class IKZChunk;

// The leveled values, in record order.
enum EAIConfigValue : int
{
    AI_ATTACK_MODE,
    AI_ATTACK_DELAY,
    AI_ATTACK_CHANCE_PARTIAL,
    AI_ATTACK_THRESHOLD_PARTIAL,
    AI_ATTACK_THRESHOLD_TOTAL,
    AI_SOLDIER_LIMIT_ABSOLUTE,
    AI_SOLDIER_LIMIT_RELATIVE,
    AI_WARMACHINE_MODE,
    AI_MAGIC_MODE,
    AI_SPELL_MASK,
    AI_SPELL_FLAGS,
    AI_DT_MANA_PER_SPHERE,
    AI_DT_MAX_FARMS_BASE,
    AI_DT_MAX_FARMS_PER_HOUR,
    AI_DT_EXTRA_MANA_BASE_AMOUNT,
    AI_DT_EXTRA_MANA_AMOUNT_PER_FARM2,
    AI_DT_EXTRA_MANA_DELAY,
    AI_DT_EXTRA_MANA_LIMIT,
    AI_USE_PIONEERS,
    AI_LEVELED_VALUES
};

struct SAILeveledKey
{
    const char* m_pszKey;
    int m_aiDefaults[3];  // levels 1, 2, 3
    int m_iMin;
    int m_iMax;
};

// One player's values: its level picks the column the agents read.
struct SAIPlayerConfig
{
    static constexpr int LEVELS = 4;  // column 0 stays as the default table has it
    static constexpr uint32_t NO_DARK_GARDENERS = 0x10000000;
    static constexpr uint32_t NO_SHAMANS = 0x20000000;
    static constexpr uint32_t IGNORE_FIGHTERS = 0x40000000;

    int m_iLevel = 2;
    uint32_t m_uFlags = 0;
    std::array<std::array<int32_t, AI_LEVELED_VALUES>, LEVELS> m_aaiColumns{};

    int Get(EAIConfigValue value) const { return m_aaiColumns[size_t(m_iLevel)][size_t(value)]; }
};

struct SAIRegion
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iRadius = 0;  // defined while above 0
};

class CAIConfig
{
public:
    static constexpr int PLAYERS = 9;  // records 0..8
    static constexpr int REGIONS = 16; // entries 1..15 used
    static constexpr uint32_t RECORDS_TAG = 0xA5967720;
    static constexpr std::string_view SECTION = "AI";

    static std::span<const SAILeveledKey> GetLeveledKeys();

    // Column L of the default table: value L of each key of section AI
    // (a key given with fewer values repeats its last one), clamped into its
    // range; column 0 all zero. Until it is built the table is all zero.
    void BuildDefaultTable(IConfigManager& config);
    int GetDefault(int level, EAIConfigValue value) const { return m_aaiDefaults[size_t(level)][size_t(value)]; }

    // Every record to level 2, no flags, the default table's columns; the
    // regions and the guard flags cleared.
    void Reset();
    SAIPlayerConfig& GetRecord(int player) { return m_aRecords[size_t(player)]; }
    const SAIPlayerConfig& GetRecord(int player) const { return m_aRecords[size_t(player)]; }

    // The script's overrides. A value is empty when the script gave no
    // number. Player 0 stands for players 1..8; a player must take part in
    // the game. False when nothing changed.
    bool SetPlayerVar(int player, std::string_view name, std::span<const std::optional<double>> values);
    bool DefineRegion(int region, int x, int y, int radius, int mapWidth);
    bool GuardRegion(int player, int region);
    int GetHighestRegion() const { return m_iHighestRegion; }
    const SAIRegion& GetRegion(int region) const { return m_aRegions[size_t(region)]; }
    uint32_t GetGuardFlags(int player, int region) const { return m_aauGuard[size_t(player)][size_t(region)]; }

    // The region block (16, the entries, the guard flags), then the records
    // (tag, 9, and per record level, flags, 18 and the four columns).
    void SaveRegions(IKZChunk& chunk) const;
    void LoadRegions(IKZChunk& chunk);
    void SaveRecords(IKZChunk& chunk) const;
    // A chunk with fewer records resets the rest; with fewer values a
    // column takes the rest from the default table.
    void LoadRecords(IKZChunk& chunk);

private:
    void ResetRecord(SAIPlayerConfig& record) const;

    std::array<std::array<int32_t, AI_LEVELED_VALUES>, SAIPlayerConfig::LEVELS> m_aaiDefaults{};
    std::array<SAIPlayerConfig, PLAYERS> m_aRecords{};
    std::array<SAIRegion, REGIONS> m_aRegions{};
    int m_iHighestRegion = 0;
    std::array<std::array<uint32_t, REGIONS>, PLAYERS> m_aauGuard{};
};
