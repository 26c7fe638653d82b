#pragma once
// What the settlers read of the world around a cell: whether it lies on the
// map, its territory owner, walkable and economy sectors, and the one
// look-up that turns an id from a link or an event into an entity.

#include <cstdint>

class IEntity;
class CSettler;

namespace SettlerWorld
{
constexpr int NO_LINK = 0xFFFF;  // the other side cleared the link

bool IsOnMap(int x, int y);
// Cell index of a packed position on the map, -1 off the map.
int CellOf(int32_t position);
int GetCellOwner(int32_t position);
int GetWalkSector(int32_t position);
int GetEcoSector(int32_t position);
// The economy sector of the cell when it belongs to the player, else 0.
int GetOwnSector(int32_t position, int player);

// The entity an id names, null for 0, a cleared link (0xFFFF), an id
// outside the table, a free slot, a killed entity, or one whose kind is
// not in the mask. An id taken over by a new entity of a fitting kind is
// that entity: links hold bare ids.
IEntity* LookUp(int id, uint32_t kindMask = 0xFF);
CSettler* LookUpSettler(int id);
}  // namespace SettlerWorld
