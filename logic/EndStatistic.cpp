/*
 * Takes a snapshot of a finished game and answers what the result pages ask of it. Capture copies
 * the live rows and the players' facts out of the running game's global records; afterwards the
 * getters read the copy alone, so they work once the game is gone. FormatPlayTime builds on
 * GetPlayTimeSeconds, and GetResultText compares a player's captured team with the winning one.
 */
#include "logic/EndStatistic.h"

#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"

#include <algorithm>
#include <cstdio>
#include <memory>

CEndStatistic g_cEndStatistic;

void CEndStatistic::Reset()
{
    Clear();
    m_iPlayerCount = 0;
    m_uGameTicks = 0;
    m_MapName.clear();
    m_byDecided = 0;
    m_iWinningTeam = 0;
    std::fill(std::begin(m_aiPeople), std::end(m_aiPeople), 0);
    std::fill(std::begin(m_aiMapPlayer), std::end(m_aiMapPlayer), 0);
    std::fill(std::begin(m_aiTeam), std::end(m_aiTeam), 0);
}

void CEndStatistic::SetPlayerCount()
{
    // The upper bound keeps Capture's loop inside the arrays, which have MAX_PLAYERS + 1 entries.
    m_iPlayerCount = std::clamp(g_cPlayerManager.GetPlayerCount(), 0, MAX_PLAYERS);
}

void CEndStatistic::Capture(const CStatistic& live)
{
    // The derived update runs on a copy: the live statistic is still the
    // running game's, and its freeze flag is its own.
    auto rows = std::make_unique<CStatistic>(live);
    rows->UpdateDerived();
    // Assigns the base part alone; the fields this class adds are filled below.
    static_cast<CStatistic&>(*this) = *rows;

    SetPlayerCount();
    m_uGameTicks = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    m_MapName = g_pGameType ? g_pGameType->m_MapPath : std::string();
    m_byDecided = g_pGameInfoRecord && g_pGameInfoRecord->m_byResultFlag ? 1 : 0;
    if (m_byDecided)
        m_iWinningTeam = g_pGameInfoRecord->m_iResultValue;
    for (int p = 1; p <= m_iPlayerCount; ++p)
    {
        const CPlayerInfo& info = g_cPlayerManager.GetInfo(p);
        m_aPlayerNames[p] = info.m_Name;
        m_aiPeople[p] = info.m_iPeople;
        m_aiMapPlayer[p] = info.m_iMapPlayer;
        m_aiTeam[p] = g_TeamTable.m_aiTeam[p];
    }
}

const std::u16string& CEndStatistic::GetPlayerName(int player) const
{
    static const std::u16string s_None;
    return player >= 1 && player <= MAX_PLAYERS ? m_aPlayerNames[player] : s_None;
}

uint32_t CEndStatistic::GetPlayTimeSeconds() const
{
    // Widened before multiplying, as 71 times the ticks passes 32 bits after about 60 million
    // ticks. 1000 ticks give 71 seconds.
    return uint32_t(uint64_t(m_uGameTicks) * TICK_MILLISECONDS / 1000);
}

std::string CEndStatistic::FormatPlayTime() const
{
    const uint32_t s = GetPlayTimeSeconds();
    char text[50];
    // 3725 seconds give "1:02:05".
    std::snprintf(text, sizeof(text), "%u:%02u:%02u", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string CEndStatistic::GetMapTitle() const
{
    // The map path may be a game path (backslashes) or a host path.
    const size_t folder = m_MapName.find_last_of("\\/");
    const std::string file = folder == std::string::npos ? m_MapName : m_MapName.substr(folder + 1);
    // "Isle.v2.map" gives "Isle"; without a dot, find returns npos and the whole name stays.
    return file.substr(0, file.find('.'));
}

const char* CEndStatistic::GetResultText(int player) const
{
    if (!m_byDecided)
        return "END_INTERRUPTED_TT";
    return GetPlayerValueC(player) == m_iWinningTeam ? "END_WON_TT" : "END_LOST_TT";
}
