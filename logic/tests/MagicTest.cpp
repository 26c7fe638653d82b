// The magic numbers as a game freezes them, the cost rule, and the cast
// entry with its refusals, delays and mana, on a small game of a Roman, a
// Viking and a Maya player.

#include "BaseLib/ConfigManager.h"
#include "BaseLib/HostPath.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MagicTable.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/LogicRingBuffer.h"
#include "logic/Magic.h"
#include "logic/MagicValues.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MagicFixture.h"
#include "logic/tests/MapFixture.h"
#include "WorldCore/PlayerTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// Wraps the given lines in a [Magic] section and parses them with a configuration of its own, so
// neither the shared configuration nor the frozen table changes. Values the text leaves out stay
// built-in: an empty text still gives spell 5 of people 0 its cost of 40.
CMagicTable TableOf(const std::string& text)
{
    CConfigManager config;
    const std::string section = "[Magic]\r\n{\r\n" + text + "\r\n}\r\n";
    config.ParseText(section.data(), section.size());
    CMagicTable table;
    table.Read(config);
    return table;
}

// Puts the built-in values back for the tests that follow.
class MagicTableTest : public testing::Test
{
protected:
    // The frozen table is static and outlives the test that set it. A default-constructed table
    // holds the built-in values, so freezing one undoes whatever the test froze.
    void TearDown() override { CMagicTable::Freeze(CMagicTable()); }
};
}  // namespace

