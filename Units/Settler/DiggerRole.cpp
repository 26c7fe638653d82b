/*
 * Levels the ground of a building site one height unit at a time, following a table of target
 * heights that IBuildingWorkService holds for the site, where 0 means nothing to dig. A work event
 * sends the digger to the site, and checking in there starts the digging list. DigStep then works
 * on the cell under the settler until it is level or blocked, and ChooseCell reserves the next
 * cell or releases the digger. After a false DigStep the callers schedule nothing, because
 * ChooseCell may already have moved the job on or ended it.
 */
#include "Units/Settler/DiggerRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldGraphics.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/PathServices.h"

namespace
{
constexpr uint32_t BUILDING_WORKING = 0x1000;
constexpr uint8_t SITE_CELL = 0x10;
constexpr uint8_t RESERVED_CELL = 0x20;
constexpr int TABLE_ROW = 32;
constexpr int SCAN_STRIDE = 13;
constexpr int MAX_PLAYER = 8;

// Height of the cell, -1 off the map (an edge cell has no such neighbour).
int HeightAt(int x, int y)
{
    if (!SettlerWorld::IsOnMap(x, y))
        return -1;
    return (*g_WorldManager.GetRenderLayer())[size_t(g_WorldManager.GetCellIndex(x, y))].m_byHeight;
}

// Scales the upper 16 bits of the draw to 0 up to TABLE_SIDE - 1: a half-range value of 0x8000
// gives half of TABLE_SIDE, rounded down.
int DrawTableIndex()
{
    return int(((DrawGameRandom() >> 16) * uint32_t(CDiggerRole::TABLE_SIDE)) >> 16);
}
}  // namespace

CDiggerRole::CDiggerRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CDiggerRole::Init(CSettler& settler)
{
    TakeOwner(settler);
    m_wHomeBuilding = 0;
    m_byDigging = 0;
}

// Tells whether the slope to a neighbour forbids the next step towards the target. Lowering from
// 20 to 15 is blocked by a neighbour of 27 in the row above or 25 in the row below; raising from
// 20 to 25 by 15 above or 13 below. A cell already at its target, or off the map, is not blocked.
bool CDiggerRole::IsBlocked(int x, int y, int target)
{
    const int h = HeightAt(x, y);
    if (h < 0 || h == target)
        return false;
    const int upper = h > target ? h + 7 : h - 5;
    const int lower = h > target ? h + 5 : h - 7;
    return HeightAt(x - 1, y - 1) == upper || HeightAt(x, y - 1) == upper || HeightAt(x, y + 1) == lower ||
           HeightAt(x + 1, y + 1) == lower;
}

bool CDiggerRole::GetSitePosition(int& x, int& y) const
{
    IEntity* site = SettlerWorld::LookUp(m_wHomeBuilding, EntityKind::BUILDING);
    if (site == nullptr)
        return false;
    x = site->GetX();
    y = site->GetY();
    return true;
}

// Reads the target height at an offset from the site's position. Offsets run from -TABLE_REACH to
// TABLE_REACH and are shifted to start at 0; one step in dx moves 32 entries, one in dy a single
// entry. On false the caller's target is left untouched, so callers set it to 0 first.
bool CDiggerRole::ReadTarget(const CSettler& settler, int dx, int dy, uint8_t& target) const
{
    const int slot = Service<IBuildingWorkService>().GetDiggerSlot(m_wHomeBuilding);
    const int player = settler.GetPlayer();
    if (m_wHomeBuilding == 0 || slot < 0 || slot >= TABLE_SLOTS || player < 1 || player > MAX_PLAYER ||
        dx < -TABLE_REACH || dx > TABLE_REACH || dy < -TABLE_REACH || dy > TABLE_REACH)
        return false;
    target = Service<IBuildingWorkService>().GetDiggerTarget(player, slot, (dx + TABLE_REACH) * TABLE_ROW + dy + TABLE_REACH);
    return true;
}

void CDiggerRole::ClearTarget(const CSettler& settler, int dx, int dy) const
{
    uint8_t target = 0;
    if (!ReadTarget(settler, dx, dy, target))
        return;
    const int slot = Service<IBuildingWorkService>().GetDiggerSlot(m_wHomeBuilding);
    Service<IBuildingWorkService>().SetDiggerTarget(settler.GetPlayer(), slot,
                                                   (dx + TABLE_REACH) * TABLE_ROW + dy + TABLE_REACH, 0);
}

void CDiggerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    if (event.m_iType != SettlerEvent::WORK)
    {
        AnswerOtherEvent(settler, event);
        return;
    }
    m_byDigging = 0;
    IEntity* site = SettlerWorld::LookUp(event.m_aiArgs[1]);
    // An order for a site that is gone or lacks the flag starts no list.
    if (site != nullptr && site->HasStateFlags(BUILDING_WORKING))
    {
        SetTargetPos(settler, site->GetPosition());
        StartList(settler, LIST_CHECKIN);
    }
}

