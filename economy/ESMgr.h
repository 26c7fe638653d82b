#pragma once
// The economy-sector manager: the table of economy sectors (ids 1..16383)
// that the tiling creates, splits, merges and deletes as territory changes.
// This holds the table with each sector's owner and cell count; goods,
// orders and settlers of a sector join it later.

#include <cstdint>

#include "Pathing/IEcoSectorListener.h"

class CESMgr final : public IEcoSectorListener
{
public:
    static constexpr int MAX_SECTORS = 16384;  // ids 1..16383

    struct SSector
    {
        bool m_bInUse = false;
        uint8_t m_byOwner = 0;
        int m_iCellCount = 0;
    };

    void Reset();

    // A new sector for the player; 0 when the table is full.
    int CreateSectorFor(int player) override;
    void OnCellSectorChanged(int cell, int oldSector, int newSector) override;
    void SetMergePending(int survivor, int loser) override;
    void MergeSectors(int survivor, int loser) override;
    void SplitSector(int oldSector, int newSector) override;
    void DeleteSectorById(int sector) override;

    bool IsInUse(int sector) const { return IsValidId(sector) && m_aSectors[sector].m_bInUse; }
    int GetOwner(int sector) const { return IsInUse(sector) ? m_aSectors[sector].m_byOwner : 0; }
    int GetCellCount(int sector) const { return IsInUse(sector) ? m_aSectors[sector].m_iCellCount : 0; }
    int GetSectorCount() const { return m_iInUse; }
    int GetHighestId() const { return m_iHighestId; }
    bool IsMergePending() const { return m_bMergePending; }

    // The latest structural change, as the computer players are told of it.
    struct SChange
    {
        int m_iCount = 0;
        int m_iFirst = 0;   // survivor of a merge, old sector of a split
        int m_iSecond = 0;  // loser of a merge, new sector of a split
    };
    const SChange& GetSplits() const { return m_Splits; }
    const SChange& GetMerges() const { return m_Merges; }

    static bool IsValidId(int sector) { return sector >= 1 && sector < MAX_SECTORS; }

private:
    SSector m_aSectors[MAX_SECTORS];
    int m_iInUse = 0;
    int m_iHighestId = 0;
    int m_iCursor = 1;
    bool m_bMergePending = false;
    SChange m_Splits;
    SChange m_Merges;
};

extern CESMgr g_ESMgr;
