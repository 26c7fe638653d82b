#pragma once
// One frame of the running game as the window shows it, drawn by the
// graphics library's engine from the world's layers: the render layer, the
// two object id layers with the objects' draw records, the cell owners for
// the border dots, the minimap's cell colours and the effects handed to the
// graphics library. It reads the world and writes nothing of it, so
// drawing any number of frames at any view leaves the game as it was.

#include <cstdint>

#include "platform/Lumenforge/FrameBuffer.h"
#include "platform/Lumenforge/LumenforgeRenderer.h"
#include "platform/Lumenforge/ViewProjection.h"

class IGfxEffects;
class ILumenforgeSprites;

class CGameFrame
{
public:
    // The view: the cell width in pixels and the cell at the top left of
    // the landscape beside the panel.
    void SetCellWidth(int pixels) { m_View.SetCellWidth(pixels); }
    void SetViewCell(int x, int y);
    void SetSelection(int left, int top, int right, int bottom);
    void ClearSelection() { m_bSelection = false; }
    void SetEffects(IGfxEffects* effects) { m_pEffects = effects; }
    void SetSprites(ILumenforgeSprites* sprites) { m_pSprites = sprites; }
    void SetFadingStep(int step) { m_iFadingStep = step; }

    // Draws the world as it stands into the frame (of the frame's size);
    // without a world, the empty panel.
    void Draw(CFrameBuffer& frame);
    const CViewProjection& GetView() const { return m_View; }
    const CLumenforgeRenderer& GetRenderer() const { return m_Renderer; }
    CLumenforgeRenderer& GetRenderer() { return m_Renderer; }

private:
    CViewProjection m_View;
    CLumenforgeRenderer m_Renderer;
    int m_iViewCellX = 0;
    int m_iViewCellY = 0;
    bool m_bSelection = false;
    int m_aiSelection[4] = {};
    IGfxEffects* m_pEffects = nullptr;
    ILumenforgeSprites* m_pSprites = nullptr;
    int m_iFadingStep = 15;
};
