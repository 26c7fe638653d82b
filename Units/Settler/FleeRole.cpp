/*
 * Brings a settler off foreign ground, one scheduled update at a time. LogicUpdate first tests the
 * owner of the cell underfoot: on the player's own land it swaps this role for the one of the
 * settler's type, elsewhere it makes a walk step. When a walk has ended, FindTarget supplies the
 * next goal. m_cCountdown counts the attempts across all walks, so TakeJob shields it from the job
 * list.
 */
#include "Units/Settler/FleeRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/SpiralTable.h"
#include "Pathing/AreaQueries.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"

namespace
{
constexpr int MAX_ATTEMPTS = 5;
constexpr int RANDOM_DRAWS = 64;
}  // namespace

CFleeRole::CFleeRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CFleeRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CFleeRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CFleeRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
    settler.StartDefaultJobList();
    settler.ScheduleUpdate(1);
    m_cCountdown = 1;
}

void CFleeRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    // CopyJobPart sets the countdown, which counts the attempts here.
    const int8_t attempts = m_cCountdown;
    CopyJobPart(settler, *part);
    m_cCountdown = attempts;
    if (part->m_byTask == TaskCode::WAIT)
        settler.SetActivity(Activity::IDLE);
}

void CFleeRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent&)
{
    // The event's content is ignored; it merely wakes a settler that has no update pending.
    if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
        settler.ScheduleUpdate(1);
}

bool CFleeRole::FindTarget(CSettler& settler, int32_t& target, bool& random)
{
    // The settler's own cell goes in as the start of the search, and the found cell comes back in
    // the same variables.
    int x = settler.GetX();
    int y = settler.GetY();
    if (FindCellOfSectorAndOwnerNear(settler.GetPlayer(), x, y))
    {
        target = int32_t(PackMapPos(x, y));
        random = false;
        return true;
    }
    const int sector = SettlerWorld::GetWalkSector(settler.GetPosition());
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int draw = 0; draw < RANDOM_DRAWS; ++draw)
    {
        // The mask keeps the index within 0 to 255 even where the subtraction goes below zero: 100
        // gives 228, 200 gives 72.
        const int entry = int(((DrawGameRandom() >> 16) - 128) & 255);
        const int cx = settler.GetX() + spiral[entry].m_cDx;
        const int cy = settler.GetY() + spiral[entry].m_cDy;
        if (!SettlerWorld::IsOnMap(cx, cy))
            continue;
        const int32_t position = int32_t(PackMapPos(cx, cy));
        // Sector 0 never matches, so a settler standing in it uses up all draws and gets no random
        // target.
        if (sector != 0 && SettlerWorld::GetWalkSector(position) == sector)
        {
            target = position;
            random = true;
            return true;
        }
    }
    return false;
}

void CFleeRole::LogicUpdate(CSettler& settler)
{
    const int player = settler.GetPlayer();
    if (SettlerWorld::GetCellOwner(settler.GetPosition()) == player)
    {
        const int sector = SettlerWorld::GetEcoSector(settler.GetPosition());
        IEcoSectorService& eco = Service<IEcoSectorService>();
        eco.ChangeSettlerAmount(sector, settler.GetType(), +1);
        std::unique_ptr<ISettlerRole> role = g_pSettlerMgr->CreateRole(settler.GetRace(), settler.GetType());
        if (!role)
            return;
        settler.ClearEvents();
        // From here on this role is retired: only the settler is touched.
        settler.SetRole(true, std::move(role));
        // A settler already flagged as listed is not entered among the free settlers a second
        // time.
        if (!settler.HasStateFlags(SettlerFlag::SECTOR_LISTED))
            eco.AddFreeSettler(sector, settler.GetType(), settler.GetId());
        settler.StartDefaultJobList();
        return;
    }
    const int result = settler.DoWalkStep();
    if (result < 0)
        return;
    m_byStepResult = uint8_t(result);
    // Without any of the bits 0x70 the walk goes on, and bit 0x08 chooses the delay: 0x09 waits 1
    // tick, 0x01 waits 9.
    if ((result & 0x70) == 0)
    {
        settler.ScheduleUpdate((result & 0x08) != 0 ? 1 : 9);
        return;
    }
    int32_t target = 0;
    bool random = false;
    // Init starts the count at 1, so targets are set at 1, 2, 3 and 4. At 5 the settler dies
    // without another search, and no random numbers are drawn for it.
    if (m_cCountdown >= MAX_ATTEMPTS || !FindTarget(settler, target, random))
    {
        g_pSettlerMgr->KillSettler(settler.GetId());
        return;
    }
    settler.m_byFrame = 1;
    settler.SetWalkTarget(target, random ? WalkFlag::ARRIVE_STALLED : 0);
    settler.SetActivity(Activity::WALKING);
    settler.ScheduleUpdate(1);
    ++m_cCountdown;
}