// Out-of-range input is pulled to the nearest bound or replaced by 0, depending on the value, and
// is never an error. The limits are applied to built-in values as well: the Viking radius of 50
// reads as 30 with no text at all.
TEST_F(MagicTableTest, EveryValueIsKeptInTheRangeItsRuleAllows)
{
    struct SCase
    {
        const char* m_pText;
        // A getter per case lets one table of cases cover accessors with different arguments, with
        // or without a people and a spell.
        std::function<int(const CMagicTable&)> m_Get;
        int m_iExpected;
    };
    // Durations are limited first and then turned into ticks, 14 for each unit: 601 becomes 600
    // and reads 8400, while 0 and -3 become 1 and read 14. Costs stay in 1..1000 and radii in
    // 0..30. Effects, sounds and goods are not pulled to a bound; a number that is not accepted,
    // such as good 38, reads 0. The two lightning values depend on each other: with a minimum of
    // 50, a maximum of 20 is raised to 50.
    const SCase cases[] = {
        {"", [](const CMagicTable& t) { return t.GetCost(0, 5); }, 40},
        {"SpellCostsRoman[8] = 0, 20, 15, 30, 20, 40, 20, 30,", [](const CMagicTable& t) { return t.GetCost(0, 0); }, 1},
        {"SpellCostsRoman[8] = 5000, 20, 15, 30, 20, 40, 20, 30,", [](const CMagicTable& t) { return t.GetCost(0, 0); }, 1000},
        {"SpellDurationsMaya[8] = 0, 601, -3, 1, 20, 20, 20, 20,", [](const CMagicTable& t) { return t.GetDurationTicks(2, 0); }, 14},
        {"SpellDurationsMaya[8] = 0, 601, -3, 1, 20, 20, 20, 20,", [](const CMagicTable& t) { return t.GetDurationTicks(2, 1); }, 8400},
        {"SpellDurationsMaya[8] = 0, 601, -3, 1, 20, 20, 20, 20,", [](const CMagicTable& t) { return t.GetDurationTicks(2, 2); }, 14},
        {"SpellDurationsMaya[8] = 0, 601, -3, 1, 20, 20, 20, 20,", [](const CMagicTable& t) { return t.GetDurationTicks(2, 3); }, 14},
        {"", [](const CMagicTable& t) { return t.GetRadius(1, 2); }, 30},  // the Viking default 50
        {"SpellRadiiRoman[8] = 40, -2, 8, 8, 8, 8, 8, 8,", [](const CMagicTable& t) { return t.GetRadius(0, 0); }, 30},
        {"SpellRadiiRoman[8] = 40, -2, 8, 8, 8, 8, 8, 8,", [](const CMagicTable& t) { return t.GetRadius(0, 1); }, 0},
        {"DefaultSpellRange = 3", [](const CMagicTable& t) { return t.GetDefaultSpellRange(); }, 5},
        {"DefaultSpellRange = 80", [](const CMagicTable& t) { return t.GetDefaultSpellRange(); }, 50},
        {"ManaPerDonation = 0", [](const CMagicTable& t) { return t.GetManaPerDonation(); }, 1},
        {"ManaPerDonation = 100", [](const CMagicTable& t) { return t.GetManaPerDonation(); }, 99},
        {"ManaPerBigTemple = -5", [](const CMagicTable& t) { return t.GetManaPerBigTemple(); }, 0},
        {"ManaPerBigTemple = 5000", [](const CMagicTable& t) { return t.GetManaPerBigTemple(); }, 999},
        {"VikingWarmachineShotCost = 0", [](const CMagicTable& t) { return t.GetVikingWarmachineShotCost(); }, 1},
        {"VikingWarmachineShotCost = 1000", [](const CMagicTable& t) { return t.GetVikingWarmachineShotCost(); }, 999},
        {"LightningBoltDamageMin = 0", [](const CMagicTable& t) { return t.GetLightningBoltDamageMin(); }, 1},
        {"LightningBoltDamageMin = 50\r\nLightningBoltDamageMax = 20", [](const CMagicTable& t) { return t.GetLightningBoltDamageMax(); }, 50},
        {"SpellLimitsMinViking[8] = 0, 10, 3, 10, 10, 10, 10, 2000,", [](const CMagicTable& t) { return t.GetLimitMin(1, 0); }, 1},
        {"SpellLimitsMinViking[8] = 0, 10, 3, 10, 10, 10, 10, 2000,", [](const CMagicTable& t) { return t.GetLimitMin(1, 7); }, 1000},
        {"SpellEffectsRoman[8] = 86, 0, 1, 30, 39, 49, 35, 36,", [](const CMagicTable& t) { return t.GetEffect(0, 0); }, 0},
        {"SpellEffectsRoman[8] = 86, 0, 1, 30, 39, 49, 35, 36,", [](const CMagicTable& t) { return t.GetEffect(0, 2); }, 1},
        {"SpellSoundEffectsMaya[8] = 97, 67, 66, 64, 0, 84, 81, 71,", [](const CMagicTable& t) { return t.GetSound(2, 0); }, 0},
        {"PresentGoodsRoman[8] = 38, 32, 20, 14, 34, 8, 25, 18,", [](const CMagicTable& t) { return t.GetPresentGood(0, 0); }, 0},
        {"ConvertGoodMayaSrc = 38", [](const CMagicTable& t) { return t.GetConvertGoodSource(2); }, 0},
        {"ConvertGoodMayaDst = -1", [](const CMagicTable& t) { return t.GetConvertGoodDestination(2); }, 0},
        {"", [](const CMagicTable& t) { return t.GetConvertGoodDestination(1); }, 20},
        // An array declared shorter keeps the built-in values past its end.
        {"SpellCostsViking[2] = 7, 8,", [](const CMagicTable& t) { return t.GetCost(1, 2); }, 30},
        {"SpellCostsViking[2] = 7, 8,", [](const CMagicTable& t) { return t.GetCost(1, 1); }, 8},
        // A people outside 0..2 reads nothing; a cost then reads 1.
        {"", [](const CMagicTable& t) { return t.GetCost(3, 0); }, 1},
        {"", [](const CMagicTable& t) { return t.GetRadius(0, 8); }, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.m_Get(TableOf(c.m_pText)), c.m_iExpected) << c.m_pText;
}

TEST_F(MagicTableTest, TheGameReadsItsOwnFileWhenThereIsOne)
{
    // The process id keeps two test runs on the same machine from writing into each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ks_magic_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Config");
    const std::filesystem::path before = std::filesystem::current_path();
    // The game's file is looked up from the working directory, which belongs to the whole process,
    // so the old one is kept in order to be put back at the end.
    std::filesystem::current_path(folder);
    struct SCase
    {
        const char* m_pName;
        const char* m_pFile;  // null: no file
        int m_iRange;
        int m_iRomanCost;
    };
    // The last three cases must all end at the built-in range 15 and cost 10. The [Video] case
    // names the same key with 22, so reading 15 shows that the section counts and not just the
    // key.
    const SCase cases[] = {
        {"the file's values", "[Magic]\r\n{\r\nDefaultSpellRange = 22\r\nSpellCostsRoman[8] = 11, 20, 15, 30, 20, 40, 20, 30,\r\n}\r\n", 22, 11},
        {"no file: the built-in values", nullptr, 15, 10},
        {"a file of another section", "[Video]\r\n{\r\nDefaultSpellRange = 22\r\n}\r\n", 15, 10},
        {"a file of no text", "\x01\x02\xff", 15, 10},
    };
    for (const SCase& c : cases)
    {
        // Each case starts without a file, or the null case would read what the case before it
        // wrote. Removing a file that does not exist is no error here.
        std::filesystem::remove(folder / "Config" / "Magic.cfg");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the table is read. Binary mode keeps the \r\n line ends and the odd bytes as
        // written.
        if (c.m_pFile)
            std::ofstream(folder / "Config" / "Magic.cfg", std::ios::binary) << c.m_pFile;
        // The file has just appeared, changed or gone, so path lookups remembered from the
        // previous case must be dropped before Freeze looks again.
        ClearGamePathCache();
        CMagicTable::Freeze();
        EXPECT_EQ(CMagicTable::Frozen().GetDefaultSpellRange(), c.m_iRange) << c.m_pName;
        EXPECT_EQ(CMagicTable::Frozen().GetCost(0, 0), c.m_iRomanCost) << c.m_pName;
    }
    // The working directory is left before the folder is deleted, since some systems refuse to
    // remove a directory in use. The path cache is cleared last so that no later test gets a path
    // into the deleted folder.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    ClearGamePathCache();
}

// Freeze takes a copy: parsing new text into the shared configuration changes nothing that Frozen
// returns until the next Freeze. Values therefore cannot shift in the middle of a game.
TEST_F(MagicTableTest, AGameKeepsTheValuesItWasCreatedWith)
{
    CConfigManager* config = CConfigManager::GetInstance();
    const std::string raise = "[Magic]\r\n{\r\nDefaultSpellRange = 33\r\n}\r\n";
    config->ParseText(raise.data(), raise.size());
    CMagicTable::Freeze();
    EXPECT_EQ(CMagicTable::Frozen().GetDefaultSpellRange(), 33);
    const std::string lower = "[Magic]\r\n{\r\nDefaultSpellRange = 12\r\n}\r\n";
    config->ParseText(lower.data(), lower.size());
    EXPECT_EQ(CMagicTable::Frozen().GetDefaultSpellRange(), 33) << "changed while the game runs";
    CMagicTable::Freeze();
    EXPECT_EQ(CMagicTable::Frozen().GetDefaultSpellRange(), 12) << "the next game takes the new value";
    // TearDown replaces only the frozen table, not the shared configuration, so the built-in range
    // of 15 is written back by hand. Otherwise a later Freeze without an argument would still find
    // 12.
    const std::string back = "[Magic]\r\n{\r\nDefaultSpellRange = 15\r\n}\r\n";
    config->ParseText(back.data(), back.size());
}

TEST(MagicCostTest, EachCastRaisesTheCostUpToItsCap)
{
    // The Roman attack spell: base 40, 25 % a cast, at most five times the base.
    std::vector<int> series{40};
    // Each result is the next input while the base stays 40, because the raise is taken from the
    // current cost and the cap from the base.
    for (int i = 0; i < 9; ++i)
        series.push_back(CMagic::RaiseCost(series.back(), 40, 0));
    // Fractions are dropped at every step: a quarter of 50 is 12, giving 62, and a quarter of 62
    // is 15, giving 77. From 187 the raise of 46 would give 233, which the cap of 5 * 40 cuts to
    // 200, where the cost then stays.
    EXPECT_EQ(series, (std::vector<int>{40, 50, 62, 77, 96, 120, 150, 187, 200, 200}));
    // Half price raises by 30/256 (12 % as a fraction of 256), at least by one.
    EXPECT_EQ(CMagic::RaiseCost(100, 100, CMagic::CAST_HALF_PRICE), 111);
    // 3 * 30 / 256 is 0 in whole numbers, so the smallest raise of one applies; without it a cheap
    // spell would never get dearer. For 100 the raise is 3000 / 256 = 11.
    EXPECT_EQ(CMagic::RaiseCost(3, 10, CMagic::CAST_HALF_PRICE), 4);
}

TEST_F(MagicTableTest, ExtremeIncreasesKeepTheCostWithinItsRange)
{
    struct SCase
    {
        const char* m_pText;
        int m_iCost;
        int m_iExpected;
    };
    // In the first case the cap decides: 40 * (100 + 2147483647) / 100 = 858993498, a product that
    // needs more than 32 bits on the way. An increase of zero or below leaves the cost at 40,
    // without the smallest raise of one. A maximum of -300 makes the cap negative, 40 * -200 / 100
    // = -80, and the cost then stops at 1.
    const SCase cases[] = {
        {"SpellCostIncrease = 2147483647\r\nSpellCostMaxIncrease = 2147483647", 1000, 858993498},
        {"SpellCostIncrease = 0", 40, 40},
        {"SpellCostIncrease = -50", 40, 40},
        {"SpellCostMaxIncrease = -300", 40, 1},
    };
    for (const SCase& c : cases)
    {
        // RaiseCost takes no table and reads the frozen one, so the case's values have to be
        // frozen before the call.
        CMagicTable::Freeze(TableOf(c.m_pText));
        EXPECT_EQ(CMagic::RaiseCost(c.m_iCost, 40, 0), c.m_iExpected) << c.m_pText;
    }
}

// The cast entry on a running game.
class MagicCastTest : public MagicFixture
{
};

TEST_F(MagicCastTest, ACastIsRefusedForAnUnknownPlayerSpellOrPlaceAndCostsNothing)
{
    // 100 mana covers the cost of 40, so no case below can fail for lack of mana.
    GetMagic().IncreaseMana(ROMAN, 100);
    const int swordsman = Soldier(ENEMY_VIKING, 29, 30, 20);
    const int full = Health(swordsman);
    struct SCase
    {
        const char* m_pName;
        int m_iPlayer;
        int m_iSpell;
        int m_iX;
        int m_iY;
        uint32_t m_uFlags;
        int m_iCaster;
        int m_iResult;
    };
    // The priest stands at least 20 fields from the target at 30, 20, beyond the range of 15. The
    // other cases pass caster 0, a cast without a caster.
    const int priest = Settler(ROMAN, 45, 10, 10);
    // Players count from 1, and with three of them 4 is the first number past the end. Spells run
    // from 0 to 7. The last case carries the people in the flags from bit 24 up, and 3 is one past
    // the last people.
    const SCase cases[] = {
        {"player 0", 0, 5, 30, 20, 0, 0, CMagic::CAST_REFUSED},
        {"player past the count", 4, 5, 30, 20, 0, 0, CMagic::CAST_REFUSED},
        {"spell -1", ROMAN, -1, 30, 20, 0, 0, CMagic::CAST_REFUSED},
        {"spell 8", ROMAN, 8, 30, 20, 0, 0, CMagic::CAST_REFUSED},
        {"off the map", ROMAN, 5, 64, 20, 0, 0, CMagic::CAST_REFUSED},
        {"beyond the caster's range", ROMAN, 5, 30, 20, 0, priest, CMagic::CAST_REFUSED},
        {"nothing there", ROMAN, 5, 50, 50, 0, 0, CMagic::CAST_REFUSED},
        {"cast as a people of none", ROMAN, 5, 30, 20, CMagic::CAST_AS_PEOPLE | 3u << 24, 0, CMagic::CAST_REFUSED},
    };
    // The Roman's mana, cost and count are checked after every case, also those cast for another
    // player, so a refusal must leave no trace at all.
    for (const SCase& c : cases)
    {
        EXPECT_EQ(GetMagic().Cast(c.m_iPlayer, c.m_iSpell, c.m_iX, c.m_iY, c.m_uFlags, c.m_iCaster), c.m_iResult)
            << c.m_pName;
        EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 100) << c.m_pName;
        EXPECT_EQ(GetMagic().GetSpellCost(ROMAN, 5), 40) << c.m_pName;
        EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, 5), 0) << c.m_pName;
    }
    EXPECT_EQ(Health(swordsman), full);
}

