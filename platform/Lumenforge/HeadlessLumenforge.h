#pragma once
// The headless graphics library: no window, no drawing. It keeps what it
// is handed (layers, callbacks, fog steps), answers the position questions
// from a fixed projection, and records every call by name so that tests can
// see what the game asked.
//
// Projection: a cell (x, y) lies at world screen point
// (x * CELL_WIDTH - y * CELL_WIDTH / 2, y * ROW_HEIGHT), whatever the view
// and zoom, so that effect flight times computed from it are the same on
// every machine; the view origin (SetView) is subtracted to give the screen
// point. Cells outside the map size given to SetGfxLayerAccess (or
// SetMapSize) fail.

#include <array>
#include <string>
#include <vector>

#include "platform/Lumenforge/IGfxEffects.h"
#include "platform/Lumenforge/ILumenforge.h"

class CHeadlessLumenforge : public ILumenforge
{
public:
    static constexpr int CELL_WIDTH = 32;
    static constexpr int ROW_HEIGHT = 16;

    CHeadlessLumenforge(int outputWidth = 1024, int outputHeight = 768);

    bool CanChangeGround(int x, int y, int groundType) override;
    void UpdateWorldPosition(int x, int y) override;
    void SetDarkLand(int x, int y, bool dark) override;
    int GetScreenOffsetsByMapIndices(int x, int y, int& screenX, int& screenY) override;
    void ConvertMapPositionToWorldScreenOffsets(int x, int y, float& worldX, float& worldY) override;
    int GetOutputWidth() override { return m_iOutputWidth; }
    int GetOutputHeight() override { return m_iOutputHeight; }
    uint32_t GetClosestMapPoint(int screenX, int screenY) override;

    void SetEffectSystemInterfacePtr(IGfxEffects* effects) override;
    void SetGfxLayerAccess(T_GFX_MAP_ELEMENT* cells, int width, int height) override;
    void SetObjectLayerAccess(TObjectDrawCallback callback) override;
    void SetMiniMapColorCallback(TMiniMapColourCallback callback) override;
    void SetIconCallbacks(TIconRowCallback rowSelect, TIconIterateCallback rowIterate) override;
    void EnableIconLayer(bool enable) override;
    void SetOwnerIDCallback(TOwnerIdCallback callback) override;
    void SetGroundChangeRule(TGroundChangeRule rule) override { m_pGroundChangeRule = rule; }

    void SetFoggingFadingStep(int step) override;
    void SetFoggingUpdateMode(int row) override;
    void SetFoggingRange(int firstRow, int lastRow) override;

    int GetGfxMode() override { return m_iGfxMode; }
    bool Uses4444Palettes() override { return m_b4444Palettes; }
    bool IsGuiMode() override { return m_bGuiMode; }
    float GetCurrentZoomFactor() override { return m_fZoom; }
    // From a fixed table of eight colours.
    SGfxColour GetPlayerColor(int colour) override;
    void SetCursorShape(int shape) override;
    int GetCursorShape() override { return m_iCursorShape; }
    void SetReloadCallback(TReloadCallback callback) override;

    void PutLandscapeObject(int number, const uint8_t* sprite, const uint8_t* palette) override;
    void SetIndexWave1(int first, int count) override { SetWave(1, first, count); }
    void SetIndexWave2(int first, int count) override { SetWave(2, first, count); }
    void SetIndexWave3(int first, int count) override { SetWave(3, first, count); }
    void SetIndexWave4(int first, int count) override { SetWave(4, first, count); }
    void SetIndexWave5(int first, int count) override { SetWave(5, first, count); }
    void SetIndexWave6(int first, int count) override { SetWave(6, first, count); }
    void SetIndexWave7(int first, int count) override { SetWave(7, first, count); }
    void SetIndexWave8(int first, int count) override { SetWave(8, first, count); }
    void SetIndexWave9(int first, int count) override { SetWave(9, first, count); }
    void SetIndexWave10(int first, int count) override { SetWave(10, first, count); }
    void SetIndexWave11(int first, int count) override { SetWave(11, first, count); }
    void SetIndexWave12(int first, int count) override { SetWave(12, first, count); }
    void SetIndexWave13(int first, int count) override { SetWave(13, first, count); }
    void SetIndexWave14(int first, int count) override { SetWave(14, first, count); }
    void SetIndexWave15(int first, int count) override { SetWave(15, first, count); }
    void SetIndexWave16(int first, int count) override { SetWave(16, first, count); }
    void SetIndexBorderstone(int first, int count) override;
    void PutAccessoryIcon(int index, const uint8_t* sprite, const uint8_t* palette) override;

    // A (first number, count) range handed to the library.
    struct SIndexRange
    {
        int m_iFirst = 0;
        int m_iCount = 0;
    };
    struct SRegisteredSprite
    {
        const uint8_t* m_pSprite = nullptr;
        const uint8_t* m_pPalette = nullptr;
    };

    // Test controls.
    void SetMapSize(int width, int height) { m_iMapWidth = width; m_iMapHeight = height; }
    void SetView(int originX, int originY) { m_iViewX = originX; m_iViewY = originY; }
    void SetGfxMode(int mode) { m_iGfxMode = mode; }
    void Set4444Palettes(bool uses) { m_b4444Palettes = uses; }
    void SetGuiMode(bool gui) { m_bGuiMode = gui; }
    void SetZoomFactor(float zoom) { m_fZoom = zoom; }
    // Calls the registered reload callback as the library does after a
    // rebuild; none registered: null.
    const uint8_t* Rebuild(int load, int nameFlagB, int nameFlagC);
    // One draw pass of the effects over the cell rows first to last, the
    // cell columns left to right and the last column; returns the number
    // of effects drawn, and records them for GetDrawnEffects.
    int DrawEffectRows(int firstRow, int lastRow, int left, int right, int lastColumn);

