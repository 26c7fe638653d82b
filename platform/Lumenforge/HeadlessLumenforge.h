#pragma once
// The headless graphics library: no window, no drawing. It keeps what it
// is handed (layers, callbacks, fog steps), answers the position questions
// from a fixed projection, and records every call by name so that tests can
// see what the game asked.
//
// Projection: a cell (x, y) lies at world screen point
// (x * CELL_WIDTH - y * CELL_WIDTH / 2, y * ROW_HEIGHT); the view origin
// (SetView) is subtracted to give the screen point. Cells outside the map
// size given to SetGfxLayerAccess (or SetMapSize) fail.

#include <string>
#include <vector>

#include "platform/Lumenforge/ILumenforge.h"

class CHeadlessLumenforge : public ILumenforge
{
public:
    static constexpr int CELL_WIDTH = 32;
    static constexpr int ROW_HEIGHT = 16;

    CHeadlessLumenforge(int outputWidth = 1024, int outputHeight = 768);

    bool CanChangeGround(int x, int y, int groundType) override;
    void UpdateWorldPosition(int x, int y) override;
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

    // Test controls.
    void SetMapSize(int width, int height) { m_iMapWidth = width; m_iMapHeight = height; }
    void SetView(int originX, int originY) { m_iViewX = originX; m_iViewY = originY; }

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

private:
    void Record(const char* name, std::initializer_list<int> args);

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
};
