#pragma once
// Route search over tiles: A* over the tile links, with modes that choose
// the tile kinds allowed (land, water, clearance), small state machines for
// routes between land and water, the step cost and the form of the result.
// It answers every long-distance question: where a walker heads next, how
// cheaply a place is reached, where a transport must land, and where a unit
// goes when its goal cannot be reached.

#include <cstdint>
#include <functional>

#include "Pathing/AStarPath.h"

namespace TileSearch
{
constexpr uint32_t PLAYER_MASK = 0x0F;
constexpr uint32_t OWN_TERRITORY = 0x10;
constexpr uint32_t DANGER = 0x20;
constexpr uint32_t NEAREST = 0x40;  // goal may lie on no tile; fall back to the nearest tile
constexpr uint32_t SPARSE = 0x80;
constexpr int MODE_SHIFT = 8;
constexpr uint32_t MODE_MASK = 0x700;

constexpr int MODE_LAND = 0;
constexpr int MODE_WATER = 1;
constexpr int MODE_CLEARANCE = 2;
constexpr int MODE_TO_WATER = 3;
constexpr int MODE_ACROSS_WATER = 4;
constexpr int MODE_COST_OWN = 5;
constexpr int MODE_COST_SAFE = 6;
constexpr int MODE_ALLIED = 7;

constexpr uint32_t Mode(int mode) { return uint32_t(mode) << MODE_SHIFT; }

constexpr int FOUND = 1;
constexpr int COST_ONLY = 2;
constexpr int NEAREST_TILE = -1;
constexpr int FAILED = 0;
}  // namespace TileSearch

class AStarTiling
{
public:
    // Searches from start to goal (packed positions) on behalf of the player
    // and in the mode that the flags name. Returns 1 (route found, or start
    // and goal on one tile), 2 (cost-only modes), -1 (route to the visited
    // tile nearest to an unreachable goal) or 0 (failure, traced).
    static int FindPath(int32_t start, int32_t goal, SAStarPath& result, uint32_t flags);

    // Runs FindPath; when it finds a route, calls back with the start and
    // then every stored waypoint from the most recent one down.
    static bool TraceTilePath(int32_t start, int32_t goal, const std::function<void(int, int)>& callback,
                              uint32_t flags);
};
