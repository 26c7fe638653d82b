#pragma once
// What the tiling tells the economy while it numbers economy sectors: a
// sector is needed for a player, cells change sector, sectors merge, split
// or vanish. The economy-sector manager implements it; the tiling reaches it
// through Service<IEcoSectorListener>().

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
