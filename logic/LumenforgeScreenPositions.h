#pragma once
// The screen positions of map cells as the graphics library reports them;
// no library, no position.

#include "WorldCore/IScreenPositions.h"

class CLumenforgeScreenPositions final : public IScreenPositions
{
public:
    bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) override;
};

extern CLumenforgeScreenPositions g_LumenforgeScreenPositions;
