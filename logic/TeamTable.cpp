/*
 * Builds the alliance table in a fixed order: OpenTeamRegistration clears it, AddPlayerToTeam
 * enters the players, and CloseTeamRegistration works out the lists and masks and publishes them.
 * The lists and masks are empty until closing, and a closed table takes no more players until it
 * is opened again. Opening does not touch PlayerAllianceTables, which keep the earlier alliances
 * until CloseTeamRegistration or ResetTeams publishes.
 */
#include "logic/TeamTable.h"

#include "WorldCore/PlayerTables.h"

STeamTable g_TeamTable;

void OpenTeamRegistration()
{
    g_TeamTable = STeamTable{};
    g_TeamTable.m_bOpen = true;
}

bool AddPlayerToTeam(int player, int team)
{
    STeamTable& t = g_TeamTable;
    if (!t.m_bOpen || t.m_bClosed || player < 1 || player > STeamTable::MAX_PLAYERS || team < 1 ||
        team > STeamTable::OWN_TEAM || t.m_aiTeam[player] != 0)
        return false;
    t.m_aiTeam[player] = team;
    ++t.m_iPlayerCount;
    if (player > t.m_iHighestPlayer)
        t.m_iHighestPlayer = player;
    t.m_uAllPlayers |= 1u << (player - 1);
    return true;
}

namespace
{
bool TeamTaken(const STeamTable& t, int team)
{
    for (int p = 1; p <= STeamTable::MAX_PLAYERS; ++p)
        if (t.m_aiTeam[p] == team)
            return true;
    return false;
}

void PublishAlliances(const STeamTable& t)
{
    PlayerAllianceTables = SPlayerAllianceTables{};
    for (int p = 1; p <= STeamTable::MAX_PLAYERS; ++p)
    {
        PlayerAllianceTables.m_aiAlliance[p] = t.m_aiTeam[p];
        PlayerAllianceTables.m_auAlliesMask[p] = t.m_auAllies[p];
        PlayerAllianceTables.m_auHostileMask[p] = t.m_auHostile[p];
    }
}
}  // namespace

bool CloseTeamRegistration()
{
    STeamTable& t = g_TeamTable;
    if (!t.m_bOpen || t.m_bClosed)
        return false;
    // Own-team players need a real number before anything is counted, because the per-team arrays
    // end at row 8. With players 1 to 4 entered as 1, 9, 2, 9, player 2 gets team 3 and player 4
    // gets team 4.
    for (int p = 1; p <= STeamTable::MAX_PLAYERS; ++p)
    {
        if (t.m_aiTeam[p] != STeamTable::OWN_TEAM)
            continue;
        // Eight players never use up the eight numbers before the last own-team player.
        int team = 1;
        while (TeamTaken(t, team))
            ++team;
        t.m_aiTeam[p] = team;
    }
    for (int p = 1; p <= STeamTable::MAX_PLAYERS; ++p)
    {
        const int team = t.m_aiTeam[p];
        if (team == 0)
            continue;
        if (t.m_aiMemberCount[team] == 0)
            ++t.m_iTeamCount;
        // A row has nine places for at most eight players, so the ending 0 survives even a full
        // team.
        t.m_aabyMembers[team][t.m_aiMemberCount[team]++] = uint8_t(p);
        if (team > t.m_iHighestTeam)
            t.m_iHighestTeam = team;
    }
    // A team number without members gets a list too, naming all players taking part.
    for (int team = 1; team <= STeamTable::MAX_PLAYERS; ++team)
        for (int p = 1; p <= STeamTable::MAX_PLAYERS; ++p)
            if (t.m_aiTeam[p] != 0 && t.m_aiTeam[p] != team)
                t.m_aabyOthers[team][t.m_aiOtherCount[team]++] = uint8_t(p);
    // With players 1 and 3 in one team and player 2 in another, player 1 gets the allied mask 5
    // and the hostile mask 2.
    for (int p = 1; p <= STeamTable::MAX_PLAYERS; ++p)
    {
        if (t.m_aiTeam[p] == 0)
            continue;
        for (int q = 1; q <= STeamTable::MAX_PLAYERS; ++q)
        {
            if (t.m_aiTeam[q] == 0)
                continue;
            (t.m_aiTeam[q] == t.m_aiTeam[p] ? t.m_auAllies[p] : t.m_auHostile[p]) |= 1u << (q - 1);
        }
    }
    t.m_bClosed = true;
    PublishAlliances(t);
    return true;
}

void ResetTeams()
{
    // Neither flag is set afterwards, so adding and closing both return false until registration
    // is opened.
    g_TeamTable = STeamTable{};
    PublishAlliances(g_TeamTable);
}
