#include "economy/StorageAreaPiles.h"

#include "Units/Building/StorageBuildingRole.h"

int GetFreeStoragePile(int buildingId)
{
    const CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId);
    return storage ? storage->GetFreePileId() : 0;
}

void ReserveStoragePile(int buildingId, int pileId, int good)
{
    if (CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId))
        storage->ReservePileForGood(good, pileId);
}
