/*
 * Looks up the tick, race and colour for the effects in the global game records at each call, with
 * 0 as the answer where the record or the player's row is missing.
 */
#include "logic/GameEffectServices.h"

#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// Row 0 is refused too, so player numbers start at 1.
bool IsPlayerRow(int player) { return player >= 1 && player < PLAYER_TABLE_SIZE; }
}  // namespace

uint32_t CGameEffectServices::GetCurrentTick() { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }

int CGameEffectServices::GetPlayerRace(int player)
{
    return IsPlayerRow(player) ? g_aPlayerRecords[player].m_iRace : 0;
}

int CGameEffectServices::GetPlayerColour(int player)
{
    return IsPlayerRow(player) ? g_aPlayerRecords[player].m_iColour : 0;
}

// Stand-in until the sounds exist.
int CGameEffectServices::PlaySoundAtPosition(int sound, int x, int y, int flags)
{
    return IEffectServices::Null().PlaySoundAtPosition(sound, x, y, flags);
}

CGameEffectServices& GetGameEffectServices()
{
    static CGameEffectServices s_Services;
    return s_Services;
}
