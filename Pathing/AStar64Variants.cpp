/*
 * Supplies the passability tests and cell costs that fit the shared cell search to four kinds of
 * mover, and binds each pair to the search loop at compile time. A variant's Setup fetches the map
 * layer pointers into g_Layers; its Search then runs the loop, whose rule functions read those
 * pointers for the cells it looks at. Setup therefore has to come before Search, and the shared
 * g_Layers allows one search at a time. The step count passed to the cost rules stops at 7, which
 * means seven or more.
 */
#include "WorldCore/WorldManager.h"
#include "Pathing/AStar64.h"
#include "Pathing/AStar64Search.h"
#include "Pathing/PathServices.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"

CAStar64Normal CAStar64Normal::s_Instance;
CAStar64Worker CAStar64Worker::s_Instance;
CAStar64Catapult CAStar64Catapult::s_Instance;
CAStar64Ship CAStar64Ship::s_Instance;

namespace
{
constexpr int CROWD_STEPS = 6;
constexpr int CROWD_CAP = 256;
constexpr int CROWD_CAP_COST = 264;
constexpr int BASE_COST = 8;
constexpr int PLAIN_COST = 16;
constexpr uint16_t CLEARANCE_LAST = 0xBFFF;
constexpr int SHIP_STEPS = 6;

// The layers the variants read, taken once per search.
struct SCellLayers
{
    const uint8_t* m_pFlags = nullptr;
    const uint8_t* m_pWalkCounts = nullptr;
    const uint16_t* m_pMoving = nullptr;
    const uint16_t* m_pClearance = nullptr;
    int m_iWidth = 0;
    uint16_t m_wEcoSector = 0;
};
SCellLayers g_Layers;

void TakeLayers()
{
    g_Layers.m_pFlags = g_WorldManager.GetFlagLayer()->GetCells();
    g_Layers.m_pWalkCounts = g_WorldManager.GetWalkCountLayer()->GetCells();
    g_Layers.m_pMoving = g_WorldManager.GetMovingEntityLayer()->GetCells();
    g_Layers.m_pClearance = g_WorldManager.GetTilingWorkLayer()->GetCells();
    g_Layers.m_iWidth = g_WorldManager.GetWidth();
}

int MoveCost(int cell) { return g_Layers.m_pWalkCounts[cell] & CWalkCountMoveCostMap::MOVE_COST_MASK; }

// The activity of the unit standing on the cell, -1 for none.
int CellActivity(int cell)
{
    const uint16_t id = g_Layers.m_pMoving[cell];
    return id == 0 ? -1 : GetMovingEntityActivity(id);
}

// A unit standing on the cell near the start weighs 1 << its activity,
// halved for every two steps away from the start.
int CrowdWeight(int activity, int steps)
{
    if (activity < 0)
        return BASE_COST;
    // Activity 5 at 4 steps gives shift 3 and a weight of 8 + 8 = 16; at 0 steps it is 32 + 8 =
    // 40. Shifts above 8 return first, which keeps 1 << shift in range for large activities.
    const int shift = activity - steps / 2;
    if (shift > 8)
        return CROWD_CAP_COST;
    const int w = shift < 0 ? 0 : (1 << shift);
    return w > CROWD_CAP ? CROWD_CAP_COST : w + BASE_COST;
}

int CrowdBase(int cell, int steps) { return steps > CROWD_STEPS ? BASE_COST : CrowdWeight(CellActivity(cell), steps); }

bool NormalPassable(int cell) { return (g_Layers.m_pFlags[cell] & CellFlag::BLOCKED) == 0; }
// The | 2 puts a floor under the move cost: 0 counts as 2 and 1 as 3, so an empty cell without
// move cost totals 8 + 4 * 2 = 16.
int NormalCost(int cell, int steps) { return CrowdBase(cell, steps) + 4 * (MoveCost(cell) | 2); }

bool WorkerPassable(int cell)
{
    const uint16_t tile = g_Tiling.GetLandTile(cell);
    return g_Tiling.IsRealTile(tile) && CTiles::EcoSector(g_Tiling.GetTile(tile).m_uSector) == g_Layers.m_wEcoSector;
}
// Has no floor, unlike NormalCost: an empty cell with move cost 0 is 8.
int WorkerCost(int cell, int steps) { return CrowdBase(cell, steps) + 4 * MoveCost(cell); }

bool CatapultPassable(int cell)
{
    const uint16_t entry = g_Layers.m_pClearance[cell];
    return entry >= 1 && entry <= CLEARANCE_LAST;
}

bool IsVehicleMark(uint16_t value) { return value >= 1 && value <= 7; }

// Vehicles keep away from the marks other vehicles put around themselves.
int CatapultCost(int cell, int steps)
{
    if (steps >= 7)
        return PLAIN_COST;
    const int* offsets = g_WorldManager.GetNeighbourOffsets();
    int count = IsVehicleMark(g_Layers.m_pMoving[cell]) ? 1 : 0;
    for (int d = 0; d < 6; ++d)
        count += IsVehicleMark(g_Layers.m_pMoving[cell + offsets[d]]) ? 1 : 0;
    if (count == 0)
        return PLAIN_COST;
    // One mark gives 32, two give 40, three or more 48. Up to four steps from the start 16 is
    // added, so two marks at step 3 cost 56.
    const int b = count > 2 ? 48 : 8 * count + 24;
    return steps <= 4 ? b + 16 : b;
}

bool ShipPassable(int cell)
{
    const uint16_t word = g_Layers.m_pClearance[cell];
    return (word & ShipWater::WATER) == ShipWater::WATER && (word & (ShipWater::COAST | ShipWater::BLOCKED)) == 0;
}

// Ships pay for the closeness of the nearest other ship.
int ShipCost(int cell, int steps)
{
    // The low four bits are an exponent: 3 adds 4 << 3 = 32 for a total of 48, or 16 for a total
    // of 32 once the step count has reached 7.
    const int p = g_Layers.m_pClearance[cell] & 0xF;
    int extra = 4 << p;
    if (steps > SHIP_STEPS)
        extra >>= 1;
    return PLAIN_COST + extra;
}

template <bool (*PASSABLE)(int cell), int (*COST)(int cell, int steps)>
bool RunLoop(SDirPath& result)
{
    return AStar64Search::UsesPlainLoop() ? AStar64Search::Run<PASSABLE, COST>(result)
                                          : AStar64Search::RunPacked<PASSABLE, COST>(result);
}
}  // namespace

bool CAStar64Normal::Setup()
{
    TakeLayers();
    return true;
}

bool CAStar64Worker::Setup()
{
    TakeLayers();
    const uint16_t tile = g_Tiling.GetLandTile(GetStartCell());
    // Sector 0 stands for none. A start without a real tile ends up there too, and Setup then
    // returns false. The start cell must be known before this call.
    g_Layers.m_wEcoSector = g_Tiling.IsRealTile(tile) ? CTiles::EcoSector(g_Tiling.GetTile(tile).m_uSector) : 0;
    return g_Layers.m_wEcoSector != 0;
}

bool CAStar64Catapult::Setup()
{
    TakeLayers();
    return true;
}

bool CAStar64Ship::Setup()
{
    TakeLayers();
    return true;
}

bool CAStar64Normal::Search(SDirPath& result) { return RunLoop<NormalPassable, NormalCost>(result); }

bool CAStar64Worker::Search(SDirPath& result) { return RunLoop<WorkerPassable, WorkerCost>(result); }

bool CAStar64Catapult::Search(SDirPath& result)
{
    return RunLoop<CatapultPassable, CatapultCost>(result);
}

bool CAStar64Ship::Search(SDirPath& result) { return RunLoop<ShipPassable, ShipCost>(result); }
