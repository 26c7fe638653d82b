#pragma once
// A virtual walk moves only a settler's drawing offset, inside and beside
// its building, for a whole number of 9-tick steps. The countdown is a
// signed byte: a long walk is clamped to 126 ticks (14 steps) and the
// per-tick offsets are computed from the clamped countdown, so the walk
// still ends at its destination.

#include <cstdint>
#include <iosfwd>

struct SVirtualWalk
{
    static constexpr int TICKS_PER_CELL = 9;
    static constexpr int MAX_COUNTDOWN = 126;
    int8_t m_cCountdown = 0;
    float m_fStepX = 0;
    float m_fStepY = 0;
};

// The per-tick change of the drawing offset during a virtual walk, saved by
// the roles that walk so as two text floats (18 significant digits; a
// value that is not finite is written and read as 0). Visit writes it to an
// output stream and reads it from an input stream, so that a record's one
// field list serves both directions.
struct SVirtualStep
{
    float m_fX = 0;
    float m_fY = 0;
    void Visit(std::ostream& stream) const;
    void Visit(std::istream& stream);
};

// The free workers' walk: 255 drawing units a cell, the offset measured
// from the cell's centre (127.5, 255).
SVirtualWalk PlanFreeWorkerWalk(float drawX, float drawY, int cellX, int cellY);
// The house workers' walk: 24 units a cell across and 12 down.
SVirtualWalk PlanHouseWorkerWalk(float drawX, float drawY, int cellX, int cellY);

// The walk animation's frame after `elapsed` ticks; while the animation has
// two frames or more it never shows the standing frame 0.
uint8_t AdvanceVirtualWalkFrame(int frame, int frameCount, int elapsed);
// Moves a drawing offset one step per elapsed tick, adding step by step so
// every machine reaches the same floats as the per-tick updates would.
void AdvanceVirtualWalkOffset(float& x, float& y, float stepX, float stepY, int elapsed);