// The steps build on each other: mana, cost and count carry over from one cast to the next, so
// their order matters.
TEST_F(MagicCastTest, ACastTakesItsPriceRaisesTheCostAndCountsOnlyWhenItDidSomething)
{
    Soldier(ENEMY_VIKING, 29, 30, 20);
    GetMagic().IncreaseMana(ROMAN, 45);
    EXPECT_EQ(GetMagic().Cast(ROMAN, 5, 30, 20, 0, 0), CMagic::CAST_DONE);
    // 45 - 40 leaves 5, and the next cast costs 40 + 10 = 50. The price taken is the cost before
    // the raise.
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 5);
    EXPECT_EQ(GetMagic().GetSpellCost(ROMAN, 5), 50);
    EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, 5), 1);
    // Not enough mana: nothing changes.
    Soldier(ENEMY_VIKING, 29, 30, 20);
    // A target is there, so the only thing lacking is mana, 5 against a cost of 50. This has a
    // result of its own, apart from CAST_REFUSED.
    EXPECT_EQ(GetMagic().Cast(ROMAN, 5, 30, 20, 0, 0), CMagic::CAST_NO_MANA);
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 5);
    EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, 5), 1);
    // A free cast counts but neither pays nor raises the cost.
    Soldier(ENEMY_VIKING, 29, 30, 20);
    EXPECT_EQ(GetMagic().Cast(ROMAN, 5, 30, 20, CMagic::CAST_FREE, 0), CMagic::CAST_DONE);
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 5);
    EXPECT_EQ(GetMagic().GetSpellCost(ROMAN, 5), 50);
    EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, 5), 2);
    // Half price: the cost shifted right by one.
    GetMagic().IncreaseMana(ROMAN, 20);
    // A new target is placed before each cast, because a cast that finds nothing is refused and
    // the earlier soldier may not have survived.
    Soldier(ENEMY_VIKING, 29, 30, 20);
    // The cost of 50 shifted right is 25, exactly the 5 + 20 mana at hand. The raise is still
    // taken from the full cost: 50 * 30 / 256 = 5, giving 55.
    EXPECT_EQ(GetMagic().Cast(ROMAN, 5, 30, 20, CMagic::CAST_HALF_PRICE, 0), CMagic::CAST_DONE);
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 0);
    EXPECT_EQ(GetMagic().GetSpellCost(ROMAN, 5), 55);
}

