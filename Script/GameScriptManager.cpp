/*
 * Carries a game's Lua script from set-up through its ticks to the saved game. Create builds the
 * state, registry and native tables; LoadMapScript or Load then supplies the text, StartScript
 * runs its start-up functions, and LogicUpdate raises events from there on. Script text, start-up
 * functions and events each run under an instruction budget opened beforehand, and the stop they
 * end with goes to CheckStop, which may set the halt flag that later entries test. m_iState tells
 * StartScript whether the game is new or loaded, and m_iStateAtStart hands that on to the first
 * LogicUpdate.
 */
#include "Script/GameScriptManager.h"

#include <cstring>
#include <utility>

#include "BaseLib/KZInvalidMapException.h"
#include "Script/GameNatives.h"
#include "Script/LuaState.h"
#include "Script/ScriptConstants.h"
#include "Script/ScriptFile.h"
#include "Script/ScriptManager.h"
#include "Script/VictoryChecks.h"
#include "WorldCore/GameInfoRecord.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/VHFileException.h"
#include "logic/GameWorld.h"
#include "logic/ScriptChunk.h"

namespace
{
constexpr const char* VARS = "Vars";
// The position of a key here is its index in the saved chunk's m_adValues, so changing the order
// would give old saves' numbers to the wrong variables.
constexpr const char* SAVE_KEYS[SScriptChunk::SAVED_VALUES] = {"Save1", "Save2", "Save3", "Save4", "Save5",
                                                                "Save6", "Save7", "Save8", "Save9"};
// Indexed by level - 1: level 1 takes the first name, level 3 the last.
constexpr const char* START_RESOURCE_FUNCTIONS[] = {"CreateStartResourcesFew", "CreateStartResourcesMedium",
                                                    "CreateStartResourcesMany"};
// These event numbers also select the subscription list in the registry.
constexpr int EVENT_FIRST_TICK_OF_NEW_GAME = 1;
constexpr int EVENT_FIRST_TICK = 2;
constexpr int EVENT_VICTORY_CHECK = 3;
constexpr int EVENT_TICK = 4;
constexpr int EVENT_FIVE_TICKS = 5;

bool IsBudgetStop(EScriptStop stop)
{
    return stop == EScriptStop::INSTRUCTION_LIMIT || stop == EScriptStop::MEMORY_LIMIT;
}

// Only the characters of text are folded to lower case, and only A to Z, so end must be given in
// lower case.
bool EndsWithNoCase(const std::string& text, const char* end)
{
    const size_t length = std::strlen(end);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char c = text[text.size() - length + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != end[i])
            return false;
    }
    return true;
}

std::string ScriptPath(const std::string& name) { return CGameWorld::GetGameFolder() + "/Script/" + name; }

// Leaves the global table Vars on the stack, or nil when it is no table.
void PushVars(lua_State* L)
{
    lua_pushstring(L, VARS);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}
}  // namespace

// The default check is in place from construction. Destroy leaves it and the print sink alone, so
// both last from game to game, while the native check is cleared each time.
CGameScriptManager::CGameScriptManager() : m_pDefaultCheck(&VictoryChecks::DefaultVictoryCheck) {}

CGameScriptManager::~CGameScriptManager() { Destroy(); }

void CGameScriptManager::Create()
{
    Destroy();
    InitScriptState();
}

// The order matters: the registry holds a reference to the state, so it goes first, and the state
// goes only after the configuration values are restored. Restoring is skipped when no state was
// made, so a second call in a row does no harm.
void CGameScriptManager::Destroy()
{
    // The registry releases its references in the state.
    m_pRegistry.reset();
    if (m_pState)
        RestoreConfigVars();
    m_pState.reset();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    m_Text.clear();
    m_iState = STATE_CREATED;
    m_iStateAtStart = STATE_CREATED;
    m_pNativeCheck = nullptr;
    m_bHalted = false;
    m_uHaltTick = 0;
    m_eHaltReason = EScriptStop::NONE;
    m_bLoadedStart = false;
    m_bTickWindowOpen = false;
}

