/*
 * Answers the calls of a graphics library without an output device: setters log a line and store
 * what they were given, and later calls work from that stored state. SetGfxLayerAccess supplies
 * the map size that bounds the position conversions and the mini map, so it has to come before
 * them. DrawMiniMap and DrawEffectRows pull their content from the registered callback and effects
 * object, and keep the result for reading afterwards.
 */
#include "platform/Lumenforge/HeadlessLumenforge.h"

#include <iterator>

CHeadlessLumenforge::CHeadlessLumenforge(int outputWidth, int outputHeight)
    : m_iOutputWidth(outputWidth), m_iOutputHeight(outputHeight)
{
}

// The name and its arguments are joined by single spaces, so UpdateWorldPosition(3, 4) is kept as
// "UpdateWorldPosition 3 4".
void CHeadlessLumenforge::Record(const char* name, std::initializer_list<int> args)
{
    std::string line = name;
    for (int a : args)
        line += ' ' + std::to_string(a);
    m_Calls.push_back(std::move(line));
}

bool CHeadlessLumenforge::CanChangeGround(int x, int y, int groundType)
{
    Record("CanChangeGround", {x, y, groundType});
    // Without a rule set, every change of ground is refused.
    return m_pGroundChangeRule && m_pGroundChangeRule(x, y, groundType);
}

void CHeadlessLumenforge::UpdateWorldPosition(int x, int y)
{
    Record("UpdateWorldPosition", {x, y});
}

void CHeadlessLumenforge::SetDarkLand(int x, int y, bool dark)
{
    Record("SetDarkLand", {x, y, dark ? 1 : 0});
}

int CHeadlessLumenforge::GetScreenOffsetsByMapIndices(int x, int y, int& screenX, int& screenY)
{
    // Outside the map the two outputs are left untouched, so the caller must look at the result
    // before using them.
    if (x < 0 || y < 0 || x >= m_iMapWidth || y >= m_iMapHeight)
        return ScreenResult::FAILED;
    // Each row lies half a cell further left than the one above, so the map is a slanted grid.
    // With an even CELL_WIDTH, cell (2, 2) starts one cell width from the world's origin. The view
    // position is then taken off.
    screenX = x * CELL_WIDTH - y * (CELL_WIDTH / 2) - m_iViewX;
    screenY = y * ROW_HEIGHT - m_iViewY;
    const bool inside = screenX >= 0 && screenY >= 0 && screenX < m_iOutputWidth && screenY < m_iOutputHeight;
    return inside ? ScreenResult::ON_SCREEN : ScreenResult::OFF_SCREEN;
}

void CHeadlessLumenforge::ConvertMapPositionToWorldScreenOffsets(int x, int y, float& worldX, float& worldY)
{
    // The same projection as in GetScreenOffsetsByMapIndices, but without the view position and
    // without a check against the map.
    worldX = float(x * CELL_WIDTH - y * (CELL_WIDTH / 2));
    worldY = float(y * ROW_HEIGHT);
}

// Reverses the projection: the view position is added back, the row is found first, and the column
// follows from it because the shift to the left depends on the row. Half a row and half a cell are
// added so that the division picks the nearest point, not the one before it.
uint32_t CHeadlessLumenforge::GetClosestMapPoint(int screenX, int screenY)
{
    const int worldX = screenX + m_iViewX;
    const int worldY = screenY + m_iViewY;
    int y = (worldY + ROW_HEIGHT / 2) / ROW_HEIGHT;
    if (worldY + ROW_HEIGHT / 2 < 0)
        y = 0;
    const int shifted = worldX + y * (CELL_WIDTH / 2) + CELL_WIDTH / 2;
    int x = shifted < 0 ? 0 : shifted / CELL_WIDTH;
    // Limited to the map's last column only when a map size is set; with a width of 0 the limit
    // would be -1.
    if (m_iMapWidth > 0 && x >= m_iMapWidth)
        x = m_iMapWidth - 1;
    if (m_iMapHeight > 0 && y >= m_iMapHeight)
        y = m_iMapHeight - 1;
    // The row sits in the high 16 bits and the column in the low ones: column 5, row 3 gives
    // 0x00030005.
    return uint32_t(y) << 16 | uint32_t(x);
}