TEST_F(MagicCastTest, CastableCountsFollowTheCostRuleUpToTheirCap)
{
    EXPECT_EQ(GetMagic().GetCastableSpellCount(ROMAN, 5), 0);
    // The sum pays for exactly three casts at their rising costs, and the fourth would need 77.
    // Dividing the mana by the first cost would also give 3 here, but the sum is built from the
    // series.
    GetMagic().IncreaseMana(ROMAN, 40 + 50 + 62);
    EXPECT_EQ(GetMagic().GetCastableSpellCount(ROMAN, 5), 3);
    // A free cast uses no mana, so the count goes straight to the cap of 99.
    EXPECT_EQ(GetMagic().GetCastableSpellCount(ROMAN, 5, CMagic::CAST_FREE), 99);
    GetMagic().IncreaseMana(ROMAN, 1'000'000);
    // With the cost held at 200, a million mana would pay for thousands of casts, so the count is
    // cut at 99.
    EXPECT_EQ(GetMagic().GetCastableSpellCount(ROMAN, 5), 99);
    EXPECT_EQ(GetMagic().GetCastableSpellCount(4, 5), 0);
    EXPECT_EQ(GetMagic().GetCastableSpellCount(ROMAN, 8), 0);
}

TEST_F(MagicCastTest, TheCountCacheIsSavedStaleSoThatShowingTheBarChangesNoFile)
{
    GetMagic().IncreaseMana(ROMAN, 100);
    // The bytes are taken after the mana was raised, so the two count queries are all that happens
    // between the snapshots. Whatever those queries remember must not show in the saved data, or
    // merely looking at the counts would make two equal games differ.
    const std::vector<uint8_t> unshown = PlayerDataBytes();
    GetMagic().GetCastableSpellCount(ROMAN, 0);
    GetMagic().GetCastableSpellCount(ROMAN, 5);
    EXPECT_EQ(PlayerDataBytes(), unshown);
}