    // A building as the last object pass drew it: the entity, its
    // record's variant and the frame of its third picture (NO_FRAME: the
    // picture not shown).
    struct SDrawnBuilding
    {
        static constexpr int NO_FRAME = -1;
        int m_iId = 0;
        int m_iVariant = 0;
        int m_iThirdImageFrame = NO_FRAME;
    };
    // A pass over the object layer begins: the buildings of the last one
    // are forgotten.
    void BeginObjectPass() { m_DrawnBuildings.clear(); }
    // One building of the pass, drawn from its record; a negative frame
    // leaves the third picture out.
    void DrawBuilding(int id, int variant, int thirdImageFrame);
    const std::vector<SDrawnBuilding>& GetDrawnBuildings() const { return m_DrawnBuildings; }

    // One pass of the minimap over every cell of the map size, as the
    // library draws it: the registered callback's colour of each cell, row
    // by row; returns the number of cells with a colour (0 without a
    // callback), and records the picture for GetMiniMapCell.
    int DrawMiniMap();
    // 0xRRGGBB of a drawn cell, PLAIN_LAND where the callback gave none.
    static constexpr uint32_t PLAIN_LAND = 0xFF000000u;
    uint32_t GetMiniMapCell(int x, int y) const;

    // One line per call: the operation's name and its integer arguments.
    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }

    T_GFX_MAP_ELEMENT* GetGfxLayer() const { return m_pGfxLayer; }
    TObjectDrawCallback GetObjectLayerAccess() const { return m_pObjectCallback; }
    TMiniMapColourCallback GetMiniMapColorCallback() const { return m_pMiniMapCallback; }
    TOwnerIdCallback GetOwnerIDCallback() const { return m_pOwnerCallback; }
    TGroundChangeRule GetGroundChangeRule() const { return m_pGroundChangeRule; }
    IGfxEffects* GetEffectSystem() const { return m_pEffects; }
    bool IsIconLayerEnabled() const { return m_bIconLayer; }
    int GetFoggingFadingStep() const { return m_iFadingStep; }
    int GetFoggingUpdateMode() const { return m_iFogUpdateRow; }
    int GetFoggingFirstRow() const { return m_iFogFirstRow; }
    int GetFoggingLastRow() const { return m_iFogLastRow; }
    TReloadCallback GetReloadCallback() const { return m_pReloadCallback; }
    // Index 1 to 16 for the waves.
    SIndexRange GetWaveRange(int wave) const { return m_aWaves[size_t(wave)]; }
    SIndexRange GetBorderstoneRange() const { return m_Borderstone; }
    // Landscape objects by number - 4096, accessory icons by index.
    const std::vector<SRegisteredSprite>& GetLandscapeObjects() const { return m_LandscapeObjects; }
    const std::vector<SRegisteredSprite>& GetAccessoryIcons() const { return m_AccessoryIcons; }
    const std::vector<SGfxEffectDraw>& GetDrawnEffects() const { return m_DrawnEffects; }

private:
    void Record(const char* name, std::initializer_list<int> args);
    void SetWave(int wave, int first, int count);
    static void Put(std::vector<SRegisteredSprite>& table, size_t index, const uint8_t* sprite,
                    const uint8_t* palette);

    int m_iOutputWidth;
    int m_iOutputHeight;
    int m_iMapWidth = 0;
    int m_iMapHeight = 0;
    int m_iViewX = 0;
    int m_iViewY = 0;
    std::vector<std::string> m_Calls;

    T_GFX_MAP_ELEMENT* m_pGfxLayer = nullptr;
    TObjectDrawCallback m_pObjectCallback = nullptr;
    TMiniMapColourCallback m_pMiniMapCallback = nullptr;
    TIconRowCallback m_pIconRowSelect = nullptr;
    TIconIterateCallback m_pIconRowIterate = nullptr;
    TOwnerIdCallback m_pOwnerCallback = nullptr;
    TGroundChangeRule m_pGroundChangeRule = nullptr;
    IGfxEffects* m_pEffects = nullptr;
    bool m_bIconLayer = false;
    int m_iFadingStep = 0;
    int m_iFogUpdateRow = 0;
    int m_iFogFirstRow = 0;
    int m_iFogLastRow = 0;

    int m_iGfxMode = 2;
    bool m_b4444Palettes = false;
    bool m_bGuiMode = false;
    float m_fZoom = 1.0f;
    int m_iCursorShape = 0;
    TReloadCallback m_pReloadCallback = nullptr;
    std::array<SIndexRange, 17> m_aWaves{};
    SIndexRange m_Borderstone;
    std::vector<SRegisteredSprite> m_LandscapeObjects;
    std::vector<SRegisteredSprite> m_AccessoryIcons;
    std::vector<SGfxEffectDraw> m_DrawnEffects;
    std::vector<SDrawnBuilding> m_DrawnBuildings;  // the last object pass
    std::vector<uint32_t> m_MiniMap;  // the last pass, row by row
};
