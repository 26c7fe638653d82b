#pragma once
// Questions about the land around a cell, answered along the spiral of
// cells ordered by distance: whether an area is owned, green or dark land,
// where the nearest cell of a sector and owner lies, and how far a player's
// territory is.

#include <cstdint>

// True when every map cell within the radius belongs to the player.
bool IsAreaOwned(int x, int y, int radius, int player);
// True when no map cell within the radius is dark land.
bool IsAreaGreen(int x, int y, int radius);
// True when every map cell within the radius is dark land.
bool IsAreaDarkLand(int x, int y, int radius);
// The first cell within distance 50 (in spiral order) whose land tile lies
// in the walkable sector of (x, y) and belongs to the owner; writes it to
// x, y. False when (x, y) has no walkable sector or no such cell exists.
bool FindCellOfSectorAndOwnerNear(int owner, int& x, int& y);
// 0 when the cell belongs to the player; the distance (1..4) of the first
// cell of the player found along the six directions; -1 when the block
// owner masks show no territory of the player near the cell or none is
// found.
int FindTerritoryOfPlayerNear(int player, int x, int y);
