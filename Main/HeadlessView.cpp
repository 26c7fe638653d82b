#include "Main/HeadlessView.h"

#include <algorithm>

#include "Units/Building/Building.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/InputProcessor.h"
#include "logic/MinimapSettings.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

int CHeadlessView::GetCursorShape() const { return m_Lumenforge.GetCursorShape(); }

void CHeadlessView::SetCursorShape(int shape) { m_Lumenforge.SetCursorShape(shape); }

bool CHeadlessView::GetViewMapPosition(int& x, int& y) const
{
    if (!g_WorldManager.HasLayers())
        return false;
    // The cell comes back packed, x in the low 16 bits and y in the high 16: 0x00050003 is cell
    // (3, 5).
    const uint32_t point = m_Lumenforge.GetClosestMapPoint(m_Lumenforge.GetOutputWidth() / 2,
                                                           m_Lumenforge.GetOutputHeight() / 2);
    x = int(point & 0xFFFF);
    y = int(point >> 16);
    return true;
}

void CHeadlessView::RefreshMinimap()
{
    if (g_pMinimapSettings)
        g_pMinimapSettings->UpdateMinimapPlayerColours();
}

// Rows are sheared: each row down starts half a cell width further left. Cell (2, 1) therefore
// gives one and a half cell widths across and one row height down.
void CHeadlessView::MoveTo(int x, int y)
{
    m_iCellX = x;
    m_iCellY = y;
    m_Lumenforge.SetView(x * CHeadlessLumenforge::CELL_WIDTH - y * (CHeadlessLumenforge::CELL_WIDTH / 2),
                         y * CHeadlessLumenforge::ROW_HEIGHT);
}

CHeadlessView::SPoint CHeadlessView::ScreenPointOf(int x, int y) const
{
    SPoint point;
    // Outside the map the stand-in gives no point; the projection is the same.
    if (m_Lumenforge.GetScreenOffsetsByMapIndices(x, y, point.m_iX, point.m_iY) == ScreenResult::FAILED)
    {
        // Must follow the same shear as MoveTo, here counted from the stored corner cell.
        point.m_iX = (x - m_iCellX) * CHeadlessLumenforge::CELL_WIDTH -
                     (y - m_iCellY) * (CHeadlessLumenforge::CELL_WIDTH / 2);
        point.m_iY = (y - m_iCellY) * CHeadlessLumenforge::ROW_HEIGHT;
    }
    point.m_iX = std::clamp(point.m_iX, 0, m_Lumenforge.GetOutputWidth() - 1);
    point.m_iY = std::clamp(point.m_iY, 0, m_Lumenforge.GetOutputHeight() - 1);
    return point;
}

void CHeadlessView::MoveMouseTo(int x, int y) const
{
    const SPoint point = ScreenPointOf(x, y);
    GetInputProcessor().SetMouseScreenPosition(point.m_iX, point.m_iY);
}

int32_t CHeadlessView::GetScreenPoint(int x, int y) const
{
    const SPoint point = ScreenPointOf(x, y);
    return int32_t(uint32_t(point.m_iY & 0x7FFF) << 16 | uint32_t(point.m_iX & 0xFFFF));
}

void CHeadlessView::DrawObject(int id) const
{
    const SGfxObjectInfo* info = GetEntityDrawInfoById(id, 0);
    // Only a building's record carries the building's pictures.
    if (info && info->m_byKind == EntityKind::BUILDING)
    {
        const auto& building = static_cast<const SBuildingDrawInfo&>(*info);
        m_Lumenforge.DrawBuilding(id, building.m_byVariant, building.m_sThirdImageFrame);
    }
}

void CHeadlessView::Draw() const
{
    if (!g_WorldManager.HasLayers() || !g_pMapObjectMgr)
        return;
    const int width = g_WorldManager.GetWidth();
    const int rows = m_Lumenforge.GetOutputHeight() / CHeadlessLumenforge::ROW_HEIGHT;
    // The width bounds the rows too, so the map is taken as square. With width 64, corner row 50
    // and 20 rows, rows 50 to 63 are walked.
    const int firstRow = std::clamp(m_iCellY, 0, width - 1);
    const int lastRow = std::clamp(m_iCellY + rows - 1, 0, width - 1);
    // Left above right means that no cell was seen; the effects are then skipped.
    int left = width, right = -1;
    m_Lumenforge.BeginObjectPass();
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 0; x < width; ++x)
        {
            int screenX = 0, screenY = 0;
            if (m_Lumenforge.GetScreenOffsetsByMapIndices(x, y, screenX, screenY) != ScreenResult::ON_SCREEN)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            const int cell = g_WorldManager.GetCellIndex(x, y);
            // The static object is drawn before the moving one; id 0 is an empty place.
            for (const int id : {g_WorldManager.GetStaticObjectId(cell), g_WorldManager.GetMovingEntityId(cell)})
                if (id != 0)
                    DrawObject(id);
        }
    if (right >= left)
        m_Lumenforge.DrawEffectRows(firstRow, lastRow, left, right, right);
    if (g_pGameInfoRecord)
        g_pGameInfoRecord->m_byFrameDrawn = 1;
}
