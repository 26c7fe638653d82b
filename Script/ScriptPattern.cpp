/*
 * Runs find, match, gmatch and gsub on one backtracking matcher. Each sets up a match state over
 * subject and pattern and calls DoMatch at one start after another; DoMatch walks the pattern,
 * calls itself through the helpers where it may have to come back, and returns where the match
 * ends, or null. The captures left in the state are then pushed as results or used in the
 * replacement. Steps gather in the state and are flushed to the budget once the matching is done.
 * A find without special characters skips the matcher.
 */
#include "Script/ScriptPattern.h"

#include "Script/ScriptBudget.h"

#include <cstring>

namespace
{
constexpr char ESCAPE = '%';
constexpr const char* SPECIALS = "^$*+?.([%-";
constexpr int MAX_CAPTURES = 32;
constexpr ptrdiff_t CAP_UNFINISHED = -1;
constexpr ptrdiff_t CAP_POSITION = -2;
// Steps are handed to the budget in batches; the batch is small enough that
// a stop lands within a few hundred steps of the limit, alike everywhere.
constexpr uint64_t STEP_BATCH = 256;

bool IsAsciiLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlpha(int c) { return IsAsciiLower(c) || IsAsciiUpper(c); }
bool IsAsciiSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAsciiControl(int c) { return c < 32 || c == 127; }
bool IsAsciiPunct(int c) { return c > 32 && c < 127 && !IsAsciiAlpha(c) && !IsAsciiDigit(c); }
bool IsAsciiHex(int c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int AsciiLower(int c) { return IsAsciiUpper(c) ? c - 'A' + 'a' : c; }

// One match in progress. Subject and pattern are bounded by end pointers, so zero bytes inside
// either are ordinary characters; the constructor's pPattern is the end of the pattern, not its
// start. Only the first iLevel captures are valid.
struct SMatchState
{
    SMatchState(lua_State* l, const char* pStart, const char* pEnd, const char* pPattern)
        : L(l), pSourceStart(pStart), pSourceEnd(pEnd), pPatternEnd(pPattern)
    {
    }

    lua_State* L;
    const char* pSourceStart;
    const char* pSourceEnd;
    const char* pPatternEnd;
    int iLevel = 0;
    struct
    {
        const char* pInit;
        ptrdiff_t iLength;
    } aCapture[MAX_CAPTURES] = {};
    uint64_t uSteps = 0;

    void Step()
    {
        if (++uSteps == STEP_BATCH)
        {
            uSteps = 0;
            CScriptBudget::Of(L).Charge(L, STEP_BATCH);
        }
    }
    void Flush()
    {
        if (uSteps)
            CScriptBudget::Of(L).Charge(L, uSteps);
        uSteps = 0;
    }
};

// Both values are bytes from 0 to 255. An upper-case class letter negates the class, so a byte
// above 127 matches %A, %W and %S; a character that names no class stands for itself, so %.
// matches a dot.
bool MatchClass(int c, int cl)
{
    bool result;
    switch (AsciiLower(cl))
    {
    case 'a': result = IsAsciiAlpha(c); break;
    case 'c': result = IsAsciiControl(c); break;
    case 'd': result = IsAsciiDigit(c); break;
    case 'l': result = IsAsciiLower(c); break;
    case 'p': result = IsAsciiPunct(c); break;
    case 's': result = IsAsciiSpace(c); break;
    case 'u': result = IsAsciiUpper(c); break;
    case 'w': result = IsAsciiAlpha(c) || IsAsciiDigit(c); break;
    case 'x': result = IsAsciiHex(c); break;
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return IsAsciiUpper(cl) ? !result : result;
}

// p is at the class's '[', pEnd at its closing ']'.
bool MatchBracketClass(int c, const char* p, const char* pEnd)
{
    bool sign = true;
    if (p[1] == '^')
    {
        sign = false;
        ++p;
    }
    while (++p < pEnd)
    {
        if (*p == ESCAPE)
        {
            ++p;
            if (MatchClass(c, static_cast<unsigned char>(*p)))
                return sign;
        }
        else if (p[1] == '-' && p + 2 < pEnd)
        {
            // A range consumes three characters. A '-' right before the closing bracket fails the
            // test above and is compared as itself: [a-] matches 'a' or '-'.
            p += 2;
            if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p))
                return sign;
        }
        else if (static_cast<unsigned char>(*p) == c)
            return sign;
    }
    return !sign;
}

// Returns the position after one pattern item, where a suffix such as '*' may stand. A malformed
// item raises a Lua error here, before it is matched.
const char* ClassEnd(SMatchState& ms, const char* p)
{
    const char c = *p++;
    if (c == ESCAPE)
    {
        if (p >= ms.pPatternEnd)
            luaL_error(ms.L, "malformed pattern (ends with '%%')");
        return p + 1;
    }
    if (c == '[')
    {
        if (p < ms.pPatternEnd && *p == '^')
            ++p;
        // The first character is taken before the test for ']', so []] is a set that holds the
        // bracket itself. An unclosed set goes round once more and raises the error inside.
        do
        {
            if (p >= ms.pPatternEnd)
                luaL_error(ms.L, "malformed pattern (missing ']')");
            if (*(p++) == ESCAPE && p < ms.pPatternEnd)
                ++p;
        } while (p >= ms.pPatternEnd || *p != ']');
        return p + 1;
    }
    return p;
}

// At the end of the subject nothing matches, not even '.', so an item with '*', '-' or '?' can
// still match empty there.
bool SingleMatch(const char* s, const SMatchState& ms, const char* p, const char* ep)
{
    if (s >= ms.pSourceEnd)
        return false;
    const int c = static_cast<unsigned char>(*s);
    switch (*p)
    {
    case '.': return true;
    case ESCAPE: return MatchClass(c, static_cast<unsigned char>(p[1]));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
    }
}

const char* DoMatch(SMatchState& ms, const char* s, const char* p);

// p is at the two delimiters after %b. The closing one is tested first, so with two equal
// delimiters the second occurrence ends the match. For %b() on (a(b)c) the depth goes 1, 2, 1, 0
// and the result is just behind the last bracket.
const char* MatchBalance(SMatchState& ms, const char* s, const char* p)
{
    if (p + 1 >= ms.pPatternEnd)
        luaL_error(ms.L, "unbalanced pattern");
    if (s >= ms.pSourceEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = p[1];
    int depth = 1;
    while (++s < ms.pSourceEnd)
    {
        ms.Step();
        if (*s == close)
        {
            if (--depth == 0)
                return s + 1;
        }
        else if (*s == open)
            ++depth;
    }
    return nullptr;
}

// Takes as many repeats as it can, then gives them back one at a time until the rest of the
// pattern matches. With a*ab on aaab, i reaches 3, the rest ab fails at offset 3 and matches at
// offset 2.
const char* MaxExpand(SMatchState& ms, const char* s, const char* p, const char* ep)
{
    ptrdiff_t i = 0;
    while (SingleMatch(s + i, ms, p, ep))
    {
        ms.Step();
        ++i;
    }
    while (i >= 0)
    {
        if (const char* res = DoMatch(ms, s + i, ep + 1))
            return res;
        --i;
    }
    return nullptr;
}

// Tries the rest of the pattern first and takes one more repeat only when that fails: a.-b on
// axbxb stops behind the first 'b'. Each round counts its step in DoMatch.
const char* MinExpand(SMatchState& ms, const char* s, const char* p, const char* ep)
{
    for (;;)
    {
        if (const char* res = DoMatch(ms, s, ep + 1))
            return res;
        if (!SingleMatch(s, ms, p, ep))
            return nullptr;
        ++s;
    }
}

const char* StartCapture(SMatchState& ms, const char* s, const char* p, ptrdiff_t what)
{
    if (ms.iLevel >= MAX_CAPTURES)
        luaL_error(ms.L, "too many captures");
    ms.aCapture[ms.iLevel].pInit = s;
    ms.aCapture[ms.iLevel].iLength = what;
    ms.iLevel++;
    const char* res = DoMatch(ms, s, p);
    // Failure undoes the push, so an alternative tried by a caller starts with the captures it
    // had. EndCapture reopens its capture for the same reason.
    if (!res)
        ms.iLevel--;
    return res;
}

// The innermost open capture is the last one still unfinished: in ((a)b) the first ')' closes
// level 1, and the second finds that closed and takes level 0.
int CaptureToClose(SMatchState& ms)
{
    for (int level = ms.iLevel - 1; level >= 0; --level)
        if (ms.aCapture[level].iLength == CAP_UNFINISHED)
            return level;
    return luaL_error(ms.L, "invalid pattern capture");
}

const char* EndCapture(SMatchState& ms, const char* s, const char* p)
{
    const int l = CaptureToClose(ms);
    ms.aCapture[l].iLength = s - ms.aCapture[l].pInit;
    const char* res = DoMatch(ms, s, p);
    if (!res)
        ms.aCapture[l].iLength = CAP_UNFINISHED;
    return res;
}

int CheckCapture(SMatchState& ms, int c)
{
    // %1 is level 0. %0 gives -1 and is refused, as is a reference to a group from inside it,
    // whose length is not known yet.
    const int l = c - '1';
    if (l < 0 || l >= ms.iLevel || ms.aCapture[l].iLength == CAP_UNFINISHED)
        return luaL_error(ms.L, "invalid capture index");
    return l;
}

const char* MatchCapture(SMatchState& ms, const char* s, int c)
{
    const int l = CheckCapture(ms, c);
    // A position capture's length of -2 becomes a huge size here, so the comparison with the rest
    // of the subject fails and a reference to it never matches.
    const size_t length = static_cast<size_t>(ms.aCapture[l].iLength);
    if (static_cast<size_t>(ms.pSourceEnd - s) >= length && std::memcmp(ms.aCapture[l].pInit, s, length) == 0)
    {
        for (size_t i = 0; i < length; i += 64)
            ms.Step();
        return s + length;
    }
    return nullptr;
}

// Returns the end of the match in the subject, or null. Single items advance s and p in the loop;
// recursion serves where a failure must return to try something else. Each recursive call starts
// further on in the pattern, so the depth is bounded by the pattern's length and not by the
// subject's.
const char* DoMatch(SMatchState& ms, const char* s, const char* p)
{
    for (;;)
    {
        ms.Step();
        if (p == ms.pPatternEnd)
            return s;
        switch (*p)
        {
        case '(':
            if (p + 1 < ms.pPatternEnd && p[1] == ')')
                return StartCapture(ms, s, p + 2, CAP_POSITION);
            return StartCapture(ms, s, p + 1, CAP_UNFINISHED);
        case ')':
            return EndCapture(ms, s, p + 1);
        case ESCAPE:
            if (p + 1 < ms.pPatternEnd && p[1] == 'b')
            {
                s = MatchBalance(ms, s, p + 2);
                if (!s)
                    return nullptr;
                p += 4;
                continue;
            }
            if (p + 1 < ms.pPatternEnd && p[1] == 'f')
            {
                p += 2;
                if (p >= ms.pPatternEnd || *p != '[')
                    luaL_error(ms.L, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(ms, p);
                // Both ends of the subject read as a zero byte, so %f[%w] matches before a word
                // that starts the subject and %f[%W] behind one that ends it.
                const int previous = s == ms.pSourceStart ? 0 : static_cast<unsigned char>(s[-1]);
                const int current = s < ms.pSourceEnd ? static_cast<unsigned char>(*s) : 0;
                if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1))
                    return nullptr;
                p = ep;
                continue;
            }
            if (p + 1 < ms.pPatternEnd && IsAsciiDigit(static_cast<unsigned char>(p[1])))
            {
                s = MatchCapture(ms, s, static_cast<unsigned char>(p[1]));
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        case '$':
            if (p + 1 == ms.pPatternEnd)
                return s == ms.pSourceEnd ? s : nullptr;
            break;
        default:
            break;
        }
        const char* ep = ClassEnd(ms, p);
        const bool m = SingleMatch(s, ms, p, ep);
        const char next = ep < ms.pPatternEnd ? *ep : '\0';
        switch (next)
        {
        // With the item first, then without it, which needs no recursion: a?ab on ab fails after
        // taking the 'a' and then matches ab from the same place.
        case '?':
            if (m)
                if (const char* res = DoMatch(ms, s + 1, ep + 1))
                    return res;
            p = ep + 1;
            continue;
        case '*':
            return MaxExpand(ms, s, p, ep);
        case '+':
            return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
        case '-':
            return MinExpand(ms, s, p, ep);
        default:
            if (!m)
                return nullptr;
            ++s;
            p = ep;
            continue;
        }
    }
}

// Capture i counts from 0. When the pattern has no captures, index 0 means the whole match from s
// to e, so %1 works in a replacement for a pattern without groups.
void PushOneCapture(SMatchState& ms, int i, const char* s, const char* e)
{
    if (i >= ms.iLevel)
    {
        if (i != 0)
            luaL_error(ms.L, "invalid capture index");
        lua_pushlstring(ms.L, s, static_cast<size_t>(e - s));
        return;
    }
    const ptrdiff_t length = ms.aCapture[i].iLength;
    if (length == CAP_UNFINISHED)
        luaL_error(ms.L, "unfinished capture");
    if (length == CAP_POSITION)
        lua_pushinteger(ms.L, ms.aCapture[i].pInit - ms.pSourceStart + 1);
    else
        lua_pushlstring(ms.L, ms.aCapture[i].pInit, static_cast<size_t>(length));
}

int PushCaptures(SMatchState& ms, const char* s, const char* e)
{
    // A null s is how find asks for its captures alone, since it has pushed the two positions
    // already; the others get the whole match when the pattern has no captures.
    const int count = (ms.iLevel == 0 && s) ? 1 : ms.iLevel;
    luaL_checkstack(ms.L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushOneCapture(ms, i, s, e);
    return count;
}

const char* CheckPattern(lua_State* L, int arg, size_t& length)
{
    const char* p = luaL_checklstring(L, arg, &length);
    if (length > SCRIPT_PATTERN_MAX)
        luaL_error(L, "pattern too long (%d bytes, at most %d)", static_cast<int>(length),
                   static_cast<int>(SCRIPT_PATTERN_MAX));
    return p;
}

bool HasSpecials(const char* p, size_t length)
{
    // strchr also finds the terminating zero, so a zero byte in the pattern is tested for first;
    // it is not special.
    for (size_t i = 0; i < length; ++i)
        if (p[i] && std::strchr(SPECIALS, p[i]))
            return true;
    return false;
}

// Negative positions count from the end: with length 5, -1 becomes 5, and -9 becomes -3 and then
// 0. The caller subtracts one and limits the offset to the subject.
ptrdiff_t RelativePosition(lua_Integer position, size_t length)
{
    if (position < 0)
        position += static_cast<lua_Integer>(length) + 1;
    return position >= 0 ? static_cast<ptrdiff_t>(position) : 0;
}

int FindOrMatch(lua_State* L, bool find)
{
    size_t sourceLength;
    size_t patternLength;
    const char* s = luaL_checklstring(L, 1, &sourceLength);
    const char* p = CheckPattern(L, 2, patternLength);
    ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), sourceLength) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<size_t>(init) > sourceLength)
        init = static_cast<ptrdiff_t>(sourceLength);
    CScriptBudget& budget = CScriptBudget::Of(L);
    if (find && (lua_toboolean(L, 4) || !HasSpecials(p, patternLength)))
    {
        // A plain search: charged for the worst case before it runs.
        const size_t searched = sourceLength - static_cast<size_t>(init);
        budget.Charge(L, 1 + searched * (patternLength + 1) / SCRIPT_BYTES_PER_INSTRUCTION);
        const char* hit = nullptr;
        if (patternLength == 0)
            hit = s + init;
        else if (patternLength <= searched)
        {
            for (const char* q = s + init; q + patternLength <= s + sourceLength; ++q)
                if (*q == *p && std::memcmp(q, p, patternLength) == 0)
                {
                    hit = q;
                    break;
                }
        }
        if (!hit)
        {
            lua_pushnil(L);
            return 1;
        }
        lua_pushinteger(L, hit - s + 1);
        lua_pushinteger(L, static_cast<lua_Integer>(hit - s + patternLength));
        return 2;
    }
    SMatchState ms{L, s, s + sourceLength, p + patternLength};
    const bool anchor = patternLength > 0 && *p == '^';
    const char* pattern = anchor ? p + 1 : p;
    const char* s1 = s + init;
    // The end of the subject is a start too, so an empty match can be found there: ab is tried at
    // offsets 0, 1 and 2.
    do
    {
        ms.iLevel = 0;
        ms.Step();
        if (const char* e = DoMatch(ms, s1, pattern))
        {
            ms.Flush();
            if (find)
            {
                lua_pushinteger(L, s1 - s + 1);
                lua_pushinteger(L, e - s);
                return PushCaptures(ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(ms, s1, e);
        }
    } while (s1++ < ms.pSourceEnd && !anchor);
    ms.Flush();
    lua_pushnil(L);
    return 1;
}

// The iterator behind gmatch: upvalues 1 to 3 are subject, pattern and the offset for the next
// search. A leading '^' is not stripped here, so it is matched as itself. Returning no results
// ends the script's loop.
int GMatchStep(lua_State* L)
{
    size_t sourceLength;
    size_t patternLength;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &sourceLength);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &patternLength);
    SMatchState ms{L, s, s + sourceLength, p + patternLength};
    for (const char* src = s + lua_tointeger(L, lua_upvalueindex(3)); src <= ms.pSourceEnd; ++src)
    {
        ms.iLevel = 0;
        ms.Step();
        if (const char* e = DoMatch(ms, src, p))
        {
            ms.Flush();
            lua_Integer next = e - s;
            if (e == src)
                ++next;  // an empty match moves on by one
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(ms, src, e);
        }
    }
    ms.Flush();
    return 0;
}

