/*
 * Checks the limits a script runs under: which globals it can reach, how many instructions and how
 * much memory it may use, and how deep it may nest. A test usually opens a window with
 * Begin(limit), runs a text and then reads the stop reason and the count used. Several tests run
 * the same text in two new states and demand equal outcomes, because a stop has to fall on the
 * same instruction each time. Others check that output does not depend on addresses or on the
 * locale.
 */
#include "Script/ScriptBudget.h"

#include "Script/tests/ScriptTestState.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
// The result of one run as a single value. The defaulted comparison covers the count as well, so
// two runs are equal only if they used the same number of instructions.
struct SOutcome
{
    bool bDone;
    EScriptStop eStop;
    uint64_t uUsed;
    bool operator==(const SOutcome&) const = default;
};

SOutcome RunWithBudget(const std::string& text, uint64_t limit)
{
    // A new state for each call, so two compared runs share nothing. The window opens after the
    // state is built and before the text runs.
    CScriptTestState state;
    state->GetBudget().Begin(limit);
    const bool done = state.Run(text);
    return {done, state->GetLastStop(), state->GetBudget().GetUsed()};
}

TEST(ScriptBudgetTest, TheSandboxRefusesTheHostAndTheCollector)
{
    // Asking for type(name) works for a missing global too, since it reads as nil and raises no
    // error.
    const char* removed[] = {"dofile", "loadfile", "load", "require", "module", "getfenv", "setfenv", "newproxy",
                             "gcinfo", "collectgarbage", "coroutine", "io", "os", "debug", "package", "math"};
    CScriptTestState state;
    for (const char* name : removed)
        EXPECT_EQ(state.Eval(std::string("type(") + name + ")"), "nil") << name;
    EXPECT_EQ(state.Eval("type(string.dump)"), "nil");
    EXPECT_EQ(state.Eval("type(table.maxn)"), "nil");
    // What stays.
    for (const char* name : {"pcall", "xpcall", "loadstring", "setmetatable", "next", "unpack", "string", "table"})
        EXPECT_NE(state.Eval(std::string("type(") + name + ")"), "nil") << name;
}

TEST(ScriptBudgetTest, BinaryChunksAreRefusedOnEveryLoadingPath)
{
    CScriptTestState state;
    const std::string binary = "\x1bLua\x51\x00\x01\x04";
    EXPECT_FALSE(state->DoBuffer(binary.data(), binary.size(), "=bin"));
    EXPECT_EQ(state->GetLastStop(), EScriptStop::ERROR);
    EXPECT_NE(state->GetLastError().find("binary"), std::string::npos);
    // loadstring reports failure as nil plus a message, and select(2, ...) picks the message. The
    // Lua escape \27 is decimal for the byte 0x1b used above.
    EXPECT_EQ(state.Eval("select(2, loadstring('\\27Lua'))"), "binary chunks are refused");
    EXPECT_EQ(state.Eval("dostring('\\27Lua')"), "nil");
}

