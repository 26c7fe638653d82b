// The computer players' configuration: the default table from section AI,
// the scripts' per-player overrides, the regions and guard flags, and the
// records and regions as the computer players' chunk stores them.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AI/AIConfig.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "logic/tests/TestPlayers.h"

namespace
{
// Drives a CAIConfig from parsed text through its default table, script overrides and regions to
// stored bytes and back. Configure fills the two members that the tests share, and Store and Read
// wrap a memory chunk so that a test can compare, shorten or damage the bytes. Records take their
// starting values from the default table, so the table has to be built before records are reset or
// loaded. The fixture seats players 1 to 4, which lets the tests use player 5 as a valid number
// that takes no part.
class AIConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Players 1..4 take part.
        SetTestPlayers({{0, 1, u"A", 1}, {1, 2, u"B", 2}, {2, 3, u"C", 3}, {3, 4, u"D", 4}});
    }
    // The player manager is a global, so the players seated here would otherwise still be there
    // for the next test.
    void TearDown() override { g_cPlayerManager.Reset(); }

    // Leaves m_Config as at the start of a game with the given settings. The body holds whole
    // lines, each with its own line end, because the closing brace follows directly; an empty body
    // gives the built-in defaults.
    void Configure(const std::string& body)
    {
        const std::string text = "[AI]\r\n{\r\n" + body + "}\r\n";
        m_File.ParseText(text.data(), text.size());
        m_Config.BuildDefaultTable(m_File);
        // Reset comes last because it fills the records from the table built one line above; the
        // other way round they would miss the configured values.
        m_Config.Reset();
    }

    // Kept as a member so that a test can build the same default table in a second CAIConfig.
    CConfigManager m_File;
    CAIConfig m_Config;
};

TEST_F(AIConfigTest, TheDefaultTableTakesTheConfiguredValuesClamped)
{
    // The lists cover the ways a value can be given: three values, a single one, two with the
    // third left out, and entries outside the range at either end.
    Configure("    AttackDelay[3] = 10, 20, 700,\r\n    AttackMode = 1\r\n    SpellMask[2] = 5, 6,\r\n"
              "    DTManaPerSphere[3] = 0, 3, 4,\r\n");
    const struct
    {
        EAIConfigValue m_eValue;
        int m_aiLevels[3];
    } expected[] = {
        {AI_ATTACK_DELAY, {10, 20, 600}},     // 700 is past 600
        {AI_ATTACK_MODE, {1, 1, 1}},          // one value for every level
        {AI_SPELL_MASK, {5, 6, 6}},           // the third repeats the second
        {AI_DT_MANA_PER_SPHERE, {1, 3, 4}},   // 0 is below 1
        {AI_SOLDIER_LIMIT_ABSOLUTE, {250, 500, 0}},  // not configured: the defaults
        {AI_USE_PIONEERS, {1, 2, 2}},
        {AI_DT_EXTRA_MANA_LIMIT, {100, 200, 0}},
    };
    // Levels count from 1 while the expected arrays count from 0, hence the level - 1.
    for (const auto& e : expected)
        for (int level = 1; level <= 3; ++level)
            EXPECT_EQ(m_Config.GetDefault(level, e.m_eValue), e.m_aiLevels[level - 1])
                << CAIConfig::GetLeveledKeys()[size_t(e.m_eValue)].m_pszKey << " level " << level;
    // Level 0 is no playing level and reads 0 even though AttackDelay is configured.
    EXPECT_EQ(m_Config.GetDefault(0, AI_ATTACK_DELAY), 0);
    ASSERT_EQ(CAIConfig::GetLeveledKeys().size(), 19u);
    EXPECT_STREQ(CAIConfig::GetLeveledKeys()[18].m_pszKey, "UsePioneers");

    // Player 3 starts at level 2 after the reset, so Get picks the middle one of 10, 20 and 600.
    const SAIPlayerConfig& record = m_Config.GetRecord(3);
    EXPECT_EQ(record.m_iLevel, 2);
    EXPECT_EQ(record.Get(AI_ATTACK_DELAY), 20) << "a record reads its level's column";
}

