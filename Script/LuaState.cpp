/*
 * Opens one interpreter under a script budget, runs script text in it, registers natives and
 * copies number tables to and from streams. Script text is translated from its dialect, compiled
 * by luaL_loadbuffer and run by Call, while work on globals goes through Protected. Both paths end
 * a failure in Fail, which takes the error off the stack and records the stop reason and text for
 * the caller. The registry holds what these steps share: the message handler, the native
 * _ERRORMESSAGE and a slot for values handed out of protected calls.
 */
#include "Script/LuaState.h"

#include "Script/ScriptArgs.h"
#include "Script/ScriptDialect.h"
#include "Script/ScriptFile.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/TraceF.h"
#include "BaseLib/TraceOnce.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/VHFileException.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <vector>

namespace
{
constexpr const char* NATIVE_ERRORMESSAGE_KEY = "ks.native_errormessage";
constexpr const char* HANDLER_KEY = "ks.message_handler";
// Slot that carries one value out of a protected call, since lua_cpcall throws away what its
// function leaves on the stack.
constexpr const char* HANDOVER_KEY = "ks.handover";
// The smallest stored entry: length, a one-byte key (its NUL) and a double.
constexpr uint32_t STORED_ENTRY_MIN = 4 + 1 + 8;

// Numbers print and read with a decimal point whatever the host's locale.
void EnsureNumericLocale()
{
    static CTraceOnce s_Traced("scripts: the numeric locale was not \"C\"; it is now");
    const std::lconv* conventions = std::localeconv();
    if (conventions && conventions->decimal_point && std::strcmp(conventions->decimal_point, ".") == 0)
        return;
    std::setlocale(LC_NUMERIC, "C");
    s_Traced();
}

// A native registered through the state runs inside this: a C++ exception
// of ours never crosses the interpreter.
int GuardedNative(lua_State* L)
{
    const auto function = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)));
    char text[256] = "unknown failure";
    // No catch-all may be added below: the interpreter's own errors are C++ exceptions too and
    // must travel on to the protected call around this one.
    try
    {
        return function(L);
    }
    catch (const std::exception& e)
    {
        std::snprintf(text, sizeof text, "%s", e.what());
    }
    catch (CVHException& e)
    {
        if (!e.GetErrorMessage(text, sizeof text))
            std::snprintf(text, sizeof text, "exception without text");
    }
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script native failed: %s", text);
    // The failed native gives no result; the script reads nil and goes on.
    return 0;
}

int NativeErrorMessage(lua_State* L)
{
    const std::string text = CScriptArgs(L).Text(1, SCRIPT_TEXT_MAX);
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script error: %s", text.c_str());
    return 0;
}

// The message handler of every protected entry: the error as text, handed
// to the script's own _ERRORMESSAGE when it replaced the native one.
int MessageHandler(lua_State* L)
{
    // lua_isstring accepts numbers too, so only other values, such as a table or nil, are replaced
    // by a text naming their type.
    if (!lua_isstring(L, 1))
    {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        lua_replace(L, 1);
    }
    lua_settop(L, 1);
    // After a budget stop the script's own handler is not called, as that would run more script
    // code.
    if (CScriptBudget::Of(L).IsStopped())
        return 1;
    lua_pushliteral(L, "_ERRORMESSAGE");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_getfield(L, LUA_REGISTRYINDEX, NATIVE_ERRORMESSAGE_KEY);
    // Slot 2 holds the current global, slot 3 the native kept at start-up; a different function in
    // slot 2 is the script's own.
    const bool own = lua_isfunction(L, 2) && !lua_rawequal(L, 2, 3);
    lua_pop(L, 1);
    if (own)
    {
        lua_pushvalue(L, 1);
        // Runs without a message handler, so an error in the script's _ERRORMESSAGE does not lead
        // back here. The status is not needed: lua_settop below drops an error value left behind.
        lua_pcall(L, 1, 0, 0);
    }
    lua_settop(L, 1);
    return 1;
}

