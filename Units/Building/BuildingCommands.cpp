/*
 * Turns player commands into calls on the storage or trading role of a building. Each command
 * finds the role by its dynamic type, tests the arguments the role must not be given, and forwards
 * the call only if all tests pass. No state is kept here; the changes are made by the role.
 */
#include "Units/Building/BuildingCommands.h"

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/TradingBuildingRole.h"

namespace
{
// Null for a building whose role is of another class, so callers must test the result.
CTradingBuildingRole* TradingRoleOf(CBuilding& building)
{
    return dynamic_cast<CTradingBuildingRole*>(building.GetRole());
}
}  // namespace

bool CBuildingCommands::SetGoodStored(CBuilding& building, int good, bool on)
{
    auto* storage = dynamic_cast<CStorageBuildingRole*>(building.GetRole());
    // The tests run left to right, so the role is reached only with a storable good, and its own
    // answer becomes the result.
    return storage && CStorageBuildingRole::IsStorableGood(good) && storage->SetGoodStored(building, good, on);
}

bool CBuildingCommands::SetTradeDestination(CBuilding& building, int targetId)
{
    CTradingBuildingRole* role = TradingRoleOf(building);
    CBuilding* target = GetBuilding(targetId);
    if (!role || !target || !CTradingBuildingRole::Of(targetId))
        return false;
    // A building may name itself as its destination; the reach test is skipped then.
    if (target != &building && !CTradingBuildingRole::CanReachForTrade(building, *target))
        return false;
    role->SetDestination(building, targetId);
    return true;
}

bool CBuildingCommands::ChangeTradeAmount(CBuilding& building, int good, int change)
{
    CTradingBuildingRole* role = TradingRoleOf(building);
    if (!role || !CTradingBuildingRole::IsGood(good))
        return false;
    role->SetTradeAmount(building, good, change);
    return true;
}

bool CBuildingCommands::CycleOfferState(CBuilding& building, int good)
{
    CTradingBuildingRole* role = TradingRoleOf(building);
    if (!role || !CTradingBuildingRole::IsGood(good))
        return false;
    role->CycleOfferState(good);
    return true;
}

bool CBuildingCommands::ToggleTradeRelation(CBuilding& building, int other)
{
    CTradingBuildingRole* role = TradingRoleOf(building);
    if (!role)
        return false;
    role->ToggleTradeRelation(building, other);
    return true;
}

bool CBuildingCommands::SetTradeRelation(CBuilding& building, int other, bool on)
{
    CTradingBuildingRole* role = TradingRoleOf(building);
    if (!role)
        return false;
    role->SetTradeRelation(building, other, on);
    return true;
}
