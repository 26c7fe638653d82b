/*
 * Paints a frame in software from a scene and a view projection. Draw runs the passes in a fixed
 * order: ground, objects with effects, the selection rectangle, then the side panel with its
 * minimap. Later passes overwrite the pixels of earlier ones, so this order decides what covers
 * what. Ground and objects take their row range from VisibleRows, while ground and minimap take
 * their fog from CellBrightness. Shade and fog are factors in 1/256, with 256 leaving a colour
 * unchanged.
 */
#include "platform/Lumenforge/LumenforgeRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Lumenforge/GroundColours.h"
#include "platform/Lumenforge/IGfxEffects.h"
#include "platform/Lumenforge/ILumenforgeSprites.h"

namespace
{
constexpr uint8_t DARK_LAND = 0x40;
// Tested in the display byte, above the two three-bit fog levels in bits 0 to 5; DARK_LAND is
// tested in the flags byte instead.
constexpr uint8_t BORDER = 0x80;
constexpr uint32_t DARK_TINT = 0x301838;
constexpr int DARK_TINT_WEIGHT = 150;
constexpr int MAX_FADING_STEP = 15;
// Rows and columns beyond the screen whose sprites may still reach into it.
constexpr int OBJECT_MARGIN_ROWS = 6;
constexpr int OBJECT_MARGIN_COLUMNS = 3;

// Reads the cell array as four bytes a cell: height, ground, flags, display. The accessors take a
// cell index (x + y * width) and check no bounds, so callers must clip first.
struct SCellBytes
{
    const uint8_t* m_pBytes;
    int m_iWidth;
    uint8_t Height(int cell) const { return m_pBytes[size_t(cell) * 4]; }
    uint8_t Ground(int cell) const { return m_pBytes[size_t(cell) * 4 + 1]; }
    uint8_t Flags(int cell) const { return m_pBytes[size_t(cell) * 4 + 2]; }
    uint8_t Display(int cell) const { return m_pBytes[size_t(cell) * 4 + 3]; }
};

SCellBytes CellsOf(const SLumenforgeScene& scene, int width)
{
    return {reinterpret_cast<const uint8_t*>(scene.m_pCells), width};
}

// Turns a height difference into a brightness factor. A step of 5 gives 296; steps beyond 15
// either way stop at 136 or 376, so a steep slope alone never turns black.
int Shade(int step) { return 256 + std::clamp(step * 8, -120, 120); }

// Floor division for the visible ranges, which start left of the map.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The clock is optional; without one each reading is 0 and so are the measured times.
long long Now(long long (*clock)()) { return clock ? clock() : 0; }
}  // namespace

// Takes a colour number from 0. Owner and player numbers in the scene start at 1, with 0 for
// nobody, so callers subtract 1 first.
uint32_t CLumenforgeRenderer::PlayerColour(int colour)
{
    static constexpr std::array<uint32_t, 8> COLOURS = {
        0xC82020, 0x2848DC, 0x28A838, 0xE8C828, 0x9038B8, 0xE88018, 0x28B8C8, 0xE0E0E0,
    };
    if (colour < 0 || colour >= int(COLOURS.size()))
        return 0;
    return COLOURS[size_t(colour)];
}

uint32_t CLumenforgeRenderer::KindColour(int kind)
{
    switch (kind)
    {
    case 8: return 0xB08050;    // building
    case 16: return 0xD0B040;   // pile
    case 32: return 0x1E5A1E;   // decoration
    case 128: return 0x7A5A3A;  // animal
    default: return 0xC0C0C0;
    }
}

// Level 0 is full brightness and 7 is black; the steps between are uneven, hence a table.
int CLumenforgeRenderer::FogBrightness(int level)
{
    static constexpr std::array<int, 8> BRIGHTNESS = {256, 224, 192, 150, 120, 90, 56, 0};
    return BRIGHTNESS[size_t(std::clamp(level, 0, 7))];
}

// Leans the square minimap into the map's own slant: each row down moves half a pixel left. Row 0
// starts MINIMAP_SIZE / 2 to the right, the last row at MINIMAP_LEFT.
void CLumenforgeRenderer::MinimapToScreen(int mx, int my, int& screenX, int& screenY)
{
    screenY = MINIMAP_TOP + my;
    screenX = MINIMAP_LEFT + mx + (MINIMAP_SIZE - my) / 2;
}

