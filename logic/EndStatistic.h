#pragma once
// The picture of a finished game that the result pages read after the game
// itself is gone: a copy of the statistic's rows, the decision, the map and
// who played. Captured once at the end of every game, read until the next.

#include "logic/Statistic.h"

#include <cstdint>
#include <string>

class CEndStatistic : public CStatistic
{
public:
    static constexpr int MAX_PLAYERS = 8;
    static constexpr uint32_t TICK_MILLISECONDS = 71;
    static constexpr int DARK_TRIBE = 3;

    CEndStatistic() { Reset(); }

    // Empty counters, no players, no map, no decision. The names are left
    // alone: they are only shown for the players of a capture.
    void Reset();
    void SetPlayerCount();
    // From the running game: the live statistic's rows after their derived
    // update, the clock record's tick and decision, the game description's
    // map and, for players 1..count, the player records and the teams.
    // Ids above the count keep what they held.
    void Capture(const CStatistic& live);

    const std::string& GetMapName() const { return m_MapName; }
    // Empty for an id outside 1..8.
    const std::u16string& GetPlayerName(int player) const;
    int GetPlayerCount() const { return m_iPlayerCount; }
    int GetPlayerRace(int player) const { return Value(m_aiPeople, player); }
    // The map player number, the player's colour on the result pages.
    int GetPlayerValueB(int player) const { return Value(m_aiMapPlayer, player); }
    int GetPlayerValueC(int player) const { return Value(m_aiTeam, player); }
    bool IsFlagSet() const { return m_byDecided != 0; }
    int GetFlagValue() const { return m_iWinningTeam; }
    uint32_t GetGameTicks() const { return m_uGameTicks; }

    // What the result pages show of these values.
    // The play time in whole seconds, at 71 ms a tick.
    uint32_t GetPlayTimeSeconds() const;
    // "h:mm:ss".
    std::string FormatPlayTime() const;
    // The map's file name without its folders and anything from its first dot.
    std::string GetMapTitle() const;
    // Players 1..count are shown; the others are hidden.
    bool IsShownPlayer(int player) const { return player >= 1 && player <= m_iPlayerCount; }
    // "END_WON_TT" for a player of the winning team, "END_LOST_TT" for the
    // others of a decided game, "END_INTERRUPTED_TT" for all of an
    // undecided one.
    const char* GetResultText(int player) const;
    bool UsesDarkTribeLayout(int player) const { return GetPlayerRace(player) == DARK_TRIBE; }

private:
    static int Value(const int32_t (&values)[MAX_PLAYERS + 1], int player)
    {
        return player >= 1 && player <= MAX_PLAYERS ? values[player] : 0;
    }

    uint8_t m_byDecided = 0;
    int32_t m_iWinningTeam = 0;  // only while decided
    std::string m_MapName;
    std::u16string m_aPlayerNames[MAX_PLAYERS + 1];
    int32_t m_iPlayerCount = 0;
    uint32_t m_uGameTicks = 0;
    int32_t m_aiPeople[MAX_PLAYERS + 1] = {};
    int32_t m_aiMapPlayer[MAX_PLAYERS + 1] = {};
    int32_t m_aiTeam[MAX_PLAYERS + 1] = {};
};

// Lives for the whole run.
extern CEndStatistic g_cEndStatistic;