TEST_F(MagicCastTest, APriestsDelayedCastPaysAtOnceAndActsTwelveTicksLater)
{
    const int swordsman = Soldier(ENEMY_VIKING, 29, 30, 20);
    const int full = Health(swordsman);
    const int priest = Settler(ROMAN, 45, 26, 20);
    // The remaining checks mean nothing unless settler type 45 is a priest, so the test stops here
    // if it is not.
    ASSERT_TRUE(IsPriest(priest));
    GetMagic().IncreaseMana(ROMAN, 40);
    // Price and count are settled inside Cast; only the effect waits. The priest stands 4 fields
    // from the target, well within range.
    EXPECT_EQ(GetMagic().Cast(ROMAN, 5, 30, 20, CMagic::CAST_DELAYED, priest), CMagic::CAST_DONE);
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 0);
    EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, 5), 1);
    // One tick short of the delay the target must be unhurt, and the next tick must hurt it, which
    // pins the delay to the exact tick.
    for (int i = 0; i < CMagic::DELAY_TICKS - 1; ++i)
        Tick();
    EXPECT_EQ(Health(swordsman), full);
    Tick();
    EXPECT_LT(Health(swordsman), full);
}

// ExecuteSpellEffect is called directly with packed records, as if a delayed cast had come due, so
// it has to check every field itself and cannot rely on the checks in Cast.
TEST_F(MagicCastTest, ADamagedDelayedRecordDoesNothing)
{
    const int swordsman = Soldier(ENEMY_VIKING, 29, 30, 20);
    const int full = Health(swordsman);
    const int priest = Settler(ROMAN, 45, 26, 20);
    // This soldier belongs to the same player as the record, so only the check for a priest can
    // turn it down as a caster.
    const int soldier = Soldier(ROMAN, 29, 26, 22);
    struct SCase
    {
        const char* m_pName;
        int m_iCaster;
        int32_t m_iPacked1;
        int32_t m_iPacked2;
    };
    // The first number packs player, spell and x, the second starts with y. Each case departs from
    // the good record used at the end in a single field or in its caster.
    const SCase cases[] = {
        {"player 0", priest, CMagic::PackDelayed1(0, 5, 30), CMagic::PackDelayed2(20, 0)},
        {"player 9", priest, CMagic::PackDelayed1(9, 5, 30), CMagic::PackDelayed2(20, 0)},
        {"spell 200", priest, CMagic::PackDelayed1(ROMAN, 200, 30), CMagic::PackDelayed2(20, 0)},
        {"x off the map", priest, CMagic::PackDelayed1(ROMAN, 5, 4000), CMagic::PackDelayed2(20, 0)},
        {"y off the map", priest, CMagic::PackDelayed1(ROMAN, 5, 30), CMagic::PackDelayed2(65535, 0)},
        {"no caster", 0, CMagic::PackDelayed1(ROMAN, 5, 30), CMagic::PackDelayed2(20, 0)},
        {"a caster that is no priest", soldier, CMagic::PackDelayed1(ROMAN, 5, 30), CMagic::PackDelayed2(20, 0)},
        {"another player's priest", priest, CMagic::PackDelayed1(ENEMY_VIKING, 5, 30), CMagic::PackDelayed2(20, 0)},
    };
    for (const SCase& c : cases)
    {
        GetMagic().ExecuteSpellEffect(c.m_iCaster, c.m_iPacked1, c.m_iPacked2);
        EXPECT_EQ(Health(swordsman), full) << c.m_pName;
    }
    // The good record comes last because it lowers the health the cases above compare with. That
    // it acts shows the setup was able to do harm all along.
    GetMagic().ExecuteSpellEffect(priest, CMagic::PackDelayed1(ROMAN, 5, 30), CMagic::PackDelayed2(20, 0));
    EXPECT_LT(Health(swordsman), full) << "the sound record acts";
}

