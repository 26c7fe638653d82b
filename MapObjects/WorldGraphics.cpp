#include "MapObjects/WorldGraphics.h"

namespace WorldGraphics
{
bool CanChangeGround(int, int, int)
{
    return true;
}

void UpdateWorldPosition(int)
{
}
}  // namespace WorldGraphics
