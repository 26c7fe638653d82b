#pragma once
// What the world objects ask of the economy sectors: the per-good lists of
// piles that offer goods, the goods counters, building needs, storage
// requests and free storage places. The economy's sector manager implements
// it; without an economy every sector answers "nothing there".

class IEcoSectorService
{
public:
    virtual ~IEcoSectorService() = default;

    // Owning player of the sector, 0 when the sector does not exist.
    virtual int GetSectorPlayer(int sector) = 0;
    // Puts the pile at the head of the sector's list of that good (linking
    // it through its previous and next pile ids) and sets its listed flag.
    virtual void AddPile(int sector, int good, int pileId) = 0;
    // Unlinks the pile from its list and clears its listed flag.
    virtual void RemovePile(int sector, int good, int pileId) = 0;
    // Head of the sector's list of piles of the good, 0 when empty.
    virtual int GetFirstPileOfGood(int sector, int good) = 0;
    virtual bool AddFreeStoragePlace(int sector, int buildingId, int pileId) = 0;
    virtual void AddBuildingNeed(int sector, int buildingId, int good) = 0;
    virtual void BringPileToStorage(int sector, int pileId) = 0;
    virtual void ChangeGoodAmount(int sector, int good, int delta) = 0;

    static IEcoSectorService& Null();
};
