/*
 * Keeps script functions as registry references and calls them when the game raises an event. The
 * constructor stores the manager's pointer in the interpreter's registry, and the natives find it
 * there again from the bare state they are given. A function must be registered before it can
 * subscribe, because an event's list holds the function's position in the reference array;
 * RaiseEvent turns that position back into a function for each call. Registration works only while
 * the window is open, subscription at other times too.
 */
#include "Script/ScriptManager.h"

#include "Script/ScriptArgs.h"

namespace
{
constexpr const char* MANAGER_KEY = "ks.script_manager";

bool IsEventId(int id) { return id >= SCRIPT_EVENT_FIRST && id <= SCRIPT_EVENT_LAST; }

int RegFunc(lua_State* L)
{
    if (CScriptManager* manager = CScriptManager::Of(L); manager && lua_gettop(L) >= 1)
        manager->RegisterFunction(1);
    return 0;
}

// request_event(s) and unrequest_event(s): the ids from parameter 2 on,
// until the first one missing (only the first for the single forms).
void Subscribe(lua_State* L, bool add, bool several)
{
    CScriptManager* manager = CScriptManager::Of(L);
    if (!manager || lua_gettop(L) < 1)
        return;
    const int index = manager->FindFunction(1);
    if (index < 0)
        return;
    const CScriptArgs args(L);
    for (int i = 2; args.Present(i) && (several || i == 2); ++i)
    {
        const int id = args.Int(i);
        // GetList does not check its id, so the test comes first; a bad id is skipped and the ones
        // after it still count.
        if (!IsEventId(id))
            continue;
        if (add)
            manager->GetList(id).Add(index);
        else
            manager->GetList(id).Remove(index);
    }
}

int RequestEvent(lua_State* L)
{
    Subscribe(L, true, false);
    return 0;
}

int RequestEvents(lua_State* L)
{
    Subscribe(L, true, true);
    return 0;
}

int UnrequestEvent(lua_State* L)
{
    Subscribe(L, false, false);
    return 0;
}

int UnrequestEvents(lua_State* L)
{
    Subscribe(L, false, true);
    return 0;
}

constexpr SScriptFunctionEntry NATIVES[] = {
    {"reg_func", RegFunc},
    {"request_event", RequestEvent},
    {"request_events", RequestEvents},
    {"unrequest_event", UnrequestEvent},
    {"unrequest_events", UnrequestEvents},
    {nullptr, nullptr},
};
}  // namespace

CScriptManager::CScriptManager(CLuaState& state) : m_State(state)
{
    m_aiReferences.fill(LUA_NOREF);
    // Writing to the registry can allocate and raise a Lua error, so it runs under Protected. The
    // natives go in after the pointer they look up.
    m_State.Protected([this](lua_State* L) {
        lua_pushlightuserdata(L, this);
        lua_setfield(L, LUA_REGISTRYINDEX, MANAGER_KEY);
    });
    m_State.SetGlobalFunctions(NATIVES);
}

CScriptManager::~CScriptManager()
{
    lua_State* L = m_State.GetState();
    // A manager created later on the same state has overwritten the key, and clearing it then
    // would cut that one off. Once the key is nil, Of gives null and the natives return without
    // effect.
    if (Of(L) == this)
    {
        lua_pushnil(L);
        lua_setfield(L, LUA_REGISTRYINDEX, MANAGER_KEY);
    }
}

CScriptManager* CScriptManager::Of(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, MANAGER_KEY);
    auto* manager = static_cast<CScriptManager*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return manager;
}

bool CScriptManager::RegisterFunction(int index)
{
    lua_State* L = m_State.GetState();
    if (!m_bWindowOpen || !lua_isfunction(L, index) || m_iCount >= MAX_FUNCTIONS || FindFunction(index) >= 0)
        return false;
    lua_pushvalue(L, index);
    m_aiReferences[static_cast<size_t>(m_iCount++)] = luaL_ref(L, LUA_REGISTRYINDEX);
    return true;
}

int CScriptManager::FindFunction(int index)
{
    lua_State* L = m_State.GetState();
    // Each lua_rawgeti below pushes a value and would shift a relative index, so it is made
    // absolute first: -1 with three values on the stack becomes 3.
    const int absolute = index > 0 ? index : lua_gettop(L) + index + 1;
    for (int i = 0; i < m_iCount; ++i)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_aiReferences[static_cast<size_t>(i)]);
        const bool same = lua_rawequal(L, -1, absolute) != 0;
        lua_pop(L, 1);
        if (same)
            return i;
    }
    return -1;
}

int CScriptManager::GetSubscriberCount(int eventId) const
{
    if (eventId < 0 || eventId >= SCRIPT_EVENT_LISTS)
        return 0;
    return m_aLists[static_cast<size_t>(eventId)].GetWalkCount();
}

EScriptStop CScriptManager::RaiseEvent(int eventId, std::initializer_list<int32_t> args)
{
    if (eventId < 0 || eventId >= SCRIPT_EVENT_LISTS)
        return EScriptStop::NONE;
    lua_State* L = m_State.GetState();
    const SSubscriptionList& list = m_aLists[static_cast<size_t>(eventId)];
    EScriptStop result = EScriptStop::NONE;
    // The count is read once: a subscription made during the raise is
    // called only when it filled a hole further on.
    const int count = list.GetWalkCount();
    for (int position = 0; position < count; ++position)
    {
        const int index = list.aIndex[position];
        // An index with no registered function behind it is passed over like a hole.
        if (index == SSubscriptionList::HOLE || index >= m_iCount)
            continue;
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_aiReferences[static_cast<size_t>(index)]);
        for (const int32_t value : args)
            lua_pushnumber(L, value);
        if (m_State.Call(static_cast<int>(args.size()), 0))
            continue;
        // An error is remembered and the walk goes on, and a later success does not clear it:
        // error, success, success gives ERROR after three calls.
        result = m_State.GetLastStop();
        if (result != EScriptStop::ERROR)
            break;
    }
    return result;
}
