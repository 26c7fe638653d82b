#pragma once
// The sandbox of one script state: what a script may reach and how much it
// may spend. Instructions are counted by the interpreter's count hook and
// memory by the state's allocator over the sizes the interpreter asks for,
// so a script that loops or grows stops on the same instruction on every
// machine and build. Expensive natives charge their work in instruction
// units. A stop is raised as a script error that the script's own pcall
// cannot keep; the caller reads the reason here.

#include "Script/LuaApi.h"

#include <cstddef>
#include <cstdint>

enum class EScriptStop
{
    NONE,
    INSTRUCTION_LIMIT,
    MEMORY_LIMIT,
    ERROR,
};

// The budgets. A start-up entry is one chunk, register_functions, new_game
// or a start-resources run; a logic tick's events and nested raises share
// one tick budget.
constexpr uint64_t SCRIPT_START_UP_INSTRUCTIONS = 20'000'000;
constexpr uint64_t SCRIPT_TICK_INSTRUCTIONS = 2'000'000;
// Requested bytes, the interpreter's own bookkeeping included.
constexpr size_t SCRIPT_MEMORY_LIMIT = size_t{32} << 20;
// The count hook fires after this many instructions (or fewer, so that a
// budget ends on its last instruction).
constexpr int SCRIPT_HOOK_STEP = 1000;
// Every grown allocation costs one instruction per this many bytes, so
// that copying a long text in one instruction is not free.
constexpr size_t SCRIPT_BYTES_PER_INSTRUCTION = 64;
// Patterns of string.find/match/gmatch/gsub and their old names.
constexpr size_t SCRIPT_PATTERN_MAX = 256;
// The cost of the natives the game adds, in instruction units: a path
// search, one cell of an area walk, one object created by count.
constexpr uint64_t SCRIPT_COST_PATH_SEARCH = 20'000;
constexpr uint64_t SCRIPT_COST_AREA_CELL = 4;
constexpr uint64_t SCRIPT_COST_CREATED_OBJECT = 500;

class CScriptBudget
{
public:
    CScriptBudget() = default;
    CScriptBudget(const CScriptBudget&) = delete;
    CScriptBudget& operator=(const CScriptBudget&) = delete;

    // The state's allocator; the user data is the budget.
    static void* Allocate(void* pBudget, void* pBlock, size_t oldSize, size_t newSize);
    static CScriptBudget& Of(lua_State* L);

    // Called once the state exists: installs the count hook.
    void Attach(lua_State* L);
    // Opens the base, string and table libraries, removes what reaches the
    // host or breaks determinism and installs the bounded replacements.
    // Runs protected by its caller.
    static void OpenSandbox(lua_State* L);

    // Starts a budget window of limit instructions and clears the stop.
    void Begin(uint64_t limit);
    // Instructions (and charged costs) spent in the current window.
    uint64_t GetUsed() const { return m_uUsed; }
    uint64_t GetLimit() const { return m_uLimit; }
    size_t GetMemoryInUse() const { return m_uMemoryInUse; }
    void SetMemoryLimit(size_t limit) { m_uMemoryLimit = limit; }

    // Adds a native's cost; raises the stop when the window is spent.
    void Charge(lua_State* L, uint64_t cost);
    // A limit was reached in this window: every further instruction stops.
    bool IsStopped() const { return m_eStop != EScriptStop::NONE; }
    EScriptStop GetStop() const { return m_eStop; }
    // Raises the current stop as a script error (never returns).
    [[noreturn]] void RaiseStop(lua_State* L);
    static const char* StopText(EScriptStop stop);

    // Where print writes; by default the trace.
    using PrintSink = void (*)(void* pUser, const char* pszLine);
    void SetPrintSink(PrintSink sink, void* pUser);
    void Print(const char* pszLine) const;

private:
    static void Hook(lua_State* L, lua_Debug* pDebug);
    void SetStop(EScriptStop stop);
    void ArmHook(int step);

    lua_State* m_pState = nullptr;
    uint64_t m_uLimit = SCRIPT_START_UP_INSTRUCTIONS;
    uint64_t m_uUsed = 0;
    int m_iStep = 0;  // instructions until the hook fires next
    size_t m_uMemoryInUse = 0;
    size_t m_uMemoryLimit = SCRIPT_MEMORY_LIMIT;
    EScriptStop m_eStop = EScriptStop::NONE;
    PrintSink m_pPrintSink = nullptr;
    void* m_pPrintUser = nullptr;
};
