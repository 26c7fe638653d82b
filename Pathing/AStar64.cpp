/*
 * Prepares a cell search between two packed positions and turns its result into directions.
 * FindPath checks both ends, places the window and fills the shared search state; then the
 * variant's Setup and Search run on it. ReadBack and ReadBackPacked follow the stored arrival
 * directions from the goal, each from its own node array. As all variants share that one state,
 * two searches must not overlap.
 */
#include "Pathing/AStar64.h"

#include "WorldCore/WorldManager.h"
#include "Pathing/AStar64Search.h"
#include "Pathing/PathServices.h"

using namespace AStar64Search;

AStar64Search::SCellSearch AStar64Search::g_CellSearch;

namespace
{
// Places the window so that it holds both cells: centred between them, but
// never so far to one side that a cell 63 away falls out of it.
int WindowOrigin(int a, int b)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    int origin = lo + (hi - lo) / 2 - CAStar64::WINDOW / 2;
    // For cells 10 and 73 the centred origin is 9, whose window ends at 72; it moves to 10 and
    // ends at 73. Near the map edge, a negative origin becomes 0.
    if (origin + CAStar64::WINDOW - 1 < hi)
        origin = hi - (CAStar64::WINDOW - 1);
    return origin < 0 ? 0 : origin;
}
}  // namespace

namespace
{
bool s_bPlainLoop = false;

template <class TNodeOf>
void FollowArrivals(uint32_t goal, SDirPath& result, TNodeOf nodeOf)
{
    uint32_t id = goal;
    // The bound ends the walk after 8,192 steps even if the stored directions formed a loop.
    for (int guard = 0; guard < CAStar64::CELLS; ++guard)
    {
        // The low bits hold the direction by which the cell was reached; a value of 6 or more ends
        // the walk.
        const uint32_t dir = nodeOf(id) & DIR_MASK;
        if (dir >= 6)
            return;
        result.Push(uint8_t(dir));
        // Subtracting the step goes back to the cell before, so directions are pushed from the
        // last step to the first.
        id = uint32_t(int(id) - STEP[dir]);
    }
}
}  // namespace

void AStar64Search::ReadBack(uint32_t goal, SDirPath& result)
{
    FollowArrivals(goal, result, [](uint32_t id) { return g_CellSearch.m_auNode[id]; });
}

void AStar64Search::ReadBackPacked(uint32_t goal, SDirPath& result)
{
    FollowArrivals(goal, result, [](uint32_t id) { return g_CellSearch.m_aCells[id].m_uNode; });
}

bool AStar64Search::UsesPlainLoop() { return s_bPlainLoop; }

void CAStar64::UsePlainLoop(bool plain) { s_bPlainLoop = plain; }

int CAStar64::GetStartCell() { return g_CellSearch.m_iStartCell; }

bool CAStar64::FindPath(int32_t start, int32_t goal, SDirPath& result)
{
    // Done before any check, so a refused search does not leave an earlier route in the result.
    result.Reset();
    SCellSearch& s = g_CellSearch;
    const int width = g_WorldManager.GetWidth();
    const int height = g_WorldManager.GetHeight();
    const int sx = MapPosX(uint32_t(start)), sy = MapPosY(uint32_t(start));
    const int gx = MapPosX(uint32_t(goal)), gy = MapPosY(uint32_t(goal));
    if (start < 0 || goal < 0 || !g_WorldManager.IsInside(sx, sy) || !g_WorldManager.IsInside(gx, gy))
        return false;
    const int dx = sx > gx ? sx - gx : gx - sx;
    const int dy = sy > gy ? sy - gy : gy - sy;
    // Neither distance is negative, so the combined bits exceed 63 exactly when at least one
    // distance does: 64 and 3 give 67, while 63 and 63 stay 63.
    if ((dx | dy) > WINDOW - 1)
        return false;
    // Already there: nothing to walk. (Searching on would accept the start
    // as its own goal from a neighbour and read back a loop.)
    if (start == goal)
        return true;

    s.m_iOriginX = WindowOrigin(sx, gx);
    s.m_iOriginY = WindowOrigin(sy, gy);
    s.m_iWidth = width;
    s.m_iOriginCell = s.m_iOriginX + s.m_iOriginY * width;
    // The window is cut at the map edge: with width 100 and origin 60, only 40 columns remain.
    s.m_iLimitX = width - s.m_iOriginX < WINDOW ? width - s.m_iOriginX : WINDOW;
    s.m_iLimitY = height - s.m_iOriginY < WINDOW ? height - s.m_iOriginY : WINDOW;
    s.m_iStartCell = sx + sy * width;
    s.m_iGoalX = gx - s.m_iOriginX;
    s.m_iGoalY = gy - s.m_iOriginY;
    // Ids are local to the window: column 5, row 2 gives 2 * 128 + 5 = 261.
    const uint32_t startId = uint32_t((sy - s.m_iOriginY) * STRIDE + (sx - s.m_iOriginX));
    const uint32_t goalId = uint32_t(s.m_iGoalY * STRIDE + s.m_iGoalX);

    s.m_uStartId = startId;
    s.m_uGoalId = goalId;
    // Must follow the assignments above, since a variant may read the start cell through
    // GetStartCell during its setup.
    if (!Setup())
        return false;
    return Search(result);
}