void CDiggerRole::TakeJob(CSettler& settler)
{
    if (!CopyCurrentPart(settler, false))
        return;
    switch (m_byTaskCode)
    {
    case TaskCode::GO_TO_POS:
    case TaskCode::GO_TO_TARGET:
        WalkToTarget(settler);
        return;
    case TaskCode::WORK:
    {
        m_byDigging = 1;
        int sx = 0;
        int sy = 0;
        // Stays 0 if the site is gone or the settler stands outside the table. DigStep takes 0 as
        // finished and looks for another cell at once.
        uint8_t target = 0;
        if (GetSitePosition(sx, sy))
            ReadTarget(settler, settler.GetX() - sx, settler.GetY() - sy, target);
        m_wTargetHeight = target;
        if (DigStep(settler))
        {
            settler.SetActivity(Activity::WORKING);
            settler.ScheduleUpdate(m_cCountdown);
        }
        return;
    }
    case TaskCode::WAIT:
        StartWaiting(settler);
        return;
    case TaskCode::CHECKIN:
        settler.SetActivity(Activity::WORKING);
        Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        StartList(settler, LIST_DIG);
        return;
    default:
        return;
    }
}

void CDiggerRole::LogicUpdateJob(CSettler& settler)
{
    if (m_byTaskCode == TaskCode::GO)
    {
        WalkOn(settler);
        return;
    }
    if (m_byTaskCode != TaskCode::WORK)
        return;
    // The frame count is taken anew for each step, so that the work animation and the next change
    // of height stay in pace.
    m_byFrameCount = uint8_t(CurrentPartFrames(settler));
    if (DigStep(settler))
        settler.ScheduleUpdate(m_byFrameCount);
}

bool CDiggerRole::DigStep(CSettler& settler)
{
    const int x = settler.GetX();
    const int y = settler.GetY();
    if (!SettlerWorld::IsOnMap(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    T_GFX_MAP_ELEMENT& element = (*g_WorldManager.GetRenderLayer())[size_t(cell)];
    const int h = element.m_byHeight;
    const int t = m_wTargetHeight;
    // Going from 20 to 18 takes two steps; the third call finds the height reached and ends here.
    // The table entry is set to 0 so that no digger picks the cell again, and both its flags are
    // cleared.
    if (h == t || t == 0)
    {
        int sx = 0;
        int sy = 0;
        if (GetSitePosition(sx, sy))
            ClearTarget(settler, x - sx, y - sy);
        g_WorldManager.ClearFlag(cell, SITE_CELL | RESERVED_CELL);
        ChooseCell(settler);
        return false;
    }
    // Only the reservation goes. The target stays in the table, so the cell can be chosen again
    // once its neighbours have changed.
    if (IsBlocked(x, y, t))
    {
        g_WorldManager.ClearFlag(cell, RESERVED_CELL);
        ChooseCell(settler);
        return false;
    }
    element.m_byHeight = uint8_t(h > t ? h - 1 : h + 1);
    // The height must be written first, since this refreshes the cell from the map. It is repeated
    // below if the ground type changes too.
    WorldGraphics::UpdateWorldPosition(cell);
    Service<IBuildingWorkService>().OnDigStep(m_wHomeBuilding);
    if (WorldGraphics::CanChangeGround(x, y, LEVELLED_GROUND))
    {
        g_WorldManager.SetGroundTypeAndRetile(cell, LEVELLED_GROUND);
        WorldGraphics::UpdateWorldPosition(cell);
    }
    return true;
}

void CDiggerRole::ChooseCell(CSettler& settler)
{
    int sx = 0;
    int sy = 0;
    if (GetSitePosition(sx, sy))
    {
        // The random start spreads several diggers over the site. Counted as r * TABLE_SIDE + c,
        // each round moves 13 entries on and wraps at the end, so the loop meets every cell once
        // if TABLE_SIDE is above 13 and no multiple of it.
        int c = DrawTableIndex();
        int r = DrawTableIndex();
        for (int examined = 0; examined < TABLE_SIDE * TABLE_SIDE; ++examined)
        {
            c += SCAN_STRIDE;
            if (c >= TABLE_SIDE)
            {
                c -= TABLE_SIDE;
                r = r + 1 >= TABLE_SIDE ? 0 : r + 1;
            }
            uint8_t t = 0;
            const int x = sx + c - TABLE_REACH;
            const int y = sy + r - TABLE_REACH;
            if (!ReadTarget(settler, c - TABLE_REACH, r - TABLE_REACH, t) || t == 0 || !SettlerWorld::IsOnMap(x, y))
                continue;
            const int cell = g_WorldManager.GetCellIndex(x, y);
            if (HeightAt(x, y) == t || g_WorldManager.HasFlag(cell, RESERVED_CELL) || IsBlocked(x, y, t))
                continue;
            // Reserved before the walk begins, so that other diggers scanning the same table pass
            // over this cell.
            g_WorldManager.SetFlag(cell, RESERVED_CELL);
            m_iSavedPosition = settler.GetPosition();
            m_iTargetPosition = int32_t(PackMapPos(x, y));
            m_wTargetHeight = t;
            NextJobPart(settler);
            return;
        }
    }
    IBuildingWorkService& sites = Service<IBuildingWorkService>();
    // Reached when the site is gone or no cell can be taken. Other diggers may still hold cells of
    // their own, so only the last one ends the digging. The count is asked before Release, which
    // makes this digger leave the site.
    if (m_wHomeBuilding != 0 && sites.GetDiggerCount(m_wHomeBuilding) == 1)
        sites.EndDigging(m_wHomeBuilding, settler.GetPlayer());
    Release(settler, -1);
}

bool CDiggerRole::Release(CSettler& settler, int reason)
{
    // Leaving the site comes first, while the role still belongs to the settler; the base release
    // follows last and gives the result.
    LeaveSite(settler);
    m_byDigging = 0;
    return ISettlerRole::Release(settler, reason);
}
