/*
 * Gathers the world's layers, sprites, effects and selection into a scene and has the renderer
 * draw it through the view. The setters only store values, which show at the next Draw.
 */
#include "Main/GameFrame.h"

#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/MinimapCells.h"

namespace
{
// A cell outside the map has owner 0; its index is never computed.
int CellOwner(int x, int y)
{
    return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(x, y)) : 0;
}
}  // namespace

void CGameFrame::SetViewCell(int x, int y)
{
    m_iViewCellX = x;
    m_iViewCellY = y;
}

void CGameFrame::SetSelection(int left, int top, int right, int bottom)
{
    m_bSelection = true;
    m_aiSelection[0] = left;
    m_aiSelection[1] = top;
    m_aiSelection[2] = right;
    m_aiSelection[3] = bottom;
}

void CGameFrame::Draw(CFrameBuffer& frame)
{
    SLumenforgeScene scene;
    if (g_WorldManager.HasLayers())
    {
        m_View.SetMapSize(g_WorldManager.GetWidth(), g_WorldManager.GetHeight());
        scene.m_pCells = g_WorldManager.GetRenderLayer()->GetCells();
        scene.m_pStaticIds = g_WorldManager.GetStaticObjectLayer()->GetCells();
        scene.m_pMovingIds = g_WorldManager.GetMovingEntityLayer()->GetCells();
        scene.m_pOwner = CellOwner;
        scene.m_pMiniMap = CMinimapCells::GetMiniMapCellColour;
        // Without the object manager the scene still gets its id layers, but no lookup for draw
        // records.
        if (g_pMapObjectMgr)
            scene.m_pDrawInfo = GetEntityDrawInfoById;
        if (m_pEffects)
            scene.m_Effects.push_back(m_pEffects);
    }
    else
        m_View.SetMapSize(0, 0);
    // The landscape begins right of the panel.
    m_View.SetViewToCell(m_iViewCellX, m_iViewCellY);
    // This must follow SetViewToCell, which places the view afresh from the cell; the panel's
    // width is thus taken off once per frame and does not add up.
    m_View.SetView(m_View.GetViewX() - CLumenforgeRenderer::PANEL_WIDTH, m_View.GetViewY());
    scene.m_pSprites = m_pSprites;
    scene.m_iFadingStep = m_iFadingStep;
    scene.m_bSelection = m_bSelection;
    for (int i = 0; i < 4; ++i)
        scene.m_aiSelection[i] = m_aiSelection[i];
    m_Renderer.Draw(scene, m_View, frame);
}
