#pragma once
// Plays an events file into a running headless game: before each tick the
// lines of that tick, in their order, go where a window and a network
// would put them: interface events and other machines' commands into the
// logic ring, the mouse and the view to the headless view. Mouse positions
// in the lines are map cells; a dragged box's corners become the view's
// screen points. What the game said (gui lines) is not fed back.

#include <cstdint>
#include <string>
#include <vector>

#include "Main/EventLine.h"

class CHeadlessView;

class CEventDriver
{
public:
    CEventDriver(std::vector<SEventLine> lines, CHeadlessView& view) : m_Lines(std::move(lines)), m_View(view) {}

    // The lines of the tick; the lines of earlier ticks are past (a loaded
    // game goes on after its saved tick). False when the ring refused one
    // (it was full), with `problem` saying which line.
    bool Feed(uint32_t tick, std::string& problem);
    // How many lines that would be played stand after the tick, and the
    // tick of the first of them.
    size_t CountAfter(uint32_t tick, uint32_t& first) const;
    const std::vector<SEventLine>& Lines() const { return m_Lines; }

private:
    void SkipThrough(uint32_t tick);
    bool Push(const SEventLine& line, std::string& problem) const;

    std::vector<SEventLine> m_Lines;
    size_t m_uNext = 0;
    CHeadlessView& m_View;
};
