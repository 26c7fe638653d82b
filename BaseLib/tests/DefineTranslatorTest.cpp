/*
 * Pins the numbers behind symbolic names, which come from two sources: the translator's fixed
 * dictionary and the tables that a configuration manager is given. The two answer differently for
 * an unknown name, the translator with 0 and the manager with -1. The tests compare both with
 * literal numbers, so a moved or renumbered entry fails even if code and table change together.
 */
#include "BaseLib/ConfigManager.h"
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/GoodTypes.h"
#include "BaseLib/SymbolTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// An unknown name, the empty name and a name in the wrong case all give 0. Since some dictionary
// entries have the value 0 as well, the result alone does not tell whether a name is known.
TEST(DefineTranslatorTest, TranslatesItsFixedNamesCaseSensitively)
{
    const CDefineTranslator& translator = *CDefineTranslator::GetInstance();
    const struct
    {
        const char* pszName;
        int iValue;
    } cases[] = {
        {"RACE_VIKING", 1},
        {"race_viking", 0},
        {"", 0},
        {"NOT_A_NAME", 0},
        {"TRIGGER_LOOKOUT", 16},
        {"TRIGGER_START_SLOT0", 17},
        {"TRIGGER_CLEAR_SLOT9", 46},
        {"HOUSE_KIND_MUSHROOMFARM", 20},
        {"SEARCH_GREEN_LAND", 24},
        {"CDecoObjMgr::HIVE", 6},
        {"SQUAD_LEADER_ROLE", 23},
        {"CEntityTask::HEAL_ENTITY_VIRTUAL", 35},
        {"CEntityTask::GO_TO_TARGET_ROUGHLY", 37},
        {"CEntityTask::CHANGE_JOB_COME_TO_WORK", 39},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.Translate(c.pszName), c.iValue) << c.pszName;
}

TEST(DefineTranslatorTest, DictionaryHasNoGapsWhereNoneBelong)
{
    std::set<std::string> setNames;
    std::set<int> setSteps;
    std::set<int> setPlanted;
    for (const SDefinePair& entry : CDefineTranslator::ENTRIES)
    {
        setNames.insert(entry.pszName);
        const std::string sName = entry.pszName;
        // rfind from position 0 can match only at the start, so this tests for the prefix.
        if (sName.rfind("CEntityTask::", 0) == 0)
            setSteps.insert(entry.iValue);
        if (sName.rfind("CDecoObjMgr::", 0) == 0)
            setPlanted.insert(entry.iValue);
    }
    EXPECT_EQ(setNames.size(), 167u) << "every name once";
    // The sets drop duplicates, so this counts distinct values.
    EXPECT_EQ(setSteps.size(), 39u);
    EXPECT_EQ(setSteps.count(36), 0u) << "no job step has 36";
    // Here 5 is the number left out, while 6 is used.
    EXPECT_EQ(setPlanted, (std::set<int>{0, 1, 2, 3, 4, 6}));
}

TEST(SymbolTablesTest, FamiliesRegisterWithTheirValues)
{
    CConfigManager manager;
    EXPECT_EQ(manager.GetDefineValue("GOOD_LOG"), -1);
    // Each row names the last entry of its table. Together with the count this catches a table
    // that lost, gained or reordered entries at its end.
    const struct
    {
        const SDefinePair* pTable;
        int iCount;
        const char* pszLast;
        int iLastValue;
    } families[] = {
        {g_aAnimalDefines, ANIMAL_DEFINE_COUNT, "ANIMAL_RABBIT2", 16},
        {g_aGoodDefines, GOOD_DEFINE_COUNT, "GOOD_WINE", 37},
        {g_aVehicleTypeDefines, VEHICLE_TYPE_DEFINE_COUNT, "VEHICLE_CART", 5},
        {g_aWarningDefines, WARNING_DEFINE_COUNT, "WARNING_SYS_NETWORK", 5},
        {g_aSoundDefines, SOUND_DEFINE_COUNT, "SOUND_WORK_TREEFALL", 96},
        {g_aAnimalLandDefines, ANIMAL_LAND_DEFINE_COUNT, "ANIMAL_LAND_COAST", 13},
    };
    // The tables pile up in one manager. The lookups after the loop therefore also show that a
    // later family did not overwrite a name from an earlier one.
    for (const auto& f : families)
    {
        manager.AddDefines(f.pTable, f.iCount);
        EXPECT_EQ(manager.GetDefineValue(f.pszLast), f.iLastValue) << f.pszLast;
        // Building a string on one side makes this compare characters, not addresses.
        EXPECT_EQ(f.pTable[f.iCount - 1].pszName, std::string(f.pszLast));
    }
    EXPECT_EQ(manager.GetDefineValue("GOOD_LOG"), 22);
    EXPECT_EQ(manager.GetDefineValue("WARNING_CONS_BUILDING_SITE"), 150994944);
    EXPECT_EQ(manager.GetDefineValue("SOUND_MAGIC_MAGIC03"), 57);
    EXPECT_EQ(manager.GetDefineValue("ANIMAL_FISH"), 15);
    EXPECT_EQ(manager.GetDefineValue("VEHICLE_CART"), 5);
    // The animation names are the scripts' list, not a configuration family.
    EXPECT_EQ(manager.GetDefineValue("VEHICLE_WARMACHINE_FIRE"), -1);
    // g_aVehicleDefines was not added to the manager, so its end is checked directly.
    EXPECT_EQ(g_aVehicleDefines[VEHICLE_DEFINE_COUNT - 1].pszName, std::string("VEHICLE_CART_TURNF_EMPTY"));
    EXPECT_EQ(g_aVehicleDefines[VEHICLE_DEFINE_COUNT - 1].iValue, 52);
}
} // namespace

// The goods' numbers in code are the numbers the configuration reads for
// their symbols: one list, in the order of the numbers, and the numbers that
// stored games and GameData files hold for the goods the code names.
TEST(DefineTranslatorTest, EveryGoodSymbolReadsAsItsNumberInTheGoodsHeader)
{
    // Asserted first because the loop relies on the count. The loop then shows that a good's
    // number is also its index in the table.
    ASSERT_EQ(GOOD_DEFINE_COUNT, GOOD_COUNT);
    for (int good = 0; good < GOOD_DEFINE_COUNT; ++good)
        EXPECT_EQ(g_aGoodDefines[good].iValue, good) << g_aGoodDefines[good].pszName;
    CConfigManager manager;
    manager.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
    // The symbol from the header is checked against the configuration, and the literal against the
    // symbol. Without the literal, header and table could be renumbered together and still agree.
    const struct
    {
        const char* pszName;
        int iCode;
        int iStored;
    } goods[] = {
        {"GOOD_NO_GOOD", GOOD_NO_GOOD, 0}, {"GOOD_AMMO", GOOD_AMMO, 2},     {"GOOD_BOARD", GOOD_BOARD, 7},
        {"GOOD_HAMMER", GOOD_HAMMER, 18},  {"GOOD_IRONBAR", GOOD_IRONBAR, 20}, {"GOOD_LOG", GOOD_LOG, 22},
        {"GOOD_STONE", GOOD_STONE, 32},    {"GOOD_WINE", GOOD_WINE, 37},
    };
    for (const auto& g : goods)
    {
        EXPECT_EQ(manager.GetDefineValue(g.pszName), g.iCode) << g.pszName;
        EXPECT_EQ(g.iCode, g.iStored) << g.pszName;
    }
}
