#pragma once
// The graphics library's drawing: one frame of the running game into a
// frame buffer, in integer arithmetic, from nothing but the world's layers
// at the tick and the view, so the same world and view always give the
// same pixels. It only reads: the layers, the draw records and the effects
// are the world's, and nothing here writes them.
//
// Order of a frame: the landscape (two triangles a cell, coloured by ground
// type and shaded by the height step to the neighbours, dark land tinted,
// fog dimmed, border dots), then the objects row by row from the back to
// the front (each row's statics, then its moving units, then the row's
// effects), the selection rectangle, and last the left panel with the
// minimap and the view's outline on it.

#include <cstdint>
#include <vector>

#include "platform/Lumenforge/FrameBuffer.h"
#include "platform/Lumenforge/ILumenforge.h"
#include "platform/Lumenforge/ViewProjection.h"

class IGfxEffects;
class ILumenforgeSprites;
struct SLumenforgeSprite;

// What a frame is drawn from. Layers are map width x map height, cell
// x + y * width; the render layer's cells are four bytes: height, ground
// type, landscape flags (0x40 dark land), display bits (0-2 the fog level
// shown before, 3-5 the fog level now, 7 a border).
struct SLumenforgeScene
{
    const T_GFX_MAP_ELEMENT* m_pCells = nullptr;
    const uint16_t* m_pStaticIds = nullptr;
    const uint16_t* m_pMovingIds = nullptr;
    TObjectDrawCallback m_pDrawInfo = nullptr;
    TOwnerIdCallback m_pOwner = nullptr;
    TMiniMapColourCallback m_pMiniMap = nullptr;
    ILumenforgeSprites* m_pSprites = nullptr;
    std::vector<IGfxEffects*> m_Effects;
    int m_iFadingStep = 15;  // 0..15: from the fog shown before to the fog now
    bool m_bFog = true;      // false: every cell as if seen
    bool m_bSelection = false;
    int m_aiSelection[4] = {};  // left, top, right, bottom on the screen
};

// Per-layer time of the last frame, in the caller's clock ticks; filled
// only when a clock is set (the benchmark's).
struct SLumenforgeLayerTimes
{
    long long m_llLandscape = 0;
    long long m_llObjects = 0;
    long long m_llPanel = 0;
};

class CLumenforgeRenderer
{
public:
    // The left panel and the minimap on it.
    static constexpr int PANEL_WIDTH = 210;
    static constexpr int MINIMAP_LEFT = 15;
    static constexpr int MINIMAP_TOP = 8;
    static constexpr int MINIMAP_SIZE = 160;
    static constexpr uint32_t PANEL_COLOUR = 0x3A2E22;
    static constexpr uint32_t SELECTION_COLOUR = 0xF0F0F0;
    static constexpr uint32_t VIEW_OUTLINE_COLOUR = 0xFFFFFF;
    // Sprites are made for cells 32 pixels wide; they scale with the cell.
    static constexpr int SPRITE_CELL_WIDTH = 32;

    // The colour of player colour 0..7; black for any other.
    static uint32_t PlayerColour(int colour);
    // The marker colour of an object without a picture and without an
    // owner, by entity kind (8 building, 16 pile, 32 decoration, 128 animal).
    static uint32_t KindColour(int kind);
    // The brightness of fog level 0 (seen) .. 7 (never seen), of 256.
    static int FogBrightness(int level);
    // The screen point of a minimap point (0..160 each way), the inverse of
    // the game's minimap hit test.
    static void MinimapToScreen(int mx, int my, int& screenX, int& screenY);

    void Draw(const SLumenforgeScene& scene, const CViewProjection& view, CFrameBuffer& frame) const;

    // A sprite at the screen point, scaled for cells cellWidth wide, index
    // 0 left out, clipped to the frame.
    static void DrawSprite(const SLumenforgeSprite& sprite, int screenX, int screenY, int cellWidth,
                           CFrameBuffer& frame);

    void SetClock(long long (*clock)()) { m_pClock = clock; }
    const SLumenforgeLayerTimes& GetLayerTimes() const { return m_Times; }

private:
    struct SRows
    {
        int m_iFirst = 0;
        int m_iLast = -1;
    };
    SRows VisibleRows(const CViewProjection& view, int height, int marginRows) const;
    void DrawLandscape(const SLumenforgeScene& scene, const CViewProjection& view, CFrameBuffer& frame) const;
    void DrawObjects(const SLumenforgeScene& scene, const CViewProjection& view, CFrameBuffer& frame) const;
    void DrawObject(const SLumenforgeScene& scene, const CViewProjection& view, int id, int x, int y,
                    CFrameBuffer& frame) const;
    void DrawPanel(const SLumenforgeScene& scene, const CViewProjection& view, CFrameBuffer& frame) const;
    uint32_t CellBrightness(const SLumenforgeScene& scene, int cell) const;

    long long (*m_pClock)() = nullptr;
    mutable SLumenforgeLayerTimes m_Times;
};
