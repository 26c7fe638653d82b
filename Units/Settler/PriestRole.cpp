/*
 * Turns events into a pending spell, a target position and a job list, then works through that
 * list part by part. A cast order sets spell and target first; TakeJob starts the walk,
 * LogicUpdateJob takes the further steps, and both compare the spell's range with the distance
 * left. Once the target is in reach, NextJobPart moves on to the next part, and a work part ends
 * in Cast, which uses up the spell. The pending spell is the state they share: without one, a walk
 * is not cut short by range.
 */
#include "Units/Settler/PriestRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/SettlerEvents.h"

namespace
{
namespace Task = TaskCode;

constexpr int COMMAND_GO_TO = 13;
constexpr uint32_t EVENT_SEEN = 0x80000000;
constexpr int AI_FREE = 21;

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }
}  // namespace

// The own fields are read in this body, after the default member values are set, so those defaults
// cannot overwrite what was loaded.
CPriestRole::CPriestRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CPriestRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CPriestRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CPriestRole::Init(CSettler& settler)
{
    // ModifyDamage in the base finds the settler through this id, so it has to be set before any
    // damage is worked out.
    m_wOwnerId = settler.GetId();
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED);
    UpdateEntityGridPos(&settler);
    m_iPendingSpell = NO_SPELL;
}

void CPriestRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::CAST_SPELL:
        // A spell outside 0..7 still sends the priest; it casts nothing there
        // and goes back to its default list.
        m_iPendingSpell = arg[0] >= 0 && arg[0] <= LAST_SPELL ? arg[0] : NO_SPELL;
        SetTargetPos(settler, arg[3]);
        settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), LIST_WORK) : nullptr,
                           LIST_WORK);
        return;
    case SettlerEvent::STOP:
        BecomeFree(settler, arg[1]);
        m_iPendingSpell = NO_SPELL;
        return;
    case SettlerEvent::COMMAND:
        if (arg[0] != COMMAND_GO_TO)
        {
            // Any other command only drops the spell; the job list in progress is left as it is.
            m_iPendingSpell = NO_SPELL;
            return;
        }
        // The ferry search reads the fourth argument, the walk below the third. Once a ferry has
        // taken the priest, no walking list may be set over its boarding.
        if (TryBoardFerry(settler, event))
            return;
        if (!SettlerWorld::IsOnMap(PosX(arg[2]), PosY(arg[2])))
            return;
        SetTargetPos(settler, arg[2]);
        settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), LIST_WALK) : nullptr,
                           LIST_WALK);
        return;
    case SettlerEvent::BOARD_VEHICLE:
        m_iPendingSpell = NO_SPELL;
        BoardVehicle(settler, arg[1]);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        PlaceOffVehicle(settler, arg[2]);
        // Sent before the field is cleared, so that the event still carries the id of the vehicle
        // he left.
        Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
        m_wHomeBuilding = 0;
        m_iPendingSpell = NO_SPELL;
        settler.StartDefaultJobList();
        return;
    default:
        settler.SetStateFlags(EVENT_SEEN);
        return;
    }
}

bool CPriestRole::SpellReaches(const CSettler& settler) const
{
    // Keeps -1 from being passed to the magic service as a spell number.
    if (m_iPendingSpell == NO_SPELL)
        return false;
    const int range = Service<IMagicService>().GetSpellRange(settler.GetRace(), m_iPendingSpell);
    return range >= GetPackedDistance(m_iTargetPosition, settler.GetPosition());
}

void CPriestRole::TakeJob(CSettler& settler)
{
    if (ResumeGoToPos(settler))
        return;
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
        settler.m_byFrame = 1;
        // The part's offsets shift the target: (100, 50) with offsets (2, -1) asks for (102, 49).
        // The position returned replaces the old target, so the range check and the cast both use
        // it.
        m_iTargetPosition = SetTargetXY(settler, PosX(m_iTargetPosition) + m_sPartX, PosY(m_iTargetPosition) + m_sPartY);
        settler.SetWalkTarget(m_iTargetPosition, 0);
        // The part is carried on as GO, the code under which LogicUpdateJob takes the further
        // steps.
        m_byTaskCode = Task::GO;
        settler.SetActivity(Activity::WALKING);
        // Already near enough, he takes no step at all. NextJobPart has then started another part
        // through TakeJob, so nothing more may be done here for this one.
        if (SpellReaches(settler))
        {
            NextJobPart(settler);
            return;
        }
        if (!settler.GetEvents().empty())
        {
            m_byStepResult = STEP_WAITING_EVENTS;
            settler.ScheduleUpdate(1);
            return;
        }
        WalkStep(settler);
        return;
    case Task::GO_HOME:
        settler.m_byFrame = 1;
        settler.SetWalkTarget(m_iSavedPosition, 0);
        m_byTaskCode = Task::GO;
        settler.SetActivity(Activity::WALKING);
        // Dropped before the first step, or a target still in range would break off the way home.
        m_iPendingSpell = NO_SPELL;
        WalkStep(settler);
        return;
    case Task::WORK:
        Cast(settler);
        return;
    case Task::WAIT:
        settler.SetActivity(Activity::IDLE);
        // A delay of 1 to 16: a draw of 0x00250000 shifts to 0x25, its low four bits are 5, and
        // the delay is 6.
        settler.ScheduleUpdate(1 + int((GameRandomNext() >> 16) & 15));
        return;
    case Task::CHECKIN:
        m_iPendingSpell = NO_SPELL;
        if (m_wHomeBuilding != 0)
            Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        return;
    default:
        return;
    }
}

void CPriestRole::Cast(CSettler& settler)
{
    const int spell = m_iPendingSpell;
    // Cleared before the attempt, so the spell is used up even when the cast fails and cannot be
    // cast twice.
    m_iPendingSpell = NO_SPELL;
    const int x = PosX(m_iTargetPosition);
    const int y = PosY(m_iTargetPosition);
    // A spell number outside 0..7 or a target off the map is never cast.
    const bool cast = spell >= 0 && spell <= LAST_SPELL && SettlerWorld::IsOnMap(x, y) &&
                      Service<IMagicService>().CastSpell(settler.GetPlayer(), spell, x, y, CAST_FLAGS, settler.GetId());
    if (!cast)
    {
        settler.StartDefaultJobList();
        return;
    }
    settler.SetActivity(Activity::WORKING);
    // The next update comes after the length of the animation; LogicUpdateJob then finds WORK and
    // returns him to his default list.
    settler.ScheduleUpdate(m_byFrameCount);
    settler.m_byDirection = uint8_t(GetDirectionEx(x - settler.GetX(), y - settler.GetY()));
}

void CPriestRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        // WalkStep can end the walk and start another part itself. Without the second look at the
        // task code, that new part would be skipped.
        if (m_byTaskCode == Task::GO && SpellReaches(settler))
            NextJobPart(settler);
        return;
    case Task::WORK:
        settler.StartDefaultJobList();
        return;
    default:
        return;
    }
}

void CPriestRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    if (list == nullptr)
        return;
    int part = settler.GetJobPart() + 1;
    // Past the last part the list starts over without its spell: in a list of 3, part 2 leads to
    // 3, which becomes 0.
    if (part >= int(list->size()))
    {
        part = 0;
        m_iPendingSpell = NO_SPELL;
    }
    settler.SetJobPart(part);
    TakeJob(settler);
}
