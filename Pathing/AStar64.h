#pragma once
// Cell search in a window of 64 by 64 cells around start and goal. Between
// the waypoints of a tile route a walker plans its next steps with it: it
// sees what tiles do not (the move cost of each cell, units standing in the
// way, turning, for ships the distance to other ships) and gives up to 16
// directions. Each walker kind has one variant with its own passability
// test and cell cost; one instance of each exists, and the searches run one
// at a time over shared fixed tables.

#include <cstdint>

#include "Pathing/DirPath.h"

class CAStar64
{
public:
    static constexpr int WINDOW = 64;
    static constexpr int STRIDE = 128;           // local id = ly * 128 + lx
    static constexpr int CELLS = WINDOW * STRIDE;  // 8,192 ids
    static constexpr uint32_t OUTSIDE_MASK = 0xFFFFE040;
    static constexpr int HEURISTIC_WEIGHT = 128;  // 8 times a step cost of 16

    virtual ~CAStar64() = default;

    // Plans from start to goal (packed positions); false when the goal lies
    // 64 or more cells away in x or y, the variant refuses the start, or no
    // route exists inside the window.
    bool FindPath(int32_t start, int32_t goal, SDirPath& result);

    // Prepares the variant's view of the map; false when no search is
    // possible from the prepared start.
    virtual bool Setup() = 0;

    // The cell the search starts from (valid during Setup and the search).
    static int GetStartCell();

    // Runs the plain search loop instead of the packed one; both give the
    // same routes, and the tests hold the packed loop to the plain one.
    static void UsePlainLoop(bool plain);

protected:
    // Runs the prepared search with the variant's passability of a map cell
    // and its cost given the steps from the start (0..7).
    virtual bool Search(SDirPath& result) = 0;
};

// People: any cell that is not blocked; worn paths cost as normal ground.
class CAStar64Normal : public CAStar64
{
public:
    bool Setup() override;
    static CAStar64Normal s_Instance;

protected:
    bool Search(SDirPath& result) override;
};

// Workers: cells of the start cell's economy sector; worn paths are cheaper.
class CAStar64Worker : public CAStar64Normal
{
public:
    bool Setup() override;
    static CAStar64Worker s_Instance;

protected:
    bool Search(SDirPath& result) override;
};

// Vehicles: clearance tiles, keeping away from other vehicles' marks.
class CAStar64Catapult : public CAStar64
{
public:
    bool Setup() override;
    static CAStar64Catapult s_Instance;

protected:
    bool Search(SDirPath& result) override;
};

// Ships: free water, keeping away from other ships.
class CAStar64Ship : public CAStar64
{
public:
    bool Setup() override;
    static CAStar64Ship s_Instance;

protected:
    bool Search(SDirPath& result) override;
};
