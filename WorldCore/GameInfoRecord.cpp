/*
 * Fills the running game's record from a game description, turning the kind and mode numbers into
 * names, and steps the random state kept in that record. RollDirection draws through
 * GameRandomNext, so each roll also advances the sequence for every other caller. Draws need
 * g_pGameInfoRecord set first.
 */
#include "WorldCore/GameInfoRecord.h"

#include "WorldCore/GameType.h"
#include "libs/support/Tallowkit.h"

CGameInfoRecord* g_pGameInfoRecord = nullptr;

namespace
{
const char* GameKindName(int32_t kind)
{
    static const char* const NAMES[] = {"NONE", "Singleplayer", "Multiplayer", "Campaign", "Tutorial"};
    return kind >= 0 && kind < 5 ? NAMES[kind] : NAMES[0];
}

const char* GameModeName(int32_t mode)
{
    static const char* const NAMES[] = {"NONE", "Conflict Mode", "Cooperation Mode"};
    // CGameType::MODE_THIRD is 5 and lies outside the table, so it gets the fallback text.
    return mode >= 0 && mode < 3 ? NAMES[mode] : "--not found---";
}
}  // namespace

CGameInfoRecord::CGameInfoRecord(const CGameType& description)
    : m_iMapSize(description.m_iMapSize),
      m_iMapSize2(description.m_iMapSize),
      m_byResultFlag(description.m_byResultFlag),
      m_iResultValue(description.m_iResultValue),
      m_iGameKind(description.m_iGameKind),
      m_GameKindName(GameKindName(description.m_iGameKind)),
      m_iGameMode(description.m_iGameMode),
      m_GameModeName(GameModeName(description.m_iGameMode)),
      m_byNetworkGame(description.m_byLocalGame ? 0 : 1),
      m_bySavingDisabled(description.m_bySavingDisabled)
{
    for (int i = 0; i < 7; ++i)
        m_abyStatisticCategories[i] = description.m_abyStatisticCategories[i];
}

uint32_t GameRandomNext()
{
    if (!g_pGameInfoRecord)
    {
        TALLOWKIT_FATAL("game random draw outside a running game");
        return 0;
    }
    g_pGameInfoRecord->m_uRandomState = RandomStep(g_pGameInfoRecord->m_uRandomState);
    return g_pGameInfoRecord->m_uRandomState;
}

int RollDirection()
{
    // 256 is no multiple of 6, so directions 0 to 3 each come from 43 byte values, 4 and 5 from
    // 42.
    return int((GameRandomNext() >> 16) & 0xFF) % 6;
}
