#pragma once
// The map as the tiling sees it: its size, the layers it was handed and the
// cell-index offsets of the neighbours and of the 19 cells within grid
// distance 2.

#include <cstdint>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapLayer.h"

class CTilingWorld
{
public:
    static constexpr const int8_t* DX = g_acDirDx;
    static constexpr const int8_t* DY = g_acDirDy;
    // Cells within grid distance 2, the centre first, ring by ring.
    static constexpr int NEAR_COUNT = 19;
    static constexpr int NEAR_DX[NEAR_COUNT] = {0, 1, 1, 0, -1, -1, 0, 2, 2, 2, 1, 0, -1, -2, -2, -2, -1, 0, 1};
    static constexpr int NEAR_DY[NEAR_COUNT] = {0, 0, 1, 1, 0, -1, -1, 0, 1, 2, 2, 2, 1, 0, -1, -2, -2, -2, -1};

    void SetWorld(int width, T_GFX_MAP_ELEMENT* render, uint8_t* flags, uint8_t* scratch);
    void ClearWorld();

    int GetWidth() const { return m_iWidth; }
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iWidth; }
    int CellIndex(int x, int y) const { return x + y * m_iWidth; }

protected:
    bool m_bActive = false;
    int m_iWidth = 0;
    int m_iCellCount = 0;
    T_GFX_MAP_ELEMENT* m_pRender = nullptr;
    uint8_t* m_pFlags = nullptr;
    uint8_t* m_pScratch = nullptr;
    int m_aiNeighbour[6] = {};
    int m_aiNear[NEAR_COUNT] = {};
};
