// The sandbox's overheads as ratios to a plain interpreter state running
// the same text: the count hook on a loop of about 10^7 instructions, the
// counting allocator on a table-heavy script, a guarded native call, and
// RaiseEvent to 10 subscribers.

#include "Script/LuaState.h"
#include "Script/ScriptManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
// About 3 instructions a turn: 10^7 in all.
constexpr const char* LOOP = "local i = 0 while i < 3333333 do i = i + 1 end";
// Each turn of the first loop makes two tables, so 20000 turns allocate 40000 besides t. The
// second loop reads them back, adding 1 to 20000 into s.
constexpr const char* TABLES =
    "local t = {} local i = 1 while i <= 20000 do t[i] = {x = i, y = {i}} i = i + 1 end "
    "local s = 0 i = 1 while i <= 20000 do s = s + t[i].y[1] i = i + 1 end";
// The bound 100000 is repeated in both SetItemsProcessed calls below; change them together, or the
// rate per call is wrong.
constexpr const char* CALLS = "local i = 0 while i < 100000 do native(i) i = i + 1 end";

int Native(lua_State* L)
{
    lua_pushnumber(L, lua_tonumber(L, 1));
    return 1;
}

// The counting allocator keeps a pointer to m_Budget, so an object made with it must not be copied
// or moved while L is open. The destructor closes L before the members go, since lua_close still
// frees through that allocator.
struct SPlainState
{
    explicit SPlainState(bool countingAllocator)
    {
        L = countingAllocator ? lua_newstate(&CScriptBudget::Allocate, &m_Budget) : luaL_newstate();
        luaopen_base(L);
        // Drops whatever luaopen_base left on the stack, so scripts start with it empty.
        lua_settop(L, 0);
        lua_register(L, "native", Native);
    }
    ~SPlainState() { lua_close(L); }
    void Run(const char* text)
    {
        // A failed load skips the call, and either failure leaves its message on top of the stack
        // for the throw. The text is compiled anew on every run, so timings include that.
        if (luaL_loadbuffer(L, text, std::strlen(text), "=bench") != 0 || lua_pcall(L, 0, 0, 0) != 0)
            throw std::runtime_error(lua_tostring(L, -1));
    }
    CScriptBudget m_Budget;
    lua_State* L;
};

void RunSandboxed(CLuaState& state, const char* text)
{
    state.GetBudget().Begin(1'000'000'000);
    if (!state.DoString(text))
        throw std::runtime_error(state.GetLastError());
}

void BM_LoopPlain(benchmark::State& s)
{
    SPlainState plain(false);
    for (auto _ : s)
        plain.Run(LOOP);
}
BENCHMARK(BM_LoopPlain)->Unit(benchmark::kMillisecond);

void BM_LoopCountHook(benchmark::State& s)
{
    CLuaState state;
    for (auto _ : s)
        RunSandboxed(state, LOOP);
}
BENCHMARK(BM_LoopCountHook)->Unit(benchmark::kMillisecond);

void BM_TablesPlainAllocator(benchmark::State& s)
{
    SPlainState plain(false);
    for (auto _ : s)
        plain.Run(TABLES);
}
BENCHMARK(BM_TablesPlainAllocator)->Unit(benchmark::kMillisecond);

void BM_TablesCountingAllocator(benchmark::State& s)
{
    // The same state type as in BM_TablesPlainAllocator, with no hook set, so the allocator and
    // its Begin call make the difference.
    SPlainState counted(true);
    for (auto _ : s)
    {
        counted.m_Budget.Begin(1'000'000'000);
        counted.Run(TABLES);
    }
}
BENCHMARK(BM_TablesCountingAllocator)->Unit(benchmark::kMillisecond);

void BM_NativeCallPlain(benchmark::State& s)
{
    SPlainState plain(false);
    for (auto _ : s)
        plain.Run(CALLS);
    s.SetItemsProcessed(s.iterations() * 100000);
}
BENCHMARK(BM_NativeCallPlain)->Unit(benchmark::kMillisecond);

void BM_NativeCallGuarded(benchmark::State& s)
{
    CLuaState state;
    // Registered under the name CALLS uses, so both native call benchmarks run identical text.
    state.SetGlobalFunction(Native, "native");
    for (auto _ : s)
        RunSandboxed(state, CALLS);
    s.SetItemsProcessed(s.iterations() * 100000);
}
BENCHMARK(BM_NativeCallGuarded)->Unit(benchmark::kMillisecond);

void BM_RaiseEventTo10(benchmark::State& s)
{
    CLuaState state;
    CScriptManager manager(state);
    manager.SetRegistrationWindow(true);
    // Runs while the registration window is open; i goes from 1 to 10, giving ten subscriptions
    // before timing starts.
    RunSandboxed(state, "local i = 1 while i <= 10 do local f = function(a) return a end reg_func(f) "
                        "request_event(f, 4) i = i + 1 end");
    manager.SetRegistrationWindow(false);
    state.GetBudget().Begin(1'000'000'000);
    for (auto _ : s)
        benchmark::DoNotOptimize(manager.RaiseEvent(SCRIPT_EVENT_TICK, {1}));
}
BENCHMARK(BM_RaiseEventTo10)->Unit(benchmark::kMicrosecond);
}  // namespace
