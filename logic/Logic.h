#pragma once
// The per-game logic object, whose part of the tick runs first: the rows
// of the tick table (GameTickSteps.cpp) from the player commands to the
// music. It keeps what those steps remember between ticks: the dialogs'
// refresh slots, the periodic world update's position, the battle music and
// the playlist. The refresh slots, the cursor and the music belong to this
// machine alone: they never change synchronised state.

#include <cstdint>

using TRefreshFill = void (*)(void* record, int mode, uint8_t flag);

class CLogic
{
public:
    static constexpr int CELLS_PER_VISIT = 2000;
    static constexpr int WORLD_STEP_X = 13;
    static constexpr int BATTLE_MUSIC_LENGTH = 32;

    // The future events and the effects it drives are created and deleted
    // with the world (CGameWorld).
    CLogic() = default;
    // The resets of a game's end are the world's row "logic object
    // deleted", which runs them in this object's order.
    ~CLogic() = default;
    CLogic(const CLogic&) = delete;
    CLogic& operator=(const CLogic&) = delete;

    // The tick table's rows of the logic object that are due at the clock's tick.
    void Update();
    // Only when the map leaves start resources to the script.
    void CreateStartResources();

    void SetRefreshA(TRefreshFill fill, void* record, uint8_t flag);
    void SetRefreshAFlag(uint8_t flag) { m_byRefreshAFlag = flag; }
    void SetRefreshB(TRefreshFill fill, void* record, int32_t flag);
    void SetStatisticsRefresh(bool on) { m_byStatisticsRefresh = on ? 1 : 0; }
    // The statistics page at once, when its refresh is on.
    void FillStatisticsPage() const;
    // A soldier's job sound starts the battle music.
    void StartBattleMusic() { m_iBattleMusic = 1; }

    int32_t GetCursorX() const { return m_iCursorX; }
    int32_t GetCursorY() const { return m_iCursorY; }
    // No saved chunk holds the world update's position; whoever restores a
    // running game carries it over.
    void SetWorldUpdatePosition(int32_t x, int32_t y)
    {
        m_iCursorX = x;
        m_iCursorY = y;
    }
    int32_t GetBattleMusic() const { return m_iBattleMusic; }
    int32_t GetPlaylist() const { return m_iPlaylist; }

    // The logic object's steps of the tick, in the table's order.
    void DropSelectionOfAbsentPlayer();
    // The input processor's step: the events of the ring, commands and
    // interface events alike.
    void ProcessQueuedEvents();
    void RunDialogRefreshes();
    void PeriodicWorldUpdate();
    void UpdateCursor();
    // Unless the player plays music of his own folder.
    void ChooseMusic();

private:
    TRefreshFill m_pRefreshA = nullptr;
    void* m_pRefreshARecord = nullptr;
    uint8_t m_byRefreshAFlag = 0;
    TRefreshFill m_pRefreshB = nullptr;
    void* m_pRefreshBRecord = nullptr;
    int32_t m_iRefreshBFlag = 0;
    uint8_t m_byStatisticsRefresh = 0;
    int32_t m_iCursorX = 0;  // the periodic world update's position
    int32_t m_iCursorY = 0;
    int32_t m_iBattleMusic = 0;
    int32_t m_iPlaylist = 0;
};

// The logic object of the running game; null when no game runs.
extern CLogic* g_pLogic;
