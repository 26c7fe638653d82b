/*
 * Turns the raw ids in a command into checked entities, sectors or role classes. The entity
 * look-ups go through Entity(), which bounds the id, and then test kind and state flags; the role
 * and building sector look-ups ask the building manager instead. Nothing is cached. The owner of
 * an entity is not checked here, so a caller must compare the player itself; only
 * GetSectorOfPlayer looks at an owner.
 */
#include "logic/CommandLookups.h"

#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Vehicle/Cart.h"
#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"

namespace
{
constexpr int HIGHEST_ID = 65535;
// The house kinds the commands ask for by class that have no name of
// their own in the building data yet.
constexpr int KIND_WORKSHOP = 5;
constexpr int KIND_DARK_TEMPLE = 18;

IEntity* Entity(int id)
{
    if (id < 0 || id > HIGHEST_ID || !g_pMapObjectMgr)
        return nullptr;
    return g_pMapObjectMgr->GetEntity(id);
}

bool IsVehicleKind(const IEntity& e)
{
    return e.GetKind() == EntityKind::VEHICLE || e.GetKind() == EntityKind::SHIP;
}

// Does not look at the KILLED flag, unlike CommandLookup::GetBuilding, so a killed building still
// answers with its role as long as the manager returns it.
const IBuildingRole* RoleOf(int building)
{
    const CBuilding* b = ::GetBuilding(building);
    return b ? b->GetRole() : nullptr;
}
}  // namespace

namespace CommandLookup
{
IEntity* GetCommandableSettler(int id)
{
    IEntity* e = Entity(id);
    return e && e->GetKind() == EntityKind::SETTLER && e->HasStateFlags(EntityFlag::COMMANDABLE) ? e : nullptr;
}

IEntity* GetCommandableSettlerOfType(int id, int type)
{
    IEntity* e = GetCommandableSettler(id);
    return e && e->GetType() == type ? e : nullptr;
}

IEntity* GetBuilding(int id)
{
    IEntity* e = Entity(id);
    return e && e->GetKind() == EntityKind::BUILDING && !e->HasStateFlags(EntityFlag::KILLED) ? e : nullptr;
}

IEntity* GetCommandableVehicle(int id)
{
    IEntity* e = Entity(id);
    return e && IsVehicleKind(*e) && e->HasStateFlags(EntityFlag::COMMANDABLE) ? e : nullptr;
}

IEntity* GetCart(int id)
{
    IEntity* e = GetCommandableVehicle(id);
    // dynamic_cast of a null pointer gives null, so an id that failed the vehicle test needs no
    // check of its own.
    return dynamic_cast<CCart*>(e) ? e : nullptr;
}

IEntity* GetVehicle(int id)
{
    IEntity* e = Entity(id);
    return e && IsVehicleKind(*e) && !e->HasStateFlags(EntityFlag::KILLED) ? e : nullptr;
}

ERoleClass GetRoleClass(int building)
{
    const IBuildingRole* role = RoleOf(building);
    if (!role)
        return ERoleClass::NONE;
    // Asked before the kind: a site answers SITE whatever house kind its role reports.
    if (dynamic_cast<const CBuildingSiteRole*>(role))
        return ERoleClass::SITE;
    switch (role->GetRoleKind())
    {
    case HouseKind::TRADE: return ERoleClass::TRADING;
    case KIND_WORKSHOP: return ERoleClass::WORKSHOP;
    case HouseKind::STORAGE: return ERoleClass::STORAGE;
    case KIND_DARK_TEMPLE: return ERoleClass::DARK_TEMPLE;
    default: return ERoleClass::OTHER;
    }
}

int GetRoleKind(int building)
{
    const IBuildingRole* role = RoleOf(building);
    return role ? role->GetRoleKind() : -1;
}

int GetSectorOfPlayer(int sector, int player)
{
    return CESMgr::IsValidId(sector) && g_ESMgr.GetOwner(sector) == player ? sector : 0;
}

int GetCellSector(int x, int y)
{
    // Both tests must pass before GetCellIndex, whose result indexes the tiling.
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return 0;
    return g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(x, y));
}

int GetBuildingSector(const IEntity* building)
{
    // The leading :: picks the building manager's function; without it the name would find
    // CommandLookup::GetBuilding, which returns an IEntity.
    const CBuilding* b = building ? ::GetBuilding(building->GetId()) : nullptr;
    return b ? b->GetEcoSectorId() : 0;
}
}  // namespace CommandLookup
