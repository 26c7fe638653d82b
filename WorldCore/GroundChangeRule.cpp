/*
 * Decides from the ground layer whether a cell may change its ground, refusing edge cells, shore
 * cells and anything but unblocked land on either side of the change.
 */
#include "WorldCore/GroundChangeRule.h"

#include "WorldCore/GroundTypes.h"
#include "WorldCore/MapLayer.h"
#include "WorldCore/GridGeometry.h"

namespace
{
bool IsWalkableLand(int groundType)
{
    const uint8_t property = GroundType::GetProperty(uint8_t(groundType));
    return (property & (GroundType::LAND | GroundType::BLOCKS)) == GroundType::LAND;
}
}  // namespace

bool IsGroundChangeAllowed(const T_GFX_MAP_ELEMENT* cells, int width, int height, int x, int y, int groundType)
{
    // The margin keeps the six neighbour reads inside the array; the type range must hold before
    // the cast, where 272 would become 16.
    if (!cells || x < 1 || y < 1 || x > width - 2 || y > height - 2 || groundType < 0 || groundType > 255)
        return false;
    const int cell = x + y * width;
    if (!IsWalkableLand(groundType) || !IsWalkableLand(cells[cell].m_byGroundType))
        return false;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        if (GroundType::IsWater(cells[cell + g_acDirDx[d] + g_acDirDy[d] * width].m_byGroundType))
            return false;
    return true;
}
