#pragma once
// Nearest units, enemies, soldiers and animals, counts of soldiers and
// civilians, and enemy presence around a cell, answered from the per-block
// entity lists of the position grid over at most 25 blocks. The block
// influence counters skip blocks without foreign strength, the tiles'
// sectors keep results inside one walkable or economy sector. Nothing here
// changes the world; among equal distances the first found in block-list
// order wins.

#include <cstdint>

namespace SettlerCategory
{
constexpr int CIVILIAN = 0;
constexpr uint32_t SOLDIERS = 0x3C;  // categories 2..5
constexpr int COUNTED_APART = 3;
constexpr uint32_t MASK_CATEGORY_2 = 1u << 2;
constexpr uint32_t MASK_CATEGORY_3 = 1u << 3;
}  // namespace SettlerCategory

// Position of the nearest settler whose category bit and player bit are in
// the masks; -1 when none lies within the radius.
int32_t FindNearestSettlerPos(int x, int y, int radius, uint32_t categoryMask, uint32_t playerMask);
int32_t FindNearestEnemyCategory3Pos(int x, int y, int radius, int player);
int32_t FindNearestEnemyCategory2Pos(int x, int y, int radius, int player);
int32_t FindNearestEnemySoldierPos(int x, int y, int radius, int player);
int32_t FindNearestSoldierPosOfPlayer(int x, int y, int radius, int player);
int32_t FindNearestAlliedSoldierPos(int x, int y, int radius, int player);
// Nearest animal standing in the economy sector; with the flag only the
// types hunters may shoot.
int32_t FindNearestAnimalInSector(int x, int y, int radius, int ecoSector, bool onlyHuntable);

// True at the first settler of a hostile player with a category in the mask
// within the radius.
bool IsEnemyInRadius(int x, int y, int radius, uint32_t categoryMask, int player);
// True when a listed block shows strength of others than the player's team.
bool IsHostileStrengthNear(int x, int y, int radius, int player);
// True at the first settler or vehicle of the player within the radius.
bool IsPlayerUnitInRadius(int x, int y, int radius, int player);

// Commandable civilians of the players in the mask standing in the walkable
// sector of (x, y); `nearest`, when given, receives the nearest one's
// position (-1 for none).
int CountCiviliansInSector(int x, int y, int radius, uint32_t playerMask, int32_t* nearest);
// Soldiers within the radius: the player's own category-3 soldiers, its own
// soldiers, category-3 and all soldiers of its allies, then of the others.
void CountSoldiersInRadius(int (&out)[6], int x, int y, int radius, int player);
// Soldiers within the radius in the walkable sector of (x, y): own, allied
// and hostile counts, then own, allied and hostile strength.
void EvaluateSoldiersInSector(int (&out)[6], int x, int y, int radius, int player);