// Called by Create, and by Load when no state exists yet. State and registry are made together
// here and dropped together in Destroy, so code that has found one may count on the other.
void CGameScriptManager::InitScriptState()
{
    m_pState = std::make_unique<CLuaState>();
    if (m_pPrintSink)
        m_pState->GetBudget().SetPrintSink(m_pPrintSink, m_pPrintUser);
    // reg_func, request_event(s) and unrequest_event(s); the state has
    // registered _ERRORMESSAGE.
    m_pRegistry = std::make_unique<CScriptManager>(*m_pState);
    // Scripts find an empty Vars table from the start, so they can assign Vars.Save1 without
    // creating it.
    m_pState->Protected([](lua_State* L) {
        lua_pushstring(L, VARS);
        lua_newtable(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    });
    RegisterScriptTables(*m_pState);
    RegisterGameTable(*m_pState);
    RegisterMapTable(*m_pState);
    RegisterSettlersTables(*m_pState);
    RegisterGoodsTable(*m_pState);
    s_pCurrent = this;
}

// Kept for states made later and also applied to the present one, if there is one.
void CGameScriptManager::SetPrintSink(CScriptBudget::PrintSink sink, void* user)
{
    m_pPrintSink = sink;
    m_pPrintUser = user;
    if (m_pState)
        m_pState->GetBudget().SetPrintSink(sink, user);
}

// Must come after Create, whose call to Destroy clears the native check.
void CGameScriptManager::InstallTimedVictory() { m_pNativeCheck = &VictoryChecks::EconomyVictoryCheck; }

std::string CGameScriptManager::ScriptFileForMap(const std::string& mapName)
{
    if (mapName.empty() || mapName.size() >= MAX_MAP_NAME)
        return std::string();
    // Only the name part: no folder of the map's path reaches the script
    // folder.
    const size_t separator = mapName.find_last_of("\\/");
    const std::string name = separator == std::string::npos ? mapName : mapName.substr(separator + 1);
    // The length test refuses a bare ".edm", which has no name before the ending.
    if (name.size() <= 4 || !(EndsWithNoCase(name, ".edm") || EndsWithNoCase(name, ".map")))
        return std::string();
    // Cuts the three letters but keeps the dot: "Island.EDM" has 10 characters, the first 7 are
    // "Island.", and the result is "Island.txt".
    return name.substr(0, name.size() - 3) + "txt";
}

// The script file is tried first when useFile is set or the map carries no text. If the name leads
// to no file, or the file is missing, the map's own text is used, and a null text ends as an empty
// script.
void CGameScriptManager::LoadMapScript(const char* text, uint32_t length, const std::string& mapName, bool useFile)
{
    if (useFile || !text)
    {
        const std::string name = ScriptFileForMap(mapName);
        if (!name.empty())
        {
            try
            {
                const CStdScriptFile file(ScriptPath(name).c_str());
                TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "scripts: the map's script is Script/%s", name.c_str());
                SetNewGameScript(file.GetText(), file.GetLength());
                return;
            }
            catch (const CVHFileException&)
            {
                TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "scripts: no script file Script/%s", name.c_str());
            }
        }
    }
    // A map's text ends at its first NUL.
    SetNewGameScript(text, text ? strnlen(text, length) : 0);
}

// Old subscriptions go before the text runs, so none of them can outlive the script that made them
// while new ones made by the text stay. A halt is not lifted here; RunText then returns without
// running anything.
void CGameScriptManager::SetNewGameScript(const char* text, size_t length)
{
    m_Text = text && length ? std::string(text, length) : std::string();
    if (m_pRegistry)
        for (int id = 0; id < SCRIPT_EVENT_LISTS; ++id)
            m_pRegistry->GetList(id) = SSubscriptionList{};
    m_iState = STATE_NEW_GAME;
    RunText();
}

void CGameScriptManager::RunText()
{
    if (m_Text.empty() || !m_pState || m_bHalted)
        return;
    if (m_Text.size() > SCRIPT_TEXT_MAX)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING,
                             "scripts: the script text has %zu bytes, more than the %zu a script may have: kept, "
                             "not run",
                             m_Text.size(), SCRIPT_TEXT_MAX);
        return;
    }
    // The start-up budget replaces whatever window a tick had open, so the flag is cleared and the
    // next raised event opens a new one.
    m_bTickWindowOpen = false;
    m_pState->GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
    // CheckStop ignores a plain error, so a script that fails here stays loaded and its later
    // entries can still run.
    if (!m_pState->DoBuffer(m_Text.data(), m_Text.size(), "=map script"))
        CheckStop(m_pState->GetLastStop());
}

