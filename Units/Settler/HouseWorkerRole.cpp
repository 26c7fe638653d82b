/*
 * Runs the job lists a production building sends to a settler working inside it. Events set the
 * home or target and start a list, TakeJob sets up a part and its first wake, and LogicUpdateJob
 * applies the result at later wakes and moves on. Most steps check the home building first and
 * stop without one. UpdateJob only animates between those wakes, while m_byEntityValue carries the
 * good and m_wTargetEntity the patient or vehicle from one step to the next.
 */
#include "Units/Settler/HouseWorkerRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/UnitTypes.h"
#include "Pathing/PathServices.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int MAX_WAIT = 31;
}  // namespace

CHouseWorkerRole::CHouseWorkerRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CHouseWorkerRole::Init(CSettler& settler)
{
    TakeOwner(settler);
    ClearDrawOffsets();
}

void CHouseWorkerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::WORK:
        // The building links itself as the home before it sends the event.
        if (!CheckHome(settler))
            return;
        m_wHomeBuilding = uint16_t(arg[1]);
        WalkToWorkplace(settler);
        return;
    case SettlerEvent::RUN_LIST:
        if (!CheckHome(settler))
            return;
        StartList(settler, arg[2]);
        m_wTargetEntity = uint16_t(arg[3]);
        return;
    case SettlerEvent::RUN_LIST_FOR_TARGET:
        if (!CheckHome(settler))
            return;
        // The target is stored before the list starts, so whatever StartList sets off already sees
        // it; RUN_LIST stores it only afterwards.
        m_wTargetEntity = uint16_t(arg[3]);
        StartList(settler, arg[2]);
        return;
    case SettlerEvent::VOIDED:
        Release(settler, arg[3]);
        return;
    default:
        RefuseEvent(settler, "ConvertEventIntoGoal HouseWorker - unknown event %u", event);
        return;
    }
}

void CHouseWorkerRole::TakeJob(CSettler& settler)
{
    if (!CopyCurrentPart(settler, true))
        return;
    switch (m_byTaskCode)
    {
    case TaskCode::GO_VIRTUAL:
        // The walk is planned from the drawing offset left by the previous one, so virtual walks
        // join up. The settler's map cell does not change.
        if (StartWorking(settler))
            StartVirtualWalk(settler, PlanHouseWorkerWalk(m_fDrawOffsetX, m_fDrawOffsetY, m_sPartX, m_sPartY), m_Step);
        return;
    case TaskCode::WORK_VIRTUAL:
    case TaskCode::PRODUCE_VIRTUAL:
        if (CheckHome(settler))
            settler.ScheduleUpdate(m_byFrameCount - 1);
        return;
    case TaskCode::WAIT_VIRTUAL:
        if (CheckHome(settler))
            settler.ScheduleUpdate(std::min<int>(m_cCountdown, MAX_WAIT));
        return;
    case TaskCode::PUT_GOOD_VIRTUAL:
        if (CheckHome(settler))
            StartPutGood(settler);
        return;
    case TaskCode::GET_GOOD_VIRTUAL:
        if (!CheckHome(settler))
            return;
        StartHalfSteps();
        settler.ScheduleUpdate(m_cCountdown / 2);
        return;
    case TaskCode::GO_TO_TARGET:
    {
        settler.m_byFrame = 1;
        // The part's offset is added to the target and stored back: target (40, 50) with part (1,
        // -2) becomes (41, 48). Running the part again without a new target would add the offset
        // twice.
        const int x = MapPosX(uint32_t(m_iTargetPosition)) + m_sPartX;
        const int y = MapPosY(uint32_t(m_iTargetPosition)) + m_sPartY;
        m_iTargetPosition = int32_t(PackMapPos(x, y));
        StartWalk(settler, m_iTargetPosition, 0);
        return;
    }
    case TaskCode::WAIT:
        settler.SetActivity(Activity::IDLE);
        // Masking with 3 gives 0 to 3, so the wait lasts 1 to 4 ticks and is never 0.
        settler.ScheduleUpdate(int((DrawGameRandom() >> 16) & 3) + 1);
        return;
    case TaskCode::CHECKIN:
        if (!CheckHome(settler))
            return;
        settler.ClearStateFlags(EntityFlag::VISIBLE);
        CheckInAtHome(settler);
        return;
    default:
        return;
    }
}

