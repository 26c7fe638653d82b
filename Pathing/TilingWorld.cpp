/*
 * Hands the tiling its map: SetWorld borrows the layers and turns the step tables into cell
 * offsets, so at width 64 a step of (1, 1) becomes 65; ClearWorld forgets the layers without
 * freeing them.
 */
#include "Pathing/TilingWorld.h"

void CTilingWorld::SetWorld(int width, T_GFX_MAP_ELEMENT* render, uint8_t* flags, uint8_t* scratch)
{
    m_bActive = true;
    m_iWidth = width;
    m_iCellCount = width * width;
    m_pRender = render;
    m_pFlags = flags;
    m_pScratch = scratch;
    for (int d = 0; d < 6; ++d)
        m_aiNeighbour[d] = DX[d] + DY[d] * width;
    for (int i = 0; i < NEAR_COUNT; ++i)
        m_aiNear[i] = NEAR_DX[i] + NEAR_DY[i] * width;
}

void CTilingWorld::ClearWorld()
{
    m_bActive = false;
    m_iWidth = 0;
    m_iCellCount = 0;
    m_pRender = nullptr;
    m_pFlags = nullptr;
    m_pScratch = nullptr;
}
