#pragma once
// The game's one script state: it opens the interpreter in the sandbox,
// runs the prelude, runs texts and files (translated from the older
// dialect), registers native functions and tables of numbers, and saves
// and loads a table of numbers. Every entry from the game runs protected
// under a message handler, so no error reaches the interpreter's panic
// handler; a failed entry gives false and its stop reason.

#include "Script/LuaApi.h"
#include "Script/ScriptBudget.h"
#include "Script/ScriptTypes.h"

#include "BaseLib/DefinePair.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class IKZChunk;
class CKZMemChunk;
class IScriptFile;

// The type codes of PushValues and GetParams.
enum EScriptValueType : int
{
    SCRIPT_VALUE_INT = 0,
    SCRIPT_VALUE_FLOAT = 1,
    SCRIPT_VALUE_DOUBLE = 2,
    SCRIPT_VALUE_POINTER = 3,
    SCRIPT_VALUE_TEXT = 4,
    SCRIPT_VALUE_NIL = 5,
    SCRIPT_VALUE_END = 6,
};

// A key read from a script or a stored table is cut at this length.
constexpr size_t SCRIPT_KEY_MAX = 256;
// A stored table's key, its NUL included.
constexpr uint32_t SCRIPT_STORED_KEY_MAX = 1024;

// One value to push.
struct SScriptValue
{
    EScriptValueType eType;
    union
    {
        int32_t i;
        float f;
        double d;
        void* p;
        const char* s;
    };
    SScriptValue(int32_t value) : eType(SCRIPT_VALUE_INT), i(value) {}
    SScriptValue(float value) : eType(SCRIPT_VALUE_FLOAT), f(value) {}
    SScriptValue(double value) : eType(SCRIPT_VALUE_DOUBLE), d(value) {}
    SScriptValue(void* value) : eType(SCRIPT_VALUE_POINTER), p(value) {}
    SScriptValue(const char* value) : eType(SCRIPT_VALUE_TEXT), s(value) {}
    SScriptValue(std::nullptr_t) : eType(SCRIPT_VALUE_NIL), p(nullptr) {}
};

// One place a parameter is read into; a text is cut at its maximum.
struct SScriptPlace
{
    EScriptValueType eType;
    void* pPlace;
    size_t uMaxLength = SCRIPT_KEY_MAX;
    SScriptPlace(int32_t* place) : eType(SCRIPT_VALUE_INT), pPlace(place) {}
    SScriptPlace(float* place) : eType(SCRIPT_VALUE_FLOAT), pPlace(place) {}
    SScriptPlace(double* place) : eType(SCRIPT_VALUE_DOUBLE), pPlace(place) {}
    SScriptPlace(void** place) : eType(SCRIPT_VALUE_POINTER), pPlace(place) {}
    SScriptPlace(std::string* place, size_t maxLength = SCRIPT_KEY_MAX)
        : eType(SCRIPT_VALUE_TEXT), pPlace(place), uMaxLength(maxLength)
    {
    }
};

class CLuaState
{
public:
    CLuaState();
    ~CLuaState();
    CLuaState(const CLuaState&) = delete;
    CLuaState& operator=(const CLuaState&) = delete;

    lua_State* GetState() const { return m_pState; }
    CScriptBudget& GetBudget() { return m_Budget; }

    bool DoScriptFile(const IScriptFile& file);
    bool DoBuffer(const char* pBytes, size_t length, const char* pszChunkName);
    bool DoFile(const char* pszPath);
    bool DoString(const char* pszText);
    // Calls the function below args arguments on the stack, protected; the
    // results stay on the stack (results of them, nil-filled) on success.
    // No entry starts a budget window: the caller does (GetBudget().Begin),
    // once per start-up entry or once per logic tick.
    bool Call(int args, int results);
    // Calls the global function of that name without arguments, as Call;
    // true with defined false when the script has no such function.
    bool CallGlobal(const char* pszName, bool& defined);

    void SetGlobalFunction(lua_CFunction function, const char* pszName);
    void SetGlobalFunctions(const SScriptFunctionEntry* pTable);
    void SetTableFunction(const char* pszTable, lua_CFunction function, const char* pszKey);
    void RegisterFunctionTable(const char* pszTable, const SScriptFunctionEntry* pTable);
    void SetTableNumber(const char* pszTable, const char* pszKey, double value);
    void RegisterNumberTable(const char* pszTable, const SScriptConstantEntry* pTable);
    void RegisterDefineTable(const char* pszTable, const char* pszPrefix, const SDefinePair* pList, int count);

    bool IsSameValue(int first, int second) const;
    int CountTableEntries(const char* pszGlobal);
    // Walks the table into the silent trace.
    void DumpTable(const char* pszGlobal);
    // The table's entries with a text or number key, keys in byte order:
    // count, then per entry the key's length with its NUL, the key with its
    // NUL, the value as a double (0 for a value that is not a number).
    void SaveNumberTable(IKZChunk& stream, const char* pszGlobal);
    // Reads what SaveNumberTable wrote. Damaged input throws
    // CKZInvalidMapException and leaves the table as it was.
    void LoadNumberTable(CKZMemChunk& stream, const char* pszGlobal);

    void PushValues(std::initializer_list<SScriptValue> values);
    // Reads the running native's parameters 1, 2, ... into the places.
    static void GetParams(lua_State* L, std::initializer_list<SScriptPlace> places);

    // The last entry: why it ended (NONE when it succeeded) and its text.
    EScriptStop GetLastStop() const { return m_eLastStop; }
    const std::string& GetLastError() const { return m_sLastError; }

    // Runs fn(L) protected; false (traced) when it raised.
    template <typename F>
    bool Protected(F&& fn);

private:
    bool RunProtected(lua_CFunction function, void* pData);
    bool Fail(int status);
    void PushGuarded(lua_CFunction function);
    void PushText(const char* pszText);
    // Pushes the value handed over in the registry (nil when not made).
    void TakeHandover(bool made);
    // Leaves the global table of that name on the stack, made when absent.
    static void PushTableGlobal(lua_State* L, const char* pszTable);

    CScriptBudget m_Budget;
    lua_State* m_pState = nullptr;
    EScriptStop m_eLastStop = EScriptStop::NONE;
    std::string m_sLastError;
};

template <typename F>
bool CLuaState::Protected(F&& fn)
{
    struct SThunk
    {
        F* pFn;
        static int Run(lua_State* L)
        {
            SThunk* thunk = static_cast<SThunk*>(lua_touserdata(L, 1));
            lua_pop(L, 1);
            (*thunk->pFn)(L);
            return 0;
        }
    } thunk{&fn};
    return RunProtected(&SThunk::Run, &thunk);
}