TEST_F(MagicCastTest, ManaOperations)
{
    GetMagic().IncreaseMana(ROMAN, 10);
    // Spending more than there is stops at 0 instead of going negative, whereas TrySpendMana takes
    // the whole amount or nothing.
    GetMagic().SpendMana(ROMAN, 25);
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 0);
    GetMagic().IncreaseMana(ROMAN, 10);
    EXPECT_FALSE(GetMagic().TrySpendMana(ROMAN, 11));
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 10);
    EXPECT_TRUE(GetMagic().TrySpendMana(ROMAN, 10));
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 0);
    GetMagic().AddManaForDonation(ROMAN);
    GetMagic().AddManaForBigTemple(ROMAN);
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 9);
    // Only the donation and the temple count as collected. The two gains of 10 through
    // IncreaseMana raised the current mana but not this total.
    EXPECT_EQ(GetMagic().GetManaCollected(ROMAN), 9);
    GetMagic().IncreaseMana(ENEMY_VIKING, 20);
    EXPECT_TRUE(GetMagic().SpendManaForWarMachineShot(ENEMY_VIKING));
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ENEMY_VIKING), 5);
    EXPECT_FALSE(GetMagic().SpendManaForWarMachineShot(ENEMY_VIKING)) << "a shot costs 15";
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ENEMY_VIKING), 5);
    EXPECT_EQ(GetMagic().GetManaCollected(4), 0);
    EXPECT_EQ(GetMagic().GetSpellRange(2, 4), 2048);
    // The first argument is a people and not a player, so 0 is valid here and gets the default
    // range of 15.
    EXPECT_EQ(GetMagic().GetSpellRange(0, 4), 15);
}

