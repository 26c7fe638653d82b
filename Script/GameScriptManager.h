#pragma once
// The running game's scripts: one interpreter state with the registry of
// functions and their event subscriptions, the map's script text and the
// nine numbers Vars.Save1..9 a saved game keeps. It starts the map script,
// raises the per-tick events, runs the periodic victory check and saves
// itself as chunk 131.
//
// The halting rule: the first budget stop (instruction or memory limit) of
// any entry halts the script for the rest of the game: no event is raised
// and nothing of it is called any more, and the built-in victory check
// takes the place of event 3. A plain error ends only the failing entry.

#include <cstdint>
#include <memory>
#include <string>

#include "Script/ScriptBudget.h"
#include "WorldCore/IGameScriptService.h"
#include "logic/IGameScripts.h"
#include "logic/ITutorialScript.h"

class CLuaState;
class CScriptManager;

class CGameScriptManager final : public IGameScripts, public IGameScriptService, public ITutorialScript
{
public:
    enum EState : int32_t
    {
        STATE_CREATED = 0,
        STATE_NEW_GAME = 1,
        STATE_LOADED_GAME = 2,
        STATE_RUNNING = 3,
    };
    // The victory check every 8 ticks from tick 144 on.
    static constexpr uint32_t VICTORY_CHECK_AFTER = 140;
    static constexpr uint32_t VICTORY_CHECK_EVERY = 8;
    // A script name is looked for only for a map name shorter than this.
    static constexpr size_t MAX_MAP_NAME = 512;

    using NativeVictoryCheck = void (*)(int);

    CGameScriptManager();
    ~CGameScriptManager() override;
    CGameScriptManager(const CGameScriptManager&) = delete;
    CGameScriptManager& operator=(const CGameScriptManager&) = delete;

    // IGameScripts. Create makes a fresh state (InitScriptState); Destroy
    // deletes it.
    void Create() override;
    void InstallTimedVictory() override;
    void LoadMapScript(const char* text, uint32_t length, const std::string& mapName, bool useFile) override;
    void CreateStartResources(int level, int x, int y, int player, int computer) override;
    void StartScript() override;
    void LogicUpdate(uint32_t tick) override;
    void Destroy() override;
    void StoreContinuation(SScriptContinuation& part) const override;
    void LoadContinuation(const SScriptContinuation& part) override;
    void Save(IKZChunk& chunk) override;
    void Load(IKZChunk& chunk) override;

    // IGameScriptService: nothing is subscribed to a halted script. The
    // three-number raise is the tutorial's too.
    int GetSubscriberCount(int eventId) override;
    void RaiseEvent(int eventId, int a, int b, int c) override;
    void RaiseEvent(int eventId, int a) override;

    // ITutorialScript.
    bool IsSubscribed(int scriptEvent) const override;
    void SetActiveMenu(int32_t menu) override;

    // The text becomes the map script and runs at once as one chunk; an
    // empty or missing text leaves none. The subscriptions are emptied.
    void SetNewGameScript(const char* text, size_t length);
    // Sets the script global, raw.
    void SetGlobalNumber(const char* name, int32_t value);
    void SetNativeVictoryCheck(NativeVictoryCheck check) { m_pNativeCheck = check; }
    // The check that runs when no script decides (event 3 unsubscribed or
    // the script halted); none until it is installed.
    void SetDefaultVictoryCheck(NativeVictoryCheck check) { m_pDefaultCheck = check; }
    // Where the script's print goes, for every state made from now on.
    void SetPrintSink(CScriptBudget::PrintSink sink, void* user);

    // The script file a map name leads to ("Island.txt" for ".../Island.EDM"),
    // empty for none: the name's part after its last separator, longer
    // than four characters and ending in ".edm" or ".map" in any case.
    static std::string ScriptFileForMap(const std::string& mapName);

    int32_t GetScriptState() const { return m_iState; }
    int32_t GetStateAtStart() const { return m_iStateAtStart; }
    const std::string& GetScriptText() const { return m_Text; }
    bool IsHalted() const { return m_bHalted; }
    uint32_t GetHaltTick() const { return m_uHaltTick; }
    EScriptStop GetHaltReason() const { return m_eHaltReason; }
    // Puts a saved halt back (the saved game's continuation).
    void RestoreHalt(bool halted, uint32_t tick, EScriptStop reason);
    // A loaded game's start: the text and register_functions run again,
    // and the natives that change the shared game must refuse.
    bool IsLoadedStart() const { return m_bLoadedStart; }
    CLuaState* GetState() { return m_pState.get(); }
    // The manager whose state exists, for the natives; null between games.
    static CGameScriptManager* Current() { return s_pCurrent; }
    CScriptManager* GetRegistry() { return m_pRegistry.get(); }

private:
    void InitScriptState();
    // Runs the text as one chunk under the start-up budget, unless it is
    // over the limit a text may have (kept and saved, never run).
    void RunText();
    void CallStartUp(const char* function);
    // The tick's budget window, opened by its first raise.
    void BeginTick(uint32_t tick);
    void Raise(int eventId, std::initializer_list<int32_t> args);
    // Halts on a budget stop of the entry just run.
    void CheckStop(EScriptStop stop);
    void VictoryCheck();
    bool HasSubscribers(int eventId) const;
    uint32_t CurrentTick() const;

    int32_t m_iState = STATE_CREATED;
    int32_t m_iStateAtStart = STATE_CREATED;
    std::unique_ptr<CLuaState> m_pState;
    std::unique_ptr<CScriptManager> m_pRegistry;
    std::string m_Text;
    NativeVictoryCheck m_pNativeCheck = nullptr;
    NativeVictoryCheck m_pDefaultCheck = nullptr;
    CScriptBudget::PrintSink m_pPrintSink = nullptr;
    void* m_pPrintUser = nullptr;
    bool m_bHalted = false;
    uint32_t m_uHaltTick = 0;
    EScriptStop m_eHaltReason = EScriptStop::NONE;
    bool m_bLoadedStart = false;
    bool m_bTickWindowOpen = false;
    uint32_t m_uWindowTick = 0;
    static inline CGameScriptManager* s_pCurrent = nullptr;
};
