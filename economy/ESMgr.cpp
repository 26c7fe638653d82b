#include "economy/ESMgr.h"

CESMgr g_ESMgr;

void CESMgr::Reset()
{
    for (SSector& sector : m_aSectors)
        sector = SSector{};
    m_iInUse = 0;
    m_iHighestId = 0;
    m_iCursor = 1;
    m_bMergePending = false;
    m_Splits = SChange{};
    m_Merges = SChange{};
}

int CESMgr::CreateSectorFor(int player)
{
    if (m_iInUse >= MAX_SECTORS - 1)
        return 0;
    // Lowest free id from the cursor on, wrapping, so ids are reused in a
    // fixed order on every machine.
    int id = m_iCursor;
    while (m_aSectors[id].m_bInUse)
        id = id + 1 < MAX_SECTORS ? id + 1 : 1;
    m_aSectors[id] = {true, uint8_t(player), 0};
    ++m_iInUse;
    if (id > m_iHighestId)
        m_iHighestId = id;
    m_iCursor = id + 1 < MAX_SECTORS ? id + 1 : 1;
    return id;
}

void CESMgr::OnCellSectorChanged(int, int oldSector, int newSector)
{
    if (IsInUse(oldSector))
        --m_aSectors[oldSector].m_iCellCount;
    if (IsInUse(newSector))
        ++m_aSectors[newSector].m_iCellCount;
}

void CESMgr::SetMergePending(int, int)
{
    m_bMergePending = true;
}

// Cell counts follow every OnCellSectorChanged, so a merge or a split has
// nothing to recount here; it is recorded for the computer players.
void CESMgr::MergeSectors(int survivor, int loser)
{
    m_bMergePending = false;
    m_Merges = {m_Merges.m_iCount + 1, survivor, loser};
}

void CESMgr::SplitSector(int oldSector, int newSector)
{
    m_Splits = {m_Splits.m_iCount + 1, oldSector, newSector};
}

void CESMgr::DeleteSectorById(int sector)
{
    if (!IsInUse(sector))
        return;
    m_aSectors[sector] = SSector{};
    --m_iInUse;
    while (m_iHighestId > 0 && !m_aSectors[m_iHighestId].m_bInUse)
        --m_iHighestId;
}
