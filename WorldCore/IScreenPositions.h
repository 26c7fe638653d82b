#pragma once
// Where a map cell appears on the screen and which cell the view shows, as
// the simulation may ask it (only for the local player's box selection and
// dialogs, never for a decision that changes the world). The graphics
// library and the game view answer it.

#include "BaseLib/TraceOnce.h"

class IScreenPositions
{
public:
    virtual ~IScreenPositions() = default;
    // The screen offsets of cell (x, y); false when the cell is not shown.
    virtual bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) = 0;
    // The map cell at the game view's scroll position; false when the view
    // shows none.
    virtual bool GetViewMapPosition(int& x, int& y) = 0;

    // No graphics: no cell is on the screen.
    static IScreenPositions& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no graphics: no cell is on the screen".
class CNullScreenPositions final : public IScreenPositions
{
public:
    bool GetScreenOffsets(int, int, int&, int&) override { return m_Trace(), false; }
    bool GetViewMapPosition(int&, int&) override { return m_Trace(), false; }

private:
    CTraceOnce m_Trace{"no graphics: no cell is on the screen"};
};
