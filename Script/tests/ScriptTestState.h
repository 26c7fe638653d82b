#pragma once
// A script state for the tests: runs texts and reads results back as text,
// with what the script printed kept.

#include "Script/LuaState.h"

#include <string>
#include <vector>

class CScriptTestState
{
public:
    CScriptTestState()
    {
        m_State.GetBudget().SetPrintSink(
            [](void* user, const char* line) { static_cast<CScriptTestState*>(user)->m_Printed.push_back(line); },
            this);
    }

    CLuaState& operator*() { return m_State; }
    CLuaState* operator->() { return &m_State; }

    bool Run(const std::string& text) { return m_State.DoBuffer(text.data(), text.size(), "=test"); }

    // The text of an old-dialect expression, "<failed>" when it fails.
    std::string Eval(const std::string& expression)
    {
        if (!Run("rawset(_G, 'ks_result', tostring(" + expression + "))"))
            return "<failed: " + m_State.GetLastError() + ">";
        return Global("ks_result");
    }

    std::string Global(const char* name)
    {
        lua_State* L = m_State.GetState();
        lua_pushstring(L, name);
        lua_rawget(L, LUA_GLOBALSINDEX);
        const char* text = lua_tostring(L, -1);
        std::string result = text ? text : "<nil>";
        lua_pop(L, 1);
        return result;
    }

    std::vector<std::string> m_Printed;

private:
    CLuaState m_State;
};
