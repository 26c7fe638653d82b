// The sandbox of a script state: the libraries a script gets and the
// bounded replacements of the functions that could reach the host, run
// unbounded inside one native call, or show what differs between machines
// (addresses, collection timing).

#include "Script/ScriptBudget.h"
#include "Script/ScriptDialect.h"
#include "Script/ScriptFile.h"
#include "Script/ScriptPattern.h"

#include <string>

namespace
{
// OpenSandbox opens the base, table and string libraries, takes names away from them, then
// installs the replacements defined above it. The charged wrappers check their arguments, charge
// the state's CScriptBudget and hand the call to the original they keep as an upvalue. The
// protected calls ask the same budget whether a failure was a stop. SafeSetMetatable, SafeRawSet
// and GuardNewIndex work together through one guard table, which MakeGuard stores in the registry
// under GUARD_KEY.
constexpr const char* GUARD_KEY = "ks.metatable_guard";

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void RemoveField(lua_State* L, const char* table, const char* name)
{
    lua_getglobal(L, table);
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void RemoveGlobal(lua_State* L, const char* name)
{
    lua_pushnil(L);
    lua_setglobal(L, name);
}

// Replaces table.name by a closure over the original, so the wrapper can
// charge first and then let the original do the work.
void WrapField(lua_State* L, const char* table, const char* name, lua_CFunction wrapper)
{
    lua_getglobal(L, table);
    lua_getfield(L, -1, name);
    // The closure pops the original and keeps it as upvalue 1, where CallOriginal looks for it;
    // the table is then at -2 for the store.
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void SetField(lua_State* L, const char* table, const char* name, lua_CFunction function)
{
    lua_getglobal(L, table);
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Slides the original below the arguments: for rep("ab", 3) the stack becomes rep, "ab", 3, so
// gettop - 1 passes 2 arguments. The call consumes them all, so what remains on the stack is
// exactly the results.
int CallOriginal(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Counts the binary digits of n: 8 gives 4, 1000 gives 10, and both 0 and 1 give 1.
uint64_t Log2Ceil(uint64_t n)
{
    uint64_t bits = 1;
    while (n >>= 1)
        ++bits;
    return bits;
}

int ChargedRep(lua_State* L)
{
    size_t length;
    luaL_checklstring(L, 1, &length);
    const lua_Integer count = luaL_checkinteger(L, 2);
    if (count > 0)
    {
        const uint64_t n = static_cast<uint64_t>(count);
        // The count is charged by itself as well, because repeating an empty text still loops
        // count times.
        CScriptBudget::Of(L).Charge(L, n + n * length / SCRIPT_BYTES_PER_INSTRUCTION);
    }
    return CallOriginal(L);
}

int ChargedConcat(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Integer first = luaL_optinteger(L, 3, 1);
    const lua_Integer last = lua_isnoneornil(L, 4) ? static_cast<lua_Integer>(lua_objlen(L, 1)) : luaL_checkinteger(L, 4);
    // An empty range costs nothing; concat(t, ",", 3, 7) costs 5, one for each element joined.
    if (last >= first)
        CScriptBudget::Of(L).Charge(L, static_cast<uint64_t>(last - first) + 1);
    return CallOriginal(L);
}

int ChargedSort(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const uint64_t n = lua_objlen(L, 1);
    // Eight elements cost 8 * 4 = 32; an empty table costs 0.
    CScriptBudget::Of(L).Charge(L, n * Log2Ceil(n));
    return CallOriginal(L);
}

// insert and remove shift the elements above the position.
int ChargedShift(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    // The charge covers the whole table whatever the position is, and the 1 makes a call on an
    // empty table cost something too.
    CScriptBudget::Of(L).Charge(L, 1 + lua_objlen(L, 1));
    return CallOriginal(L);
}

bool IsStopped(lua_State* L) { return CScriptBudget::Of(L).IsStopped(); }

// pcall and xpcall catch a script's errors but not a stop.
int SafePcall(lua_State* L)
{
    luaL_checkany(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    // A stop arrives here as an ordinary failed status. If it were returned as false, a script
    // could call pcall in a loop and carry on after its limit.
    if (status != 0 && IsStopped(L))
        CScriptBudget::Of(L).RaiseStop(L);
    lua_pushboolean(L, status == 0);
    // The status goes below the results, so the script sees true, r1, r2 or false, message.
    lua_insert(L, 1);
    return lua_gettop(L);
}

int SafeXpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    // Extra arguments are dropped: the handler must be on top for the insert, and the function is
    // called with none.
    lua_settop(L, 2);
    lua_insert(L, 1);  // the handler below the function
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    if (status != 0 && IsStopped(L))
        CScriptBudget::Of(L).RaiseStop(L);
    lua_pushboolean(L, status == 0);
    // The status overwrites the handler's slot, so it leads the results and the handler is not
    // returned among them.
    lua_replace(L, 1);
    return lua_gettop(L);
}

int SafeToString(lua_State* L)
{
    luaL_checkany(L, 1);
    if (luaL_callmeta(L, 1, "__tostring"))
        return 1;
    switch (lua_type(L, 1))
    {
    case LUA_TNUMBER:
        lua_pushvalue(L, 1);
        // lua_tostring converts a number in place, so it works on the copy and the caller's
        // argument stays a number.
        lua_tostring(L, -1);
        return 1;
    case LUA_TSTRING:
        lua_pushvalue(L, 1);
        return 1;
    case LUA_TBOOLEAN:
        lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
        return 1;
    case LUA_TNIL:
        lua_pushliteral(L, "nil");
        return 1;
    default:
        // No address: it differs between machines and runs.
        lua_pushstring(L, luaL_typename(L, 1));
        return 1;
    }
}

int SafePrint(lua_State* L)
{
    const int count = lua_gettop(L);
    luaL_Buffer b;
    // Fetched before the buffer starts, because the buffer may keep pieces on the stack while
    // index count + 1 stays fixed. Being a global lookup, it honours a tostring the script defined
    // itself.
    lua_getglobal(L, "tostring");
    luaL_buffinit(L, &b);
    for (int i = 1; i <= count; ++i)
    {
        lua_pushvalue(L, count + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1)
            luaL_addchar(&b, '\t');
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    CScriptBudget::Of(L).Print(lua_tostring(L, -1));
    return 0;
}

int SafeLoadString(lua_State* L)
{
    size_t length;
    const char* text = luaL_checklstring(L, 1, &length);
    // Without a second argument the untranslated source text names the chunk.
    const char* name = luaL_optstring(L, 2, text);
    std::string translated;
    std::string error;
    if (!CScriptDialect::Prepare(text, length, translated, error))
    {
        lua_pushnil(L);
        lua_pushstring(L, error.c_str());
        return 2;
    }
    if (luaL_loadbuffer(L, translated.data(), translated.size(), name) != 0)
    {
        lua_pushnil(L);
        // The loader left its message on top; nil goes below it, giving the same nil, message pair
        // as a failed translation.
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

// Runs when a script assigns a key that the guarded metatable does not hold yet. Other keys are
// stored raw, since a plain assignment would call this function again.
int GuardNewIndex(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TSTRING && std::string(lua_tostring(L, 2)) == "__mode")
        return luaL_error(L, "weak tables are refused");
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

bool IsModeKey(lua_State* L, int index)
{
    // The type is tested first because lua_tostring would turn a number key into a string in
    // place.
    return lua_type(L, index) == LUA_TSTRING && std::string(lua_tostring(L, index)) == "__mode";
}

int SafeRawSet(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    luaL_checkany(L, 3);
    // A raw store skips __newindex, so the guard would not see this key.
    if (IsModeKey(L, 2))
        return luaL_error(L, "weak tables are refused");
    lua_settop(L, 3);
    // Pops the key and the value, which leaves the table as the one result.
    lua_rawset(L, 1);
    return 1;
}

// A metatable gets a guard of its own, so that no later assignment makes
// its tables weak: what a weak table holds would depend on when the
// collector ran, which a loaded game does not repeat.
int SafeSetMetatable(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int type = lua_type(L, 2);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable"))
        return luaL_error(L, "cannot change a protected metatable");
    if (type == LUA_TTABLE)
    {
        lua_pushliteral(L, "__mode");
        // Read raw, so that only a field of the metatable itself counts and no __index is run.
        lua_rawget(L, 2);
        if (!lua_isnil(L, -1))
            return luaL_error(L, "weak tables are refused");
        lua_pop(L, 1);
        lua_getfield(L, LUA_REGISTRYINDEX, GUARD_KEY);
        if (lua_getmetatable(L, 2))
        {
            // A metatable used for a second table already carries the guard and passes; any other
            // metatable on it would leave no place for the guard.
            if (!lua_rawequal(L, -1, -2))
                return luaL_error(L, "a metatable with a metatable of its own is refused");
            lua_pop(L, 2);
        }
        else
            lua_setmetatable(L, 2);
    }
    // Drops the leftovers so that argument 2 is on top. lua_setmetatable pops it, nil meaning
    // removal, and the table remains as the result.
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

void MakeGuard(lua_State* L)
{
    lua_newtable(L);
    lua_pushcfunction(L, GuardNewIndex);
    lua_setfield(L, -2, "__newindex");
    // The field is false rather than nil, so SafeSetMetatable finds it and refuses to exchange the
    // guard of a guarded metatable.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setfield(L, LUA_REGISTRYINDEX, GUARD_KEY);
}

// Keeps the stop texts referenced so that the collector does not free them. Lua interns strings,
// so pushing an equal text later finds this one instead of allocating.
void InternStopTexts(lua_State* L)
{
    lua_newtable(L);
    const EScriptStop stops[] = {EScriptStop::INSTRUCTION_LIMIT, EScriptStop::MEMORY_LIMIT};
    for (int i = 0; i < 2; ++i)
    {
        lua_pushstring(L, CScriptBudget::StopText(stops[i]));
        lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, "ks.stop_texts");
}
}  // namespace

void CScriptBudget::OpenSandbox(lua_State* L)
{
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    InternStopTexts(L);
    MakeGuard(L);

    // The base library also brings the coroutine table. Names that were never opened, such as
    // require, are simply set to nil again.
    for (const char* name : {"dofile", "loadfile", "load", "require", "module", "getfenv", "setfenv", "newproxy",
                             "gcinfo", "collectgarbage", "coroutine"})
        RemoveGlobal(L, name);
    RemoveField(L, "string", "dump");
    // maxn walks every key inside one call.
    RemoveField(L, "table", "maxn");

    lua_register(L, "pcall", SafePcall);
    lua_register(L, "xpcall", SafeXpcall);
    lua_register(L, "tostring", SafeToString);
    lua_register(L, "print", SafePrint);
    lua_register(L, "loadstring", SafeLoadString);
    lua_register(L, "setmetatable", SafeSetMetatable);
    lua_register(L, "rawset", SafeRawSet);

    SetField(L, "string", "find", ScriptPattern::Find);
    SetField(L, "string", "match", ScriptPattern::Match);
    SetField(L, "string", "gmatch", ScriptPattern::GMatch);
    SetField(L, "string", "gfind", ScriptPattern::GMatch);
    SetField(L, "string", "gsub", ScriptPattern::GSub);
    // Wrapping captures what the field holds at this moment, so the libraries must be open by now,
    // and wrapping a field twice would charge twice.
    WrapField(L, "string", "rep", ChargedRep);
    WrapField(L, "table", "concat", ChargedConcat);
    WrapField(L, "table", "sort", ChargedSort);
    WrapField(L, "table", "insert", ChargedShift);
    WrapField(L, "table", "remove", ChargedShift);
}
