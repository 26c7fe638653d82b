// The drawing engine on small fixtures: triangles, the projection and its
// inverse, sprites, ground colours, fog and the minimap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Lumenforge/FrameBuffer.h"
#include "platform/Lumenforge/FrameImage.h"
#include "platform/Lumenforge/GroundColours.h"
#include "platform/Lumenforge/IGfxEffects.h"
#include "platform/Lumenforge/ILumenforgeSprites.h"
#include "platform/Lumenforge/LumenforgeRenderer.h"
#include "platform/Lumenforge/ViewProjection.h"

namespace
{
// How often each pixel is covered by the triangles drawn through it.
struct SCoverage
{
    CFrameBuffer m_Scratch;
    std::vector<int> m_Count;
    SCoverage(int w, int h) : m_Scratch(w, h), m_Count(size_t(w * h), 0) {}
    void Add(int x0, int y0, int x1, int y1, int x2, int y2)
    {
        m_Scratch.Clear(0);
        m_Scratch.FillTriangle(x0, y0, x1, y1, x2, y2, 1);
        for (size_t i = 0; i < m_Count.size(); ++i)
            m_Count[i] += int(m_Scratch.GetPixels()[i]);
    }
    int At(int x, int y) const { return m_Count[size_t(y * m_Scratch.GetWidth() + x)]; }
};

TEST(FrameBufferTest, TrianglesOfTheCellsCoverEveryPixelOnce)
{
    for (const int w : {14, 24, 72})
    {
        const int h = w / 2;
        SCoverage coverage(6 * w, 6 * h);
        CViewProjection view;
        view.SetCellWidth(w);
        view.SetView(-2 * w, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
            {
                const int sx = view.ScreenX(x, y), sy = view.ScreenY(y);
                coverage.Add(sx, sy, sx + w, sy, sx + w / 2, sy + h);
                coverage.Add(sx, sy, sx + w / 2, sy + h, sx - w / 2, sy + h);
            }
        // Rows 0..5 of cells cover the screen band y 0..6h fully where the
        // columns reach; the middle third lies inside them all.
        for (int y = 0; y < 6 * h; ++y)
            for (int x = 2 * w; x < 4 * w; ++x)
                ASSERT_EQ(coverage.At(x, y), 1) << "cell width " << w << " at " << x << "," << y;
    }
}

TEST(FrameBufferTest, HashCoversSizeAndPixels)
{
    CFrameBuffer a(4, 2), b(2, 4), c(4, 2);
    EXPECT_NE(a.Hash(), b.Hash());
    EXPECT_EQ(a.Hash(), c.Hash());
    c.PutPixel(3, 1, 1);
    EXPECT_NE(a.Hash(), c.Hash());
    c.PutPixel(4, 1, 7);  // outside: ignored
    c.PutPixel(-1, 0, 7);
    EXPECT_EQ(c.GetPixel(3, 1), 1u);
    EXPECT_EQ(c.GetPixel(4, 1), 0u);
}

// The nearest cell point by looking at every cell of a small window.
uint32_t NearestByHand(const CViewProjection& view, int sx, int sy)
{
    long long best = -1;
    uint32_t result = 0;
    for (int y = 0; y < view.GetMapHeight(); ++y)
        for (int x = 0; x < view.GetMapWidth(); ++x)
        {
            const long long dx = sx - view.ScreenX(x, y), dy = sy - view.ScreenY(y);
            if (best < 0 || dx * dx + dy * dy < best)
            {
                best = dx * dx + dy * dy;
                result = uint32_t(y) << 16 | uint32_t(x);
            }
        }
    return result;
}

TEST(ViewProjectionTest, ClosestMapPointInvertsEveryCellsScreenPoint)
{
    struct SCase
    {
        int m_iCellWidth, m_iViewX, m_iViewY;
    };
    const SCase cases[] = {{14, 0, 0}, {24, -300, 40}, {72, 500, 700}, {24, 123, 77}, {14, -1000, 333}};
    const std::array<std::array<int, 2>, 7> cells = {
        {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {31, 0}, {0, 31}, {30, 33}}};
    for (const SCase& c : cases)
    {
        CViewProjection view;
        view.SetCellWidth(c.m_iCellWidth);
        view.SetMapSize(64, 64);
        view.SetView(c.m_iViewX, c.m_iViewY);
        for (const auto& cell : cells)
        {
            const uint32_t expected = uint32_t(cell[1]) << 16 | uint32_t(cell[0]);
            const int sx = view.ScreenX(cell[0], cell[1]), sy = view.ScreenY(cell[1]);
            EXPECT_EQ(view.GetClosestMapPoint(sx, sy), expected) << c.m_iCellWidth << " " << cell[0] << "," << cell[1];
            // A little off the point still finds the cell.
            EXPECT_EQ(view.GetClosestMapPoint(sx + c.m_iCellWidth / 4, sy - c.m_iCellWidth / 8), expected);
        }
    }
}

TEST(ViewProjectionTest, ClosestMapPointIsTheNearestCellPoint)
{
    CViewProjection view;
    view.SetCellWidth(24);
    view.SetMapSize(12, 10);
    view.SetView(-40, -20);
    auto distance = [&view](int sx, int sy, uint32_t cell) {
        const long long dx = sx - view.ScreenX(int(cell & 0xFFFF), int(cell >> 16));
        const long long dy = sy - view.ScreenY(int(cell >> 16));
        return dx * dx + dy * dy;
    };
    int checked = 0;
    for (int sy = -30; sy < 200; sy += 3)
        for (int sx = -100; sx < 320; sx += 5)
        {
            const uint32_t want = NearestByHand(view, sx, sy);
            const int wx = int(want & 0xFFFF), wy = int(want >> 16);
            // Off the map the answer is clamped; inside it is the nearest
            // point (either of two at a tie).
            if (wx == 0 || wy == 0 || wx == 11 || wy == 9)
                continue;
            ++checked;
            EXPECT_EQ(distance(sx, sy, view.GetClosestMapPoint(sx, sy)), distance(sx, sy, want)) << sx << "," << sy;
        }
    EXPECT_GT(checked, 500);
}

// A small world: flat cells of one ground type, everything seen.
struct SWorld
{
    int m_iWidth, m_iHeight;
    std::vector<uint8_t> m_Cells;
    std::vector<uint16_t> m_Statics, m_Moving;
    SWorld(int width, int height, uint8_t ground)
        : m_iWidth(width), m_iHeight(height), m_Cells(size_t(width * height) * 4, 0),
          m_Statics(size_t(width * height), 0), m_Moving(size_t(width * height), 0)
    {
        for (int i = 0; i < width * height; ++i)
            m_Cells[size_t(i) * 4 + 1] = ground;
    }
    uint8_t& Byte(int x, int y, int b) { return m_Cells[size_t(x + y * m_iWidth) * 4 + size_t(b)]; }
    SLumenforgeScene Scene()
    {
        SLumenforgeScene scene;
        scene.m_pCells = reinterpret_cast<const T_GFX_MAP_ELEMENT*>(m_Cells.data());
        scene.m_pStaticIds = m_Statics.data();
        scene.m_pMovingIds = m_Moving.data();
        return scene;
    }
    CViewProjection View(int cellWidth) const
    {
        CViewProjection view;
        view.SetCellWidth(cellWidth);
        view.SetMapSize(m_iWidth, m_iHeight);
        return view;
    }
};

// A point in the middle of the cell's down-pointing triangle.
void InsideDown(const CViewProjection& view, int x, int y, int& sx, int& sy)
{
    sx = view.ScreenX(x, y) + view.GetCellWidth() / 2;
    sy = view.ScreenY(y) + view.GetRowHeight() / 3;
}

TEST(LandscapeTest, EachGroundTypeShowsItsOwnColour)
{
    // One cell per ground class and a water type, flat, seen, no panel in the way.
    const uint8_t types[] = {0, 5, 8, 16, 28, 32, 48, 64, 80, 96, 144, 255};
    for (const uint8_t type : types)
    {
        SWorld world(8, 8, type);
        CViewProjection view = world.View(48);
        view.SetView(-CLumenforgeRenderer::PANEL_WIDTH - 48, 0);
        CFrameBuffer frame(640, 400);
        CLumenforgeRenderer().Draw(world.Scene(), view, frame);
        int sx = 0, sy = 0;
        InsideDown(view, 3, 3, sx, sy);
        EXPECT_EQ(frame.GetPixel(sx, sy), GroundColours::Get(type)) << int(type);
    }
    // Classes differ from one another, water from grass.
    EXPECT_NE(GroundColours::Get(0), GroundColours::Get(16));
    EXPECT_NE(GroundColours::Get(16), GroundColours::Get(32));
    EXPECT_NE(GroundColours::Get(0), GroundColours::Get(8));
}

TEST(LandscapeTest, HeightShadesFogDimsDarkLandTints)
{
    SWorld world(8, 8, 16);
    CViewProjection view = world.View(48);
    view.SetView(-CLumenforgeRenderer::PANEL_WIDTH - 48, 0);
    CLumenforgeRenderer renderer;
    auto pixelOf = [&](int x, int y, bool fog) {
        CFrameBuffer frame(640, 400);
        SLumenforgeScene scene = world.Scene();
        scene.m_bFog = fog;
        renderer.Draw(scene, view, frame);
        int sx = 0, sy = 0;
        InsideDown(view, x, y, sx, sy);
        return frame.GetPixel(sx, sy);
    };
    const uint32_t flat = pixelOf(3, 3, true);
    ASSERT_EQ(flat, GroundColours::Get(16));
    world.Byte(3, 3, 0) = 6;  // raised: its slope to the lower right is lit
    const uint32_t raised = pixelOf(3, 3, true);
    EXPECT_GT(raised & 0xFF00, flat & 0xFF00);
    world.Byte(3, 3, 0) = 0;
    world.Byte(4, 3, 0) = 6;  // its right neighbour raised: in the shade
    EXPECT_LT(pixelOf(3, 3, true) & 0xFF00, flat & 0xFF00);
    world.Byte(4, 3, 0) = 0;

    world.Byte(3, 3, 3) = 7 << 3 | 7;  // never seen: black, unless fog is off
    EXPECT_EQ(pixelOf(3, 3, true), 0u);
    EXPECT_EQ(pixelOf(3, 3, false), flat);
    world.Byte(3, 3, 3) = 3 << 3 | 3;  // explored: dimmed
    EXPECT_EQ(pixelOf(3, 3, true), ScaleColour(flat, CLumenforgeRenderer::FogBrightness(3)));
    world.Byte(3, 3, 3) = 0;
    world.Byte(3, 3, 2) = 0x40;
    const uint32_t dark = pixelOf(3, 3, true);
    EXPECT_NE(dark, flat);
    EXPECT_LT(dark >> 8 & 0xFF, flat >> 8 & 0xFF);  // darker, less green
}

TEST(LandscapeTest, FogFadesFromTheLevelShownBefore)
{
    SWorld world(8, 8, 16);
    world.Byte(3, 3, 3) = 0 << 3 | 7;  // now seen, shown before as never seen
    CViewProjection view = world.View(48);
    view.SetView(-CLumenforgeRenderer::PANEL_WIDTH - 48, 0);
    std::vector<uint32_t> greens;
    for (const int step : {0, 5, 10, 15})
    {
        SLumenforgeScene scene = world.Scene();
        scene.m_iFadingStep = step;
        CFrameBuffer frame(640, 400);
        CLumenforgeRenderer().Draw(scene, view, frame);
        int sx = 0, sy = 0;
        InsideDown(view, 3, 3, sx, sy);
        greens.push_back(frame.GetPixel(sx, sy) >> 8 & 0xFF);
    }
    EXPECT_EQ(greens.front(), 0u);
    EXPECT_EQ(greens.back(), GroundColours::Get(16) >> 8 & 0xFF);
    EXPECT_LT(greens[1], greens[2]);
}

// One sprite for every object and effect: 4 x 2 pixels, indices
// 0 1 2 3 / 4 5 0 6, point at its bottom middle.
class CFixtureSprites : public ILumenforgeSprites
{
public:
    CFixtureSprites()
    {
        for (int i = 0; i < 16; ++i)
            m_Sprite.m_aPalette[i] = 0x100000u * uint32_t(i) + 0x11u;
        m_Sprite.m_iWidth = 4;
        m_Sprite.m_iHeight = 2;
        m_Sprite.m_iOffsetX = 2;
        m_Sprite.m_iOffsetY = 2;
        m_Sprite.m_pPixels = m_Pixels.data();
    }
    bool GetObjectSprite(const SGfxObjectInfo& info, SLumenforgeSprite& out) override
    {
        out = m_Sprite;
        out.m_aPalette[1] = 0x010101u * info.m_wSprite;  // tells objects apart
        return true;
    }
    bool GetEffectSprite(const SGfxEffectDraw&, SLumenforgeSprite& out) override
    {
        out = m_Sprite;
        return true;
    }
    SLumenforgeSprite m_Sprite;
    std::array<uint8_t, 4> m_Pixels = {0x10, 0x32, 0x54, 0x60};
};

TEST(SpriteTest, PixelsLandWithTheirColoursAndIndexZeroIsTransparent)
{
    CFixtureSprites sprites;
    CFrameBuffer frame(16, 8);
    frame.Clear(0xABCDEF);
    CLumenforgeRenderer::DrawSprite(sprites.m_Sprite, 5, 4, 32, frame);
    const uint32_t bg = 0xABCDEF;
    const uint32_t* pal = sprites.m_Sprite.m_aPalette;
    const uint32_t want[2][4] = {{bg, pal[1], pal[2], pal[3]}, {pal[4], pal[5], bg, pal[6]}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frame.GetPixel(3 + x, 2 + y), want[y][x]) << x << "," << y;
    EXPECT_EQ(frame.GetPixel(2, 2), bg);
    EXPECT_EQ(frame.GetPixel(7, 3), bg);
    // Cells twice as wide: every pixel twice as wide and high.
    frame.Clear(bg);
    CLumenforgeRenderer::DrawSprite(sprites.m_Sprite, 8, 6, 64, frame);
    EXPECT_EQ(frame.GetPixel(4, 2), bg);
    EXPECT_EQ(frame.GetPixel(6, 2), pal[1]);
    EXPECT_EQ(frame.GetPixel(7, 3), pal[1]);
    EXPECT_EQ(frame.GetPixel(11, 5), pal[6]);
    EXPECT_EQ(frame.GetPixel(8, 4), bg);
}

TEST(SpriteTest, ASpriteHalfOffEachEdgeDrawsOnlyItsInside)
{
    // Drawn into a small frame, a sprite shows exactly the window of the
    // same sprite drawn into a frame with room around it.
    CFixtureSprites sprites;
    const int margin = 16;
    const int points[][2] = {{1, 4}, {15, 4}, {8, 1}, {8, 9}, {0, 0}, {17, 9}, {-3, 4}, {8, -1}, {-20, -20}};
    for (const int cellWidth : {14, 32, 72})
        for (const auto& p : points)
        {
            CFrameBuffer small(16, 8), large(16 + 2 * margin, 8 + 2 * margin);
            CLumenforgeRenderer::DrawSprite(sprites.m_Sprite, p[0], p[1], cellWidth, small);
            CLumenforgeRenderer::DrawSprite(sprites.m_Sprite, p[0] + margin, p[1] + margin, cellWidth, large);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(small.GetPixel(x, y), large.GetPixel(x + margin, y + margin))
                        << cellWidth << " at " << p[0] << "," << p[1];
        }
}

// Objects by id: record id's sprite number is the id itself.
std::array<SGfxObjectInfo, 8> g_Records;
SGfxObjectInfo* RecordOf(int id, int) { return id > 0 && id < 8 ? &g_Records[size_t(id)] : nullptr; }

TEST(ObjectLayerTest, RowsAreDrawnBackToFrontAndHiddenObjectsNotAtAll)
{
    for (int id = 1; id < 8; ++id)
    {
        g_Records[size_t(id)] = {};
        g_Records[size_t(id)].m_wSprite = uint16_t(id * 20);
        g_Records[size_t(id)].m_byHighlight = 1;
    }
    SWorld world(8, 8, 16);
    CFixtureSprites sprites;
    SLumenforgeScene scene = world.Scene();
    scene.m_pDrawInfo = RecordOf;
    scene.m_pSprites = &sprites;
    scene.m_bFog = false;
    CViewProjection view = world.View(32);
    view.SetView(-CLumenforgeRenderer::PANEL_WIDTH - 64, 0);
    // Sprite 1 stands on (3, 3): its point. A static and a unit on one cell:
    // the unit in front. A unit of the row below, half a cell left, drawn
    // later, covers the top row's pixel it shares.
    world.m_Statics[3 + 3 * 8] = 1;
    world.m_Moving[3 + 3 * 8] = 2;
    CFrameBuffer frame(640, 400);
    CLumenforgeRenderer renderer;
    renderer.Draw(scene, view, frame);
    const int sx = view.ScreenX(3, 3), sy = view.ScreenY(3);
    EXPECT_EQ(frame.GetPixel(sx - 1, sy - 2), 0x010101u * 40);
    world.m_Moving[3 + 3 * 8] = 0;
    renderer.Draw(scene, view, frame);
    EXPECT_EQ(frame.GetPixel(sx - 1, sy - 2), 0x010101u * 20);
    g_Records[1].m_byHighlight = 0;
    renderer.Draw(scene, view, frame);
    EXPECT_EQ(frame.GetPixel(sx - 1, sy - 2), GroundColours::Get(16));
    // Row order: an object one row further down whose picture reaches up
    // onto the same pixel wins over the one behind it.
    g_Records[1].m_byHighlight = 1;
    g_Records[3].m_sOffsetY = -16;  // drawn half a row higher
    g_Records[3].m_sOffsetX = 16;
    world.m_Moving[3 + 4 * 8] = 3;  // (3, 4): its point 16 left, 16 below (3, 3)
    renderer.Draw(scene, view, frame);
    const int ox = view.ScreenX(3, 4) + 16, oy = view.ScreenY(4) - 16;
    EXPECT_EQ(ox, sx);
    EXPECT_EQ(oy, sy);
    EXPECT_EQ(frame.GetPixel(sx - 1, sy - 2), 0x010101u * 60);
}

// Effects for one row: two draws at world points of the fixed projection.
class CRowEffects : public IGfxEffects
{
public:
    int BeginFrame(int left, int top, int right, int bottom, int) override
    {
        m_aiFrame[0] = left, m_aiFrame[1] = top, m_aiFrame[2] = right, m_aiFrame[3] = bottom;
        ++m_iFrames;
        return -1;
    }
    const SGfxEffectDraw* BeginRow(int y) override
    {
        m_Rows.push_back(y);
        m_iNext = 0;
        return y == 2 ? NextInRow() : nullptr;
    }
    const SGfxEffectDraw* NextInRow() override { return m_iNext < 1 ? &m_Draw[size_t(m_iNext++)] : nullptr; }
    std::array<SGfxEffectDraw, 1> m_Draw{};
    int m_iNext = 0, m_iFrames = 0;
    int m_aiFrame[4] = {};
    std::vector<int> m_Rows;
};

TEST(ObjectLayerTest, EffectsOfEveryRowAreDrawnAtTheirWorldPointScaled)
{
    SWorld world(8, 8, 16);
    CFixtureSprites sprites;
    CRowEffects effects;
    effects.m_Draw[0].m_eSource = SGfxEffectDraw::SOURCE_EFFECT;
    effects.m_Draw[0].m_fScreenX = 3 * 32 - 2 * 16;  // cell (3, 2) in the fixed projection
    effects.m_Draw[0].m_fScreenY = 2 * 16;
    SLumenforgeScene scene = world.Scene();
    scene.m_pSprites = &sprites;
    scene.m_Effects = {&effects};
    scene.m_bFog = false;
    for (const int cellWidth : {32, 64})
    {
        CViewProjection view = world.View(cellWidth);
        view.SetView(-CLumenforgeRenderer::PANEL_WIDTH - 64, 0);
        CFrameBuffer frame(640, 400);
        effects.m_Rows.clear();
        CLumenforgeRenderer().Draw(scene, view, frame);
        ASSERT_FALSE(effects.m_Rows.empty());
        EXPECT_EQ(effects.m_Rows.front(), 0);
        EXPECT_EQ(effects.m_Rows.back(), 7);
        // The sprite's bottom-right pixel (index 6) just left of and above the cell's point.
        const int px = view.ScreenX(3, 2), py = view.ScreenY(2);
        const int unit = cellWidth / 32;
        EXPECT_EQ(frame.GetPixel(px + unit * 2 - 1, py - 1), sprites.m_Sprite.m_aPalette[6])
            << cellWidth;
    }
    EXPECT_EQ(effects.m_iFrames, 2);
}

TEST(MinimapTest, ScreenPointsInvertTheGamesHitTest)
{
    // The game's hit test: my = y - 8; mx = x - 15 - (160 - my) / 2.
    for (int my = 0; my < 160; my += 7)
        for (int mx = 0; mx < 160; mx += 9)
        {
            int sx = 0, sy = 0;
            CLumenforgeRenderer::MinimapToScreen(mx, my, sx, sy);
            const int hy = sy - 8;
            const int hx = sx - 15 - (160 - hy) / 2;
            EXPECT_EQ(hx, mx);
            EXPECT_EQ(hy, my);
        }
}

uint32_t g_aMiniColour[3] = {0x12, 0x34, 0x56};
const uint32_t* MiniColour(int x, int y) { return x == 5 && y == 6 ? g_aMiniColour : nullptr; }

TEST(MinimapTest, CellsShowTheCallbacksColourOnThePanel)
{
    SWorld world(16, 16, 16);
    SLumenforgeScene scene = world.Scene();
    scene.m_pMiniMap = MiniColour;
    CViewProjection view = world.View(24);
    view.SetView(-CLumenforgeRenderer::PANEL_WIDTH, 0);
    CFrameBuffer frame(800, 600);
    CLumenforgeRenderer().Draw(scene, view, frame);
    // Cell (5, 6) of 16 covers minimap points 50..59 by 60..69.
    int sx = 0, sy = 0;
    CLumenforgeRenderer::MinimapToScreen(55, 65, sx, sy);
    EXPECT_EQ(frame.GetPixel(sx, sy), 0x123456u);
    CLumenforgeRenderer::MinimapToScreen(45, 65, sx, sy);
    EXPECT_EQ(frame.GetPixel(sx, sy), GroundColours::Get(16));
    // The plain panel beside the minimap, and no landscape under it.
    EXPECT_EQ(frame.GetPixel(2, 300), CLumenforgeRenderer::PANEL_COLOUR);
    EXPECT_EQ(frame.GetPixel(209, 590), CLumenforgeRenderer::PANEL_COLOUR);
    EXPECT_NE(frame.GetPixel(210, 100), CLumenforgeRenderer::PANEL_COLOUR);
}
}  // namespace

namespace
{
uint32_t Load32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(FrameImageTest, BitmapRowsArePaddedAndCountedBottomRowFirst)
{
    struct SCase
    {
        int m_iWidth, m_iRowBytes;
    };
    const SCase cases[] = {{800, 1600}, {801, 1604}, {1, 4}, {2, 4}, {3, 8}};
    for (const SCase& c : cases)
    {
        CFrameBuffer frame(c.m_iWidth, 3);
        frame.PutPixel(c.m_iWidth - 1, 2, 0xFFFFFF);  // bottom right, white
        frame.PutPixel(0, 0, 0xFF0000);               // top left, red
        const std::vector<uint8_t> bmp = FrameImage::EncodeBmp555(frame);
        ASSERT_EQ(FrameImage::BmpRowBytes(c.m_iWidth), c.m_iRowBytes);
        ASSERT_EQ(bmp.size(), size_t(54 + 3 * c.m_iRowBytes)) << c.m_iWidth;
        EXPECT_EQ(Load32(bmp, 2), bmp.size());
        EXPECT_EQ(Load32(bmp, 10), 54u);
        EXPECT_EQ(Load32(bmp, 18), uint32_t(c.m_iWidth));
        EXPECT_EQ(Load32(bmp, 34), uint32_t(3 * c.m_iRowBytes));
        EXPECT_EQ(bmp[28], 16);
        // The first stored row is the bottom one: its last pixel white.
        const size_t bottomRight = 54 + size_t(c.m_iWidth - 1) * 2;
        EXPECT_EQ(bmp[bottomRight] | bmp[bottomRight + 1] << 8, 0x7FFF);
        const size_t topLeft = 54 + 2 * size_t(c.m_iRowBytes);
        EXPECT_EQ(bmp[topLeft] | bmp[topLeft + 1] << 8, 0x7C00);
        // Padding bytes are zero.
        for (int pad = c.m_iWidth * 2; pad < c.m_iRowBytes; ++pad)
            EXPECT_EQ(bmp[54 + size_t(pad)], 0);
    }
    EXPECT_EQ(FrameImage::From555(FrameImage::To555(0xFFFFFF)), 0xFFFFFFu);
    EXPECT_EQ(FrameImage::From555(FrameImage::To555(0x000000)), 0u);
}
}  // namespace
