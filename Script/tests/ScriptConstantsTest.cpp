/*
 * Checks the constants offered to scripts, first as C++ rows and then as a script reads them. The
 * first two tests walk the row tables directly for counts, unique names and numbering rules. The
 * other two call RegisterScriptTables on a new state and read the resulting Lua tables, comparing
 * them with the symbol lists, with values written out here, and with a second state for the order
 * of iteration.
 */
#include "Script/ScriptConstants.h"

#include "Script/tests/ScriptTestState.h"

#include "BaseLib/SymbolTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
// Counts up to the row whose name is null and leaves that row out. A table without such an end row
// would be read past its end.
int CountRows(const SScriptConstantEntry* rows)
{
    int count = 0;
    while (rows[count].pszName)
        ++count;
    return count;
}

TEST(ScriptConstantsTest, TheControlTableHasEveryRowOnce)
{
    // A fixed count, so adding or removing a row means changing it here and in the iteration test
    // below.
    EXPECT_EQ(CountRows(g_aScriptControlTable), 607);
    std::set<std::string> names;
    std::set<double> numbers;
    for (int i = 0; g_aScriptControlTable[i].pszName; ++i)
    {
        const SScriptConstantEntry& row = g_aScriptControlTable[i];
        // insert(...).second is false for a repeat, so neither a name nor a number may occur twice
        // in the table.
        EXPECT_TRUE(names.insert(row.pszName).second) << row.pszName;
        EXPECT_TRUE(numbers.insert(row.dValue).second) << row.pszName;
        EXPECT_EQ(row.uReserved, 0u);
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(std::string(row.pszName).rfind("DLG_", 0), 0u) << row.pszName;
    }
    EXPECT_EQ(std::string(g_aScriptControlTable[0].pszName), "DLG_NOCOMMAND");
    // The spellings as the interface has them.
    EXPECT_TRUE(names.count("DLG_OPTIONSSUBMENU_CMD_GRAPHIC"));
    EXPECT_TRUE(names.count("DLG_PRODUCTIONSUBMENU_CMD_WARENVERTEILUNG"));
}

TEST(ScriptConstantsTest, DialogsMenusAndEventsFollowTheirRules)
{
    // An ASSERT, because the loop below indexes 75 rows and must not run on a shorter table.
    ASSERT_EQ(CountRows(g_aScriptDialogTable), 75);
    for (int i = 0; i < 75; ++i)
        EXPECT_EQ(g_aScriptDialogTable[i].dValue, i) << g_aScriptDialogTable[i].pszName;
    EXPECT_EQ(std::string(g_aScriptDialogTable[7].pszName), "DLG_OPTIONSUBMENU");

    ASSERT_EQ(CountRows(g_aScriptMenuTable), 22);
    // The numbers allowed as value / 8 for menu rows. Menu.STORAGE_SIDBAR, for example, is 3656 =
    // 457 * 8.
    const std::set<int> opening = {429, 430, 431, 432, 433, 434, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459};
    for (int i = 0; i < 22; ++i)
    {
        const int value = static_cast<int>(g_aScriptMenuTable[i].dValue);
        // Only 428 may carry a remainder, from 0 to 4, which gives the values 3424 to 3428; other
        // menu values must divide by 8.
        const bool buildMenu = value >= 428 * 8 && value <= 428 * 8 + 4;
        EXPECT_TRUE(buildMenu || (value % 8 == 0 && opening.count(value / 8))) << g_aScriptMenuTable[i].pszName;
    }

    ASSERT_EQ(CountRows(g_aScriptEventTable), 20);
    std::set<int> ids;
    for (int i = 0; i < 20; ++i)
        ids.insert(static_cast<int>(g_aScriptEventTable[i].dValue));
    // Twenty different ids between 1 and 21 with 6 absent leave one possibility: every other
    // number in that range is used. The rows are not sorted by id, as row 12, WARRIOR_SENT, has
    // the value 9.
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.count(6), 0u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 21);
    EXPECT_EQ(std::string(g_aScriptEventTable[12].pszName), "WARRIOR_SENT");
}

