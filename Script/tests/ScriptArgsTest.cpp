/*
 * Runs small Lua snippets and checks how C++ reads the parameters and pushes values back. In most
 * tests a snippet calls the native Inspect, which reads its first parameter in several ways
 * through CScriptArgs and leaves the results in g_Seen, where the test compares them after the
 * run. The next call overwrites g_Seen, so each run is checked before the next one starts. The
 * last test works without Inspect and passes values both ways through GetParams, PushValues and
 * Call.
 */
#include "Script/ScriptArgs.h"

#include "Script/tests/ScriptTestState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A native that hands its parameters back to the test.
struct SSeen
{
    bool present[3];
    double number;
    int32_t integer;
    std::string text;
};
// A global because a Lua native receives only the state and has no other way to reach the test's
// variables.
SSeen g_Seen;

int Inspect(lua_State* L)
{
    const CScriptArgs args(L);
    // Lua parameters count from 1 and the array from 0, so present[2] answers for the third
    // parameter.
    for (int i = 0; i < 3; ++i)
        g_Seen.present[i] = args.Present(i + 1);
    g_Seen.number = args.Number(1);
    g_Seen.integer = args.Int(1);
    g_Seen.text = args.Text(1, 256);
    return 0;
}

TEST(ScriptArgsTest, NumberParametersReadAsTheRuleSays)
{
    // Each argument is pasted into the call as Lua source, so the inner quotes make it a Lua
    // string. The integer is cut toward zero (-2.5 gives -2) and held to the int32_t range
    // (2147483648 gives 2147483647). Text that is not wholly a decimal number reads as 0, as
    // "12abc" does. Booleans come from comparisons because true and false are plain names in the
    // script dialect.
    const struct
    {
        const char* pszArgument;
        double number;
        int32_t integer;
    } cases[] = {
        {"12", 12, 12},
        {"\"12\"", 12, 12},
        {"\" 12 \"", 12, 12},
        {"\"1e3\"", 1000, 1000},
        {"\"-2.5\"", -2.5, -2},
        {"\"0x10\"", 0, 0},
        {"\"inf\"", 0, 0},
        {"\"nan\"", 0, 0},
        {"\"12abc\"", 0, 0},
        {"\"\"", 0, 0},
        {"\".\"", 0, 0},
        {"2.9", 2.9, 2},
        {"-2.9", -2.9, -2},
        {"1e300", 1e300, std::numeric_limits<int32_t>::max()},
        {"-1e300", -1e300, std::numeric_limits<int32_t>::min()},
        {"2147483648", 2147483648.0, std::numeric_limits<int32_t>::max()},
        {"-2147483648", -2147483648.0, std::numeric_limits<int32_t>::min()},
        {"nil", 0, 0},
        {"{}", 0, 0},
        {"1 == 1", 1, 1},
        {"1 == 2", 0, 0},
    };
    CScriptTestState state;
    state->SetGlobalFunction(Inspect, "inspect");
    for (const auto& c : cases)
    {
        // Cleared for each case, so values left by the previous one cannot satisfy the checks.
        g_Seen = {};
        ASSERT_TRUE(state.Run(std::string("inspect(") + c.pszArgument + ")")) << c.pszArgument;
        EXPECT_EQ(g_Seen.number, c.number) << c.pszArgument;
        EXPECT_EQ(g_Seen.integer, c.integer) << c.pszArgument;
    }
    // NaN (0/0) and infinities.
    ASSERT_TRUE(state.Run("inspect(0/0)"));
    // NaN is unequal even to itself, so this case cannot go through the EXPECT_EQ of the table.
    EXPECT_TRUE(std::isnan(g_Seen.number));
    EXPECT_EQ(g_Seen.integer, 0);
    ASSERT_TRUE(state.Run("inspect(1/0)"));
    EXPECT_EQ(g_Seen.integer, std::numeric_limits<int32_t>::max());
}

TEST(ScriptArgsTest, PresenceCountsAnExplicitNil)
{
    CScriptTestState state;
    state->SetGlobalFunction(Inspect, "inspect");
    ASSERT_TRUE(state.Run("inspect(nil, nil)"));
    EXPECT_TRUE(g_Seen.present[0]);
    EXPECT_TRUE(g_Seen.present[1]);
    EXPECT_FALSE(g_Seen.present[2]);
    ASSERT_TRUE(state.Run("inspect()"));
    EXPECT_FALSE(g_Seen.present[0]);
    EXPECT_EQ(g_Seen.number, 0);
}

TEST(ScriptArgsTest, TextsAreCutAtTheirMaximum)
{
    CScriptTestState state;
    state->SetGlobalFunction(Inspect, "inspect");
    // 300 characters are cut to the 256 that Inspect asks for; the next run, with exactly 256,
    // loses nothing.
    ASSERT_TRUE(state.Run("inspect(strrep('k', 300))"));
    EXPECT_EQ(g_Seen.text, std::string(256, 'k'));
    ASSERT_TRUE(state.Run("inspect(strrep('k', 256))"));
    EXPECT_EQ(g_Seen.text.size(), 256u);
    ASSERT_TRUE(state.Run("inspect(0.5)"));
    EXPECT_EQ(g_Seen.text, "0.5");
    ASSERT_TRUE(state.Run("inspect({})"));
    EXPECT_EQ(g_Seen.text, "");
    // Reading a number as text leaves the script's value a number.
    state->SetGlobalFunction(Inspect, "inspect");
    ASSERT_TRUE(state.Run("x = 7 inspect(x) t = type(x)"));
    EXPECT_EQ(state.Global("t"), "number");
}

TEST(ScriptArgsTest, ParamsAndValuesTravelByTypeCode)
{
    CScriptTestState state;
    // Static so that the lambda below can use them without a capture; a lambda with captures would
    // not convert to a plain function pointer.
    static int32_t s_i;
    static double s_d;
    static float s_f;
    static std::string s_s;
    s_i = -1;
    state->SetGlobalFunction(
        [](lua_State* L) {
            // The pointer's type picks the conversion and its position picks the parameter: -7.9
            // becomes -7 in the int32_t, and the place with maximum 4 keeps "abcd" of "abcdefgh".
            CLuaState::GetParams(L, {&s_i, &s_f, &s_d, SScriptPlace(&s_s, 4)});
            return 0;
        },
        "take");
    ASSERT_TRUE(state.Run("take(-7.9, 0.5, 2.25, 'abcdefgh')"));
    EXPECT_EQ(s_i, -7);
    EXPECT_EQ(s_f, 0.5f);
    EXPECT_EQ(s_d, 2.25);
    EXPECT_EQ(s_s, "abcd");

    lua_State* L = state->GetState();
    ASSERT_TRUE(state.Run("function join(a, b, c, d) r = tostring(a) .. ',' .. tostring(b) .. ',' .. tostring(c) .. ',' .. tostring(d) end"));
    // The function goes onto the stack before its arguments, as a Lua call expects. Call(4, 0)
    // must match the four pushed values, nullptr among them as nil; no results are asked for
    // because join stores its text in the global r.
    lua_getglobal(L, "join");
    state->PushValues({int32_t{3}, 1.5, "x", nullptr});
    ASSERT_TRUE(state->Call(4, 0));
    EXPECT_EQ(state.Global("r"), "3,1.5,x,nil");
}
}  // namespace
