/*
 * Meters one Lua state and halts it when a window is spent. Count hook, allocator and Charge all
 * add to m_uUsed, while m_uMemoryInUse runs on across windows. SetStop records the reason and arms
 * the hook for every instruction; RaiseStop then throws it as a Lua error. The state must be
 * created with Allocate and this budget as user data, then attached, and Begin opens each later
 * window.
 */
#include "Script/ScriptBudget.h"

#include "libs/support/Tallowkit.h"

#include <algorithm>
#include <cstdlib>

void* CScriptBudget::Allocate(void* pBudget, void* pBlock, size_t oldSize, size_t newSize)
{
    CScriptBudget& budget = *static_cast<CScriptBudget*>(pBudget);
    if (newSize == 0)
    {
        std::free(pBlock);
        budget.m_uMemoryInUse -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize)
    {
        // Growing a block from 100 to 1124 bytes gives 1024, which charges 16 instructions; growth
        // below 64 bytes charges none.
        const size_t grow = newSize - oldSize;
        if (grow > budget.m_uMemoryLimit - budget.m_uMemoryInUse)
        {
            budget.SetStop(EScriptStop::MEMORY_LIMIT);
            return nullptr;
        }
        // Charged to the window; the hook sees it within one step.
        budget.m_uUsed += grow / SCRIPT_BYTES_PER_INSTRUCTION;
    }
    void* pResized = std::realloc(pBlock, newSize);
    if (!pResized)
    {
        // The interpreter needs a shrink to succeed: the old block is
        // large enough.
        if (newSize <= oldSize)
            return pBlock;
        budget.SetStop(EScriptStop::MEMORY_LIMIT);
        return nullptr;
    }
    budget.m_uMemoryInUse = budget.m_uMemoryInUse - oldSize + newSize;
    return pResized;
}

// The allocator's user data is shared by all coroutines of a state, so any of their lua_State
// pointers finds the same budget.
CScriptBudget& CScriptBudget::Of(lua_State* L)
{
    void* pBudget = nullptr;
    lua_getallocf(L, &pBudget);
    return *static_cast<CScriptBudget*>(pBudget);
}

void CScriptBudget::Attach(lua_State* L)
{
    // The pointer must be set before Begin, because ArmHook installs nothing without it.
    m_pState = L;
    Begin(m_uLimit);
}

void CScriptBudget::Begin(uint64_t limit)
{
    m_uLimit = limit;
    m_uUsed = 0;
    m_eStop = EScriptStop::NONE;
    // A limit of 300 arms the hook at 300, one of 2,000,000 at 1000, and a limit of 0 still arms
    // it at 1.
    ArmHook(static_cast<int>(std::min<uint64_t>(SCRIPT_HOOK_STEP, std::max<uint64_t>(limit, 1))));
}

void CScriptBudget::ArmHook(int step)
{
    m_iStep = step;
    if (m_pState)
        lua_sethook(m_pState, &CScriptBudget::Hook, LUA_MASKCOUNT, step);
}

void CScriptBudget::Hook(lua_State* L, lua_Debug*)
{
    CScriptBudget& budget = Of(L);
    if (budget.IsStopped())
        budget.RaiseStop(L);
    budget.m_uUsed += static_cast<uint64_t>(budget.m_iStep);
    if (budget.m_uUsed >= budget.m_uLimit)
    {
        budget.m_uUsed = std::max(budget.m_uUsed, budget.m_uLimit);
        budget.SetStop(EScriptStop::INSTRUCTION_LIMIT);
        budget.RaiseStop(L);
    }
    // With a limit of 2500 the hook fires at 1000 and 2000, then is armed for the last 500.
    const uint64_t left = budget.m_uLimit - budget.m_uUsed;
    const int step = static_cast<int>(std::min<uint64_t>(SCRIPT_HOOK_STEP, left));
    if (step != budget.m_iStep)
        budget.ArmHook(step);
}

void CScriptBudget::Charge(lua_State* L, uint64_t cost)
{
    if (IsStopped())
        RaiseStop(L);
    m_uUsed += cost;
    if (m_uUsed >= m_uLimit)
    {
        SetStop(EScriptStop::INSTRUCTION_LIMIT);
        RaiseStop(L);
    }
}

void CScriptBudget::SetStop(EScriptStop stop)
{
    // The first reason wins, so a memory stop is not relabelled by a later instruction stop.
    if (m_eStop != EScriptStop::NONE)
        return;
    m_eStop = stop;
    // From now on the next instruction stops, whoever catches the error.
    ArmHook(1);
}

void CScriptBudget::RaiseStop(lua_State* L)
{
    // The texts were interned when the state opened, so pushing them
    // allocates nothing, not even after a refused allocation.
    lua_pushstring(L, StopText(m_eStop));
    lua_error(L);
    std::abort();  // lua_error does not return
}

const char* CScriptBudget::StopText(EScriptStop stop)
{
    switch (stop)
    {
    case EScriptStop::INSTRUCTION_LIMIT: return "instruction limit";
    case EScriptStop::MEMORY_LIMIT: return "memory limit";
    case EScriptStop::ERROR: return "error";
    case EScriptStop::NONE: break;
    }
    return "none";
}

void CScriptBudget::SetPrintSink(PrintSink sink, void* pUser)
{
    m_pPrintSink = sink;
    m_pPrintUser = pUser;
}

void CScriptBudget::Print(const char* pszLine) const
{
    // Passing a null sink to SetPrintSink brings the trace back.
    if (m_pPrintSink)
        m_pPrintSink(m_pPrintUser, pszLine);
    else
        TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "script: %s", pszLine);
}
