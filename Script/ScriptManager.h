#pragma once
// The script functions the game may call back and the events they are
// subscribed to. A script registers functions with reg_func while the game
// runs its register_functions (the registration window) and subscribes
// them with request_event(s); the game raises an event by calling every
// subscriber in subscription order. Subscriptions hold registry indices,
// which is what a saved game stores.

#include "Script/LuaState.h"
#include "Script/SubscriptionList.h"
#include "WorldCore/ScriptEvent.h"

#include <array>

class CScriptManager
{
public:
    static constexpr int MAX_FUNCTIONS = 64;

    // Registers reg_func, request_event(s) and unrequest_event(s) in the
    // state, which must outlive the manager.
    explicit CScriptManager(CLuaState& state);
    virtual ~CScriptManager();
    CScriptManager(const CScriptManager&) = delete;
    CScriptManager& operator=(const CScriptManager&) = delete;

    CLuaState& GetState() { return m_State; }
    int GetFunctionCount() const { return m_iCount; }
    void SetRegistrationWindow(bool open) { m_bWindowOpen = open; }
    bool IsRegistrationWindowOpen() const { return m_bWindowOpen; }

    // Registers the value at the stack index: a function, not registered
    // yet, while the window is open and fewer than 64 are registered.
    // Called by reg_func, inside a protected script call (it allocates).
    bool RegisterFunction(int index);
    // The registry index of the value at the stack index, -1 for none.
    int FindFunction(int index);

    SSubscriptionList& GetList(int eventId) { return m_aLists[static_cast<size_t>(eventId)]; }
    const SSubscriptionList& GetList(int eventId) const { return m_aLists[static_cast<size_t>(eventId)]; }
    int GetSubscriberCount(int eventId) const;

    // Calls the event's subscribers with the numbers. A script error ends
    // that call only; a stop ends the raise. NONE when every call ran, the
    // stop when one was stopped, else ERROR when a call failed.
    EScriptStop RaiseEvent(int eventId, std::initializer_list<int32_t> args = {});

    static CScriptManager* Of(lua_State* L);

private:
    CLuaState& m_State;
    int m_iCount = 0;
    std::array<int, MAX_FUNCTIONS> m_aiReferences{};
    bool m_bWindowOpen = false;
    std::array<SSubscriptionList, SCRIPT_EVENT_LISTS> m_aLists{};
};