// A missing second or third value repeats the one before it after clamping: 5, none, 1 for
// AttackMode becomes 3, 3, 1. A missing first value or a negative one refuses the whole call and
// leaves all three levels as they were.
TEST_F(AIConfigTest, AScriptSetsAPlayersValuesOnlyWhenAllThreeAreGood)
{
    using V = std::vector<std::optional<double>>;
    struct SCase
    {
        const char* m_pWhat;
        int m_iPlayer;
        const char* m_pName;
        V m_Values;
        bool m_bChanged;
        int m_aiExpected[3];  // player 3's AttackDelay or AttackMode, levels 1..3
    };
    const SCase cases[] = {
        {"player 0, a lower-case key, one value: every player", 0, "attackdelay", {100}, true, {100, 100, 100}},
        {"700 clamped to 600", 3, "AttackDelay", {700, 5, std::nullopt}, true, {600, 5, 5}},
        {"5 clamped to 3, then a missing and a good value", 3, "AttackMode", {5, std::nullopt, 1}, true, {3, 3, 1}},
        {"a negative second value", 3, "AttackMode", {5, -1, 1}, false, {2, 2, 2}},
        {"no number first", 3, "AttackDelay", {std::nullopt, 5, 5}, false, {75, 45, 30}},
        {"a key not leveled", 3, "ProtectPorts", {1}, false, {75, 45, 30}},
        {"player 9", 9, "AttackDelay", {1}, false, {75, 45, 30}},
        {"a player not taking part", 5, "AttackDelay", {1}, false, {75, 45, 30}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Starts each case from the defaults again, so that an override from the case before
        // cannot pass for this one's result.
        Configure("");
        EXPECT_EQ(m_Config.SetPlayerVar(c.m_iPlayer, c.m_pName, c.m_Values), c.m_bChanged);
        // Only the AttackMode cases look at that value. The others, the refused ProtectPorts key
        // among them, look at AttackDelay, which must then still hold 75, 45, 30.
        const EAIConfigValue value = std::string(c.m_pName) == "AttackMode" ? AI_ATTACK_MODE : AI_ATTACK_DELAY;
        for (int level = 1; level <= 3; ++level)
            EXPECT_EQ(m_Config.GetRecord(3).m_aaiColumns[size_t(level)][size_t(value)], c.m_aiExpected[level - 1]);
    }
    // Player 0 stands for everybody and reaches records 1 to 8, including 5 to 8 that take no
    // part, although naming player 5 directly is refused. Record 0 keeps the level 2 default of
    // 45.
    Configure("");
    ASSERT_TRUE(m_Config.SetPlayerVar(0, "ATTACKDELAY", V{100}));
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(m_Config.GetRecord(p).m_aaiColumns[2][AI_ATTACK_DELAY], 100) << "player " << p;
    EXPECT_EQ(m_Config.GetRecord(0).m_aaiColumns[2][AI_ATTACK_DELAY], 45) << "record 0 is nobody's";
}

// A region needs a number from 1 to 15, a radius of at least 1 and a centre inside the map, whose
// side is the last argument: with 256, coordinate 255 is accepted and 256 is not. Region 15 is
// defined before region 3 so that the highest number can be seen to stay.
TEST_F(AIConfigTest, RegionsAndGuardFlags)
{
    Configure("");
    const struct
    {
        int m_iRegion, m_iX, m_iY, m_iRadius;
        bool m_bDefined;
    } regions[] = {
        {16, 1, 1, 5, false}, {0, 1, 1, 5, false},  {3, 1, 1, 0, false}, {3, 256, 1, 5, false},
        {3, 1, 256, 5, false}, {3, -1, 1, 5, false}, {15, 255, 255, 1, true}, {3, 10, 20, 5, true},
    };
    for (const auto& r : regions)
        EXPECT_EQ(m_Config.DefineRegion(r.m_iRegion, r.m_iX, r.m_iY, r.m_iRadius, 256), r.m_bDefined)
            << "region " << r.m_iRegion << " at " << r.m_iX << "," << r.m_iY << " radius " << r.m_iRadius;
    EXPECT_EQ(m_Config.GetHighestRegion(), 15) << "a lower region does not lower the highest";
    EXPECT_EQ(m_Config.GetRegion(3).m_iRadius, 5);

    EXPECT_TRUE(m_Config.GuardRegion(2, 3));
    EXPECT_FALSE(m_Config.GuardRegion(5, 3)) << "not taking part";
    EXPECT_FALSE(m_Config.GuardRegion(2, 16));
    EXPECT_FALSE(m_Config.GuardRegion(2, 0));
    EXPECT_EQ(m_Config.GetGuardFlags(2, 3), 1u);
}

// Runs the save twice, first to measure and then to write, so the callback must produce the same
// output both times and change nothing it saves.
std::vector<uint8_t> Store(const std::function<void(IKZChunk&)>& save)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    save(chunk);
    chunk.BeginWrite(true);
    save(chunk);
    return std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetPosition());
}

// An exception thrown by the load passes through to the caller, which the damage cases rely on.
void Read(const std::vector<uint8_t>& bytes, const std::function<void(IKZChunk&)>& load)
{
    CKZMemChunk chunk;
    chunk.BeginRead(bytes.data(), uint32_t(bytes.size()));
    load(chunk);
}