void CGameScriptManager::CallStartUp(const char* function)
{
    if (!m_pState || m_bHalted)
        return;
    m_bTickWindowOpen = false;
    m_pState->GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
    bool defined = false;
    if (!m_pState->CallGlobal(function, defined))
        CheckStop(m_pState->GetLastStop());
}

// Runs the resource script, then calls the function for the level with x, y and player. The
// computer flag only picks the file. Both steps share one start-up budget.
void CGameScriptManager::CreateStartResources(int level, int x, int y, int player, int computer)
{
    const char* file = computer ? "StartResourcesAI.txt" : "StartResources.txt";
    // A missing file refuses the game: it throws to the game's set-up.
    const CStdScriptFile script(ScriptPath(file).c_str());
    if (!m_pState || m_bHalted)
        return;
    m_bTickWindowOpen = false;
    m_pState->GetBudget().Begin(SCRIPT_START_UP_INSTRUCTIONS);
    if (!m_pState->DoScriptFile(script))
    {
        CheckStop(m_pState->GetLastStop());
        return;
    }
    // A level outside 1 to 3 still runs the file, but no function is called.
    if (level < 1 || level > 3)
        return;
    const char* name = START_RESOURCE_FUNCTIONS[level - 1];
    bool isFunction = false;
    m_pState->Protected([&](lua_State* L) {
        lua_pushstring(L, name);
        lua_rawget(L, LUA_GLOBALSINDEX);
        isFunction = lua_isfunction(L, -1);
        lua_pop(L, 1);
    });
    // A file that lacks the function for this level is passed over quietly and places nothing
    // through it.
    if (!isFunction)
        return;
    // The function is handed from the protected block to the call below through a registry field.
    m_pState->Protected([&](lua_State* L) {
        lua_pushstring(L, name);
        lua_rawget(L, LUA_GLOBALSINDEX);
        lua_setfield(L, LUA_REGISTRYINDEX, "ks.start_resources");
    });
    lua_getfield(m_pState->GetState(), LUA_REGISTRYINDEX, "ks.start_resources");
    // The arguments go on top of the function, the order Lua expects; the 3 in the call must match
    // their number.
    m_pState->PushValues({x, y, player});
    if (!m_pState->Call(3, 0))
        CheckStop(m_pState->GetLastStop());
}

// For a new game the text already ran once in SetNewGameScript and runs again here, so its top
// level must bear being run twice. new_game is called for new games only, since a loaded game
// already has what it set up.
void CGameScriptManager::StartScript()
{
    // Set before any script code runs, so the natives refuse changes to the shared game during the
    // whole loaded start, and cleared once it is over.
    m_bLoadedStart = m_iState == STATE_LOADED_GAME;
    if (!m_Text.empty())
    {
        RunText();
        if (m_pRegistry && !m_bHalted)
        {
            // The window is open only around register_functions, not while the text or new_game
            // runs.
            m_pRegistry->SetRegistrationWindow(true);
            CallStartUp("register_functions");
            m_pRegistry->SetRegistrationWindow(false);
        }
        if (m_iState == STATE_NEW_GAME)
            CallStartUp("new_game");
    }
    m_bLoadedStart = false;
    // Remembered because m_iState moves on to running now, while the first LogicUpdate still has
    // to know how the game began.
    m_iStateAtStart = m_iState;
    m_iState = STATE_RUNNING;
}

uint32_t CGameScriptManager::CurrentTick() const { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }

// All events raised in one tick draw on a single budget: the first raise opens it, and later ones
// with the same tick number return early and use what is left.
void CGameScriptManager::BeginTick(uint32_t tick)
{
    if (m_bTickWindowOpen && m_uWindowTick == tick)
        return;
    m_bTickWindowOpen = true;
    m_uWindowTick = tick;
    m_pState->GetBudget().Begin(SCRIPT_TICK_INSTRUCTIONS);
}