void CHouseWorkerRole::LogicUpdateJob(CSettler& settler)
{
    // The check comes before any goods or patients are touched, as a settler without a home must
    // not go on with the part.
    if (!CheckHome(settler))
        return;
    AdvanceFrame(settler);
    IBuildingWorkService& buildings = Service<IBuildingWorkService>();
    switch (m_byTaskCode)
    {
    case TaskCode::GO_VIRTUAL:
        VirtualWalkStep(settler);
        return;
    case TaskCode::WORK_VIRTUAL:
        if (!TimedStep(settler))
            return;
        if (settler.GetType() == SETTLER_HEALER)
        {
            // The patient is looked up by id only when the work is done, since it may have gone in
            // the meantime; the part then ends without healing.
            if (IEntity* patient = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::SETTLER))
                patient->Heal(-1);
        }
        NextJobPart(settler);
        return;
    case TaskCode::WAIT_VIRTUAL:
        // A full MAX_WAIT comes off even after a shorter last wait: a countdown of 70 goes to 39,
        // 8 and -23 after waits of 31, 31 and 8 ticks, which makes 70 in all.
        m_cCountdown = int8_t(m_cCountdown - MAX_WAIT);
        if (m_cCountdown <= 0)
            NextJobPart(settler);
        else
            settler.ScheduleUpdate(std::min<int>(m_cCountdown, MAX_WAIT));
        return;
    case TaskCode::PRODUCE_VIRTUAL:
    {
        const CEntityTask* part = settler.GetCurrentTask();
        // TimedStep takes the frame count off the countdown, so it is read afresh from the part
        // and kept at 1 or more; with 0 the part would never end.
        if (part != nullptr)
            m_byFrameCount = std::max<uint8_t>(part->m_byFrameCount, 1);
        if (!TimedStep(settler))
            return;
        // An id above the highest mark is not looked up at all. The good is cleared below whether
        // or not a vehicle or ship was there to receive it.
        const bool known = g_pMapObjectMgr != nullptr && m_wTargetEntity <= g_pMapObjectMgr->GetHighestMark();
        if (known && SettlerWorld::LookUp(m_wTargetEntity, EntityKind::VEHICLE | EntityKind::SHIP) != nullptr)
            Service<IVehicleService>().AddConstructionGood(m_wTargetEntity, m_byEntityValue);
        m_byEntityValue = 0;
        NextJobPart(settler);
        return;
    }
    case TaskCode::PUT_GOOD_VIRTUAL:
        if (HalfStepEnds(settler))
            return;
        // The smith's good comes from what the building is making now, not from the job part. It
        // must be set before PutGoodIntoHome, which uses it to find the pile.
        if (settler.GetType() == SETTLER_SMITH)
            m_byEntityValue = uint8_t(buildings.GetCurrentProduct(m_wHomeBuilding));
        PutGoodIntoHome(settler, m_byEntityValue);
        return;
    case TaskCode::GET_GOOD_VIRTUAL:
        if (HalfStepEnds(settler))
            return;
        // The good leaves the pile halfway through the part. If the pile is missing nothing is
        // taken, but the part still runs to its end.
        if (CPile* pile = PileMgr::GetPile(buildings.GetPileForGood(m_wHomeBuilding, m_byEntityValue)))
            pile->TakeGoods(1);
        settler.ScheduleUpdate(HalfStep());
        return;
    case TaskCode::GO:
        WalkOn(settler);
        return;
    default:
        return;
    }
}

// Changes only the frame and drawing offset; parts end in LogicUpdateJob, so nothing here may
// decide that a walk has arrived or a good has moved.
void CHouseWorkerRole::UpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case TaskCode::GO_VIRTUAL:
        ShowVirtualWalk(settler, m_Step);
        return;
    case TaskCode::PUT_GOOD_VIRTUAL:
        ShowPutGoodFrame(settler);
        return;
    case TaskCode::GET_GOOD_VIRTUAL:
        ShowGetGoodFrame(settler);
        return;
    default:
        return;
    }
}
