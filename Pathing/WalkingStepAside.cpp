/*
 * Picks the direction, 0 to 5, in which a walker makes way, or STAY when it has no reason or no
 * room to move. StepAsideNormal rates the six neighbour cells, then either hands the ratings to
 * HeadForStepAsideCell, which aims at a cell without an object, or draws a direction at random,
 * weighted towards open ground. Both ways share m_iStepAsideCell and the STEP_ASIDE_ACTIVE walk
 * flag.
 */
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"
#include "Pathing/WalkingSpiral.h"

namespace
{
constexpr int STAY = 8;
constexpr uint8_t OBJECT_COST = MoveCost::OBJECT;
constexpr uint32_t MODE_SPREAD = 1u << 28;
// Neighbouring directions must stay next to each other in these tables: the ring offsets and the
// weights below take d + 1 and d + 5 modulo 6 as the directions beside d.
constexpr int DX[6] = {1, 1, 0, -1, -1, 0};
constexpr int DY[6] = {0, 1, 1, 0, -1, -1};

uint8_t MoveCostAt(int cell) { return g_WorldManager.GetWalkCountLayer()->GetMoveCost(size_t(cell)); }

// The twelve cells two steps out: ring position 2i is two steps in
// direction i, 2i + 1 lies between directions i and i + 1.
void RingTwoOffset(int k, int& dx, int& dy)
{
    const int i = k >> 1;
    // For example k = 1 gives (1,0) + (1,1) = (2,1), and k = 11 wraps round to (0,-1) + (1,0) =
    // (1,-1).
    if (k & 1)
    {
        dx = DX[i] + DX[(i + 1) % 6];
        dy = DY[i] + DY[(i + 1) % 6];
    }
    else
    {
        dx = 2 * DX[i];
        dy = 2 * DY[i];
    }
}
}  // namespace

int CWalkingBase::StepAside(int32_t position, uint32_t mode) { return StepAsideNormal(position, mode); }

int CWalkingBase::StepAsideNormal(int32_t position, uint32_t mode)
{
    const int x = MapPosX(uint32_t(position));
    const int y = MapPosY(uint32_t(position));
    if (position < 0 || !g_WorldManager.IsInside(x, y))
        return STAY;
    const int width = g_WorldManager.GetWidth();
    const int here = x + y * width;

    int ratings[6];
    int occupied = 0;
    int impassable = 0;
    int freeCount = 0;
    int freeLow = 0;
    int freeHigh = 0;
    for (int d = 0; d < 6; ++d)
    {
        ratings[d] = 0;
        const int nx = x + DX[d], ny = y + DY[d];
        // Cells off the map count as impassable; the bounds test comes first so that no cell index
        // is formed from outside coordinates.
        if (!g_WorldManager.IsInside(nx, ny) || !IsCellPassable(nx + ny * width))
        {
            ++impassable;
            continue;
        }
        const int cell = nx + ny * width;
        if (!IsCellUnoccupied(cell))
        {
            ++occupied;
            continue;
        }
        ++freeCount;
        if (MoveCostAt(cell) < OBJECT_COST)
        {
            ratings[d] = 4;
            ++freeLow;
        }
        else
        {
            ratings[d] = 1;
            ++freeHigh;
        }
    }

    // One or two occupied neighbours with no impassable one still allow the walk to a chosen cell;
    // one occupied plus one impassable, or three occupied, count as crowded and go to the random
    // draw.
    if (MoveCostAt(here) == OBJECT_COST && !(occupied > 0 && (impassable > 0 || occupied > 2)))
        return HeadForStepAsideCell(position, ratings);

    m_uWalkFlags &= ~WalkFlag::STEP_ASIDE_ACTIVE;
    m_iStepAsideCell = -1;
    // Without the spread bit, a walker with no occupied neighbour stays where it is.
    if (freeCount == 0 || !((mode & MODE_SPREAD) || occupied > 0))
        return STAY;

    int outer[12];
    for (int k = 0; k < 12; ++k)
    {
        int dx, dy;
        RingTwoOffset(k, dx, dy);
        const int ox = x + dx, oy = y + dy;
        outer[k] = 0;
        if (!g_WorldManager.IsInside(ox, oy))
            continue;
        const int cell = ox + oy * width;
        if (!IsCellPassable(cell) || !IsCellUnoccupied(cell))
            continue;
        outer[k] = MoveCostAt(cell) < OBJECT_COST ? 2 : 1;
    }
    // With at least three free low-cost neighbours, the costlier ones are left out of the draw.
    if (freeLow > 2 && freeHigh > 0)
    {
        for (int& r : ratings)
        {
            if (r == 1)
                r = 0;
        }
    }
    int weighted[6];
    int sum = 0;
    for (int d = 0; d < 6; ++d)
    {
        const int r = ratings[d];
        const int around = ratings[(d + 5) % 6] + ratings[(d + 1) % 6];
        const int behind = outer[2 * d] + outer[(2 * d + 11) % 12] + outer[2 * d + 1];
        // The factor r keeps closed directions at zero. On fully open low-cost ground each
        // direction weighs 4 * (8 + 8 + 6) = 88.
        weighted[d] = r * (2 * r + around + behind);
        sum += weighted[d];
    }
    if (sum <= 0)
        return STAY;
    const int draw = int((DrawGameRandom() >> 16) % uint32_t(sum));
    int cumulative = 0;
    for (int d = 0; d < 6; ++d)
    {
        cumulative += weighted[d];
        // The draw lies in 0 to sum - 1, and the strict comparison means a direction of weight
        // zero is never taken.
        if (cumulative > draw)
        {
            m_iStepAsideDir = d;
            m_uWalkFlags |= WalkFlag::STEP_ASIDE_ACTIVE;
            return d;
        }
    }
    return STAY;
}

// On a cell with an object and free cells around: walk off to the nearest
// cell of the walker's sector where nothing lies.
int CWalkingBase::HeadForStepAsideCell(int32_t position, const int* ratings)
{
    const int x = MapPosX(uint32_t(position));
    const int y = MapPosY(uint32_t(position));
    const int width = g_WorldManager.GetWidth();
    const int sector = GetCellSector(x + y * width);

    auto fits = [&](int cx, int cy) {
        if (!g_WorldManager.IsInside(cx, cy))
            return false;
        const int cell = cx + cy * width;
        return GetCellSector(cell) == sector && MoveCostAt(cell) < OBJECT_COST;
    };

    const int sx = MapPosX(uint32_t(m_iStepAsideCell));
    const int sy = MapPosY(uint32_t(m_iStepAsideCell));
    if (!((m_uWalkFlags & WalkFlag::STEP_ASIDE_ACTIVE) && m_iStepAsideCell >= 0 && fits(sx, sy)))
    {
        // The walker's own cell cannot be picked: the caller comes here only when its cost equals
        // OBJECT_COST, and fits wants less.
        m_iStepAsideCell = FindSpiralCell(x, y, 0, [&](int cell) {
            return fits(cell % width, cell / width) && IsCellUnoccupied(cell);
        });
        if (m_iStepAsideCell < 0)
            return STAY;
    }
    m_uWalkFlags &= ~WalkFlag::STEP_ASIDE_ACTIVE;
    int dir = GetPackedDirection(position, m_iStepAsideCell);
    const int before = (dir + 5) % 6;
    // Only the direction just before the direct one is tried instead, and a tie keeps the direct
    // one.
    if (ratings[dir] < ratings[before])
    {
        DrawGameRandom();
        dir = before;
    }
    if (ratings[dir] > 0)
        return dir;
    m_iStepAsideCell = -1;
    return STAY;
}
