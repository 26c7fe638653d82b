/*
 * Gives each kind of walker its own rules for cells, sectors, cell search and stepping aside.
 * Vehicles and ships read the same tiling work layer differently: for vehicles a word is a tile
 * number, for ships a set of flag bits with two four-bit ratings. Their FindCellPath overrides
 * change shared map state around the search and must put it back before returning. Their StepAside
 * overrides return a direction from 0 to 5, or 8 to stay, and keep a farther goal in
 * m_iStepAsideCell.
 */
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/AStar64.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/PathServices.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingCatapult.h"
#include "Pathing/WalkingSpiral.h"
#include "Pathing/WalkingNormal.h"
#include "Pathing/WalkingShip.h"
#include "Pathing/WalkingWorker.h"

namespace
{
constexpr int STAY = 8;
constexpr int NEAR_RINGS_2 = 19;  // the cell and rings 1 and 2
constexpr uint16_t CLEARANCE_LAST = 0xBFFF;
constexpr uint16_t SHIP_WORD_FIRST = 0x8000;
constexpr int SHIP_BLOCKED_RATING = 11;
constexpr int MAX_SHIP_CLOSENESS = 5;
// The six neighbours in ring order: direction d + 3 is the opposite of d, and 5 is adjacent to 0.
// Side marks and ship ratings are indexed by this order.
constexpr int DX[6] = {1, 1, 0, -1, -1, 0};
constexpr int DY[6] = {0, 1, 1, 0, -1, -1};

// No bounds check here: callers test IsInside before turning coordinates into a cell.
uint16_t WordAt(int cell) { return g_WorldManager.GetTilingWorkLayer()->GetCells()[cell]; }
uint8_t MoveCostAt(int cell) { return g_WorldManager.GetWalkCountLayer()->GetMoveCost(size_t(cell)); }
}  // namespace

CWalkingNormal::CWalkingNormal(int player) : CWalkingBase(WalkKind::NORMAL, uint32_t(player) & TileSearch::PLAYER_MASK) {}

// --- workers ---------------------------------------------------------------

CWalkingWorker::CWalkingWorker(int player)
    : CWalkingBase(WalkKind::WORKER, (uint32_t(player) & TileSearch::PLAYER_MASK) | TileSearch::OWN_TERRITORY)
{
}

bool CWalkingWorker::IsCellPassable(int cell) const
{
    const uint16_t tile = g_Tiling.GetLandTile(cell);
    // IsRealTile has to come first, as only a real tile number may index the tile table. The owner
    // is compared with the player bits that the constructor put into the base flags.
    return g_Tiling.IsRealTile(tile) &&
           CTiles::GetOwner(g_Tiling.GetTile(tile).m_uKind) == int(m_uBaseFlags & TileSearch::PLAYER_MASK);
}

int CWalkingWorker::GetCellSector(int cell) const { return g_Tiling.GetEcoSector(cell); }

bool CWalkingWorker::FindCellPath(int32_t from, int32_t to, SDirPath& dirPath)
{
    return CAStar64Worker::s_Instance.FindPath(from, to, dirPath);
}

// --- vehicles --------------------------------------------------------------

CWalkingCatapult::CWalkingCatapult() : CWalkingBase(WalkKind::CATAPULT, TileSearch::Mode(TileSearch::MODE_CLEARANCE)) {}

bool CWalkingCatapult::IsCellPassable(int cell) const
{
    const uint16_t entry = WordAt(cell);
    return entry >= 1 && entry <= CLEARANCE_LAST;
}

// A vehicle needs its whole surroundings free: the cell and its six neighbours must carry no
// moving entity id. Blocked cells count as clear whatever id they hold, and neighbours off the map
// are skipped.
bool CWalkingCatapult::IsCellUnoccupied(int cell) const
{
    auto clear = [](int c) {
        return g_WorldManager.HasFlag(c, CellFlag::BLOCKED) || g_WorldManager.GetMovingEntityId(c) == 0;
    };
    if (!clear(cell))
        return false;
    const int width = g_WorldManager.GetWidth();
    const int x = cell % width, y = cell / width;
    for (int d = 0; d < 6; ++d)
    {
        const int nx = x + DX[d], ny = y + DY[d];
        if (g_WorldManager.IsInside(nx, ny) && !clear(nx + ny * width))
            return false;
    }
    return true;
}

int CWalkingCatapult::GetCellSector(int cell) const
{
    // Words from 0x8000 up belong to no clearance sector and give 0, just as GetCellTile gives
    // tile 0 for them.
    return WordAt(cell) >= SHIP_WORD_FIRST ? 0 : g_Tiling.GetClearanceSector(cell);
}

int CWalkingCatapult::GetCellTile(int cell) const
{
    const uint16_t entry = WordAt(cell);
    return entry >= SHIP_WORD_FIRST ? 0 : entry;
}

