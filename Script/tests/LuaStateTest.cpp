/*
 * Tests the Lua wrapper by itself: tables registered from C++, errors and budget stops, number
 * tables saved to bytes and loaded again, and script files. A test makes its own CScriptTestState,
 * drives it with short script texts and reads the results back as strings. The byte tests build
 * the saved form by hand with PutInt and PutEntry, so they fix the format itself and not only that
 * saving and loading agree.
 */
#include "Script/LuaState.h"

#include "Script/ScriptFile.h"
#include "Script/tests/ScriptTestState.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/TraceLog.h"
#include "libs/support/VHFileException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace
{
int ReturnsSeven(lua_State* L)
{
    // A native pushes its results and returns how many there are; with 0 the script would see nil.
    lua_pushnumber(L, 7);
    return 1;
}

int ReturnsEight(lua_State* L)
{
    lua_pushnumber(L, 8);
    return 1;
}

int Throws(lua_State*) { throw std::runtime_error("broken native"); }

TEST(LuaStateTest, DefineTablesCutTheMeasuredPrefix)
{
    const SDefinePair list[] = {
        {17, "GOOD_GUNPOWDER"}, {1, "GOOD_"}, {2, "GOOD"}, {3, "SOUND_X"}, {4, "WARES_AXE"},
    };
    CScriptTestState state;
    state->RegisterDefineTable("Goods", "GOOD_", list, 5);
    // The prefix has five characters, and five are cut: GOOD_GUNPOWDER becomes GUNPOWDER.
    EXPECT_EQ(state.Eval("Goods.GUNPOWDER"), "17");
    // Not longer than the prefix: skipped.
    EXPECT_EQ(state->CountTableEntries("Goods"), 3);
    // Another prefix of that length loses five characters all the same.
    EXPECT_EQ(state.Eval("Goods.X"), "nil");
    // SOUND_X without "SOUND" is _X and WARES_AXE without "WARES" is _AXE: the cut goes by length
    // and does not compare the prefix.
    EXPECT_EQ(state.Eval("Goods._X"), "3");
    EXPECT_EQ(state.Eval("Goods._AXE"), "4");
    // No prefix: the whole name.
    state->RegisterDefineTable("Plain", nullptr, list, 1);
    EXPECT_EQ(state.Eval("Plain.GOOD_GUNPOWDER"), "17");
}

TEST(LuaStateTest, FunctionTablesUnderOneNameMerge)
{
    const SScriptFunctionEntry first[] = {{"Seven", ReturnsSeven}, {"Same", ReturnsSeven}, {nullptr, nullptr}};
    // The null name ends the list even though a function stands beside it, so Never is not
    // reached.
    const SScriptFunctionEntry second[] = {{"Eight", ReturnsEight}, {"Same", ReturnsEight}, {nullptr, ReturnsSeven},
                                           {"Never", ReturnsSeven}};
    CScriptTestState state;
    state->RegisterFunctionTable("Game", first);
    state->RegisterFunctionTable("Game", second);
    // The second table adds Eight and replaces Same, so the calls give 7, 8 and 8. Seven from the
    // first table is still there.
    EXPECT_EQ(state.Eval("Game.Seven() .. Game.Eight() .. Game.Same()"), "788");
    EXPECT_EQ(state.Eval("Game.Never"), "nil");
    EXPECT_EQ(state->CountTableEntries("Game"), 3);
}

TEST(LuaStateTest, AGlobalThatIsNoTableIsReplaced)
{
    CScriptTestState state;
    ASSERT_TRUE(state.Run("Game = 5"));
    // Game holds the number 5 here; a new table takes its place, so the entry is not lost.
    state->SetTableNumber("Game", "RACE_MAYA", 2);
    EXPECT_EQ(state.Eval("Game.RACE_MAYA"), "2");
}

TEST(LuaStateTest, ANativesExceptionStaysInTheNative)
{
    CScriptTestState state;
    state->SetGlobalFunction(Throws, "broken");
    // The C++ exception is caught at the edge of the native and does not unwind through Lua's own
    // frames. The script goes on with the next statement, and the failed call has yielded nil.
    ASSERT_TRUE(state.Run("r = broken() after = 1"));
    EXPECT_EQ(state.Global("after"), "1");
    EXPECT_EQ(state.Global("r"), "<nil>");
}

TEST(LuaStateTest, ErrorsReachTheScriptsOwnHandler)
{
    CScriptTestState state;
    EXPECT_FALSE(state.Run("error('first')"));
    EXPECT_EQ(state->GetLastStop(), EScriptStop::ERROR);
    EXPECT_NE(state->GetLastError().find("first"), std::string::npos);
    ASSERT_TRUE(state.Run("function _ERRORMESSAGE(m) seen = m end"));
    // Concatenating nil is an error raised by Lua itself, in contrast to the error() calls around
    // it; the script's handler gets both kinds.
    EXPECT_FALSE(state.Run("local x = nil .. 1"));
    EXPECT_NE(state.Global("seen").find("concatenate"), std::string::npos) << state.Global("seen");
    // A failing handler does not hide the error.
    ASSERT_TRUE(state.Run("function _ERRORMESSAGE(m) error('again') end"));
    EXPECT_FALSE(state.Run("error('third')"));
    // The message kept is that of the first error, "third", and not the handler's own "again".
    EXPECT_NE(state->GetLastError().find("third"), std::string::npos);
    // A stop does not run the script's handler.
    ASSERT_TRUE(state.Run("seen = nil function _ERRORMESSAGE(m) seen = m end"));
    // A small budget lets the endless loop run out quickly.
    state->GetBudget().Begin(5000);
    EXPECT_FALSE(state.Run("while 1 do end"));
    // The budget is spent after the stop, so a new one is begun before the state is used again.
    state->GetBudget().Begin(5000);
    EXPECT_EQ(state.Global("seen"), "<nil>");
}

// Runs the save twice, first to measure and then to write, so the table must not change in
// between.
std::vector<uint8_t> Saved(CScriptTestState& state, const char* table)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    state->SaveNumberTable(chunk, table);
    chunk.BeginWrite(false);
    state->SaveNumberTable(chunk, table);
    return std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetSize());
}