void CHeadlessLumenforge::SetEffectSystemInterfacePtr(IGfxEffects* effects)
{
    Record("SetEffectSystemInterfacePtr", {effects ? 1 : 0});
    m_pEffects = effects;
}

void CHeadlessLumenforge::SetGfxLayerAccess(T_GFX_MAP_ELEMENT* cells, int width, int height)
{
    Record("SetGfxLayerAccess", {width, height});
    m_pGfxLayer = cells;
    m_iMapWidth = width;
    m_iMapHeight = height;
}

int CHeadlessLumenforge::DrawMiniMap()
{
    // Each cell starts as plain land, so cells for which the callback returns null keep that
    // colour and aren't counted.
    m_MiniMap.assign(size_t(m_iMapWidth) * size_t(m_iMapHeight), PLAIN_LAND);
    int coloured = 0;
    // The callback is tested in the loop condition, so without one the map stays plain and the
    // count is 0.
    for (int y = 0; m_pMiniMapCallback && y < m_iMapHeight; ++y)
        for (int x = 0; x < m_iMapWidth; ++x)
            if (const uint32_t* rgb = m_pMiniMapCallback(x, y))
            {
                // The callback's result is three separate values, red first, of which the low
                // bytes are used: {1, 2, 3} becomes 0x010203.
                m_MiniMap[size_t(y) * size_t(m_iMapWidth) + size_t(x)] = (rgb[0] & 0xFFu) << 16 | (rgb[1] & 0xFFu) << 8 |
                                                                         (rgb[2] & 0xFFu);
                ++coloured;
            }
    // Recorded after the loops, unlike in the other methods, because the count of coloured cells
    // is part of the line.
    Record("DrawMiniMap", {m_iMapWidth, m_iMapHeight, coloured});
    return coloured;
}

uint32_t CHeadlessLumenforge::GetMiniMapCell(int x, int y) const
{
    const size_t index = size_t(y) * size_t(m_iMapWidth) + size_t(x);
    // The size test covers a mini map not yet drawn, or drawn before the map grew. A negative x or
    // y makes the index above meaningless, but it is used only after these tests pass.
    if (x < 0 || y < 0 || x >= m_iMapWidth || y >= m_iMapHeight || index >= m_MiniMap.size())
        return PLAIN_LAND;
    return m_MiniMap[index];
}

void CHeadlessLumenforge::SetObjectLayerAccess(TObjectDrawCallback callback)
{
    Record("SetObjectLayerAccess", {callback ? 1 : 0});
    m_pObjectCallback = callback;
}

void CHeadlessLumenforge::SetMiniMapColorCallback(TMiniMapColourCallback callback)
{
    Record("SetMiniMapColorCallback", {callback ? 1 : 0});
    m_pMiniMapCallback = callback;
}

void CHeadlessLumenforge::SetIconCallbacks(TIconRowCallback rowSelect, TIconIterateCallback rowIterate)
{
    Record("SetIconCallbacks", {rowSelect ? 1 : 0, rowIterate ? 1 : 0});
    m_pIconRowSelect = rowSelect;
    m_pIconRowIterate = rowIterate;
}

void CHeadlessLumenforge::EnableIconLayer(bool enable)
{
    Record("EnableIconLayer", {enable ? 1 : 0});
    m_bIconLayer = enable;
}

void CHeadlessLumenforge::SetOwnerIDCallback(TOwnerIdCallback callback)
{
    Record("SetOwnerIDCallback", {callback ? 1 : 0});
    m_pOwnerCallback = callback;
}

void CHeadlessLumenforge::SetFoggingFadingStep(int step)
{
    Record("SetFoggingFadingStep", {step});
    m_iFadingStep = step;
}

void CHeadlessLumenforge::SetFoggingUpdateMode(int row)
{
    Record("SetFoggingUpdateMode", {row});
    m_iFogUpdateRow = row;
}

void CHeadlessLumenforge::SetFoggingRange(int firstRow, int lastRow)
{
    Record("SetFoggingRange", {firstRow, lastRow});
    m_iFogFirstRow = firstRow;
    m_iFogLastRow = lastRow;
}

