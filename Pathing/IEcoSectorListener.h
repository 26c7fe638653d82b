#pragma once
// What the tiling tells the economy while it numbers economy sectors: a
// sector is needed for a player, cells change sector, sectors merge, split
// or vanish. The economy-sector manager implements it; the tiling reaches it
// through Service<IEcoSectorListener>().

#include "BaseLib/TraceOnce.h"

class IEcoSectorListener
{
public:
    virtual ~IEcoSectorListener() = default;

    // A new sector for the player; 0 when none can be made.
    virtual int CreateSectorFor(int player) = 0;
    virtual void OnCellSectorChanged(int cell, int oldSector, int newSector) = 0;
    virtual void SetMergePending(int survivor, int loser) = 0;
    virtual void MergeSectors(int survivor, int loser) = 0;
    virtual void SplitSector(int oldSector, int newSector) = 0;
    virtual void DeleteSectorById(int sector) = 0;

    // No economy: no sector is made (every request answers 0) and every
    // report is dropped.
    static IEcoSectorListener& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no economy: no sector is made, sector reports are dropped".
class CNullEcoSectorListener final : public IEcoSectorListener
{
public:
    int CreateSectorFor(int) override { return m_Trace(), 0; }
    void OnCellSectorChanged(int, int, int) override { m_Trace(); }
    void SetMergePending(int, int) override { m_Trace(); }
    void MergeSectors(int, int) override { m_Trace(); }
    void SplitSector(int, int) override { m_Trace(); }
    void DeleteSectorById(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no economy: no sector is made, sector reports are dropped"};
};