void Load(CScriptTestState& state, const std::vector<uint8_t>& bytes, const char* table)
{
    CKZMemChunk chunk;
    chunk.BeginRead(bytes.data(), static_cast<uint32_t>(bytes.size()));
    state->LoadNumberTable(chunk, table);
}

void PutInt(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Low byte first, whatever the machine: 258 gives 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes an entry as length, key bytes and the 8 raw bytes of the double. The length counts the
// key's closing NUL: key "a" has length 2, and the entry takes 4 + 2 + 8 = 14 bytes. It is a
// separate argument, as PutEntry neither checks the key nor adds the NUL.
void PutEntry(std::vector<uint8_t>& bytes, const std::string& key, uint32_t length, double value)
{
    PutInt(bytes, length);
    bytes.insert(bytes.end(), key.begin(), key.end());
    uint8_t raw[8];
    std::memcpy(raw, &value, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
}

TEST(LuaStateTest, NumberTablesRoundTripInKeyOrder)
{
    CScriptTestState state;
    ASSERT_TRUE(state.Run("Vars = {} Vars.b = 2 Vars.a = 1.5 Vars[3] = -4 Vars.t = {}"));
    const std::vector<uint8_t> bytes = Saved(state, "Vars");
    // count 4; "3" "a" "b" "t" in byte order; the table reads 0.
    std::vector<uint8_t> expected;
    PutInt(expected, 4);
    // The explicit 2 takes the literal's own NUL into the string; without it the key would be one
    // byte long.
    PutEntry(expected, std::string("3", 2), 2, -4);
    PutEntry(expected, std::string("a", 2), 2, 1.5);
    PutEntry(expected, std::string("b", 2), 2, 2);
    PutEntry(expected, std::string("t", 2), 2, 0);
    EXPECT_EQ(bytes, expected);

    CScriptTestState other;
    Load(other, bytes, "Vars");
    // 1.5 + 2 - 4 = -0.5. The number key 3 was saved as text, so after loading it is found under
    // the string '3'.
    EXPECT_EQ(other.Eval("Vars.a + Vars.b + Vars['3']"), "-0.5");
    EXPECT_EQ(Saved(other, "Vars"), bytes);
}

TEST(LuaStateTest, DamagedNumberTablesAreRefusedAndLeaveTheTable)
{
    // Adding a '\0' character appends a real NUL, so the key has 1023 + 1 = 1024 bytes, the
    // longest length accepted.
    const std::string key1024 = std::string(1023, 'k') + '\0';
    std::vector<std::vector<uint8_t>> damaged(7);
    PutInt(damaged[0], 1), PutEntry(damaged[0], "", 0, 1);                           // length 0
    PutInt(damaged[1], 1), PutEntry(damaged[1], std::string(1024, 'k') + '\0', 1025, 1);  // above 1024
    PutInt(damaged[2], 1), PutEntry(damaged[2], std::string("abc", 3), 3, 1);        // no NUL
    PutInt(damaged[3], 1), PutInt(damaged[3], 100), damaged[3].push_back('a');      // past the bytes left
    PutInt(damaged[4], 2), PutEntry(damaged[4], std::string("a", 2), 2, 1);          // count cannot fit
    PutInt(damaged[5], 1), PutEntry(damaged[5], std::string("a\0b", 4), 4, 1);       // NUL inside
    PutInt(damaged[6], 1), PutInt(damaged[6], 2), damaged[6].push_back('a'), damaged[6].push_back(0);  // no double
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        // A new state for each case, so that `kept` is known to have survived this load and not an
        // earlier one.
        CScriptTestState state;
        ASSERT_TRUE(state.Run("Vars = {kept = 1}"));
        EXPECT_THROW(Load(state, damaged[i], "Vars"), CKZInvalidMapException) << i;
        EXPECT_EQ(state.Eval("Vars.kept"), "1") << i;
        EXPECT_EQ(state->CountTableEntries("Vars"), 1) << i;
    }
    // The longest key, 1024 bytes with its NUL, loads.
    std::vector<uint8_t> longest;
    PutInt(longest, 1);
    // One byte shorter than the refused key of 1025 above, which puts the limit between the two.
    PutEntry(longest, key1024, 1024, 9);
    CScriptTestState state;
    Load(state, longest, "Vars");
    EXPECT_EQ(state->CountTableEntries("Vars"), 1);
}

TEST(LuaStateTest, ScriptFilesAreReadWholeUpToTheLimit)
{
    const std::string path = ::testing::TempDir() + "script_file_test.lua";
    {
        // The stream has its own block so that it is closed, and the file complete, before the
        // state reads it.
        std::ofstream out(path, std::ios::binary);
        out << "x = 41 + 1";
    }
    CScriptTestState state;
    ASSERT_TRUE(state->DoFile(path.c_str()));
    EXPECT_EQ(state.Global("x"), "42");
    const CStdScriptFile file(path.c_str());
    EXPECT_EQ(file.GetLength(), 10u);
    // The text is 10 characters long and has a NUL behind it that the length does not count.
    EXPECT_EQ(file.GetText()[10], '\0');
    // A file object made without a path has no script to run, and that counts as failure.
    EXPECT_FALSE(state->DoScriptFile(CStdScriptFile()));
    {
        std::ofstream out(path, std::ios::binary);
        // The 8 characters of "x = 1 --" and SCRIPT_TEXT_MAX - 8 spaces fill the limit exactly;
        // the spaces are part of the Lua comment.
        out << "x = 1 --" << std::string(SCRIPT_TEXT_MAX - 8, ' ');
    }
    EXPECT_NO_THROW(CStdScriptFile(path.c_str()));
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        // One byte more takes the file over the limit.
        out << ' ';
    }
    EXPECT_THROW(CStdScriptFile(path.c_str()), CVHFileException);
    // The constructor throws for the same file, while DoFile reports it as false; a missing file
    // gets the same answer.
    EXPECT_FALSE(state->DoFile(path.c_str()));
    EXPECT_FALSE(state->DoFile((path + ".missing").c_str()));
    std::remove(path.c_str());
}
}  // namespace