// The first budget stop wins; later ones change neither the tick nor the reason. Other stops pass
// without effect.
void CGameScriptManager::CheckStop(EScriptStop stop)
{
    if (m_bHalted || !IsBudgetStop(stop))
        return;
    m_bHalted = true;
    m_uHaltTick = CurrentTick();
    m_eHaltReason = stop;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script halted at tick %u: %s", m_uHaltTick,
                         CScriptBudget::StopText(stop));
}

// Without a halt the tick and reason are reset, whatever was passed in.
void CGameScriptManager::RestoreHalt(bool halted, uint32_t tick, EScriptStop reason)
{
    m_bHalted = halted;
    m_uHaltTick = halted ? tick : 0;
    m_eHaltReason = halted ? reason : EScriptStop::NONE;
}

// The reason is stored as 0 for no halt, 1 for the instruction limit and 2 for the memory limit.
// LoadContinuation reads these numbers back, so the two must change together.
void CGameScriptManager::StoreContinuation(SScriptContinuation& part) const
{
    part.m_bHalted = m_bHalted;
    part.m_uHaltTick = m_bHalted ? m_uHaltTick : 0;
    part.m_uHaltReason = !m_bHalted ? 0 : (m_eHaltReason == EScriptStop::MEMORY_LIMIT ? 2 : 1);
}

// Destroy clears the halt, so this must follow Create for the restored halt to last.
void CGameScriptManager::LoadContinuation(const SScriptContinuation& part)
{
    RestoreHalt(part.m_bHalted, part.m_uHaltTick,
                part.m_uHaltReason == 2 ? EScriptStop::MEMORY_LIMIT : EScriptStop::INSTRUCTION_LIMIT);
}

// The common gate for events: a missing registry, a halted script or a number outside the lists
// all count as no subscribers. Raise relies on it before using the registry and the state.
bool CGameScriptManager::HasSubscribers(int eventId) const
{
    if (!m_pRegistry || m_bHalted || eventId < 0 || eventId >= SCRIPT_EVENT_LISTS)
        return false;
    // A list of holes only still counts.
    return m_pRegistry->GetList(eventId).iCount > 0;
}

void CGameScriptManager::Raise(int eventId, std::initializer_list<int32_t> args)
{
    if (!HasSubscribers(eventId))
        return;
    BeginTick(CurrentTick());
    CheckStop(m_pRegistry->RaiseEvent(eventId, args));
}

void CGameScriptManager::LogicUpdate(uint32_t tick)
{
    if (!m_pState)
        return;
    // The two first-tick events come before the ordinary tick event. A new game gets event 1 and
    // then 2, a loaded game only 2.
    if (m_iStateAtStart == STATE_NEW_GAME)
        Raise(EVENT_FIRST_TICK_OF_NEW_GAME, {});
    if (m_iStateAtStart == STATE_NEW_GAME || m_iStateAtStart == STATE_LOADED_GAME)
    {
        Raise(EVENT_FIRST_TICK, {});
        // Makes the first-tick events happen once per start.
        m_iStateAtStart = STATE_RUNNING;
    }
    Raise(EVENT_TICK, {});
    if (tick % 5 == 0)
        Raise(EVENT_FIVE_TICKS, {});
    const bool checkOff = g_pGameInfoRecord && g_pGameInfoRecord->m_byVictoryCheckOff;
    const bool decided = g_pGameInfoRecord && g_pGameInfoRecord->m_byResultFlag;
    // With the limits of 140 and 8, the first check falls on tick 144, then 152, 160 and so on. It
    // stops once a result is set or the check is switched off.
    if (tick > VICTORY_CHECK_AFTER && tick % VICTORY_CHECK_EVERY == 0 && !checkOff && !decided)
        VictoryCheck();
}

// An installed native check takes precedence even over a script subscribed to event 3. The
// argument tells the two built-in calls apart: 1 for the native check, 0 for the default one.
void CGameScriptManager::VictoryCheck()
{
    if (m_pNativeCheck)
        m_pNativeCheck(1);
    else if (!HasSubscribers(EVENT_VICTORY_CHECK))
    {
        if (m_pDefaultCheck)
            m_pDefaultCheck(0);
    }
    else
        Raise(EVENT_VICTORY_CHECK, {});
}

