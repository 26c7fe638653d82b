#pragma once
// What the world objects ask of the buildings: the delivery notice, the
// crush, taking a pile into a building's member list, the building type,
// and the storage-area and marketplace roles' pile notices. The building
// manager implements it; without buildings nothing happens.

class IBuildingService
{
public:
    virtual ~IBuildingService() = default;

    // Building type, -1 when the id names no building.
    virtual int GetBuildingType(int buildingId) = 0;
    // Economy sector of the building's flag cell, 0 for none.
    virtual int GetEcoSectorId(int buildingId) = 0;
    // One of the building's piles received a good.
    virtual void OnGoodDelivered(int buildingId, int good) = 0;
    // Removes the building at once.
    virtual void Crush(int buildingId) = 0;
    // Appends the entity to the building's member list, which links the
    // member back to the building (link kind 0).
    virtual void LinkEntity(int buildingId, int entityId) = 0;
    // The storage-area role.
    virtual void OnPileSectorChanged(int buildingId, int pileId, int fromSector, int toSector) = 0;
    virtual void OnStoragePileGoodChanged(int buildingId, int pileId, int oldGood, int newGood) = 0;
    virtual void UnregisterPile(int buildingId, int pileId) = 0;
    // The marketplace role.
    virtual void OnTradingPileGoodChanged(int buildingId, int pileId, int oldGood, int newGood) = 0;

    static IBuildingService& Null();
};
