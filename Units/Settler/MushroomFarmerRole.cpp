/*
 * Runs a settler who plants and harvests for a farm and leaves for the dark temple when he is
 * done. Events choose one of his type's job lists and store the target; TakeJob starts the current
 * part of that list, UpdateJob moves its animation frame and LogicUpdateJob finishes its timed
 * work and goes to the next part. A plant kind above 0 means that a plant is still owed and its
 * cells are blocked. Planting clears it, and so does Release, which also frees those cells.
 */
#include "Units/Settler/MushroomFarmerRole.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"

namespace
{
constexpr int EVENT_GO_TO_FARM = 1;
constexpr int EVENT_GO_TO_FARM_VARIANT = 2;
constexpr int EVENT_PLANT = 6;
constexpr int EVENT_LEAVE = 9;
constexpr int PLANT_OFFSET_ENTRY = 1;  // the type's second search entry
constexpr uint8_t TASK_GO_TO_POS_ROUGHLY = 33;
constexpr uint32_t WALK_ROUGHLY = 0x2000;
}  // namespace

// The base part is read first and the role's own field after it, the order in which Store writes
// them.
CMushroomFarmerRole::CMushroomFarmerRole(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

void CMushroomFarmerRole::Leave(CSettler& settler)
{
    // Release clears his events, so it has to come before the call to the temple: run afterwards,
    // it would also drop any event that call had queued for him.
    Release(settler, -1);
    Service<IDarkTribe>().SendToDarkTemple(settler.GetId(), 0);
}

void CMushroomFarmerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case EVENT_GO_TO_FARM:
    case EVENT_GO_TO_FARM_VARIANT:
        if (m_wHomeBuilding == 0)
        {
            Leave(settler);
            return;
        }
        // The door is that of the building in arg[1]; the home id is tested above only for being
        // there at all.
        SetTargetPos(settler, Service<IBuildingWorkService>().GetDoorPosition(arg[1]));
        // Job list 1 needs both the variant event and a non-zero arg[2]. The variant with arg[2]
        // of 0 walks with list 0, like the plain event.
        settler.StartTypeJobList(event.m_iType == EVENT_GO_TO_FARM_VARIANT && arg[2] != 0 ? 1 : 0);
        return;
    case EVENT_PLANT:
        // From here until the plant is made, the kind marks the order as open; Release relies on
        // it to know that there are cells to give back.
        m_iPlantKind = arg[2];
        m_iTargetPosition = arg[3];
        // The farm sends him out of its door: there he comes back to.
        m_iSavedPosition = settler.GetPosition();
        settler.StartTypeJobList(2);
        return;
    case EVENT_LEAVE:
        Leave(settler);
        return;
    default:
        settler.SetStateFlags(REFUSED_EVENT_FLAG);
        return;
    }
}

void CMushroomFarmerRole::TakeJob(CSettler& settler)
{
    if (const CEntityTask* part = settler.GetCurrentTask())
        CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case TaskCode::GO_TO_POS:
    case TaskCode::GO_TO_TARGET:
    case TASK_GO_TO_POS_ROUGHLY:
    {
        settler.m_byFrame = 1;
        const int x = MapPosX(uint32_t(m_iTargetPosition)) + m_sPartX;
        const int y = MapPosY(uint32_t(m_iTargetPosition)) + m_sPartY;
        // The shifted position is stored back, so offsets of successive walk parts add up. A
        // target of (100, 50) and a part offset of (2, -1) give (102, 49), and the next walk part
        // starts from there.
        m_iTargetPosition = int32_t(PackMapPos(x, y));
        StartWalk(settler, m_iTargetPosition, m_byTaskCode == TASK_GO_TO_POS_ROUGHLY ? WALK_ROUGHLY : 0u);
        return;
    }
    case TaskCode::RESOURCE_GATHERING:
    case TaskCode::WORK:
    case TaskCode::PLANT:
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(CurrentPartFrames(settler));
        return;
    case TaskCode::GO_HOME:
        settler.m_byFrame = 1;
        StartWalk(settler, m_iSavedPosition, 0);
        return;
    case TaskCode::WAIT:
        settler.SetActivity(Activity::IDLE);
        // Waits 1 to 16 ticks: the mask leaves 0..15 and the 1 keeps the delay from being 0.
        settler.ScheduleUpdate(1 + int((GameRandomNext() >> 16) & 0xF));
        return;
    case TaskCode::PUT_GOOD:
        settler.SetActivity(Activity::WORKING);
        // This part runs backwards: with 12 frames it starts at frame 11, and UpdateJob subtracts
        // the elapsed ticks.
        settler.m_byFrame = uint8_t(std::max(1, int(m_byFrameCount)) - 1);
        StartHalfSteps();
        settler.ScheduleUpdate(std::max(1, m_cCountdown / 2));
        return;
    case TaskCode::GET_GOOD:
        settler.SetActivity(Activity::WORKING);
        StartHalfSteps();
        // The lower bound keeps a short countdown from giving a delay of 0 or less: a countdown of
        // 12 at this point waits 5, one of 2 waits 1.
        settler.ScheduleUpdate(std::max(1, m_cCountdown / 2 - 1));
        return;
    case TaskCode::CHECKIN:
        if (m_wHomeBuilding == 0)
            return;
        m_iTargetPosition = 0;
        CheckInAtHome(settler);
        return;
    default:
        TraceF("MushroomFarmerRole - TakeJob unknown task\n");
        return;
    }
}

