#pragma once
// The graphics library as the game logic calls it: questions about ground
// changes, screen positions of map cells, and the setters through which the
// running game hands over its layers, callbacks and fog display steps.
// Reached through g_pLumenforge, which may be null: callers then make no call.

#include <cstdint>

struct T_GFX_MAP_ELEMENT;
class IGfxEffects;

// What the library draws for one object, filled by IEntity::GetDrawInfo.
struct SGfxObjectInfo
{
    uint16_t m_wSprite = 0;        // animation (job define or sprite number)
    uint8_t m_byFrame = 0;
    uint8_t m_byDirection = 0;
    uint8_t m_byStepRemainder = 0;  // part of a cell step still to go, in 1/256
    uint8_t m_byKind = 0;           // entity kind
    uint8_t m_byPlayer = 0;
    uint8_t m_byHighlight = 0;      // non-zero: visible and not hidden
    uint8_t m_byBadge = 0;          // icon over a selected unit, 0 none
    uint8_t m_byHealthBar = 0;      // health bar step under the badge, 0 none
    uint8_t m_byMark = 0;           // mark icon over the unit, 0 none
    int16_t m_sOffsetX = 0;         // extra drawing offset, in drawing units
    int16_t m_sOffsetY = 0;
};

// One of the library's colours.
struct SGfxColour
{
    uint8_t m_byRed = 0;
    uint8_t m_byGreen = 0;
    uint8_t m_byBlue = 0;
};

// Results of GetScreenOffsetsByMapIndices.
namespace ScreenResult
{
constexpr int FAILED = 0;      // no such cell, or no view
constexpr int OFF_SCREEN = 1;  // computed, outside the output area
constexpr int ON_SCREEN = 3;   // computed, inside the output area
}  // namespace ScreenResult

using TObjectDrawCallback = SGfxObjectInfo* (*)(int entityId, int unused);
using TMiniMapColourCallback = const uint32_t* (*)(int x, int y);
using TIconRowCallback = void (*)(int row);
using TIconIterateCallback = int (*)(int* x, int* icon);
using TOwnerIdCallback = int (*)(int x, int y);
using TGroundChangeRule = bool (*)(int x, int y, int groundType);
// Called after the library has rebuilt itself (load, two name flags); the
// graphics-set manager registers its interface-graphics switch here.
using TReloadCallback = const uint8_t* (*)(int load, int nameFlagB, int nameFlagC);

class ILumenforge
{
public:
    virtual ~ILumenforge() = default;

    // Whether the cell may take the ground type: answered with the rule the
    // game hands over (SetGroundChangeRule), false before it has.
    virtual bool CanChangeGround(int x, int y, int groundType) = 0;
    // Told after a cell's ground or height changed.
    virtual void UpdateWorldPosition(int x, int y) = 0;
    // Told after a cell turned dark or green again.
    virtual void SetDarkLand(int x, int y, bool dark) = 0;
    // The cell's position on the screen; one of ScreenResult.
    virtual int GetScreenOffsetsByMapIndices(int x, int y, int& screenX, int& screenY) = 0;
    // The cell's position in world screen coordinates (no view offset).
    virtual void ConvertMapPositionToWorldScreenOffsets(int x, int y, float& worldX, float& worldY) = 0;
    virtual int GetOutputWidth() = 0;
    virtual int GetOutputHeight() = 0;
    // The map cell (x in the low, y in the high 16 bits) nearest a screen point.
    virtual uint32_t GetClosestMapPoint(int screenX, int screenY) = 0;

    virtual void SetEffectSystemInterfacePtr(IGfxEffects* effects) = 0;
    virtual void SetGfxLayerAccess(T_GFX_MAP_ELEMENT* cells, int width, int height) = 0;
    virtual void SetObjectLayerAccess(TObjectDrawCallback callback) = 0;
    virtual void SetMiniMapColorCallback(TMiniMapColourCallback callback) = 0;
    virtual void SetIconCallbacks(TIconRowCallback rowSelect, TIconIterateCallback rowIterate) = 0;
    virtual void EnableIconLayer(bool enable) = 0;
    virtual void SetOwnerIDCallback(TOwnerIdCallback callback) = 0;
    // The simulation's ground-change rule: whether a ground change is
    // allowed decides the game, so no library decides it on its own.
    virtual void SetGroundChangeRule(TGroundChangeRule rule) = 0;

    virtual void SetFoggingFadingStep(int step) = 0;
    virtual void SetFoggingUpdateMode(int row) = 0;
    virtual void SetFoggingRange(int firstRow, int lastRow) = 0;

    // Graphics mode: 0 unknown, 1 or 2 the two 16-bit pixel formats.
    virtual int GetGfxMode() = 0;
    // True when the library works with 4444 palettes.
    virtual bool Uses4444Palettes() = 0;
    // True while the library runs the front end's interface mode.
    virtual bool IsGuiMode() = 0;
    virtual float GetCurrentZoomFactor() = 0;
    // The colour of a player colour number 0..7 (a player's map player
    // number); black for any other number.
    virtual SGfxColour GetPlayerColor(int colour) = 0;
    virtual void SetCursorShape(int shape) = 0;
    virtual int GetCursorShape() = 0;
    virtual void SetReloadCallback(TReloadCallback callback) = 0;

    // Landscape objects are numbered from 4096; the wave and border-stone
    // ranges name (first number, count) among them.
    virtual void PutLandscapeObject(int number, const uint8_t* sprite, const uint8_t* palette) = 0;
    virtual void SetIndexWave1(int first, int count) = 0;
    virtual void SetIndexWave2(int first, int count) = 0;
    virtual void SetIndexWave3(int first, int count) = 0;
    virtual void SetIndexWave4(int first, int count) = 0;
    virtual void SetIndexWave5(int first, int count) = 0;
    virtual void SetIndexWave6(int first, int count) = 0;
    virtual void SetIndexWave7(int first, int count) = 0;
    virtual void SetIndexWave8(int first, int count) = 0;
    virtual void SetIndexWave9(int first, int count) = 0;
    virtual void SetIndexWave10(int first, int count) = 0;
    virtual void SetIndexWave11(int first, int count) = 0;
    virtual void SetIndexWave12(int first, int count) = 0;
    virtual void SetIndexWave13(int first, int count) = 0;
    virtual void SetIndexWave14(int first, int count) = 0;
    virtual void SetIndexWave15(int first, int count) = 0;
    virtual void SetIndexWave16(int first, int count) = 0;
    virtual void SetIndexBorderstone(int first, int count) = 0;
    virtual void PutAccessoryIcon(int index, const uint8_t* sprite, const uint8_t* palette) = 0;
};

// The program's graphics library; null when there is none.
extern ILumenforge* g_pLumenforge;