TEST_F(MagicCastTest, APriestOrderedToCastWalksIntoRangeAndTheSpellFallsTwelveTicksAfterTheCast)
{
    // The priest starts 22 fields from the target with a range of 15, so he has to walk before he
    // can cast.
    const int priest = Settler(ROMAN, 45, 8, 20);
    const int soldier = Soldier(ROMAN, 29, 30, 20);
    GetMagic().IncreaseMana(ROMAN, 100);
    // The order travels the same way as a player's command and is carried out by a later tick. The
    // spell sits in the low 16 bits and the priest's id above them.
    g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CAST_SPELL, int32_t(4 | priest << 16),
                                                 PlayerCommand::PackPosition(30, 20), ROMAN));
    uint32_t paid = 0, shielded = 0;
    // The bound of 600 ticks ends the loop even if the priest never arrives, and the checks after
    // it then report the failure.
    for (int i = 0; i < 600 && shielded == 0; ++i)
    {
        Tick();
        // The first drop in mana marks the tick of the cast. The priest's distance is read in that
        // same tick, before he can move on.
        if (paid == 0 && GetMagic().GetCurrentManaAmount(ROMAN) < 100)
        {
            paid = m_pClock->m_uTick;
            const IEntity* caster = Entity(priest);
            EXPECT_LE(GetHexDistance(caster->GetX() - 30, caster->GetY() - 20), 15) << "cast from within range";
        }
        if (Entity(soldier)->HasStateFlags(0x200000))
            shielded = m_pClock->m_uTick;
    }
    // Without a cast, paid would still be 0 and the comparison of ticks below would say nothing.
    ASSERT_GT(paid, 0u) << "the priest never cast";
    EXPECT_EQ(GetMagic().GetCurrentManaAmount(ROMAN), 80);
    EXPECT_EQ(shielded, paid + CMagic::DELAY_TICKS);
    EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, 4), 1);
}
