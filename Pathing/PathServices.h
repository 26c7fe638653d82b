#pragma once
// What the path searches and walkers read of the rest of the world, in one
// place: packed positions and grid geometry, the players' alliances, the
// military strength per block, the entities standing on cells and the game
// random generator.

#include <cstdint>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/PlayerTables.h"

class CWalkingBase;

// Grid distance between two packed positions.
int GetPackedDistance(int32_t a, int32_t b);
// The packed position one step from `position` in direction 0..5.
int32_t StepPosition(int32_t position, int direction);
// Direction 0..5 from one packed position towards another.
int GetPackedDirection(int32_t from, int32_t to);

// Bit p - 1 for every allied player p (the player included).
uint32_t GetPlayerAlliesMask(int player);
// Bit p - 1 for every hostile player p.
uint32_t GetPlayerHostileMask(int player);

// Military strength of the others (all teams minus the given one) in the
// block of a packed position.
int GetForeignStrength(uint32_t position, int team);

// Activity byte of the moving entity with this id, -1 when the id names no
// moving entity. Inline, from the manager's table by id: the cell search
// weighs the crowd near its start with it, cell by cell.
inline int GetMovingEntityActivity(uint16_t id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetMovingActivity(id) : -1;
}
// The walker of the moving entity with this id, or null.
CWalkingBase* GetWalkerOfEntity(uint16_t id);
// One draw of the game random generator.
uint32_t DrawGameRandom();