// The vehicle's own side marks would block its own search: they are taken
// off for the search and put back afterwards.
bool CWalkingCatapult::FindCellPath(int32_t from, int32_t to, SDirPath& dirPath)
{
    const int x = MapPosX(uint32_t(from)), y = MapPosY(uint32_t(from));
    if (from < 0 || !g_WorldManager.IsInside(x, y))
        return false;
    const int width = g_WorldManager.GetWidth();
    int marked[6];
    int count = 0;
    for (int d = 0; d < 6; ++d)
    {
        const int nx = x + DX[d], ny = y + DY[d];
        if (!g_WorldManager.IsInside(nx, ny))
            continue;
        const int cell = nx + ny * width;
        // A side mark is the direction plus one, so the neighbour in direction 0 holds 1 and the
        // one in direction 5 holds 6. Other ids stay in place and still count in the search.
        if (g_WorldManager.GetMovingEntityId(cell) == uint16_t(d + 1))
        {
            g_WorldManager.SetMovingEntityId(cell, 0);
            marked[count++] = d;
        }
    }
    const bool found = CAStar64Catapult::s_Instance.FindPath(from, to, dirPath);
    // Runs whether or not a path was found. The list holds directions, from which both the cell
    // and its mark value are rebuilt.
    for (int i = 0; i < count; ++i)
        g_WorldManager.SetMovingEntityId(x + DX[marked[i]] + (y + DY[marked[i]]) * width, uint16_t(marked[i] + 1));
    return found;
}

// The last argument is an end index into the spiral, not a number of rings: 7 tests entries 1 to
// 6, the first ring, and 19 tests 1 to 18, two rings. The centre is left out, so callers check it
// themselves.
bool CWalkingCatapult::HasBuildingMarkNear(int x, int y, int cells) const
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int width = g_WorldManager.GetWidth();
    for (int i = 1; i < cells; ++i)
    {
        const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = cx + cy * width;
        if (g_WorldManager.HasFlag(cell, CellFlag::BUILDING) && MoveCostAt(cell) == MoveCost::OBJECT)
            return true;
    }
    return false;
}

int CWalkingCatapult::StepAside(int32_t position, uint32_t)
{
    const int x = MapPosX(uint32_t(position)), y = MapPosY(uint32_t(position));
    const int width = g_WorldManager.GetWidth();
    // Border cells are refused because the neighbour offset added at the end is not checked
    // against the map.
    if (position < 0 || x < 1 || y < 1 || x >= width - 1 || y >= g_WorldManager.GetHeight() - 1)
        return STAY;
    const int here = x + y * width;
    // A vehicle moves only when its own cell costs OBJECT or more, or a building mark touches it.
    if (MoveCostAt(here) < MoveCost::OBJECT && !HasBuildingMarkNear(x, y, 7))
        return STAY;
    const int sector = GetCellSector(here);
    // The goal needs two rings free of building marks, although one is enough to stay put, so a
    // vehicle that reaches it does not have to step aside again for the same building.
    m_iStepAsideCell = FindSpiralCell(x, y, 1, [&](int cell) {
        return GetCellSector(cell) == sector && MoveCostAt(cell) < MoveCost::OBJECT && IsCellPassable(cell) &&
               IsCellUnoccupied(cell) && !HasBuildingMarkNear(cell % width, cell / width, NEAR_RINGS_2);
    });
    if (m_iStepAsideCell < 0)
        return STAY;
    const int dir = GetPackedDirection(position, m_iStepAsideCell);
    return IsCellPassable(here + g_WorldManager.GetNeighbourOffsets()[dir]) ? dir : STAY;
}

// --- ships -----------------------------------------------------------------

CWalkingShip::CWalkingShip() : CWalkingBase(WalkKind::SHIP, TileSearch::Mode(TileSearch::MODE_WATER)) {}

bool CWalkingShip::IsCellPassable(int cell) const
{
    const uint16_t word = WordAt(cell);
    // WATER is compared as a whole mask, so a word with only some of its bits set does not pass.
    return (word & ShipWater::WATER) == ShipWater::WATER && (word & (ShipWater::COAST | ShipWater::BLOCKED)) == 0;
}

bool CWalkingShip::IsCellUnoccupied(int cell) const { return (WordAt(cell) & ShipWater::SHIP) == 0; }

// The ship's own entry in the occupancy grid would make its own cells look
// crowded: it is released for the search and registered again afterwards.
bool CWalkingShip::FindCellPath(int32_t from, int32_t to, SDirPath& dirPath)
{
    // The sign test guards the unsigned cast. The result is kept because only a ship that was
    // registered may be entered again.
    const bool registered = from >= 0 && g_ShipGrid.IsShipRegistered(uint32_t(from));
    if (registered)
        g_ShipGrid.ReleaseShipPosition(uint32_t(from));
    const bool found = CAStar64Ship::s_Instance.FindPath(from, to, dirPath);
    if (registered)
        g_ShipGrid.OccupyShipPosition(uint32_t(from));
    return found;
}