int OpenState(lua_State* L)
{
    CScriptBudget::OpenSandbox(L);
    // The value is false, not nil: a nil would leave the key out of the registry, and TakeHandover
    // counts on it being there.
    lua_pushboolean(L, 0);
    lua_setfield(L, LUA_REGISTRYINDEX, HANDOVER_KEY);
    lua_pushcfunction(L, MessageHandler);
    lua_setfield(L, LUA_REGISTRYINDEX, HANDLER_KEY);
    return 0;
}

int Panic(lua_State* L)
{
    // Only reached by a call outside every protected entry: a fault of ours.
    TallowkitTracePrintF(TALLOWKIT_LEVEL_ERROR, "script state: unprotected error: %s", lua_tostring(L, -1));
    std::abort();
}

// The game reads and writes globals raw: a metatable a script gave the
// globals never runs inside the game's own operations.
void GetGlobalRaw(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

void SetGlobalRaw(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

std::string KeyText(lua_State* L, int index)
{
    // Works on a copy because lua_tolstring turns a number on the stack into text in place, and a
    // changed key would confuse lua_next in the loops that call this.
    lua_pushvalue(L, index);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string key(text, length);
    lua_pop(L, 1);
    return key;
}
}  // namespace

CLuaState::CLuaState()
{
    EnsureNumericLocale();
    // The interpreter allocates through the budget, so m_Budget has to outlive m_pState.
    m_pState = lua_newstate(&CScriptBudget::Allocate, &m_Budget);
    if (!m_pState)
        throw std::runtime_error("script state: the interpreter could not open");
    lua_atpanic(m_pState, Panic);
    m_Budget.Attach(m_pState);
    // Uses lua_cpcall directly because Call needs the message handler that OpenState stores.
    if (lua_cpcall(m_pState, OpenState, nullptr) != 0)
        throw std::runtime_error("script state: the sandbox could not open");
    SetGlobalFunction(NativeErrorMessage, "_ERRORMESSAGE");
    // Read back before the prelude or any script runs, so the kept value is still the native.
    lua_getglobal(m_pState, "_ERRORMESSAGE");
    lua_setfield(m_pState, LUA_REGISTRYINDEX, NATIVE_ERRORMESSAGE_KEY);
    const char* prelude = CScriptDialect::GetPrelude();
    if (luaL_loadbuffer(m_pState, prelude, std::strlen(prelude), "=prelude") != 0 || !Call(0, 0))
        throw std::runtime_error("script state: the prelude failed");
    m_Budget.Begin(SCRIPT_START_UP_INSTRUCTIONS);
}

CLuaState::~CLuaState()
{
    // Closing frees through m_Budget, which still lives while the destructor's body runs.
    if (m_pState)
        lua_close(m_pState);
}

bool CLuaState::Fail(int status)
{
    // Expects the error value on top of the stack. A stop recorded by the budget outranks the
    // status; a memory error counts as MEMORY_LIMIT only when the budget names no stop.
    m_eLastStop = m_Budget.IsStopped() ? m_Budget.GetStop() : EScriptStop::ERROR;
    if (status == LUA_ERRMEM && m_eLastStop == EScriptStop::ERROR)
        m_eLastStop = EScriptStop::MEMORY_LIMIT;
    const char* text = lua_tostring(m_pState, -1);
    m_sLastError = text ? text : "(no message)";
    lua_pop(m_pState, 1);
    if (m_eLastStop == EScriptStop::ERROR)
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script error: %s", m_sLastError.c_str());
    else
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script stopped after %llu instructions: %s",
                             static_cast<unsigned long long>(m_Budget.GetUsed()),
                             CScriptBudget::StopText(m_eLastStop));
    return false;
}

bool CLuaState::Call(int args, int results)
{
    lua_State* L = m_pState;
    // Index of the function. With a function and two arguments alone on the stack the top is 3 and
    // base is 1; the handler goes in at 1 and moves the function to 2.
    const int base = lua_gettop(L) - args;
    lua_getfield(L, LUA_REGISTRYINDEX, HANDLER_KEY);
    lua_insert(L, base);
    const int status = lua_pcall(L, args, results, base);
    // Done on success and failure alike: the results, or the error value Fail needs, move down by
    // one and stay on top.
    lua_remove(L, base);
    if (status != 0)
        return Fail(status);
    m_eLastStop = EScriptStop::NONE;
    m_sLastError.clear();
    return true;
}