SGfxColour CHeadlessLumenforge::GetPlayerColor(int colour)
{
    static constexpr SGfxColour PLAYER_COLOURS[] = {
        {200, 32, 32}, {40, 72, 220}, {40, 168, 56}, {232, 200, 40},
        {144, 56, 184}, {232, 128, 24}, {40, 184, 200}, {224, 224, 224},
    };
    // Colours outside 0..7 give a value-initialised SGfxColour instead of reading past the table.
    if (colour < 0 || colour >= int(std::size(PLAYER_COLOURS)))
        return {};
    return PLAYER_COLOURS[colour];
}

void CHeadlessLumenforge::SetCursorShape(int shape)
{
    Record("SetCursorShape", {shape});
    m_iCursorShape = shape;
}

void CHeadlessLumenforge::SetReloadCallback(TReloadCallback callback)
{
    Record("SetReloadCallback", {callback ? 1 : 0});
    m_pReloadCallback = callback;
}

const uint8_t* CHeadlessLumenforge::Rebuild(int load, int nameFlagB, int nameFlagC)
{
    Record("Rebuild", {load, nameFlagB, nameFlagC});
    return m_pReloadCallback ? m_pReloadCallback(load, nameFlagB, nameFlagC) : nullptr;
}

// The table grows to fit the index, so sprites may be registered in any order; skipped slots hold
// empty entries, and registering an index again replaces it. Only the pointers are stored, not the
// images behind them.
void CHeadlessLumenforge::Put(std::vector<SRegisteredSprite>& table, size_t index, const uint8_t* sprite,
                              const uint8_t* palette)
{
    if (table.size() <= index)
        table.resize(index + 1);
    table[index] = {sprite, palette};
}

void CHeadlessLumenforge::PutLandscapeObject(int number, const uint8_t* sprite, const uint8_t* palette)
{
    Record("PutLandscapeObject", {number, sprite ? 1 : 0, palette ? 1 : 0});
    // Landscape objects are numbered from 4096, so 4096 goes to slot 0 and 4100 to slot 4. A lower
    // number is logged but not stored.
    if (number >= 4096)
        Put(m_LandscapeObjects, size_t(number - 4096), sprite, palette);
}

void CHeadlessLumenforge::SetWave(int wave, int first, int count)
{
    // The wave number becomes part of the logged name, as in "SetIndexWave2 10 4". The temporary
    // string lives until Record returns, which has copied the text by then.
    Record(("SetIndexWave" + std::to_string(wave)).c_str(), {first, count});
    m_aWaves[size_t(wave)] = {first, count};
}

void CHeadlessLumenforge::SetIndexBorderstone(int first, int count)
{
    Record("SetIndexBorderstone", {first, count});
    m_Borderstone = {first, count};
}

void CHeadlessLumenforge::PutAccessoryIcon(int index, const uint8_t* sprite, const uint8_t* palette)
{
    Record("PutAccessoryIcon", {index, sprite ? 1 : 0, palette ? 1 : 0});
    if (index >= 0)
        Put(m_AccessoryIcons, size_t(index), sprite, palette);
}

void CHeadlessLumenforge::DrawBuilding(int id, int variant, int thirdImageFrame)
{
    // Goes to its own list instead of the call log. Any negative frame is stored as NO_FRAME, so
    // readers have one value to test for.
    m_DrawnBuildings.push_back({id, variant, thirdImageFrame < 0 ? SDrawnBuilding::NO_FRAME : thirdImageFrame});
}

int CHeadlessLumenforge::DrawEffectRows(int firstRow, int lastRow, int left, int right, int lastColumn)
{
    Record("DrawEffectRows", {firstRow, lastRow, left, right, lastColumn});
    // Cleared before the test for an effects object, so a call without one doesn't leave the
    // previous frame's effects behind.
    m_DrawnEffects.clear();
    if (!m_pEffects)
        return 0;
    // BeginFrame takes its bounds as left, first row, right, last row, a different order from this
    // method's own parameters.
    m_pEffects->BeginFrame(left, firstRow, right, lastRow, lastColumn);
    for (int y = firstRow; y <= lastRow; ++y)
    {
        // BeginRow yields the first effect of a row and NextInRow the following ones until null,
        // so the two must be called in this order for each row. Each draw is copied, so the list
        // doesn't depend on the pointer after the next call.
        for (const SGfxEffectDraw* draw = m_pEffects->BeginRow(y); draw; draw = m_pEffects->NextInRow())
            m_DrawnEffects.push_back(*draw);
    }
    return int(m_DrawnEffects.size());
}
