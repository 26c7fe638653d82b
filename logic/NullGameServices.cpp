// The named nulls of the subsystems the game's life cycle drives before
// they exist. Each does nothing and says so once in the trace.

#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameScripts.h"
#include "logic/ScriptChunk.h"
#include "logic/IGameView.h"
#include "logic/MinimapSettings.h"
#include "logic/ITutorialScript.h"

#include "BaseLib/TraceOnce.h"

#include <cstring>
#include <string>
#include <utility>

namespace
{
// Unlike the other nulls here it keeps data: the script text that LoadMapScript or Load brought in
// goes out again through Save, so a game saved without a script manager does not lose its script.
class CNullGameScripts final : public IGameScripts
{
public:
    void Create() override
    {
        m_Trace();
        // The one static instance outlives a game, so the text of the last one is dropped here;
        // otherwise a Save before the next LoadMapScript would store it.
        m_Text.clear();
    }
    void InstallTimedVictory() override { m_Trace(); }
    void LoadMapScript(const char* text, uint32_t length, const std::string&, bool) override
    {
        m_Trace();
        // The copy ends at the first zero byte or after length characters, whichever comes first:
        // "ab", a zero byte and "cd" with length 5 give "ab". A null text empties m_Text instead
        // of keeping the earlier one.
        m_Text = text ? std::string(text, strnlen(text, length)) : std::string();
    }
    void CreateStartResources(int, int, int, int, int) override { m_Trace(); }
    void StartScript() override { m_Trace(); }
    void LogicUpdate(uint32_t) override { m_Trace(); }
    void Destroy() override
    {
        m_Trace();
        m_Text.clear();
    }
    // No script runs, so none is halted.
    void StoreContinuation(SScriptContinuation& part) const override { part = SScriptContinuation{}; }
    void LoadContinuation(const SScriptContinuation&) override {}
    void Save(IKZChunk& chunk) override
    {
        // Only the text is filled in; the form's other members go out as its constructor left
        // them.
        SScriptChunk form;
        form.m_Text = m_Text;
        form.Write(chunk);
    }
    // Keeps the text only: without scripts nothing reads the values or
    // the lists.
    void Load(IKZChunk& chunk) override
    {
        SScriptChunk form;
        form.Read(chunk);
        // Assigned after Read has returned, so an exception from Read would leave the old text in
        // place. The form is discarded here, hence the move.
        m_Text = std::move(form.m_Text);
    }

private:
    std::string m_Text;
    CTraceOnce m_Trace{"no script manager: no script runs"};
};

class CNullComputerPlayerSteps final : public IComputerPlayerSteps
{
public:
    void Init() override { m_Trace(); }
    void ResetAfterMap() override { m_Trace(); }
    void Update() override { m_Trace(); }
    void ActivatePlayer(int) override { m_Trace(); }
    // The level is not kept: GetAIPlayerLevel still answers 0 after SetAIPlayerLevel(1, 2).
    void SetAIPlayerLevel(int, int) override { m_Trace(); }
    void Done() override { m_Trace(); }
    void OnEvent(int, int, int, int) override { m_Trace(); }
    bool GetAIFlag() const override { return false; }
    int GetAIPlayerLevel(int) const override { return 0; }

private:
    CTraceOnce m_Trace{"no computer players: computer slots stand idle"};
};

class CNullGameView final : public IGameView
{
public:
    bool AcceptsInput() const override { return false; }
    int GetCursorShape() const override { return 0; }
    void SetCursorShape(int) override {}
    // Leaves both coordinates unwritten, so a caller has to test the result before it reads them.
    bool GetViewMapPosition(int&, int&) const override { return false; }
    void ChangePlaylist(int) override {}
    void SoundTick() override { m_Trace(); }
    // Without a view the game's minimap still follows the teams, so that a
    // view that comes later finds its colours current.
    void RefreshMinimap() override
    {
        if (g_pMinimapSettings)
            g_pMinimapSettings->UpdateMinimapPlayerColours();
    }

private:
    CTraceOnce m_Trace{"no game view: no input, no sound, no cursor"};
};
class CNullTutorialScript final : public ITutorialScript
{
public:
    bool IsSubscribed(int) const override
    {
        // The trace hangs on the question, not on RaiseEvent, which stays silent.
        m_Trace();
        return false;
    }
    void RaiseEvent(int, int32_t, int32_t, int32_t) override {}
    void SetActiveMenu(int32_t) override {}

private:
    CTraceOnce m_Trace{"no tutorial script: nobody listens to the tutorial's events"};
};
}  // namespace

// Built on the first call and shared by later callers, who get a reference and must not delete it.
ITutorialScript& ITutorialScript::Null()
{
    static CNullTutorialScript s_Null;
    return s_Null;
}

IGameScripts& IGameScripts::Null()
{
    static CNullGameScripts s_Null;
    return s_Null;
}

IComputerPlayerSteps& IComputerPlayerSteps::Null()
{
    static CNullComputerPlayerSteps s_Null;
    return s_Null;
}

IGameView& IGameView::Null()
{
    static CNullGameView s_Null;
    return s_Null;
}
