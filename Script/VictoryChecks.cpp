/*
 * Decides who has lost and whether the game is over, from the team table, the players' state flags
 * and their buildings and goods. The periodic checks first mark lost players and then count teams,
 * because CheckTeamVictory sees only flags that are already set. Each decision goes through
 * EndGame, which writes the game record and publishes the event.
 */
#include "Script/VictoryChecks.h"

#include "Units/Building/BuildingMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "libs/support/Tallowkit.h"
#include "logic/Game.h"
#include "Script/GameNatives.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "logic/TeamTable.h"
#include "platform/Signalry/ISignalry.h"

namespace VictoryChecks
{
namespace
{
constexpr uint32_t LOST_BIT = 1;
// The texts' "no such key" number counts as the standard text.
constexpr int32_t NO_TEXT = 2309;

int32_t TextOrStandard(int32_t text) { return text == NO_TEXT ? 0 : text; }
}  // namespace

bool IsValidPlayer(int player)
{
    // The range is tested first because the player number indexes the team array.
    return player >= 1 && player <= STeamTable::MAX_PLAYERS && g_TeamTable.m_aiTeam[player] >= 1;
}

bool IsInGame(int player)
{
    return IsValidPlayer(player) && (g_cPlayerManager.GetGameData(player).GetGameState() & LOST_BIT) == 0;
}

bool IsPlayerWithoutMilitary(int player) { return !GetBuildingMgr().HasOccupiedMilitaryBuildings(player, 1); }

void MarkPlayerLost(int player)
{
    if (!IsInGame(player))
        return;
    CPlayerGameData& data = g_cPlayerManager.GetGameData(player);
    // Only the lost bit is added; the other state bits are kept. With the bit set, IsInGame fails,
    // so a repeated call publishes no second event.
    data.SetGameState(data.GetGameState() | LOST_BIT);
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "player %d lost", player);
    CGame::PublishGuiEvent(CSgn_Event(EVENT_PLAYER_LOST, player, 0));
}

void DefaultPlayerLostCheck(int player)
{
    if (IsInGame(player) && IsPlayerWithoutMilitary(player))
        MarkPlayerLost(player);
}

void DefaultPlayersLostCheck()
{
    for (int player = 1; player <= g_TeamTable.m_iHighestPlayer && player <= STeamTable::MAX_PLAYERS; ++player)
        DefaultPlayerLostCheck(player);
}

bool CheckTeamVictory(int32_t winText, int32_t lossText)
{
    // Packs the win text into the low 16 bits and the loss text above them: 5 and 7 give 5 + 7 *
    // 65536 = 458757.
    const int32_t texts = TextOrStandard(winText) + TextOrStandard(lossText) * 65536;
    int teams = 0;
    int teamsOut = 0;
    int playersOut = 0;
    int standing = 0;
    for (int team = 1; team <= g_TeamTable.m_iHighestTeam && team <= STeamTable::MAX_PLAYERS; ++team)
    {
        // A team number nobody took is no team.
        if (g_TeamTable.m_aiMemberCount[team] <= 0)
            continue;
        ++teams;
        bool out = true;
        // The member list ends with a 0, which is no player number.
        for (const uint8_t* member = g_TeamTable.m_aabyMembers[team]; *member; ++member)
        {
            if (IsInGame(*member))
                out = false;
            else
                ++playersOut;
        }
        if (out)
            ++teamsOut;
        else
            standing = team;
    }
    // With three teams of which two are out, 3 == 2 + 1 holds and standing is the one left.
    if (standing != 0 && teams == teamsOut + 1)
    {
        EndGame(standing, texts);
        return true;
    }
    if (teams > 0 && playersOut == g_TeamTable.m_iPlayerCount)
    {
        EndGame(0, texts);
        return true;
    }
    return false;
}

void DefaultVictoryCheck(int)
{
    DefaultPlayersLostCheck();
    CheckTeamVictory(0, 0);
}

int32_t GetGoodAmount(int player, int good)
{
    if (!IsValidPlayer(player) || good < 1 || good >= CStatistic::GOODS)
        return 0;
    return g_cStatistic.Get(player, StatPos::GOODS_HELD + good);
}

void EconomyVictoryCheck(int)
{
    constexpr int DECIDING_MINUTES = 60;
    DefaultPlayersLostCheck();
    // The team check runs first, so a team left alone wins at any time; the goods count only from
    // minute 60 on.
    if (CheckTeamVictory(0, 0) || !g_pGameInfoRecord || GameMinutes(g_pGameInfoRecord->m_uTick) < DECIDING_MINUTES)
        return;
    EndGame(EconomyWinner(), 0);
}

int EconomyWinner()
{
    if (!g_pGameInfoRecord)
        return 1;
    int leadsOfTeam1 = 0;
    int leadsOfOthers = 0;
    int64_t totalOfTeam1 = 0;
    int64_t totalOfOthers = 0;
    for (const uint8_t good : g_pGameInfoRecord->m_abyStatisticCategories)
    {
        int64_t team1 = 0;
        int64_t others = 0;
        // A player without a team falls under the others but adds nothing, since GetGoodAmount
        // returns 0 for it.
        for (int player = 1; player <= g_TeamTable.m_iPlayerCount && player <= STeamTable::MAX_PLAYERS; ++player)
            (g_TeamTable.m_aiTeam[player] == 1 ? team1 : others) += GetGoodAmount(player, good);
        // Each comparison adds 0 or 1, so a category with equal amounts is a lead for neither
        // side.
        leadsOfTeam1 += others < team1;
        leadsOfOthers += team1 < others;
        totalOfTeam1 += team1;
        totalOfOthers += others;
    }
    // Leads outrank totals: 4 leads to 3 win even with fewer goods overall.
    if (leadsOfTeam1 != leadsOfOthers)
        return leadsOfTeam1 > leadsOfOthers ? 1 : 2;
    if (totalOfTeam1 != totalOfOthers)
        return totalOfTeam1 > totalOfOthers ? 1 : 2;
    // Reached only on a full tie, so the generator does not advance in other games.
    return (GameRandomDraw() & 1) == 0 ? 1 : 2;
}

void EndGame(int team, int32_t texts)
{
    if (!g_pGameInfoRecord || g_pGameInfoRecord->m_byResultFlag)
        return;
    // The flag is set before the event goes out, so a further EndGame call returns at the check
    // above.
    g_pGameInfoRecord->m_byResultFlag = 1;
    g_pGameInfoRecord->m_iResultValue = team;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "the game was decided at tick %u: team %d", g_pGameInfoRecord->m_uTick,
                         team);
    CGame::PublishGuiEvent(CSgn_Event(EVENT_GAME_END, team, texts));
}
}  // namespace VictoryChecks