TEST_F(AIConfigTest, TheStoredRecordsAndRegionsComeBack)
{
    Configure("");
    m_Config.DefineRegion(4, 7, 8, 9, 256);
    m_Config.GuardRegion(3, 4);
    m_Config.GetRecord(3).m_iLevel = 3;
    m_Config.GetRecord(3).m_uFlags = 0x20000001;
    // One value fills all three levels, so player 3 reads 0 here at its new level 3 as well.
    m_Config.SetPlayerVar(3, "UsePioneers", std::vector<std::optional<double>>{0});
    auto save = [this](IKZChunk& c) {
        m_Config.SaveRegions(c);
        m_Config.SaveRecords(c);
    };
    const std::vector<uint8_t> bytes = Store(save);
    // 16, 16 entries of three words, 9 by 16 guard words; tag, 9 and nine
    // records of level, flags, 18 and four columns of 19.
    const size_t regionWords = 1 + 16 * 3 + 9 * 16;
    ASSERT_EQ(bytes.size(), 4 * (regionWords + 2 + 9 * (3 + 4 * 19)));
    const size_t records = 4 * regionWords;
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + records), 0xA5967720u);
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + records + 4), 9u);

    CAIConfig loaded;
    loaded.BuildDefaultTable(m_File);
    Read(bytes, [&loaded](IKZChunk& c) {
        loaded.LoadRegions(c);
        loaded.LoadRecords(c);
    });
    // Saving the loaded object again compares every stored word at once, guard flags and unused
    // entries included.
    EXPECT_EQ(Store([&loaded](IKZChunk& c) {
                  loaded.SaveRegions(c);
                  loaded.SaveRecords(c);
              }),
              bytes);
    EXPECT_EQ(loaded.GetHighestRegion(), 4) << "recomputed from the entries";
    EXPECT_EQ(loaded.GetRecord(3).Get(AI_USE_PIONEERS), 0);

    // Three records of five values a column: the rest from the default
    // table, the other records reset.
    std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + std::ptrdiff_t(records));
    auto word = [&shorter](uint32_t w) {
        uint8_t b[4];
        LittleEndian::Store32(b, w);
        shorter.insert(shorter.end(), b, b + 4);
    };
    word(0xA5967720);
    word(3);
    for (int p = 0; p < 3; ++p)
    {
        word(3);
        word(7);
        // The third word is the highest value index, not a count: 4 announces five values in each
        // column.
        word(4);
        for (int column = 0; column < 4; ++column)
            for (int v = 0; v < 5; ++v)
                word(uint32_t(1000 + 10 * column + v));
    }
    CAIConfig partial;
    partial.BuildDefaultTable(m_File);
    Read(shorter, [&partial](IKZChunk& c) {
        partial.LoadRegions(c);
        partial.LoadRecords(c);
    });
    EXPECT_EQ(partial.GetRecord(2).m_iLevel, 3);
    EXPECT_EQ(partial.GetRecord(2).m_aaiColumns[3][4], 1034);
    // Index 5 lies just past the stored 0 to 4. The default comes from the column's own level, 2,
    // although the record itself is at level 3.
    EXPECT_EQ(partial.GetRecord(2).m_aaiColumns[2][AI_SOLDIER_LIMIT_ABSOLUTE], 500)
        << "the first value not stored: level 2's default";
    EXPECT_EQ(partial.GetRecord(3).m_iLevel, 2) << "beyond the count: reset";
    EXPECT_EQ(partial.GetRecord(3).m_uFlags, 0u);

    using Bytes = std::vector<uint8_t>;
    // Byte offsets into the stored form. After the records' tag come the record count at 4, then
    // the first record's level at 8, flags at 12 and highest value index at 16.
    const std::pair<const char*, size_t> damages[] = {
        {"a region count of 17", 0},
        {"ten records", records + 4},
        {"level 4", records + 8},
        {"value index 19", records + 16},
    };
    // Paired with the damages by position; each is one past the largest accepted value: 16
    // regions, 9 records, level 3, index 18.
    const uint32_t values[] = {17, 10, 4, 19};
    for (size_t i = 0; i < std::size(damages); ++i)
    {
        // A fresh copy for each round keeps the damages apart, so each refusal belongs to a single
        // changed word.
        Bytes damaged = bytes;
        LittleEndian::Store32(damaged.data() + damages[i].second, values[i]);
        CAIConfig target;
        EXPECT_THROW(Read(damaged,
                          [&target](IKZChunk& c) {
                              target.LoadRegions(c);
                              target.LoadRecords(c);
                          }),
                     CKZInvalidMapException)
            << damages[i].first;
    }
}
}  // namespace
