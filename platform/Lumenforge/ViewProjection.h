#pragma once
// Where map cells land on the screen. A cell (x, y) has its point at world
// pixel (x * W - y * W / 2, y * W / 2) for a cell width W, so each row sits
// half a cell left of the one above and the six neighbours of a cell are
// equally spaced. Heights never move a point: the landscape only shades by
// height, so every screen point has one nearest cell and
// GetClosestMapPoint inverts CellToScreen exactly.
//
// The view is the world pixel at the screen's top left corner.

#include <cstdint>

class CViewProjection
{
public:
    static constexpr int MIN_CELL_WIDTH = 2;

    // widthPixels: the cell width, even and at least MIN_CELL_WIDTH
    // (rounded down to even, raised to the minimum).
    void SetCellWidth(int widthPixels);
    int GetCellWidth() const { return m_iCellWidth; }
    int GetRowHeight() const { return m_iCellWidth / 2; }

    void SetMapSize(int width, int height);
    int GetMapWidth() const { return m_iMapWidth; }
    int GetMapHeight() const { return m_iMapHeight; }

    void SetView(int worldX, int worldY);
    int GetViewX() const { return m_iViewX; }
    int GetViewY() const { return m_iViewY; }
    // The view with the cell's point at the screen's top left corner.
    void SetViewToCell(int x, int y);

    int WorldX(int x, int y) const { return x * m_iCellWidth - y * (m_iCellWidth / 2); }
    int WorldY(int y) const { return y * (m_iCellWidth / 2); }
    int ScreenX(int x, int y) const { return WorldX(x, y) - m_iViewX; }
    int ScreenY(int y) const { return WorldY(y) - m_iViewY; }

    // The cell whose point is nearest the screen point, clamped to the map
    // (x in the low, y in the high 16 bits).
    uint32_t GetClosestMapPoint(int screenX, int screenY) const;

private:
    int m_iCellWidth = 32;
    int m_iMapWidth = 0;
    int m_iMapHeight = 0;
    int m_iViewX = 0;
    int m_iViewY = 0;
};
