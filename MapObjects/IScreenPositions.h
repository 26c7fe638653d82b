#pragma once
// Where a map cell appears on the screen, as the simulation may ask it
// (only for the local player's box selection, never for a decision that
// changes the world). The graphics library answers it.

class IScreenPositions
{
public:
    virtual ~IScreenPositions() = default;
    // The screen offsets of cell (x, y); false when the cell is not shown.
    virtual bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) = 0;

    // No graphics: no cell is on the screen.
    static IScreenPositions& Null();
};
