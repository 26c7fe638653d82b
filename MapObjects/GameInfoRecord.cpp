/*
 * Holds the pointer to the running game's record and steps the random state kept in it.
 */
#include "MapObjects/GameInfoRecord.h"

#include "MapObjects/GameType.h"
#include "libs/support/Tallowkit.h"

CGameInfoRecord* g_pGameInfoRecord = nullptr;

CGameInfoRecord::CGameInfoRecord(const CGameType& description)
    : m_iMapSize(description.m_iMapSize), m_iMapSize2(description.m_iMapSize)
{
}

// The new state is also the number returned. Without a record, the error is reported and nothing
// advances.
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