TEST(ScriptConstantsTest, DefineKeysAreTheirSymbolsValues)
{
    CScriptTestState state;
    RegisterScriptTables(*state);
    for (const SScriptDefineTable& table : g_aScriptDefineTables)
    {
        const size_t prefix = std::strlen(table.pszPrefix);
        std::set<std::string> keys;
        for (int i = 0; i < table.iCount; ++i)
        {
            const std::string name = table.pList[i].pszName;
            ASSERT_EQ(name.rfind(table.pszPrefix, 0), 0u) << name;
            // A symbol that consists of the prefix alone would give an empty key, so it is passed
            // over.
            if (name.size() <= prefix)
                continue;
            // The script key is the symbol's name without the table's prefix. Reading it with
            // ['...'] below also works for a key that is not a valid Lua name, such as one
            // starting with a digit.
            const std::string key = name.substr(prefix);
            // A later row of the same key would replace the earlier one.
            EXPECT_TRUE(keys.insert(key).second) << table.pszTable << "." << key;
            EXPECT_EQ(state.Eval(std::string(table.pszTable) + "['" + key + "']"), std::to_string(table.pList[i].iValue))
                << table.pszTable << "." << key;
        }
    }
    // A constant row never takes the key of a define row of its table.
    for (const SScriptConstantTable& constants : g_aScriptConstantTables)
        for (const SScriptDefineTable& defines : g_aScriptDefineTables)
        {
            // Rows can only collide if both lists fill the Lua table of the same name.
            if (std::strcmp(constants.pszTable, defines.pszTable) != 0)
                continue;
            const size_t prefix = std::strlen(defines.pszPrefix);
            for (int i = 0; constants.pRows[i].pszName; ++i)
                for (int j = 0; j < defines.iCount; ++j)
                    EXPECT_STRNE(defines.pList[j].pszName + prefix, constants.pRows[i].pszName) << defines.pszTable;
        }
    // Values written out by hand. The loop above compares a symbol with itself as registered, so
    // it would not notice if the symbol's own value changed; these rows would.
    const struct
    {
        const char* pszExpression;
        const char* pszValue;
    } named[] = {
        {"Settlers.ANY_SETTLER", "1088"}, {"Settlers.CARRIER", "1"},
        {"Dialog.DLG_CLOCK", "74"},       {"Control.DLG_TUTORIAL_CMD_NEXT", "1578"},
        {"Goods.GUNPOWDER", "17"},        {"Events.WARRIOR_SENT", "9"},
        {"Effects.TUTORIAL_ARROW", "57"}, {"Vehicles.CART", "5"},
        {"Vehicles.CART_TURNF_EMPTY", "52"}, {"Buildings.READY", "1"},
        {"Menu.STORAGE_SIDBAR", "3656"},  {"Game.RACE_MAYA", "2"},
    };
    for (const auto& n : named)
        EXPECT_EQ(state.Eval(n.pszExpression), n.pszValue) << n.pszExpression;
}

TEST(ScriptConstantsTest, ControlIteratesInOneOrder)
{
    // Two states stand for two processes: the same inserts, the same walk.
    std::string walks[2];
    for (std::string& walk : walks)
    {
        CScriptTestState state;
        RegisterScriptTables(*state);
        // next(Control, nil) yields the first pair, and the loop ends when next returns nil. Keys
        // and values are joined in the order met, so any difference in order shows in the text.
        ASSERT_TRUE(state.Run("w = '' k, v = next(Control, nil) while k do w = w .. k .. v k, v = next(Control, k) end"));
        walk = state.Global("w");
    }
    EXPECT_EQ(walks[0], walks[1]);
    // Two empty walks would also be equal, so the text must be longer than 607 * 8 = 4856
    // characters.
    EXPECT_GT(walks[0].size(), 607u * 8);
}
}  // namespace
