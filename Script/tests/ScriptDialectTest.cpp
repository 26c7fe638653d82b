/*
 * Checks how scripts in an old Lua dialect are made to run on the embedded Lua. The first tests
 * call CScriptDialect::Translate alone and compare its output text or its refusal. The later ones
 * run old-style code in a state, where that translation works together with globals and tag
 * methods supplied under their old names. Line numbers have to survive the translation, since
 * errors refer to them.
 */
#include "Script/ScriptDialect.h"

#include "Script/tests/ScriptTestState.h"

#include <gtest/gtest.h>

namespace
{
// Puts success and refusal into one string, so a table row can expect either. On a refusal the
// partial output is dropped and the message returned behind "refused: ".
std::string Translated(const std::string& text)
{
    std::string out;
    std::string error;
    if (!CScriptDialect::Translate(text.data(), text.size(), out, error))
        return "refused: " + error;
    return out;
}

TEST(ScriptDialectTest, TranslatesTokensOutsideStringsAndComments)
{
    // Words that are reserved in the newer Lua but plain names in the dialect get an underscore,
    // as whole words only, so inner stays. "--[[" gets a space because it would otherwise open a
    // block comment and swallow the next line. A long string holding nested brackets moves to [=[
    // ]=], since the inner ]] would end it early. Directives turn into empty lines.
    const struct
    {
        const char* pszOld;
        const char* pszNew;
    } cases[] = {
        {"function f() return %x end", "function f() return x end"},
        {"y = % x", "y = x"},
        {"s = \"100%\" .. 'a%b'", "s = \"100%\" .. 'a%b'"},
        {"in = 1 for = in + 2", "_in = 1 _for = _in + 2"},
        {"t = {true, false, break}", "t = {_true, _false, _break}"},
        {"inner = 1", "inner = 1"},
        {"x = 1 --[[ not a block\ny = 2", "x = 1 -- [[ not a block\ny = 2"},
        {"-- plain comment with ^ and %\n", "-- plain comment with ^ and %\n"},
        {"$debug\nx = 1\n$nodebug\n", "\nx = 1\n\n"},
        {"s = \"a^b\"", "s = \"a^b\""},
        {"s = [[a [[nested]] b]]", "s = [=[a [[nested]] b]=]"},
        {"x = 1..2", "x = 1..2"},
        {"x = 1e+5", "x = 1e+5"},
        {"s = 'it\\'s ^'", "s = 'it\\'s ^'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translated(c.pszOld), c.pszNew) << c.pszOld;
}

TEST(ScriptDialectTest, RefusesWhatTheDialectLacksWithItsLine)
{
    const struct
    {
        const char* pszOld;
        const char* pszError;
    } cases[] = {
        {"x = 1\ny = 2^10", "refused: line 2: the power operator '^' is not available"},
        {"x = 7 % 2", "refused: line 1: '%' must be followed by a name (the dialect has no remainder operator)"},
        {"a = 1\n\n$if x\n", "refused: line 3: the directive $if is not supported"},
        {"s = \"open\nx = 1", "refused: line 1: unfinished string"},
        {"s = [[\n\nnever closed", "refused: line 1: unfinished long string"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translated(c.pszOld), c.pszError) << c.pszOld;
}

TEST(ScriptDialectTest, KeepsEveryLineWhereItWas)
{
    CScriptTestState state;
    EXPECT_FALSE(state.Run("s = [[one\ntwo]]\n-- c\n$debug\nerror('here')"));
    EXPECT_NE(state->GetLastError().find(":5:"), std::string::npos) << state->GetLastError();
}

TEST(ScriptDialectTest, UpvaluesReadTheVariableAndRenamedNamesWork)
{
    CScriptTestState state;
    // The documented difference: the closure sees the later assignment.
    ASSERT_TRUE(state.Run("local x = 1 f = function() return %x end x = 2 r = f()"));
    // The translation merely drops the '%', which leaves an ordinary reference to x and no copy of
    // the value 1 from when the function was made.
    EXPECT_EQ(state.Global("r"), "2");
    // Declaration and uses are renamed alike, so _for becomes _in * 2 = 6.
    ASSERT_TRUE(state.Run("local in = 3 local for = in * 2 r = for"));
    EXPECT_EQ(state.Global("r"), "6");
}

TEST(ScriptDialectTest, ThePreludeGivesTheOldGlobals)
{
    // getn prefers a field n and otherwise takes the highest numeric key, so {[7]=1, x=2} gives 7
    // though it holds two entries. tinsert and tremove keep n up to date, even in a table that had
    // none: removing 'a' from three entries leaves n = 2. In call, 'x' turns an error into nil and
    // 'p' packs the results into a table. dostring('x = 2^2') gives nil because text loaded at run
    // time meets the dialect's refusal of '^' too.
    const struct
    {
        const char* pszExpression;
        const char* pszResult;
    } cases[] = {
        {"getn({n=5})", "5"},
        {"getn({1, 2, 3})", "3"},
        {"getn({[7]=1, x=2})", "7"},
        {"getn({})", "0"},
        {"(function() local t = {n=0} tinsert(t, 'a') tinsert(t, 1, 'b') return t[1] .. t[2] .. t.n end)()", "ba2"},
        {"(function() local t = {'a', 'b', 'c'} local v = tremove(t, 1) return v .. t[1] .. t[2] .. t.n .. tostring(t[3]) end)()",
         "abc2nil"},
        {"tremove({})", "nil"},
        {"foreach({10, 20, 30}, function(k, v) if v == 20 then return k end end)", "2"},
        {"foreachi({5, 6}, function(i, v) if i == 2 then return v end end)", "6"},
        {"call(function(a, b) return a + b end, {1, 2})", "3"},
        {"call(function() error('x') end, {}, 'x')", "nil"},
        {"getn(call(function() return 1, 2 end, {}, 'p'))", "2"},
        {"strfind('hello', 'l+')", "3"},
        {"strsub('hello', 2, 3) .. strlen('abc') .. strupper('a') .. strlower('B')", "el3Ab"},
        {"format('%d-%s', 3, 'x')", "3-x"},
        {"gsub('aaa', 'a', 'b')", "bbb"},
        {"strbyte('A') .. strchar(66)", "65B"},
        {"dostring('return 4')", "4"},
        {"dostring('error(1)')", "nil"},
        {"dostring('x = 2^2')", "nil"},
        {"getglobal('strlen') == strlen", "true"},
    };
    CScriptTestState state;
    for (const auto& c : cases)
        EXPECT_EQ(state.Eval(c.pszExpression), c.pszResult) << c.pszExpression;
}

TEST(ScriptDialectTest, TagMethodsMapOntoMetatables)
{
    CScriptTestState state;
    // The index handler turns v.hello into "hello!", the add handler answers v + 1 with 42, and
    // tag(v) returns the tag that settag gave, hence "hello!42true".
    ASSERT_TRUE(state.Run("local t = newtag()\n"
                          "settagmethod(t, 'index', function(tab, key) return key .. '!' end)\n"
                          "settagmethod(t, 'add', function(a, b) return 42 end)\n"
                          "local v = settag({}, t)\n"
                          "r = v.hello .. (v + 1) .. tostring(tag(v) == t)"));
    EXPECT_EQ(state.Global("r"), "hello!42true");
    // A getglobal handler on the tag of nil answers reads of undefined globals. It gets the
    // variable's name, so undefined_x yields a text where nil would be expected.
    ASSERT_TRUE(state.Run("settagmethod(tag(nil), 'getglobal', function(name) return 'no ' .. name end) r = undefined_x"));
    EXPECT_EQ(state.Global("r"), "no undefined_x");
    // The 'gc' method has no counterpart here, and asking for it fails the script.
    EXPECT_FALSE(state.Run("settagmethod(newtag(), 'gc', print)"));
}
}  // namespace
