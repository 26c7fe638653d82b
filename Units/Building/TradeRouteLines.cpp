/*
 * Keeps one shared layer of trade lines and the id of the building they were drawn for; Show
 * replaces what was there, and Hide acts only for that same building.
 */
#include "Units/Building/TradeRouteLines.h"

#include "WorldCore/GridGeometry.h"
#include "WorldCore/WorldManager.h"

CTradeRouteLines& CTradeRouteLines::Get()
{
    static CTradeRouteLines s_Lines;
    return s_Lines;
}

void CTradeRouteLines::Show(int buildingId, int32_t from, int32_t destination, int32_t partner)
{
    const int width = g_WorldManager.GetWidth(), height = g_WorldManager.GetHeight();
    // The layer is made on first use and again when the map size differs from its own.
    if (!m_pLayer || m_pLayer->GetWidth() != width || m_pLayer->GetRowCount() != height)
        m_pLayer = std::make_unique<CHelperObjMap>(width, height);
    m_pLayer->ClearAll();
    m_iShownFor = buildingId;
    const int x = MapPosX(uint32_t(from)), y = MapPosY(uint32_t(from));
    for (const int32_t end : {destination, partner})
        if (end > 0)
            m_pLayer->SetLine(x, y, MapPosX(uint32_t(end)), MapPosY(uint32_t(end)));
}

void CTradeRouteLines::Hide(int buildingId)
{
    if (!m_pLayer || buildingId != m_iShownFor)
        return;
    m_pLayer->ClearAll();
    m_iShownFor = 0;
}