int CGameScriptManager::GetSubscriberCount(int eventId)
{
    if (!HasSubscribers(eventId))
        return 0;
    return m_pRegistry->GetSubscriberCount(eventId);
}

void CGameScriptManager::RaiseEvent(int eventId, int a, int b, int c) { Raise(eventId, {a, b, c}); }

void CGameScriptManager::RaiseEvent(int eventId, int a) { Raise(eventId, {a}); }

bool CGameScriptManager::IsSubscribed(int scriptEvent) const { return HasSubscribers(scriptEvent); }

void CGameScriptManager::SetActiveMenu(int32_t menu) { SetGlobalNumber("gActiveMenu", menu); }

// The raw write bypasses any metamethods a script has put on its globals table.
void CGameScriptManager::SetGlobalNumber(const char* name, int32_t value)
{
    if (!m_pState)
        return;
    m_pState->Protected([&](lua_State* L) {
        lua_pushstring(L, name);
        lua_pushnumber(L, value);
        lua_rawset(L, LUA_GLOBALSINDEX);
    });
}

void CGameScriptManager::Save(IKZChunk& chunk)
{
    SScriptChunk form;
    form.m_Text = m_Text;
    if (m_pState)
    {
        // Raw reads; a Vars that a script made something else than a table
        // saves nine zeros.
        m_pState->Protected([&](lua_State* L) {
            PushVars(L);
            if (lua_istable(L, -1))
                for (uint32_t i = 0; i < SScriptChunk::SAVED_VALUES; ++i)
                {
                    lua_pushstring(L, SAVE_KEYS[i]);
                    lua_rawget(L, -2);
                    // The type is tested exactly because lua_tonumber would also convert a string
                    // such as "5"; anything but a real number is saved as 0.
                    form.m_adValues[i] = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0.0;
                    lua_pop(L, 1);
                }
            // PushVars leaves one value in either case, a table or nil, so one pop balances the
            // stack.
            lua_pop(L, 1);
        });
    }
    if (m_pRegistry)
        for (uint32_t id = 0; id < SScriptChunk::EVENT_LISTS; ++id)
        {
            const SSubscriptionList& list = m_pRegistry->GetList(int(id));
            SScriptChunk::SList& saved = form.m_aLists[id];
            saved.iCount = list.GetWalkCount();
            std::memcpy(saved.aIndex.data(), list.aIndex, size_t(saved.iCount));
        }
    form.Write(chunk);
}

// Puts back the text, the nine numbers and the subscriptions but runs nothing; StartScript does
// that later. The halt is not part of this chunk and comes through LoadContinuation.
void CGameScriptManager::Load(IKZChunk& chunk)
{
    // Read whole first: a damaged chunk changes nothing.
    SScriptChunk form;
    form.Read(chunk);
    if (!m_pState)
        InitScriptState();
    m_Text = std::move(form.m_Text);
    m_pState->Protected([&](lua_State* L) {
        PushVars(L);
        // When Vars is no table, a new one replaces it. The copy pushed by lua_pushvalue is used
        // up by the rawset, which leaves the table itself on the stack for the loop.
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, VARS);
            lua_pushvalue(L, -2);
            lua_rawset(L, LUA_GLOBALSINDEX);
        }
        for (uint32_t i = 0; i < SScriptChunk::SAVED_VALUES; ++i)
        {
            lua_pushstring(L, SAVE_KEYS[i]);
            lua_pushnumber(L, form.m_adValues[i]);
            // With key and number pushed on top, the table lies third from the top, hence -3.
            lua_rawset(L, -3);
        }
        lua_pop(L, 1);
    });
    for (uint32_t id = 0; id < SScriptChunk::EVENT_LISTS; ++id)
    {
        SSubscriptionList& list = m_pRegistry->GetList(int(id));
        // Cleared first, so nothing but the saved count and indices remains of the list's earlier
        // content.
        list = SSubscriptionList{};
        list.iCount = form.m_aLists[id].iCount;
        std::memcpy(list.aIndex, form.m_aLists[id].aIndex.data(), sizeof(list.aIndex));
    }
    // Makes StartScript treat this as a loaded game, which skips new_game and makes the natives
    // refuse changes.
    m_iState = STATE_LOADED_GAME;
}