bool CLuaState::DoBuffer(const char* pBytes, size_t length, const char* pszChunkName)
{
    std::string translated;
    std::string error;
    if (!CScriptDialect::Prepare(pBytes, length, translated, error))
    {
        lua_pushstring(m_pState, error.c_str());
        return Fail(LUA_ERRSYNTAX);
    }
    const int status = luaL_loadbuffer(m_pState, translated.data(), translated.size(),
                                       pszChunkName ? pszChunkName : "=script");
    if (status != 0)
        return Fail(status);
    return Call(0, 0);
}

bool CLuaState::DoScriptFile(const IScriptFile& file)
{
    if (!file.GetText())
        return false;
    return DoBuffer(file.GetText(), file.GetLength(), nullptr);
}

bool CLuaState::DoFile(const char* pszPath)
{
    try
    {
        CStdScriptFile file(pszPath);
        const std::string name = std::string("@") + pszPath;
        return file.GetText() && DoBuffer(file.GetText(), file.GetLength(), name.c_str());
    }
    catch (CVHFileException&)
    {
        lua_pushfstring(m_pState, "cannot read the script file %s", pszPath);
        return Fail(LUA_ERRFILE);
    }
}

bool CLuaState::DoString(const char* pszText)
{
    return DoBuffer(pszText, std::strlen(pszText), pszText);
}

bool CLuaState::RunProtected(lua_CFunction function, void* pData)
{
    // The function gets pData as its only stack entry. Whatever it leaves on its stack is dropped
    // when it ends, so a lambda may return early without popping.
    const int status = lua_cpcall(m_pState, function, pData);
    if (status != 0)
        return Fail(status);
    return true;
}

void CLuaState::PushGuarded(lua_CFunction function)
{
    // Needs a protected call around it, as making the closure allocates and can raise. The
    // function's address travels as light userdata, which the interpreter neither owns nor frees.
    lua_pushlightuserdata(m_pState, reinterpret_cast<void*>(function));
    lua_pushcclosure(m_pState, GuardedNative, 1);
}

void CLuaState::SetGlobalFunction(lua_CFunction function, const char* pszName)
{
    Protected([&](lua_State* L) {
        PushGuarded(function);
        SetGlobalRaw(L, pszName);
    });
}

void CLuaState::SetGlobalFunctions(const SScriptFunctionEntry* pTable)
{
    for (; pTable->pszName && pTable->pFunction; ++pTable)
        SetGlobalFunction(pTable->pFunction, pTable->pszName);
}

void CLuaState::PushTableGlobal(lua_State* L, const char* pszTable)
{
    GetGlobalRaw(L, pszTable);
    if (lua_istable(L, -1))
        return;
    if (!lua_isnil(L, -1))
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script global %s was no table; it is replaced by one", pszTable);
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    SetGlobalRaw(L, pszTable);
}

void CLuaState::SetTableFunction(const char* pszTable, lua_CFunction function, const char* pszKey)
{
    Protected([&](lua_State* L) {
        PushTableGlobal(L, pszTable);
        PushGuarded(function);
        lua_setfield(L, -2, pszKey);
        lua_pop(L, 1);
    });
}

void CLuaState::RegisterFunctionTable(const char* pszTable, const SScriptFunctionEntry* pTable)
{
    // Each row is its own protected entry: one that fails is traced and the next is still tried.
    for (; pTable->pszName && pTable->pFunction; ++pTable)
        SetTableFunction(pszTable, pTable->pFunction, pTable->pszName);
}

void CLuaState::SetTableNumber(const char* pszTable, const char* pszKey, double value)
{
    Protected([&](lua_State* L) {
        PushTableGlobal(L, pszTable);
        lua_pushnumber(L, value);
        lua_setfield(L, -2, pszKey);
        lua_pop(L, 1);
    });
}

void CLuaState::RegisterNumberTable(const char* pszTable, const SScriptConstantEntry* pTable)
{
    for (; pTable->pszName; ++pTable)
        SetTableNumber(pszTable, pTable->pszName, pTable->dValue);
}