// Both ends are inclusive. A view wholly above or below the map gives a last row smaller than the
// first, which makes the callers' loops run zero times.
CLumenforgeRenderer::SRows CLumenforgeRenderer::VisibleRows(const CViewProjection& view, int height,
                                                            int marginRows) const
{
    const int rowHeight = view.GetRowHeight();
    SRows rows;
    // One spare row above: with a view top of 100 and rows of 16, the division gives 6 and the
    // range starts at 5.
    rows.m_iFirst = std::max(FloorDiv(view.GetViewY(), rowHeight) - 1, 0);
    // The margin is added at the bottom alone, for pictures that stand up into the screen from a
    // point below it.
    rows.m_iLast = std::min(FloorDiv(view.GetViewY() + height, rowHeight) + 1 + marginRows,
                            view.GetMapHeight() - 1);
    return rows;
}

// Blends from the old fog level (bits 0 to 2) to the new one (bits 3 to 5) as the fading step runs
// from 0 to 15. With old level 2, new level 1 and step 5: 192 + 32 * 5 / 15 = 202.
uint32_t CLumenforgeRenderer::CellBrightness(const SLumenforgeScene& scene, int cell) const
{
    if (!scene.m_bFog)
        return 256;
    // The width can be 0 here because Display works from the cell index alone.
    const uint8_t display = CellsOf(scene, 0).Display(cell);
    const int before = FogBrightness(display & 7);
    const int now = FogBrightness(display >> 3 & 7);
    const int step = std::clamp(scene.m_iFadingStep, 0, MAX_FADING_STEP);
    return uint32_t(before + (now - before) * step / MAX_FADING_STEP);
}

void CLumenforgeRenderer::Draw(const SLumenforgeScene& scene, const CViewProjection& view,
                               CFrameBuffer& frame) const
{
    frame.Clear(0);
    const long long start = Now(m_pClock);
    if (scene.m_pCells && view.GetMapWidth() > 0 && view.GetMapHeight() > 0)
        DrawLandscape(scene, view, frame);
    const long long landscape = Now(m_pClock);
    DrawObjects(scene, view, frame);
    // Drawn before the panel, so a rectangle dragged across the panel is covered by it.
    if (scene.m_bSelection)
        frame.FrameRect(scene.m_aiSelection[0], scene.m_aiSelection[1], scene.m_aiSelection[2],
                        scene.m_aiSelection[3], SELECTION_COLOUR);
    const long long objects = Now(m_pClock);
    DrawPanel(scene, view, frame);
    // Three durations: landscape, objects including the selection rectangle, and panel.
    m_Times = {landscape - start, objects - landscape, Now(m_pClock) - objects};
}

