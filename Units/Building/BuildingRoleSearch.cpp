// The working-area search of the gathering roles: two spiral windows a
// call around the centre of the building's working area, so that the
// workers find the near targets first and a far one now and then.

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingRole.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr int WOODCUTTER_HUT = 1;
constexpr int STONECUTTER_HUT = 4;

// Sector 0 matches no cell, so a building without a sector finds nothing. The bounds test comes
// first because callers pass offset cells that may lie off the map.
bool InSector(int x, int y, int sector)
{
    return sector != 0 && g_WorldManager.IsInside(x, y) && GetCellEcoSector(g_WorldManager.GetCellIndex(x, y)) == sector;
}
}  // namespace

// Tries at most length spiral cells from the cursor on and stores the first accepted target in the
// role. With cursor 75, length 75 and last 120 it tries 75 to 120 and, finding none, leaves the
// cursor at 121.
int IBuildingRole::ScanWindow(const CBuilding& building, int kind, uint16_t& cursor, int length, int last)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int cx = MapPosX(uint32_t(building.GetWorkAreaPos()));
    const int cy = MapPosY(uint32_t(building.GetWorkAreaPos()));
    const SSearchEntry* offset = GetSettlerSearchEntry(building.GetRace(), m_pInfo->m_byInhabitant, kind);
    const int dx = offset ? offset->m_cDx : 0;
    const int dy = offset ? offset->m_cDy : 0;
    const int sector = building.GetEcoSectorId();
    const int end = std::min(int(cursor) + length - 1, last);
    for (int i = cursor; i <= end; ++i)
    {
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        // Only the offset work cell must lie in the building's sector; the target cell itself may
        // belong to another one.
        if (!g_WorldManager.IsInside(x, y) || !InSector(x + dx, y + dy, sector))
            continue;
        const int answer = m_pSearchCallback(x, y, 0);
        // A target without an id counts only while its work cell still
        // lies in the sector: the callback may have changed the cell.
        if (answer == 0 || (answer < 0 && !InSector(x + dx, y + dy, sector)))
            continue;
        m_wSearchTarget = uint16_t(answer > 0 ? answer : 0);
        // Packs the work cell, not the target cell, with x in the low half: 100, 50 becomes 50 *
        // 65536 + 100 = 3276900.
        m_iSearchTargetPos = int32_t(uint32_t(x + dx) | uint32_t(y + dy) << 16);
        cursor = uint16_t(i + 1);
        return i;
    }
    cursor = uint16_t(std::max(int(cursor), end + 1));
    return -1;
}

bool IBuildingRole::SearchWorkTarget(CBuilding& building, int kind)
{
    if (!m_pSearchCallback || !m_pInfo || kind < 0 || kind > 1)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int radius = std::clamp(m_pInfo->m_iWorkingAreaRadius, 0, CSpiralTable::RING_COUNT - 2);
    const int last = spiral.GetRingLast(radius);
    uint16_t& nearCursor = m_awSearchCursor[kind][0];
    uint16_t& farCursor = m_awSearchCursor[kind][1];
    // Keeps the far window beyond the near one. From 0 and 0 the first call covers 0 to 74 and 75
    // to 124; the next raises the far cursor from 125 to 150.
    farCursor = uint16_t(std::max(int(farCursor), nearCursor + SEARCH_NEAR_WINDOW));
    int found = ScanWindow(building, kind, nearCursor, SEARCH_NEAR_WINDOW, last);
    const bool inNearWindow = found >= 0;
    if (!inNearWindow)
        found = ScanWindow(building, kind, farCursor, SEARCH_FAR_WINDOW, last);
    if (found < 0)
    {
        const bool exhausted = nearCursor >= last;
        if (exhausted)
            nearCursor = farCursor = 0;
        if (farCursor >= last)
            farCursor = 0;
        if (kind == 0 && exhausted)
        {
            // The player hears of an empty working area on every second round.
            m_bSearchWarning = !m_bSearchWarning;
            const int type = building.GetBuildingType();
            if (m_bSearchWarning && building.GetPlayer() == LocalPlayer && (type == WOODCUTTER_HUT || type == STONECUTTER_HUT))
                Service<IGameMessages>().ShowWarningMessageAt(type == WOODCUTTER_HUT ? TEXT_NO_TREES : TEXT_NO_STONE,
                                                                     building.GetPlayer(), building.GetX(), building.GetY());
        }
        return false;
    }
    // After a find, the next empty round warns at once.
    m_bSearchWarning = false;
    // A far find at 200 with the near cursor at 75 lets the near scan go on and tries cell 200
    // again next time. Any other find sends the near scan back to the centre, so close targets win
    // again.
    if (!inNearWindow && found > SEARCH_FAR_JUMP && nearCursor < SEARCH_FAR_JUMP)
        farCursor = uint16_t(found);
    else
        nearCursor = 0;
    // A find of kind 1 makes the next search of kind 0 start over at the centre.
    if (kind == 1)
        m_awSearchCursor[0][0] = m_awSearchCursor[0][1] = 0;
    return true;
}
