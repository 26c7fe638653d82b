// Military territory: who owns the cells around a military building, from
// the influence of every manned military building within reach.

#include <algorithm>
#include <cstring>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr int HALF = 50;             // the window spans offsets -50..50
constexpr int SIDE = 2 * HALF + 1;
constexpr int REACH = 100;           // buildings further away cannot reach the window
constexpr int LAST_RING = 40;        // cells whose ownership is decided
constexpr uint8_t INSIDE_MAP = 0x80;
constexpr uint8_t NO_REAL_TILE = 0x40;

struct SWindowCell
{
    uint8_t m_abyValue[11];  // strongest, players 1..8, current owner, strongest player
};
}  // namespace

void CWorldManager::RecalcTerritoryAround(int x, int y)
{
    if (!HasLayers())
        return;
    std::vector<SWindowCell> window(size_t(SIDE) * SIDE);
    for (SWindowCell& c : window)
        std::memset(c.m_abyValue, 0, sizeof c.m_abyValue);
    auto at = [&](int wx, int wy) -> SWindowCell* {
        if (wx < -HALF || wy < -HALF || wx > HALF || wy > HALF)
            return nullptr;
        return &window[size_t(wy + HALF) * SIDE + size_t(wx + HALF)];
    };

    // 1. Influence of every manned military building in reach.
    const int lo = 1;
    const int hi = m_iWidth - 2;
    std::vector<IBuildingService::SBuilding> buildings;
    Service<IBuildingService>().Collect(std::clamp(x - REACH, lo, hi), std::clamp(y - REACH, lo, hi),
                                       std::clamp(x + REACH, lo, hi), std::clamp(y + REACH, lo, hi), buildings);
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (const auto& b : buildings)
    {
        int cells = 0;
        int radius = 0;
        GetMilitaryInfluence(b.m_iType, cells, radius);
        if (!cells || b.m_iPlayer < 1 || b.m_iPlayer > 8 || GetHexDistance(b.m_iX - x, b.m_iY - y) > radius + HALF)
            continue;
        const uint8_t player = uint8_t(b.m_iPlayer);
        if (SWindowCell* own = at(b.m_iX - x, b.m_iY - y))
        {
            own->m_abyValue[0] = 255;
            own->m_abyValue[player] = 255;
            own->m_abyValue[10] = player;
        }
        for (int s = 1; s <= cells; ++s)
        {
            SWindowCell* c = at(b.m_iX + spiral[s].m_cDx - x, b.m_iY + spiral[s].m_cDy - y);
            if (!c)
                continue;
            const int value = std::min(c->m_abyValue[player] + HALF - spiral[s].m_byDistance, 254);
            c->m_abyValue[player] = uint8_t(std::max(value, 0));
            if (value > c->m_abyValue[0])
            {
                c->m_abyValue[0] = uint8_t(value);
                c->m_abyValue[10] = player;
            }
        }
    }

    // 2. Current owners of the cells within 50.
    for (int wy = -HALF; wy <= HALF; ++wy)
    {
        for (int wx = -HALF; wx <= HALF; ++wx)
        {
            const int cx = x + wx;
            const int cy = y + wy;
            if (cx < lo || cy < lo || cx > hi || cy > hi)
                continue;
            const int cell = GetCellIndex(cx, cy);
            uint8_t owner = uint8_t(GetCellOwner(cell)) | INSIDE_MAP;
            if ((*m_pTileLayer)[size_t(cell)] < 10)
                owner |= NO_REAL_TILE;
            at(wx, wy)->m_abyValue[9] = owner;
        }
    }

    // 3. Every cell within ring 40 goes to the strongest player once its
    // owner has no influence left there.
    for (int s = 0; s <= spiral.GetRingLast(LAST_RING); ++s)
    {
        const SWindowCell& c = *at(spiral[s].m_cDx, spiral[s].m_cDy);
        if (!(c.m_abyValue[9] & INSIDE_MAP))
            continue;
        const int cx = x + spiral[s].m_cDx;
        const int cy = y + spiral[s].m_cDy;
        const int cell = GetCellIndex(cx, cy);
        const int strongest = c.m_abyValue[10];
        const int owner = c.m_abyValue[9] & 0x0F;
        if (strongest == 0)
        {
            ClearFlag(cell, CellFlag::MILITARY);
            continue;
        }
        SetFlag(cell, CellFlag::MILITARY);
        if ((owner == 0 || c.m_abyValue[owner] == 0) && owner != strongest)
        {
            // The Dark Tribe builds on dark land, not on territory: its buildings stay.
            if (owner != 0 && HasFlag(cell, CellFlag::BUILDING))
                Service<IBuildingService>().DestroyBuildingAt(cx, cy, 0);
            Service<ITiling>().SetCellOwner(cx, cy, strongest);
        }
    }
}