void AddText(SMatchState& ms, luaL_Buffer& b, const char* s, const char* e)
{
    size_t length;
    const char* news = lua_tolstring(ms.L, 3, &length);
    for (size_t i = 0; i < length; ++i)
    {
        ms.Step();
        if (news[i] != ESCAPE)
        {
            luaL_addchar(&b, news[i]);
            continue;
        }
        // %0 to %9 insert the match or a capture; another character after '%' is added as itself,
        // so %% gives one '%', and a lone '%' at the end adds nothing.
        ++i;
        if (i >= length || !IsAsciiDigit(static_cast<unsigned char>(news[i])))
        {
            if (i < length)
                luaL_addchar(&b, news[i]);
            continue;
        }
        if (news[i] == '0')
            luaL_addlstring(&b, s, static_cast<size_t>(e - s));
        else
        {
            PushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(&b);
        }
    }
}

// luaL_Buffer may keep pieces on the stack, so the function and table branches leave exactly one
// value on top for luaL_addvalue to take off, and the replacement is read by its fixed index 3. A
// nil or false result keeps the matched text.
void AddValue(SMatchState& ms, luaL_Buffer& b, const char* s, const char* e)
{
    lua_State* L = ms.L;
    switch (lua_type(L, 3))
    {
    case LUA_TFUNCTION:
    {
        lua_pushvalue(L, 3);
        const int count = PushCaptures(ms, s, e);
        lua_call(L, count, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        AddText(ms, b, s, e);
        return;
    }
    if (!lua_toboolean(L, -1))
    {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    }
    else if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(&b);
}
}  // namespace

namespace ScriptPattern
{
int Find(lua_State* L) { return FindOrMatch(L, true); }

int Match(lua_State* L) { return FindOrMatch(L, false); }

int GMatch(lua_State* L)
{
    size_t patternLength;
    luaL_checkstring(L, 1);
    CheckPattern(L, 2, patternLength);
    // Exactly two values must remain before the offset is pushed, as the closure takes the top
    // three as its upvalues. The checks above have turned a number argument into a string in its
    // slot.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GMatchStep, 3);
    return 1;
}

int GSub(lua_State* L)
{
    size_t sourceLength;
    size_t patternLength;
    const char* src = luaL_checklstring(L, 1, &sourceLength);
    const char* p = CheckPattern(L, 2, patternLength);
    const int replacementType = lua_type(L, 3);
    // The default cannot cut a run short: there is at most one match for each start, the end
    // included, which makes length + 1.
    const lua_Integer maxCount = luaL_optinteger(L, 4, static_cast<lua_Integer>(sourceLength) + 1);
    luaL_argcheck(L,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchor = patternLength > 0 && *p == '^';
    const char* pattern = anchor ? p + 1 : p;
    SMatchState ms{L, src, src + sourceLength, p + patternLength};
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    lua_Integer count = 0;
    // Traced with abc, b* and '-': an empty match before a adds '-' and copies a, b is replaced,
    // an empty match before c adds '-' and copies c, and one at the end adds the last '-'. The
    // result is -a--c- with count 4.
    while (count < maxCount)
    {
        ms.iLevel = 0;
        ms.Step();
        const char* e = DoMatch(ms, src, pattern);
        if (e)
        {
            ++count;
            AddValue(ms, b, src, e);
        }
        if (e && e > src)
            src = e;
        else if (src < ms.pSourceEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    ms.Flush();
    luaL_addlstring(&b, src, static_cast<size_t>(ms.pSourceEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, count);
    return 2;
}
}  // namespace ScriptPattern
