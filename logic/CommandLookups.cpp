#include "logic/CommandLookups.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "logic/ISectorCommands.h"
#include "logic/IVehicleCommands.h"

namespace
{
constexpr int HIGHEST_ID = 65535;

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
    return e && Service<IVehicleCommands>().GetVehicleClass(id) == IVehicleCommands::VEHICLE_CART ? e : nullptr;
}

IEntity* GetVehicle(int id)
{
    IEntity* e = Entity(id);
    return e && IsVehicleKind(*e) && !e->HasStateFlags(EntityFlag::KILLED) ? e : nullptr;
}

int GetSectorOfPlayer(int sector, int player)
{
    if (sector < 1 || sector > ISectorCommands::HIGHEST_SECTOR)
        return 0;
    return Service<ISectorCommands>().GetSectorOwner(sector) == player ? sector : 0;
}

int GetBuildingSector(const IEntity* building)
{
    return building ? Service<ISectorCommands>().GetBuildingSector(building->GetId()) : 0;
}
}  // namespace CommandLookup