// Draws one of the free neighbours with the lowest rating by weighted chance. A candidate weighs
// one more when the next direction is rated 0. With all free and ratings 2, 2, 5, 5, 5, 2, the
// candidates 0, 1 and 5 weigh 2, 2 and 1; draws 0 and 1 give direction 0, 2 and 3 give 1, and 4
// gives 5.
int CWalkingShip::PickLowestRated(const int* ratings, const bool* free) const
{
    int lowest = SHIP_BLOCKED_RATING + 1;
    for (int d = 0; d < 6; ++d)
    {
        if (free[d] && ratings[d] < lowest)
            lowest = ratings[d];
    }
    bool candidate[6];
    for (int d = 0; d < 6; ++d)
        candidate[d] = free[d] && ratings[d] == lowest;
    int weights[6];
    int sum = 0;
    for (int d = 0; d < 6; ++d)
    {
        weights[d] = 0;
        if (!candidate[d])
            continue;
        weights[d] = 1 + (ratings[(d + 1) % 6] == 0 ? 1 : 0);
        sum += weights[d];
    }
    // A run of lowest-rated neighbours that starts at direction 0 and joins
    // direction 5 around the ring weighs one more per neighbour.
    if (candidate[5])
    {
        for (int d = 0; d < 5 && candidate[d]; ++d)
        {
            ++weights[d];
            ++sum;
        }
    }
    // No candidate means no random number is drawn, and the modulo below never divides by zero.
    if (sum == 0)
        return STAY;
    const int draw = int((DrawGameRandom() >> 16) % uint32_t(sum));
    int cumulative = 0;
    for (int d = 0; d < 6; ++d)
    {
        cumulative += weights[d];
        if (cumulative > draw)
            return d;
    }
    return STAY;
}

int CWalkingShip::StepAside(int32_t position, uint32_t)
{
    const int x = MapPosX(uint32_t(position)), y = MapPosY(uint32_t(position));
    if (position < 0 || !g_WorldManager.IsInside(x, y))
        return STAY;
    const int width = g_WorldManager.GetWidth();
    const int here = x + y * width;
    int ratings[6];
    bool free[6];
    int blockedOrOccupied = 0;
    int lowest = SHIP_BLOCKED_RATING + 1;
    int highest = -1;
    for (int d = 0; d < 6; ++d)
    {
        const int nx = x + DX[d], ny = y + DY[d];
        free[d] = false;
        ratings[d] = SHIP_BLOCKED_RATING;
        if (!g_WorldManager.IsInside(nx, ny))
        {
            ++blockedOrOccupied;
            continue;
        }
        const uint16_t word = WordAt(nx + ny * width);
        if (word < ShipWater::WATER || (word & (ShipWater::COAST | ShipWater::BLOCKED)))
        {
            ++blockedOrOccupied;
            continue;
        }
        // The rating is the second lowest four bits, so a low byte of 0x34 gives 3. An occupied
        // neighbour keeps its rating, which still counts in the weights, but is not free.
        ratings[d] = (word >> 4) & 0xF;
        if (word & ShipWater::SHIP)
        {
            ++blockedOrOccupied;
            continue;
        }
        free[d] = true;
        lowest = ratings[d] < lowest ? ratings[d] : lowest;
        highest = ratings[d] > highest ? ratings[d] : highest;
    }
    // Moving by rating makes sense only if the free neighbours differ: 2 and 4 lead to a draw, 4
    // and 4 do not. With none free, highest is still -1.
    if (highest >= 0 && lowest < highest && highest > 0)
        return PickLowestRated(ratings, free);
    // Without a rating to follow, the ship leaves only a building mark, and only if at least one
    // neighbour is open.
    if (!(WordAt(here) & ShipWater::BUILDING_MARK) || blockedOrOccupied >= 6)
        return STAY;

    const int sector = GetCellSector(here);
    const int32_t target = FindSpiralCell(x, y, 1, [&](int cell) {
        const uint16_t word = WordAt(cell);
        return GetCellSector(cell) == sector && !(word & ShipWater::BUILDING_MARK) && (word & 0xF) <= MAX_SHIP_CLOSENESS;
    });
    if (target < 0)
        return STAY;
    m_iStepAsideCell = target;
    const int dir = GetPackedDirection(position, target);
    if (IsCellPassable(here + g_WorldManager.GetNeighbourOffsets()[dir]))
    {
        // Set only when heading for the stored cell; a drawn neighbour is a single step and leaves
        // the flag alone.
        m_uWalkFlags |= WalkFlag::STEP_ASIDE_ACTIVE;
        return dir;
    }
    // The direct way is closed, so any free neighbour will do; their ratings are all equal at this
    // point.
    return PickLowestRated(ratings, free);
}