// Heights change only the shade of a triangle, not its corners, so the ground is a flat grid on
// the screen.
void CLumenforgeRenderer::DrawLandscape(const SLumenforgeScene& scene, const CViewProjection& view,
                                        CFrameBuffer& frame) const
{
    const int width = view.GetMapWidth(), height = view.GetMapHeight();
    const int w = view.GetCellWidth(), h = view.GetRowHeight();
    const SCellBytes cells = CellsOf(scene, width);
    const SRows rows = VisibleRows(view, frame.GetHeight(), 0);
    const int dot = std::max(1, w / 12);
    // A cell's triangles use the row below and the column to the right, so the last row and the
    // last column start none; without these limits the height reads would leave the array.
    for (int y = rows.m_iFirst; y <= rows.m_iLast && y + 1 < height; ++y)
    {
        // Columns whose triangles can touch the screen.
        const int shift = view.GetViewX() + y * (w / 2);
        // Each row is shifted half a cell against the one above. With view x 0, row 10 and cells
        // of 32 the shift is 160, so columns start at 4.
        const int firstX = std::max(FloorDiv(shift - w, w), 0);
        const int lastX = std::min(FloorDiv(shift + frame.GetWidth(), w) + 1, width - 2);
        const int sy = view.ScreenY(y);
        for (int x = firstX; x <= lastX; ++x)
        {
            const int cell = x + y * width;
            const int right = cell + 1, below = cell + width, belowRight = cell + width + 1;
            const int sx = view.ScreenX(x, y);
            uint32_t colour = GroundColours::Get(cells.Ground(cell));
            // Tinted before shading, so that slope and fog act on dark land too.
            if (cells.Flags(cell) & DARK_LAND)
                colour = MixColour(colour, DARK_TINT, DARK_TINT_WEIGHT);
            const int fog = int(CellBrightness(scene, cell));
            const int h0 = cells.Height(cell);
            // The triangle pointing down (the cell, its right and its lower
            // right neighbour) and the one pointing up (the cell, its lower
            // right and its lower neighbour); lit from the upper left.
            const int stepDown = 2 * h0 - cells.Height(right) - cells.Height(belowRight);
            // Positive when the cell is higher than its two neighbours, which brightens the
            // triangle. Height 10 against 8 and 7 gives 5, so Shade returns 296; under a fog of
            // 192 the factor becomes 222.
            const int stepUp = 2 * h0 - cells.Height(belowRight) - cells.Height(below);
            frame.FillTriangle(sx, sy, sx + w, sy, sx + w / 2, sy + h,
                               ScaleColour(colour, Shade(stepDown) * fog / 256));
            frame.FillTriangle(sx, sy, sx + w / 2, sy + h, sx - w / 2, sy + h,
                               ScaleColour(colour, Shade(stepUp) * fog / 256));
        }
        // Without an owner callback the ground is still drawn, just without border dots.
        if (!scene.m_pOwner)
            continue;
        for (int x = firstX; x <= lastX; ++x)
        {
            const int cell = x + y * width;
            if (!(cells.Display(cell) & BORDER))
                continue;
            const int owner = scene.m_pOwner(x, y);
            if (owner <= 0)
                continue;
            // Fogged like the ground beneath, so a border does not shine through black fog.
            const uint32_t colour = ScaleColour(PlayerColour(owner - 1), int(CellBrightness(scene, cell)));
            const int sx = view.ScreenX(x, y);
            // The end is start plus dot, not sx + dot / 2, so that a dot of 1 keeps its width.
            frame.FillRect(sx - dot / 2, sy - dot / 2, sx - dot / 2 + dot, sy - dot / 2 + dot, colour);
        }
    }
}

// Scales by nearest pixel from the art's cell width to the view's, and places the sprite's offset
// point on the given screen point.
void CLumenforgeRenderer::DrawSprite(const SLumenforgeSprite& sprite, int screenX, int screenY, int cellWidth,
                                     CFrameBuffer& frame)
{
    if (!sprite.m_pPixels || sprite.m_iWidth <= 0 || sprite.m_iHeight <= 0)
        return;
    const int scale = std::max(cellWidth, 1);
    // At least one pixel, so a small sprite does not vanish when zoomed out.
    const int dstWidth = std::max(sprite.m_iWidth * scale / SPRITE_CELL_WIDTH, 1);
    const int dstHeight = std::max(sprite.m_iHeight * scale / SPRITE_CELL_WIDTH, 1);
    const int left = screenX - sprite.m_iOffsetX * scale / SPRITE_CELL_WIDTH;
    const int top = screenY - sprite.m_iOffsetY * scale / SPRITE_CELL_WIDTH;
    // Clipping happens here because the loop writes to the row pointer directly. A top of -5
    // starts at sprite row 5 of the scaled picture.
    const int firstY = std::max(0, -top), lastY = std::min(dstHeight, frame.GetHeight() - top);
    const int firstX = std::max(0, -left), lastX = std::min(dstWidth, frame.GetWidth() - left);
    for (int dy = firstY; dy < lastY; ++dy)
    {
        const int sy = dy * sprite.m_iHeight / dstHeight;
        uint32_t* row = frame.GetRow(top + dy);
        for (int dx = firstX; dx < lastX; ++dx)
        {
            const int sx = dx * sprite.m_iWidth / dstWidth;
            // Rows are packed without padding, so an odd width starts every second row in
            // mid-byte: at width 5, row 1 begins with pixel 5, the high half of byte 2.
            const int i = sy * sprite.m_iWidth + sx;
            const int index = sprite.m_pPixels[i / 2] >> (4 * (i % 2)) & 15;
            if (index != 0)
                row[left + dx] = sprite.m_aPalette[index];
        }
    }
}

