#pragma once
// The typed look-ups of the command executor: each answers the entity (or
// sector) a command names only when it is of the kind the command needs,
// and null (0 for sectors) otherwise. Ids outside 0..65535 name nothing.

#include <cstdint>

class IEntity;

// In a namespace of their own: the building manager has a GetBuilding of
// its own that answers any building, killed or not.
namespace CommandLookup
{
// The class of a building's role as the commands ask for it: a
// construction site, or a finished building by the kind of its role,
// whether the role of that kind is built yet or its stand-in keeps the
// building.
enum class ERoleClass : uint8_t
{
    NONE,  // no building, or one without a role
    SITE,
    TRADING,
    WORKSHOP,
    STORAGE,
    DARK_TEMPLE,
    OTHER,
};

IEntity* GetCommandableSettler(int id);
IEntity* GetCommandableSettlerOfType(int id, int type);
// A building that is not killed.
IEntity* GetBuilding(int id);
IEntity* GetCommandableVehicle(int id);
IEntity* GetCart(int id);
// A vehicle that is not killed, commandable or not.
IEntity* GetVehicle(int id);
ERoleClass GetRoleClass(int building);
// The house kind of the building's role, -1 without one.
int GetRoleKind(int building);
// Sector ids 1..16383 that exist and belong to the player.
int GetSectorOfPlayer(int sector, int player);
// The sector of the cell, 0 off the map or for none.
int GetCellSector(int x, int y);
// The sector of the building's flag cell; 0 for no building.
int GetBuildingSector(const IEntity* building);
}  // namespace CommandLookup
