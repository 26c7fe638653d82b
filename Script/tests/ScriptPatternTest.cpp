/*
 * Runs short script texts through CScriptTestState and checks what the pattern functions answer,
 * which patterns they refuse and how a costly search is stopped. Answers come back as text through
 * Eval; refusals and stops show as a false Run together with the state's last stop or error. The
 * costly searches each get a new state whose budget is set before the run, so the steps of one do
 * not count against another.
 */
#include "Script/ScriptPattern.h"

#include "Script/tests/ScriptTestState.h"

#include <gtest/gtest.h>

namespace
{
// Results of the interpreter's pattern language, which the bounded matcher
// must give unchanged.
TEST(ScriptPatternTest, MatchesThePatternLanguage)
{
    // Eval wraps the expression in tostring, which uses just its first argument. A call with
    // several results is therefore checked on the first, and select(2, ...) brings the second
    // forward: 'o w' in 'hello world' starts at 5 and ends at 7.
    const struct
    {
        const char* pszExpression;
        const char* pszResult;
    } cases[] = {
        {"string.find('hello world', 'o w')", "5"},
        {"select(2, string.find('hello world', 'o w'))", "7"},
        {"string.find('hello', 'l', 1, 1)", "3"},
        {"string.find('a.b', '.', 1, 1)", "2"},
        {"string.find('abc', 'x')", "nil"},
        {"string.find('abc', '')", "1"},
        {"string.find('abc', 'c', -1)", "3"},
        {"string.match('key = value', '(%w+)%s*=%s*(%w+)')", "key"},
        {"select(2, string.match('key = value', '(%w+)%s*=%s*(%w+)'))", "value"},
        {"string.match('2024-01-05', '^(%d+)-')", "2024"},
        {"string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
        {"string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
        {"string.match('THE (quick) fox', '%f[%a]%a+')", "THE"},
        {"string.match('abcabc', '(a)(b)c%1')", "a"},
        {"string.match('hello', '()ll()')", "3"},
        {"string.match('[x]', '[]]')", "]"},
        {"string.match('a-b', '[a%-]+')", "a-"},
        {"string.match('x9', '[^%a]')", "9"},
        {"string.match('aaab', 'a-b')", "aaab"},
        {"string.match('ab', 'a?b')", "ab"},
        {"string.match('b', 'a?b')", "b"},
        {"string.match('\\228', '%a')", "nil"},
        {"gsub('hello world', 'o', '0')", "hell0 w0rld"},
        {"select(2, gsub('hello world', 'o', '0'))", "2"},
        {"gsub('abc', '%w', '%0%0')", "aabbcc"},
        {"gsub('hello world', '(%w+)', '<%1>')", "<hello> <world>"},
        {"gsub('abc', '', '-')", "-a-b-c-"},
        {"gsub('x = 1', '(%w+)', {x = 'y'})", "y = 1"},
        {"gsub('a b', '%w', function(c) return c .. c end)", "aa bb"},
        {"gsub('aaa', 'a', 'b', 2)", "bba"},
        {"gsub('abc', '^a', 'x')", "xbc"},
        {"gsub('100%', '%%', ' percent')", "100 percent"},
        {"(function() local r, it = '', string.gmatch('one two  three', '%a+') local w = it() "
         "while w do r = r .. w .. ',' w = it() end return r end)()",
         "one,two,three,"},
        {"(function() local r, it = '', string.gmatch('a=1, b=2', '(%w+)=(%w+)') local k, v = it() "
         "while k do r = r .. k .. v k, v = it() end return r end)()",
         "a1b2"},
        {"('abc'):find('b')", "2"},
    };
    CScriptTestState state;
    for (const auto& c : cases)
        EXPECT_EQ(state.Eval(c.pszExpression), c.pszResult) << c.pszExpression;
}

TEST(ScriptPatternTest, MalformedPatternsAreScriptErrors)
{
    // The entries keep their script quotes because they are pasted into the call as literals. The
    // subject starts with 'a' so that '(a' and 'a)+' match their letter and the unpaired bracket
    // is what fails.
    const char* patterns[] = {"'%'", "'[a'", "'(a'", "'a)+'", "'%b'", "'%f'", "'%1'"};
    CScriptTestState state;
    for (const char* pattern : patterns)
    {
        EXPECT_FALSE(state.Run(std::string("string.find('abc', ") + pattern + ")")) << pattern;
        EXPECT_EQ(state->GetLastStop(), EScriptStop::ERROR) << pattern;
    }
}

TEST(ScriptPatternTest, PatternsAreBoundedInLengthAndSteps)
{
    CScriptTestState state;
    // 128 times 'a?' is 256 characters and still accepted; 257 are refused below.
    EXPECT_TRUE(state.Run("x = strfind('a', strrep('a?', 128))"));
    EXPECT_FALSE(state.Run("x = strfind('a', strrep('a', 257))"));
    EXPECT_NE(state->GetLastError().find("pattern too long"), std::string::npos);
    EXPECT_FALSE(state.Run("x = gsub('a', strrep('a', 257), '')"));
    EXPECT_FALSE(state.Run("it = string.gmatch('a', strrep('a', 257))"));

    // A backtracking search stops on the same step in every run.
    uint64_t used[2];
    for (uint64_t& u : used)
    {
        CScriptTestState hostile;
        hostile->GetBudget().Begin(2'000'000);
        // The subject holds no 'b', so the four lazy runs try split after split until the budget
        // ends the search.
        EXPECT_FALSE(hostile.Run("x = strfind(strrep('a', 60000), '.-.-.-.-b')"));
        EXPECT_EQ(hostile->GetLastStop(), EScriptStop::INSTRUCTION_LIMIT);
        u = hostile->GetBudget().GetUsed();
    }
    EXPECT_EQ(used[0], used[1]);
    CScriptTestState deep;
    deep->GetBudget().Begin(2'000'000);
    // With 80 + 40 + 1 = 121 characters the pattern passes the length check, but the missing 'b'
    // makes the matcher retry the 40 optional letters in ever new combinations.
    EXPECT_FALSE(deep.Run("x = strfind(strrep('a', 40), strrep('a?', 40) .. strrep('a', 40) .. 'b')"));
    EXPECT_EQ(deep->GetLastStop(), EScriptStop::INSTRUCTION_LIMIT);
}
}  // namespace