// Takes off one animation length per call and schedules the next call that much later. With 12
// frames and a countdown of 30, the calls leave 18, then 6, then 0, and the third returns true.
// While it returns false the next update is already scheduled, so the caller must just return. A
// countdown of 0 or less is over at once.
bool CMushroomFarmerRole::CountDown(CSettler& settler)
{
    // A part of no frames counts as one: the countdown always moves.
    const int frames = std::max(1, int(m_byFrameCount));
    const int step = std::min(frames, std::max(0, int(m_cCountdown)));
    m_cCountdown = int8_t(m_cCountdown - step);
    if (m_cCountdown > 0)
    {
        settler.ScheduleUpdate(std::max(1, step));
        return false;
    }
    return true;
}

void CMushroomFarmerRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case TaskCode::GO:
        WalkOn(settler);
        return;
    case TaskCode::WORK:
        if (!CountDown(settler))
            return;
        // Only a mushroom is harvested: the target may have changed since.
        if (IEntity* target = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::DECORATION))
            if (DecoType::IsMushroom(target->GetType()))
                target->Damage(1);
        NextJobPart(settler);
        return;
    case TaskCode::PLANT:
    {
        if (!CountDown(settler))
            return;
        // Reckoned from where he really stands now, while Release, which may run before he
        // arrives, starts from his target.
        const int32_t plant = PlantPosition(settler, settler.GetPosition());
        const int x = MapPosX(uint32_t(plant));
        const int y = MapPosY(uint32_t(plant));
        TraceF("MushroomFarmer nr %u - Set plant to pos x %u, y %u\n", unsigned(settler.GetId()), unsigned(x),
               unsigned(y));
        if (m_iPlantKind > 0)
            DecoObjMgr::Get().CreateObject(x, y, m_iPlantKind, 0, true);
        // The plant has been handled, so a later Release must not unblock its cells.
        m_iPlantKind = 0;
        NextJobPart(settler);
        return;
    }
    default:
        TraceF("MushroomFarmer: LogicUpdateJob() unknown Job!\n");
        return;
    }
}

void CMushroomFarmerRole::UpdateJob(CSettler& settler)
{
    const int frames = std::max(1, int(m_byFrameCount));
    switch (m_byTaskCode)
    {
    case TaskCode::RESOURCE_GATHERING:
        // This animation loops, while GET_GOOD below restarts at 0 when it runs past the end. With
        // 12 frames, frame 10 and 3 elapsed ticks, the loop gives 1 and GET_GOOD gives 0.
        settler.m_byFrame = uint8_t((m_wElapsedTicks + settler.m_byFrame) % frames);
        return;
    case TaskCode::PUT_GOOD:
        settler.m_byFrame = uint8_t(settler.m_byFrame - m_wElapsedTicks);
        return;
    case TaskCode::GET_GOOD:
    {
        const int frame = settler.m_byFrame + m_wElapsedTicks;
        settler.m_byFrame = uint8_t(frame >= frames ? 0 : frame);
        return;
    }
    default:
        TraceF("MushroomfarmerRole - Update unknown task\n");
        return;
    }
}

// Standing at (40, 30) with offsets (1, -2), the plant goes to (39, 32). A type without that
// search entry plants where he stands.
int32_t CMushroomFarmerRole::PlantPosition(const CSettler& settler, int32_t standing) const
{
    const SSearchEntry* offset = GetSettlerSearchEntry(settler.GetRace(), settler.GetType(), PLANT_OFFSET_ENTRY);
    const int x = MapPosX(uint32_t(standing)) - (offset ? offset->m_cDx : 0);
    const int y = MapPosY(uint32_t(standing)) - (offset ? offset->m_cDy : 0);
    return int32_t(PackMapPos(x, y));
}

bool CMushroomFarmerRole::Release(CSettler& settler, int)
{
    // The farm blocked the cells of a plant he was sent to make: a farmer
    // who goes before he made it gives them back.
    if (m_iPlantKind > 0)
    {
        const int32_t plant = PlantPosition(settler, m_iTargetPosition);
        DecoObjMgr::Get().UnblockObjectCells(MapPosX(uint32_t(plant)), MapPosY(uint32_t(plant)), m_iPlantKind);
        m_iPlantKind = 0;
    }
    // The lookup may find no building any more, but the id is cleared either way. With both marks
    // at 0, a second Release only clears the events.
    if (m_wHomeBuilding != 0)
    {
        if (IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding))
            home->UnlinkEntity(settler.GetId());
        m_wHomeBuilding = 0;
    }
    settler.ClearEvents();
    return false;
}