// Needs a non-null m_pDrawInfo, which DrawObjects tests before calling.
void CLumenforgeRenderer::DrawObject(const SLumenforgeScene& scene, const CViewProjection& view, int id, int x,
                                     int y, CFrameBuffer& frame) const
{
    const SGfxObjectInfo* info = scene.m_pDrawInfo(id, 0);
    // A zero highlight means not visible or hidden, so not even the marker or badge may appear.
    if (!info || info->m_byHighlight == 0)
        return;
    const int w = view.GetCellWidth();
    const int sx = view.ScreenX(x, y) + info->m_sOffsetX * w / SPRITE_CELL_WIDTH;
    const int sy = view.ScreenY(y) + info->m_sOffsetY * w / SPRITE_CELL_WIDTH;
    SLumenforgeSprite sprite;
    int top = sy;
    if (scene.m_pSprites && scene.m_pSprites->GetObjectSprite(*info, sprite))
    {
        DrawSprite(sprite, sx, sy, w, frame);
        // Top edge of what was drawn; badge, health bar and mark are stacked upwards from it.
        top = sy - sprite.m_iOffsetY * w / SPRITE_CELL_WIDTH;
    }
    else
    {
        // No picture: a marker standing on the point, in the owner's colour
        // or, for what no one owns, the colour of its kind.
        const int half = std::max(1, w / 6);
        const uint32_t colour = info->m_byPlayer != 0 ? PlayerColour(info->m_byPlayer - 1) : KindColour(info->m_byKind);
        frame.FillTriangle(sx - half, sy - half, sx, sy - 3 * half, sx + half, sy - half, colour);
        frame.FillTriangle(sx - half, sy - half, sx + half, sy - half, sx, sy, colour);
        top = sy - 3 * half;
    }
    const int unit = std::max(1, w / 8);
    if (info->m_byBadge != 0)
    {
        // The badge: a square in the player's colour over the picture, the
        // health bar under it, as long as its step.
        const int badgeTop = top - 3 * unit;
        // With cells of 32 a unit is 4: the badge starts 12 pixels above the picture and is 8
        // high, which leaves 4 for the bar. A health step of 6 gives a bar 12 long.
        frame.FillRect(sx - unit, badgeTop, sx + unit, badgeTop + 2 * unit, PlayerColour(info->m_byPlayer - 1));
        if (info->m_byHealthBar != 0)
            frame.FillRect(sx - 2 * unit, badgeTop + 2 * unit, sx - 2 * unit + info->m_byHealthBar * unit / 2,
                           badgeTop + 2 * unit + std::max(1, unit / 2), 0x30D030);
    }
    // Sits a full unit above the badge's top edge, so both can show together.
    if (info->m_byMark != 0)
        frame.FillTriangle(sx, top - 5 * unit, sx + unit, top - 4 * unit, sx - unit, top - 4 * unit, 0xF0D020);
}

// Goes from the top row down so that nearer rows cover farther ones. Within a row the static
// objects come first, then the moving ones, then the effects.
void CLumenforgeRenderer::DrawObjects(const SLumenforgeScene& scene, const CViewProjection& view,
                                      CFrameBuffer& frame) const
{
    const int width = view.GetMapWidth();
    if (width <= 0 || view.GetMapHeight() <= 0)
        return;
    const SRows rows = VisibleRows(view, frame.GetHeight(), OBJECT_MARGIN_ROWS);
    const int w = view.GetCellWidth();
    // Worked out anew for each row because of the half-cell shift; last is inclusive.
    auto columns = [&](int y, int& first, int& last) {
        const int shift = view.GetViewX() + y * (w / 2);
        first = std::max(FloorDiv(shift, w) - OBJECT_MARGIN_COLUMNS, 0);
        last = std::min(FloorDiv(shift + frame.GetWidth(), w) + OBJECT_MARGIN_COLUMNS, width - 1);
    };
    // Each effects system must get BeginFrame before its first BeginRow. The columns passed are
    // those of the first visible row.
    if (!scene.m_Effects.empty() && rows.m_iLast >= rows.m_iFirst)
    {
        int left = 0, right = 0;
        columns(rows.m_iFirst, left, right);
        for (IGfxEffects* effects : scene.m_Effects)
            effects->BeginFrame(left, rows.m_iFirst, right, rows.m_iLast, width - 1);
    }
    for (int y = rows.m_iFirst; y <= rows.m_iLast; ++y)
    {
        int first = 0, last = -1;
        columns(y, first, last);
        if (scene.m_pDrawInfo)
            for (const uint16_t* layer : {scene.m_pStaticIds, scene.m_pMovingIds})
                for (int x = first; layer && x <= last; ++x)
                    if (const int id = layer[x + y * width]; id != 0)
                        DrawObject(scene, view, id, x, y, frame);
        for (IGfxEffects* effects : scene.m_Effects)
            for (const SGfxEffectDraw* draw = effects->BeginRow(y); draw; draw = effects->NextInRow())
            {
                // A fresh record for each effect, so nothing is left over from the one before.
                SLumenforgeSprite sprite;
                if (!scene.m_pSprites || !scene.m_pSprites->GetEffectSprite(*draw, sprite))
                    continue;
                // Effects travel in the fixed world projection of 32 pixels
                // a cell; the view scales them to its own cells.
                const int worldX = int(std::lround(draw->m_fScreenX)) * w / SPRITE_CELL_WIDTH;
                // Rounded to whole world pixels before scaling: 100.6 becomes 101, which is 50 at
                // cells of 16. The view origin is already in scaled pixels, so it is subtracted
                // afterwards.
                const int worldY = int(std::lround(draw->m_fScreenY)) * w / SPRITE_CELL_WIDTH;
                DrawSprite(sprite, worldX - view.GetViewX(), worldY - view.GetViewY(), w, frame);
            }
    }
}

