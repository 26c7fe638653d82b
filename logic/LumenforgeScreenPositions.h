#pragma once
// The screen positions of map cells as the graphics library reports them
// (no library, no position), and the cell the game view shows.

class CLumenforgeScreenPositions final
{
public:
    bool GetScreenOffsets(int x, int y, int& screenX, int& screenY);
    bool GetViewMapPosition(int& x, int& y);
};

extern CLumenforgeScreenPositions g_LumenforgeScreenPositions;
