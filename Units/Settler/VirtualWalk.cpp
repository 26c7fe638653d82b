/*
 * Turns the drawing distance to a target cell into a tick countdown and a constant per-tick step,
 * and carries offset and frame along it. Both planners reduce their own scale to a way in units
 * plus cell counts; Plan sets the pace from the longer count. Adding the step once for each
 * counted tick then covers the whole way.
 */
#include "Units/Settler/VirtualWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "BaseLib/PersistStream.h"

namespace
{
// Cells of a way of `units` drawing units, `cell` units a cell: rounded
// half up from the truncated length.
int Cells(float units, float cell)
{
    // At 255 units a cell, 382 units give 1 cell and 383 give 2.
    return int(float(std::abs(int(std::trunc(units)))) / cell + 0.5f);
}

SVirtualWalk Plan(float dx, float dy, int cellsX, int cellsY)
{
    SVirtualWalk walk;
    const int countdown = std::min(SVirtualWalk::TICKS_PER_CELL * std::max(cellsX, cellsY), SVirtualWalk::MAX_COUNTDOWN);
    walk.m_cCountdown = int8_t(countdown);
    // A way of no cells keeps the steps at zero, which avoids a division by zero; 3 cells give 27
    // ticks.
    if (countdown > 0)
    {
        walk.m_fStepX = dx / float(countdown);
        walk.m_fStepY = dy / float(countdown);
    }
    return walk;
}

}  // namespace

void SVirtualStep::Visit(std::ostream& stream) const
{
    WritePreciseFloat(stream, m_fX);
    WritePreciseFloat(stream, m_fY);
}

void SVirtualStep::Visit(std::istream& stream)
{
    m_fX = ReadPreciseFloat(stream);
    m_fY = ReadPreciseFloat(stream);
}

SVirtualWalk PlanFreeWorkerWalk(float drawX, float drawY, int cellX, int cellY)
{
    const float ty = float(cellY) * 255.0f;
    const float tx = float(cellX) * 255.0f - ty * 0.5f;
    const float dx = tx - (drawX + 127.5f);
    const float dy = ty - (drawY + 255.0f);
    return Plan(dx, dy, Cells(dx - dy * 0.5f, 255.0f), Cells(dy, 255.0f));
}

SVirtualWalk PlanHouseWorkerWalk(float drawX, float drawY, int cellX, int cellY)
{
    const float dx = float(cellX) * 24.0f - float(cellY) * 12.0f - drawX;
    const float dy = float(cellY) * 12.0f - drawY;
    return Plan(dx, dy, Cells(dx - dy, 24.0f), Cells(dy, 12.0f));
}

uint8_t AdvanceVirtualWalkFrame(int frame, int frameCount, int elapsed)
{
    int next = frameCount > 0 ? (elapsed + frame) % frameCount : 0;
    // Frame 3 of 4 plus one tick wraps to 0 and becomes 1.
    if (next == 0 && frameCount >= 2)
        next = 1;
    return uint8_t(next);
}

void AdvanceVirtualWalkOffset(float& x, float& y, float stepX, float stepY, int elapsed)
{
    for (int tick = 0; tick < elapsed; ++tick)
    {
        x += stepX;
        y += stepY;
    }
}
