#pragma once
// The players and teams of a game set up on the game's own globals without
// a world, for tests of what reads them; the first sits at this machine.

#include "WorldCore/INetSessionQuery.h"
#include "WorldCore/PlayerTables.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct STestPlayer
{
    int m_iPeople;
    int m_iMapPlayer;
    std::u16string m_Name;
    int m_iTeam;  // 1..8, or 9 for a team of its own
};

inline void SetTestPlayers(const std::vector<STestPlayer>& players)
{
    constexpr uint32_t REMOTE = 0x0A000002u;
    g_cPlayerManager.Reset();
    for (size_t i = 0; i < players.size(); ++i)
    {
        const STestPlayer& p = players[i];
        ASSERT_EQ(g_cPlayerManager.CreatePlayer(p.m_iPeople, 0, 0, p.m_iMapPlayer,
                                                i == 0 ? INetSessionQuery::LOCAL_HOST : REMOTE, p.m_Name, 1),
                  int(i + 1));
    }
    ASSERT_TRUE(g_cPlayerManager.CloseRegistration());
    ResetTeams();
    OpenTeamRegistration();
    for (size_t i = 0; i < players.size(); ++i)
        ASSERT_TRUE(AddPlayerToTeam(int(i + 1), players[i].m_iTeam));
    ASSERT_TRUE(CloseTeamRegistration());
}

inline void ClearTestPlayers()
{
    g_cPlayerManager.Reset();
    g_cPlayerManager.Disable();
    ResetTeams();
    ResetPlayerTables();
}