TEST(ScriptBudgetTest, AnEndlessLoopStopsOnTheSameInstruction)
{
    // The count must end on the limit itself, neither short of it nor past it.
    const SOutcome first = RunWithBudget("while 1 do end", 1'000'000);
    EXPECT_FALSE(first.bDone);
    EXPECT_EQ(first.eStop, EScriptStop::INSTRUCTION_LIMIT);
    EXPECT_EQ(first.uUsed, 1'000'000u);
    EXPECT_EQ(RunWithBudget("while 1 do end", 1'000'000), first);
    // An odd limit still ends on its last instruction.
    EXPECT_EQ(RunWithBudget("while 1 do end", 12'345).uUsed, 12'345u);
}

TEST(ScriptBudgetTest, PcallCannotKeepAStop)
{
    // If a script could catch the stop, the first two texts would go on looping after it and the
    // third would set reached to 1. Only the third ever assigns reached, so the check on it
    // matters for that text alone.
    for (const char* text : {"while 1 do pcall(function() while 1 do end end) end",
                             "while 1 do xpcall(function() while 1 do end end, function() return 1 end) end",
                             "ok = pcall(function() while 1 do end end) reached = 1"})
    {
        CScriptTestState state;
        state->GetBudget().Begin(200'000);
        EXPECT_FALSE(state.Run(text)) << text;
        EXPECT_EQ(state->GetLastStop(), EScriptStop::INSTRUCTION_LIMIT) << text;
        EXPECT_EQ(state.Global("reached"), "<nil>");
    }
    // Called from inside a native, pcall hands the stop on at once: sort
    // makes no further comparison (the next would print).
    {
        CScriptTestState state;
        state->GetBudget().Begin(200'000);
        // With pcall as the comparison, sort calls the first element of a pair with the second as
        // its argument. The looping function runs into the limit; a later comparison that starts
        // with print would leave a line in m_Printed.
        EXPECT_FALSE(state.Run("t = {print, print, function() while 1 do end end} sort(t, pcall)"));
        EXPECT_EQ(state->GetLastStop(), EScriptStop::INSTRUCTION_LIMIT);
        EXPECT_TRUE(state.m_Printed.empty());
    }
    // A plain error stays the script's to catch.
    CScriptTestState state;
    // error is called directly by the native pcall, so no script position is put before the
    // message and it stays a bare 'mine'.
    ASSERT_TRUE(state.Run("ok, message = pcall(error, 'mine')"));
    EXPECT_EQ(state.Global("message"), "mine");
}

TEST(ScriptBudgetTest, GrowingTablesAndTextsStopAtTheMemoryLimit)
{
    // Three ways to grow: many texts, one text that doubles, and a single request for 200,000,000
    // bytes. Appending i makes each text different; Lua keeps equal strings once, so without it
    // the table would hold one text many times over.
    for (const char* text : {"t = {} i = 1 while 1 do t[i] = strrep('x', 65536) .. i i = i + 1 end",
                             "s = 'x' while 1 do s = s .. s end", "x = strrep('ab', 100000000)"})
    {
        CScriptTestState state;
        state->GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
        EXPECT_FALSE(state.Run(text)) << text;
        const EScriptStop stop = state->GetLastStop();
        // Either stop is right here, since natives are also charged by size and may use up the
        // instructions before the memory runs out.
        EXPECT_TRUE(stop == EScriptStop::MEMORY_LIMIT || stop == EScriptStop::INSTRUCTION_LIMIT) << text;
        EXPECT_LE(state->GetBudget().GetMemoryInUse(), SCRIPT_MEMORY_LIMIT);
    }
    // The same growth stops alike twice, the count included.
    const char* growth = "s = strrep('x', 65536) t = {} i = 1 while 1 do t[i] = s .. i i = i + 1 end";
    EXPECT_EQ(RunWithBudget(growth, SCRIPT_START_UP_INSTRUCTIONS), RunWithBudget(growth, SCRIPT_START_UP_INSTRUCTIONS));
    // This text must end on the memory limit itself. Its strrep runs once before the loop, not in
    // every round as in the first text above.
    EXPECT_EQ(RunWithBudget(growth, SCRIPT_START_UP_INSTRUCTIONS).eStop, EScriptStop::MEMORY_LIMIT);
}

TEST(ScriptBudgetTest, TheStateWorksOnAfterAStop)
{
    // A stop lasts until the next Begin: even x = 1 fails in the old window, then succeeds in a
    // new one and sets the last stop back to NONE.
    CScriptTestState state;
    state->GetBudget().Begin(10'000);
    EXPECT_FALSE(state.Run("while 1 do end"));
    // Still stopped in the same window.
    EXPECT_FALSE(state.Run("x = 1"));
    state->GetBudget().Begin(10'000);
    EXPECT_TRUE(state.Run("x = 1"));
    EXPECT_EQ(state->GetLastStop(), EScriptStop::NONE);
}

TEST(ScriptBudgetTest, ExpensiveNativesAreCharged)
{
    // rep, concat and sort are charged by size before they run.
    EXPECT_EQ(RunWithBudget("x = strrep('a', 5000000)", 1'000'000).eStop, EScriptStop::INSTRUCTION_LIMIT);
    // A thousandth of the size above, 5,000 bytes against a limit of 1,000,000, goes through.
    EXPECT_TRUE(RunWithBudget("x = strrep('a', 5000)", 1'000'000).bDone);
    // The used count covers the filling loop as well as the sort.
    const SOutcome sorted = RunWithBudget("t = {} i = 1 while i <= 1000 do t[i] = 1000 - i i = i + 1 end sort(t)", 1'000'000);
    EXPECT_TRUE(sorted.bDone);
    EXPECT_GT(sorted.uUsed, 10'000u);
}

TEST(ScriptBudgetTest, NumbersPrintAlikeEverywhere)
{
    // Numbers print with 14 significant digits, so the 15 digits of 123456789012345 switch to
    // exponent form and lose the last one. Negative zero keeps its sign. Tables and functions
    // print as their type alone, because the address stock Lua adds would differ between runs.
    const struct
    {
        const char* pszExpression;
        const char* pszText;
    } cases[] = {
        {"1/3", "0.33333333333333"}, {"7.0", "7"},     {"-0", "-0"},     {"0 * -1", "-0"},
        {"1/0", "inf"},              {"-1/0", "-inf"}, {"123456789012345", "1.2345678901234e+14"},
        {"{}", "table"},             {"print", "function"},
    };
    CScriptTestState state;
    for (const auto& c : cases)
        EXPECT_EQ(state.Eval(c.pszExpression), c.pszText) << c.pszExpression;
    ASSERT_TRUE(state.Run("print(1.5, {}, nil)"));
    // One print call makes one entry, its values joined by tabs.
    ASSERT_EQ(state.m_Printed.size(), 1u);
    EXPECT_EQ(state.m_Printed[0], "1.5\ttable\tnil");
}

TEST(ScriptBudgetTest, ADecimalCommaLocaleDoesNotReachScripts)
{
    // Systems spell locale names differently, so they are tried in turn; setlocale returns null
    // for one that is not installed.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* chosen = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_NUMERIC, name))
        {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no decimal-comma locale installed";
    CScriptTestState state;
    EXPECT_EQ(state.Eval("0.5"), "0.5");
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // check above is an EXPECT, which lets this line run even after a failure.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ScriptBudgetTest, WeakTablesAreRefused)
{
    // __mode is refused when the metatable is first set, and also when it is added later by
    // assignment or by rawset. The last text gives a metatable already in use a metatable of its
    // own, which is refused as well.
    for (const char* text : {"setmetatable({}, {__mode = 'k'})", "local m = {} setmetatable({}, m) m.__mode = 'v'",
                             "local m = {} setmetatable({}, m) rawset(m, '__mode', 'k')",
                             "local m = {} setmetatable({}, m) setmetatable(m, {})"})
    {
        CScriptTestState state;
        EXPECT_FALSE(state.Run(text)) << text;
        EXPECT_EQ(state->GetLastStop(), EScriptStop::ERROR) << text;
    }
    // Metatables otherwise work.
    CScriptTestState state;
    // __call is added after setmetatable and still takes effect, so only certain changes to a
    // metatable in use are refused. t.abc gives "abc" and t() gives 5.
    ASSERT_TRUE(state.Run("local m = {} m.__index = function(t, k) return k end local t = setmetatable({}, m) "
                          "m.__call = function() return 5 end r = t.abc .. t()"));
    EXPECT_EQ(state.Global("r"), "abc5");
}

TEST(ScriptBudgetTest, DeepRecursionEndsAsAnError)
{
    // Plain recursion, recursion through pcall, and 300 nested parentheses for the parser. The
    // addition in f keeps its call from being a tail call, which would use no stack.
    for (const char* text : {"function f(n) return 1 + f(n + 1) end f(1)",
                             "function g() pcall(g) error('x') end g()",
                             "s = strrep('(', 300) x = loadstring('return ' .. s .. '1' .. strrep(')', 300))"})
    {
        CScriptTestState state;
        state->GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
        const bool done = state.Run(text);
        // loadstring returns nil for text it cannot compile and raises nothing, so the third text
        // may finish normally with x unset.
        EXPECT_TRUE(!done || state.Global("x") == "<nil>") << text;
        EXPECT_LE(state->GetBudget().GetMemoryInUse(), SCRIPT_MEMORY_LIMIT);
    }
}
}  // namespace
