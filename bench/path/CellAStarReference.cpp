#include "bench/path/CellAStarReference.h"

#include <functional>
#include <queue>
#include <utility>

#include "MapObjects/GridGeometry.h"
#include "MapObjects/GroundTypes.h"
#include "MapObjects/WorldManager.h"

void CCellAStarReference::Load()
{
    m_iWidth = g_WorldManager.GetWidth();
    const int cells = g_WorldManager.GetCellCount();
    m_abyStep.assign(size_t(cells), 0);
    for (int c = 0; c < cells; ++c)
    {
        const uint8_t ground = g_WorldManager.GetGroundType(c);
        if (g_WorldManager.HasFlag(c, CellFlag::BLOCKED) || GroundType::IsWater(ground))
            continue;
        m_abyStep[size_t(c)] = (GroundType::GetProperty(ground) & GroundType::SLOW) ? 2 : 1;
    }
    m_aiCost.assign(size_t(cells), 0);
    m_auStamp.assign(size_t(cells), 0);
    m_auClosed.assign(size_t(cells), 0);
    m_uSearch = 0;
}

int CCellAStarReference::FindPath(int sx, int sy, int gx, int gy)
{
    ++m_uSearch;
    using SItem = std::pair<int, int>;  // (f, cell)
    std::priority_queue<SItem, std::vector<SItem>, std::greater<SItem>> open;
    const int start = sx + sy * m_iWidth;
    const int goal = gx + gy * m_iWidth;
    m_aiCost[size_t(start)] = 0;
    m_auStamp[size_t(start)] = m_uSearch;
    open.push({GetHexDistance(gx - sx, gy - sy), start});
    while (!open.empty())
    {
        const int cell = open.top().second;
        open.pop();
        if (m_auClosed[size_t(cell)] == m_uSearch)
            continue;
        m_auClosed[size_t(cell)] = m_uSearch;
        if (cell == goal)
            return m_aiCost[size_t(cell)];
        const int x = cell % m_iWidth;
        const int y = cell / m_iWidth;
        for (int d = 0; d < DIRECTION_COUNT; ++d)
        {
            const int nx = x + g_acDirDx[d];
            const int ny = y + g_acDirDy[d];
            if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iWidth)
                continue;
            const int next = nx + ny * m_iWidth;
            const int step = m_abyStep[size_t(next)];
            if (step == 0 || m_auClosed[size_t(next)] == m_uSearch)
                continue;
            const int g = m_aiCost[size_t(cell)] + step;
            if (m_auStamp[size_t(next)] == m_uSearch && g >= m_aiCost[size_t(next)])
                continue;
            m_auStamp[size_t(next)] = m_uSearch;
            m_aiCost[size_t(next)] = g;
            open.push({g + GetHexDistance(gx - nx, gy - ny), next});
        }
    }
    return -1;
}