namespace
{
// Metatables a script gives the globals never run inside the game's own
// operations, and nothing there reaches the panic handler.
TEST(LuaStateTest, TheGamesOperationsIgnoreTheGlobalsMetatable)
{
    CScriptTestState state;
    // From here on a plain read of a missing global and a plain write of a new one raise an error,
    // so an operation that did either would show it.
    ASSERT_TRUE(state.Run("Vars = {a = 1} setmetatable(_G, {__index = function() error('read') end,"
                          " __newindex = function() error('write') end})"));
    EXPECT_EQ(state->CountTableEntries("Missing"), 0);
    EXPECT_EQ(state->CountTableEntries("Vars"), 1);
    state->SetTableNumber("Fresh", "x", 3);
    EXPECT_EQ(state.Eval("rawget(_G, 'Fresh').x"), "3");
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    state->SaveNumberTable(chunk, "Missing");
    // For a missing table nothing is written, not even a count of 0.
    EXPECT_EQ(chunk.GetSize(), 0u);
    // Starts as true so that the call has to set it to false. A function that does not exist is no
    // failure: CallGlobal returns true and reports the absence only here.
    bool defined = true;
    EXPECT_TRUE(state->CallGlobal("new_game", defined));
    EXPECT_FALSE(defined);
    // The script itself must use rawset as well, both to define new_game and to set `called`
    // inside it, or its own __newindex would stop it.
    ASSERT_TRUE(state.Run("rawset(_G, 'new_game', function() rawset(_G, 'called', 1) end)"));
    EXPECT_TRUE(state->CallGlobal("new_game", defined));
    EXPECT_TRUE(defined);
    EXPECT_EQ(state.Eval("rawget(_G, 'called')"), "1");
}
}  // namespace
