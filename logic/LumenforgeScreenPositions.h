#pragma once
// The screen positions of map cells as the graphics library reports them
// (no library, no position), and the cell the game view shows.

#include "WorldCore/IScreenPositions.h"

class CLumenforgeScreenPositions final : public IScreenPositions
{
public:
    bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) override;
    bool GetViewMapPosition(int& x, int& y) override;
};

extern CLumenforgeScreenPositions g_LumenforgeScreenPositions;
