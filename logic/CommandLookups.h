#pragma once
// The typed look-ups of the command executor: each answers the entity (or
// sector) a command names only when it is of the kind the command needs,
// and null (0 for sectors) otherwise. Ids outside 0..65535 name nothing.

class IEntity;

// In a namespace of their own: the building manager has a GetBuilding of
// its own that answers any building, killed or not.
namespace CommandLookup
{
IEntity* GetCommandableSettler(int id);
IEntity* GetCommandableSettlerOfType(int id, int type);
// A building that is not killed.
IEntity* GetBuilding(int id);
IEntity* GetCommandableVehicle(int id);
IEntity* GetCart(int id);
// A vehicle that is not killed, commandable or not.
IEntity* GetVehicle(int id);
// Sector ids 1..16383 that exist and belong to the player.
int GetSectorOfPlayer(int sector, int player);
// The sector of the building's flag cell; 0 for no building.
int GetBuildingSector(const IEntity* building);
}  // namespace CommandLookup