void CLumenforgeRenderer::DrawPanel(const SLumenforgeScene& scene, const CViewProjection& view,
                                    CFrameBuffer& frame) const
{
    frame.FillRect(0, 0, PANEL_WIDTH, frame.GetHeight(), PANEL_COLOUR);
    const int width = view.GetMapWidth(), height = view.GetMapHeight();
    if (width <= 0 || height <= 0)
        return;
    // May wrap a null pointer; the loop tests m_pCells before reading through it.
    const SCellBytes cells = CellsOf(scene, width);
    for (int my = 0; my < MINIMAP_SIZE; ++my)
    {
        // One cell is sampled per minimap pixel, so a larger map skips cells and a smaller one
        // repeats them; the result stays below the map height.
        const int y = my * height / MINIMAP_SIZE;
        for (int mx = 0; mx < MINIMAP_SIZE; ++mx)
        {
            const int x = mx * width / MINIMAP_SIZE;
            uint32_t colour = 0;
            // The callback's colour has priority, as three words in the order red, green, blue.
            // Where it gives null the ground colour is used, and without cells the pixel stays
            // black.
            if (const uint32_t* rgb = scene.m_pMiniMap ? scene.m_pMiniMap(x, y) : nullptr)
                colour = (rgb[0] & 0xFF) << 16 | (rgb[1] & 0xFF) << 8 | (rgb[2] & 0xFF);
            else if (scene.m_pCells)
                colour = GroundColours::Get(cells.Ground(x + y * width));
            if (scene.m_pCells)
                colour = ScaleColour(colour, int(CellBrightness(scene, x + y * width)));
            int sx = 0, sy = 0;
            MinimapToScreen(mx, my, sx, sy);
            frame.PutPixel(sx, sy, colour);
        }
    }
    // The view's outline: the cells at the screen's corners, on the minimap.
    const int right = frame.GetWidth() - 1, bottom = frame.GetHeight() - 1;
    // Starts at the panel's right edge, since the panel hides the map to its left. The corners go
    // round in order, so joining neighbours closes the outline.
    const uint32_t corners[4] = {view.GetClosestMapPoint(PANEL_WIDTH, 0), view.GetClosestMapPoint(right, 0),
                                 view.GetClosestMapPoint(right, bottom), view.GetClosestMapPoint(PANEL_WIDTH, bottom)};
    int px[4], py[4];
    for (int i = 0; i < 4; ++i)
    {
        const int mx = int(corners[i] & 0xFFFF) * MINIMAP_SIZE / width;
        const int my = int(corners[i] >> 16) * MINIMAP_SIZE / height;
        MinimapToScreen(mx, my, px[i], py[i]);
    }
    for (int i = 0; i < 4; ++i)
    {
        const int j = (i + 1) % 4;
        // Stepping along the longer axis leaves no gaps. Two corners on the same pixel give 0
        // steps, so the divisions below are skipped and a single pixel is drawn.
        const int steps = std::max(std::abs(px[j] - px[i]), std::abs(py[j] - py[i]));
        for (int s = 0; s <= steps; ++s)
        {
            const int x = steps ? px[i] + (px[j] - px[i]) * s / steps : px[i];
            const int y = steps ? py[i] + (py[j] - py[i]) * s / steps : py[i];
            frame.PutPixel(x, y, VIEW_OUTLINE_COLOUR);
        }
    }
}