void CLuaState::RegisterDefineTable(const char* pszTable, const char* pszPrefix, const SDefinePair* pList, int count)
{
    // The prefix is only measured: a row is taken when its name is longer.
    const size_t prefixLength = pszPrefix ? std::strlen(pszPrefix) : 0;
    for (int i = 0; i < count; ++i)
    {
        const char* name = pList[i].pszName;
        // With prefix AB_ a row AB_CD of value 7 sets CD to 7, while a name of three characters or
        // fewer is skipped. A null prefix takes whole names.
        if (name && std::strlen(name) > prefixLength)
            SetTableNumber(pszTable, name + prefixLength, pList[i].iValue);
    }
}

// Raw comparison: an __eq a script defined is not run.
bool CLuaState::IsSameValue(int first, int second) const { return lua_rawequal(m_pState, first, second) != 0; }

int CLuaState::CountTableEntries(const char* pszGlobal)
{
    int count = 0;
    Protected([&](lua_State* L) {
        GetGlobalRaw(L, pszGlobal);
        if (lua_istable(L, -1))
        {
            lua_pushnil(L);
            while (lua_next(L, -2))
            {
                ++count;
                // Pops the value only; lua_next needs the key to find the next entry.
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    });
    return count;
}

void CLuaState::DumpTable(const char* pszGlobal)
{
    Protected([&](lua_State* L) {
        GetGlobalRaw(L, pszGlobal);
        if (!lua_istable(L, -1))
            return;
        lua_pushnil(L);
        while (lua_next(L, -2))
        {
            const std::string key = KeyText(L, -2);
            const std::string value = lua_isstring(L, -1) ? KeyText(L, -1) : luaL_typename(L, -1);
            TraceF("%s.%s = %s", pszGlobal, key.c_str(), value.c_str());
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    });
}

void CLuaState::SaveNumberTable(IKZChunk& stream, const char* pszGlobal)
{
    // Sorted by key, so that the bytes do not depend on the table's history;
    // gathered first, so that a stream error never crosses the interpreter.
    std::map<std::string, double> entries;
    bool table = false;
    Protected([&](lua_State* L) {
        GetGlobalRaw(L, pszGlobal);
        table = lua_istable(L, -1);
        if (!table)
        {
            lua_pop(L, 1);
            return;
        }
        lua_pushnil(L);
        while (lua_next(L, -2))
        {
            const int keyType = lua_type(L, -2);
            if (keyType == LUA_TSTRING || keyType == LUA_TNUMBER)
            {
                std::string key = KeyText(L, -2);
                // Keys with an inner NUL or more than 1023 bytes are left out, since
                // LoadNumberTable would refuse the whole table for one of them.
                if (key.size() + 1 <= SCRIPT_STORED_KEY_MAX && key.find('\0') == std::string::npos)
                    entries[std::move(key)] = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0.0;
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    });
    if (!table)
        return;
    stream.WriteInt(static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries)
    {
        // An entry ab = 5 takes 15 bytes: 4 for the length 3, 3 for the key with its NUL and 8 for
        // the value.
        stream.WriteInt(static_cast<uint32_t>(key.size() + 1));
        stream.Write(key.c_str(), key.size() + 1);
        stream.Write(&value, sizeof value);
    }
}

void CLuaState::LoadNumberTable(CKZMemChunk& stream, const char* pszGlobal)
{
    // Everything is read and checked before the table changes.
    std::vector<std::pair<std::string, double>> entries;
    const uint32_t count = stream.ReadInt();
    uint32_t left = stream.GetSize() - stream.GetPosition();
    // Checked before the reserve, so a damaged count cannot ask for a huge amount of memory: 130
    // bytes left allow 10 entries at 13 bytes each.
    if (count > left / STORED_ENTRY_MIN)
        throw CKZInvalidMapException();
    entries.reserve(count);
    char key[SCRIPT_STORED_KEY_MAX];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t length = stream.ReadInt();
        left = stream.GetSize() - stream.GetPosition();
        // Bounds the read below to the size of the key buffer and to what the stream still holds.
        if (length == 0 || length > SCRIPT_STORED_KEY_MAX || length > left)
            throw CKZInvalidMapException();
        stream.Read(key, length);
        // The NUL must be the last byte and the only one, so the name is exactly length - 1 bytes
        // long.
        if (key[length - 1] != '\0' || std::memchr(key, '\0', length) != key + length - 1)
            throw CKZInvalidMapException();
        double value;
        stream.Read(&value, sizeof value);
        entries.emplace_back(std::string(key, length - 1), value);
    }
    const bool done = Protected([&](lua_State* L) {
        PushTableGlobal(L, pszGlobal);
        // Stored entries overwrite those of the same name; others already in the table stay.
        for (const auto& [name, value] : entries)
        {
            lua_pushlstring(L, name.data(), name.size());
            lua_pushnumber(L, value);
            lua_rawset(L, -3);
        }
        lua_pop(L, 1);
    });
    if (!done)
        throw CKZInvalidMapException();
}

void CLuaState::TakeHandover(bool made)
{
    lua_State* L = m_pState;
    if (!made)
    {
        lua_pushnil(L);
        return;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, HANDOVER_KEY);
    // Clears the slot so that the registry does not keep the value alive, while the key stays for
    // the next handover.
    lua_pushboolean(L, 0);
    lua_setfield(L, LUA_REGISTRYINDEX, HANDOVER_KEY);
}

bool CLuaState::CallGlobal(const char* pszName, bool& defined)
{
    const bool found = Protected([&](lua_State* L) {
        GetGlobalRaw(L, pszName);
        lua_setfield(L, LUA_REGISTRYINDEX, HANDOVER_KEY);
    });
    TakeHandover(found);
    defined = lua_isfunction(m_pState, -1);
    if (!defined)
    {
        lua_pop(m_pState, 1);
        return true;
    }
    return Call(0, 0);
}

void CLuaState::PushText(const char* pszText)
{
    // Made protected (it allocates) and handed over through the registry,
    // whose key already exists, so taking it allocates nothing.
    const bool made = Protected([&](lua_State* L) {
        lua_pushstring(L, pszText);
        lua_setfield(L, LUA_REGISTRYINDEX, HANDOVER_KEY);
    });
    TakeHandover(made);
}

void CLuaState::PushValues(std::initializer_list<SScriptValue> values)
{
    lua_State* L = m_pState;
    // One slot more than the values, for the false TakeHandover pushes above a text it has just
    // fetched.
    lua_checkstack(L, static_cast<int>(values.size()) + 1);
    for (const SScriptValue& value : values)
    {
        switch (value.eType)
        {
        case SCRIPT_VALUE_INT: lua_pushnumber(L, value.i); break;
        case SCRIPT_VALUE_FLOAT: lua_pushnumber(L, value.f); break;
        case SCRIPT_VALUE_DOUBLE: lua_pushnumber(L, value.d); break;
        case SCRIPT_VALUE_POINTER: lua_pushlightuserdata(L, value.p); break;
        // A null text is pushed as an empty one, not as nil.
        case SCRIPT_VALUE_TEXT: PushText(value.s ? value.s : ""); break;
        // Like the other cases this pushes exactly one entry, so the number of values is the args
        // to give to Call.
        case SCRIPT_VALUE_NIL:
        case SCRIPT_VALUE_END: lua_pushnil(L); break;
        }
    }
}

void CLuaState::GetParams(lua_State* L, std::initializer_list<SScriptPlace> places)
{
    const CScriptArgs args(L);
    int i = 1;
    for (const SScriptPlace& place : places)
    {
        switch (place.eType)
        {
        case SCRIPT_VALUE_INT: *static_cast<int32_t*>(place.pPlace) = args.Int(i); break;
        case SCRIPT_VALUE_FLOAT: *static_cast<float*>(place.pPlace) = static_cast<float>(args.Number(i)); break;
        case SCRIPT_VALUE_DOUBLE: *static_cast<double*>(place.pPlace) = args.Number(i); break;
        case SCRIPT_VALUE_POINTER:
            *static_cast<void**>(place.pPlace) = lua_touserdata(L, i);
            break;
        case SCRIPT_VALUE_TEXT: *static_cast<std::string*>(place.pPlace) = args.Text(i, place.uMaxLength); break;
        // Stores nothing but still uses up a position, so it skips a parameter.
        case SCRIPT_VALUE_NIL:
        case SCRIPT_VALUE_END: break;
        }
        ++i;
    }
}
