#include "Units/Building/BuildingCommands.h"

#include "Units/Building/Building.h"
#include "Units/Building/StorageBuildingRole.h"

bool CBuildingCommands::SetGoodStored(CBuilding& building, int good, bool on)
{
    auto* storage = dynamic_cast<CStorageBuildingRole*>(building.GetRole());
    return storage && CStorageBuildingRole::IsStorableGood(good) && storage->SetGoodStored(building, good, on);
}
