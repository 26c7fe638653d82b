#pragma once
// The entity position grid: every settler, vehicle, ship, building, animal
// and pile is filed under the 16 by 16-cell block it stands in, one list
// per kind, so that area queries visit only nearby blocks. Filing a
// military unit adds its strength to the block influence counters.
// The lists are linked through the entities' grid links (constant-time
// filing and unfiling).

#include <cstdint>

#include "WorldCore/GridGeometry.h"

class IEntity;

namespace GridList
{
constexpr int SETTLERS = 0;
constexpr int VEHICLES = 1;  // land vehicles and ships
constexpr int BUILDINGS = 2;
constexpr int ANIMALS = 3;
constexpr int PILES = 4;
constexpr int COUNT = 5;
}  // namespace GridList

struct SEntityGridCell
{
    uint16_t m_awHead[GridList::COUNT];   // 0: empty list
    uint16_t m_awCount[GridList::COUNT];
};

// 64 columns by 66 rows; map cell (x, y) lies in column x / 16, row y / 16 + 1.
extern SEntityGridCell g_aEntityGrid[BLOCK_ROWS][BLOCK_COLUMNS];

// Zeroes the grid, forgets every filed position, refills the strength
// tables, resets the block influence counters and activates the grid.
void ResetEntityGrid();
// Turns the block influence counters off and deactivates the grid.
void ShutdownEntityGrid();
bool IsEntityGridActive();

void InsertEntityIntoGrid(IEntity* entity, int32_t position);
void RemoveEntityFromGrid(IEntity* entity);
// Refiles the entity under its current position.
void UpdateEntityGridPos(IEntity* entity);
void RemoveEntityFromGridIfLinked(IEntity* entity);
// Moves a filed vehicle only when it changed grid cell.
void UpdateVehicleGridPos(IEntity* vehicle);

// The packed position an id is filed under, -1 when not filed.
int32_t GetEntityGridPosition(int id);
// The grid cell of block (bx, by), by in -1..64.
inline const SEntityGridCell& GetEntityGridCell(int bx, int by) { return g_aEntityGrid[by + 1][bx]; }
// The military strength of a settler type (0..63) or a vehicle type (0..5).
int GetSettlerStrength(int settlerType);
int GetVehicleStrength(int vehicleType);
