/*
 * Turns orders to a fighting settler into walks, swings and heals. Events become a list of job
 * parts. TakeJob starts the current one, and walking parts hand their target to the warrior
 * behaviour, leaving the task code at IDLE. While it is IDLE, LogicUpdateJob lets the behaviour
 * run, which acts through Step, Stand, Attack and Finish. Attack lays an override part over the
 * list, the next logic update lands the blow or heal, and TakeJob then resumes the interrupted
 * part. The settler holds a pointer to the role's own list, so the list and the settler's part
 * index have to change together.
 */
#include "Units/Settler/SoldierRole.h"

#include <algorithm>
#include <istream>

#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MagicTable.h"
#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/AttackAlerts.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "WorldObjects/Effects/Effects.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace
{
namespace Task = TaskCode;

constexpr uint32_t FRIGHTENED = 0x400000;
constexpr uint32_t FROZEN = 0x800000;
constexpr uint32_t BLOODLUST = 0x100000;
constexpr uint32_t SELECTED = 0x200;
constexpr uint32_t EVENT_SEEN = 0x80000000;

constexpr uint32_t MODE_GO = 0x100000;
constexpr uint32_t MODE_DESTINATION = 0x200000;
constexpr uint32_t MODE_GUARD = 0x500000;

// These index the type's m_AnimLists, not the job lists themselves; FirstPartOf does the second
// lookup by race.
constexpr int LIST_GO_IN = 0;
constexpr int LIST_FIGHT = 1;
constexpr int LIST_HEAL = 2;
constexpr uint32_t HEAL_KIND = 1;

constexpr int FREEZE_EVENT = 1;
constexpr int PROJECTILE_DELAY = 15;
constexpr int PROJECTILE_ARROW = 0;
constexpr int PROJECTILE_DART = 1;
constexpr int PROJECTILE_SLIME = 7;
constexpr int DARK_TRIBE = 3;
constexpr int BOWMAN_CATEGORY = 3;
constexpr int SWORDSMAN_CATEGORY = 2;
constexpr int PATROL_MIN_DISTANCE = 3;
constexpr int AI_ENTERING = 18;
constexpr int AI_FREE_FIGHTER = 21;
constexpr int BARRACKS = 24;

bool IsBlowgunWarrior(int type) { return type >= 41 && type <= 43; }

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }

// The coordinates are stored as signed 16-bit values, so they go through uint16_t before packing.
// An x of 40000 is held as -25536 and comes back as 40000; without the cast the sign bits would
// spill into the packed position.
int32_t PartTarget(const CEntityTask& part)
{
    return int32_t(PackMapPos(uint16_t(part.m_sX), uint16_t(part.m_sY)));
}

uint32_t Now() { return g_pGameInfoRecord != nullptr ? g_pGameInfoRecord->m_uTick : 0; }

// Gives a pointer into a list held by the job info manager, not a copy, so the role must not free
// it. Null stands for an index outside the type's lists, no manager, or a missing or empty list;
// callers have to handle that.
const CEntityTask* FirstPartOf(const CSettler& settler, const SSettlerTypeInfo& info, int index)
{
    if (index < 0 || size_t(index) >= info.m_AnimLists.size() || g_pJobInfoMgr == nullptr)
        return nullptr;
    const CJobList* list = g_pJobInfoMgr->GetJobList(settler.GetRace(), info.m_AnimLists[size_t(index)]);
    return list != nullptr && !list->empty() ? &list->front() : nullptr;
}
}  // namespace

// The index that goes to the stream. Until the settler can be found by id with this role attached,
// the index read from the stream is handed back, so saving a role just loaded loses nothing. The
// cast to a byte fits because MAX_OWN_PARTS is 255, which makes 254 the highest index.
uint8_t CSoldierRole::OwnListIndex() const
{
    const CSettler* settler = SettlerWorld::LookUpSettler(m_wOwnerId);
    if (settler == nullptr || settler->GetRole() != this)
        return m_byLoadedIndex;
    if (settler->GetJobList() != &m_OwnList || settler->GetJobPart() < 0 || size_t(settler->GetJobPart()) >= m_OwnList.size())
        return 0;
    return uint8_t(settler->GetJobPart());
}

SSoldierContinuation CSoldierRole::GetContinuation() const
{
    // m_cOverrideList is left as it was when the override ends and only the pointer is cleared, so
    // the pointer decides whether the number still counts.
    return {GetState(), m_pOverride != nullptr ? m_cOverrideList : int8_t(-1)};
}

bool CSoldierRole::SetContinuation(CSettler& settler, const SSoldierContinuation& state)
{
    // A plain soldier has no anchor, so a state that carries one belongs to another role and is
    // refused.
    if (state.m_iAnchor != -1)
        return false;
    const CEntityTask* part = nullptr;
    if (state.m_cOverrideList >= 0)
    {
        // The part is looked up before SetState runs, so that a list the type lacks is refused
        // while the role is still untouched.
        part = FirstPartOf(settler, TypeInfo(settler), state.m_cOverrideList);
        if (part == nullptr)
            return false;
    }
    if (!SetState(state.m_Behavior))
        return false;
    m_pOverride = part;
    m_cOverrideList = part != nullptr ? state.m_cOverrideList : int8_t(-1);
    return true;
}

CSoldierRole::CSoldierRole(std::istream& stream)
    : TPersistentRole(stream)
{
    // Only stream data is read here. Whatever needs the settler, such as the type info, the job
    // list pointer and the override part, waits for AfterLoad.
    LoadOwnFields(stream);
}

const SSettlerTypeInfo& CSoldierRole::TypeInfo(const CSettler& settler) const
{
    // The cached pointer is null until Init or AfterLoad has run, hence the lookup by race and
    // type.
    return m_pTypeInfo != nullptr ? *m_pTypeInfo : GetSettlerTypeInfo(settler.GetRace(), settler.GetType());
}

CSettler& CSoldierRole::AsSettler(IMovingEntity& owner)
{
    // The cast is unchecked: a behaviour of this role must be driven with a CSettler as its owner.
    return static_cast<CSettler&>(owner);
}

std::unique_ptr<CWalking> CSoldierRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CSoldierRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    m_pOverride = nullptr;
    // The category is stored in the state flags here; Attack and HandleStepResult read it back
    // through CATEGORY_MASK to choose the projectile and the step length.
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED | GetSettlerCategory(settler.GetType()));
    UpdateEntityGridPos(&settler);
    Start(settler, -1, 0);
    m_byTaskCode = Task::IDLE;
    m_pTypeInfo = &GetSettlerTypeInfo(settler.GetRace(), settler.GetType());
}

void CSoldierRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
    m_pTypeInfo = &GetSettlerTypeInfo(settler.GetRace(), settler.GetType());
    if (m_bOwnListActive)
        settler.SetOwnJobList(&m_OwnList, m_byLoadedIndex);
    m_byLoadedIndex = 0;
    // The stream tells whether a swing was under way but not from which list, so the fight list is
    // assumed. SetContinuation can put the real list in place afterwards.
    m_pOverride = m_bPendingOverride ? FirstPartOf(settler, TypeInfo(settler), LIST_FIGHT) : nullptr;
    m_cOverrideList = m_pOverride != nullptr ? int8_t(LIST_FIGHT) : int8_t(-1);
    m_bPendingOverride = false;
    // Comes last, since it resumes the stored walk target and command word on a role that is
    // otherwise rebuilt.
    StartLoaded(settler, GetWalkTarget(), GetCommandWord());
}

int CSoldierRole::GetBadgeIcon() const
{
    const CSettler* settler = SettlerWorld::LookUpSettler(m_wOwnerId);
    const int type = settler != nullptr ? settler->GetType() : 0;
    // From 30 to 43 the types run in threes, and the second and third of each three get their own
    // badge: 41 gives 1, 42 gives 92 and 43 gives 93. An unknown settler counts as type 0 and gets
    // 1.
    switch (type)
    {
    case 30: case 33: case 36: case 39: case 42: return 92;
    case 31: case 34: case 37: case 40: case 43: return 93;
    default: return 1;
    }
}

bool CSoldierRole::Release(CSettler& settler, int)
{
    if (m_wHomeBuilding != 0)
        Service<IBuildingWorkService>().OnWorkerLost(m_wHomeBuilding, settler.GetId());
    return false;
}

void CSoldierRole::RestartFree(CSettler& settler)
{
    m_OwnList.clear();
    m_bOwnListActive = false;
    Start(settler, -1, 0);
    m_byTaskCode = Task::IDLE;
}

void CSoldierRole::StartBoardingWalk(CSettler& settler, int32_t boarding)
{
    // With no flags this builds one walking part and a WAIT and starts the walk. The behaviour
    // then holds the target itself, so the list can be dropped below.
    BuildCommandList(settler, PosX(boarding), PosY(boarding), 0);
    // The settler is moved to the type's list before the own list is cleared; otherwise it would
    // still point at a list that has just lost its parts.
    settler.StartTypeJobList(LIST_GO_IN);
    m_OwnList.clear();
    m_bOwnListActive = false;
}

void CSoldierRole::GoToBuilding(CSettler& settler, int building)
{
    Start(settler, Service<IBuildingWorkService>().GetDoorPosition(building), MODE_DESTINATION);
    m_OwnList.clear();
    m_bOwnListActive = false;
    settler.StartTypeJobList(LIST_GO_IN);
    // Without BOX_SELECTABLE the COMMAND event is ignored, so the player cannot call the soldier
    // away on its way in. STOP or VOIDED sets the flag again.
    settler.ClearStateFlags(SELECTED | EntityFlag::BOX_SELECTABLE);
    if (Service<IBuildingWorkService>().GetBuildingRoleKind(building) != BARRACKS)
        Service<IGameSession>().OnAIEvent(AI_ENTERING, settler.GetPlayer(), settler.GetId(), building);
}

void CSoldierRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::WORK:
        if (m_wHomeBuilding != 0)
            GoToBuilding(settler, m_wHomeBuilding);
        else
            Release(settler, -1);
        return;
    case SettlerEvent::STOP:
    case SettlerEvent::VOIDED:
        // The flag still being set means the soldier is not bound for a building, so there is
        // nothing to call off and its present orders stay.
        if (settler.HasStateFlags(EntityFlag::BOX_SELECTABLE))
            return;
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE);
        settler.StartDefaultJobList();
        RestartFree(settler);
        Service<IGameSession>().OnAIEvent(AI_FREE_FIGHTER, settler.GetPlayer(), settler.GetId(), arg[1]);
        return;
    case SettlerEvent::COMMAND:
        settler.SetStateFlags(EVENT_SEEN);
        if (!settler.HasStateFlags(EntityFlag::BOX_SELECTABLE) || arg[0] != COMMAND_GO_TO)
            return;
        // Boarding is tried before the position is looked at, so an order the ferry accepts builds
        // no walking list here.
        if (TryBoardFerry(settler, event))
            return;
        {
            // The stop order names no cell: the soldier guards where it stands.
            const bool stop = arg[2] == 0 && (arg[1] & COMMAND_GUARD) != 0;
            const int32_t position = stop ? settler.GetPosition() : arg[2];
            // A target off the map drops the order before the list is touched, and the soldier
            // carries on with what it was doing.
            if (!SettlerWorld::IsOnMap(PosX(position), PosY(position)))
                return;
            BuildCommandList(settler, PosX(position), PosY(position), uint32_t(arg[1]));
        }
        return;
    case SettlerEvent::BOARD_VEHICLE:
        // Left ashore, the soldier fights on as a free fighter.
        if (!BoardVehicle(settler, arg[1]))
            RestartFree(settler);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        PlaceOffVehicle(settler, arg[2]);
        // This field holds the vehicle's id while the soldier is aboard, as CHECKIN shows, so it
        // is cleared on leaving; otherwise a later WORK event would send the soldier back to it.
        m_wHomeBuilding = 0;
        settler.StartDefaultJobList();
        RestartFree(settler);
        Service<IGameSession>().OnAIEvent(AI_FREE_FIGHTER, settler.GetPlayer(), settler.GetId(), arg[1]);
        return;
    default:
        // A settler with an update pending will go on by itself; one without is given an update so
        // that the unknown event does not leave it stalled.
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        SettlerTrace("ConvertEventIntoGoal SoldierRole - unknown event %u", unsigned(event.m_iType));
        settler.ScheduleUpdate(1);
        return;
    }
}

// Builds the walking part or parts and a closing WAIT whose flag byte keeps the command flags for
// NextJobPart. A patrol from (10,10) to (30,10) gives both cells and the WAIT; a plain order gives
// the target and the WAIT.
void CSoldierRole::BuildCommandList(CSettler& settler, int x, int y, uint32_t flags)
{
    if ((flags & COMMAND_PATROL) != 0)
    {
        // A patrol needs its starting cell as the first part, so it replaces the list instead of
        // joining it. With ends 3 cells apart or fewer it becomes a single walk.
        flags &= ~COMMAND_APPEND;
        if (GetHexDistance(x - settler.GetX(), y - settler.GetY()) <= PATROL_MIN_DISTANCE)
            flags &= ~COMMAND_PATROL;
    }
    bool restart = true;
    const CEntityTask* current = settler.GetCurrentTask();
    const bool waiting = current == nullptr || current->m_byTask == Task::WAIT;
    // Appending makes sense only behind a walk in progress on the own list. A soldier that is
    // waiting or running another list starts afresh with the new point.
    if (!m_OwnList.empty() && (flags & COMMAND_APPEND) != 0 && !waiting && m_OwnList.size() > 1 && m_bOwnListActive)
    {
        // The closing WAIT is cut off and a new one added behind the new point: two points and a
        // WAIT become three points and a WAIT. The check leaves room for both new parts: 254 parts
        // keep 253 and reach 255, while a full 255 would reach 256 and are refused with the list
        // unchanged.
        const size_t kept = m_OwnList.size() - (m_OwnList.back().m_byTask == Task::WAIT ? 1 : 0);
        if (kept + 2 > MAX_OWN_PARTS)
        {
            SettlerTrace("SoldierRole: the own list is full, the queued point is refused");
            return;
        }
        m_OwnList.resize(kept);
        restart = false;
    }
    if (restart)
        m_OwnList.clear();
    const uint8_t task = (flags & COMMAND_GUARD) != 0       ? Task::GUARD_DESTINATION
                         : (flags & COMMAND_DESTINATION) != 0 ? Task::GO_TO_DESTINATION
                                                             : Task::GO_TO_POS;
    const int job = Service<IGfxSpriteIndex>().GetFirstSpriteIndex(settler.GetRace(), settler.GetType());
    const int frames = Service<IGfxFrameCounts>().GetSettlerFrameCount(settler.GetRace(), job);
    auto part = [&](uint8_t code, int px, int py, uint8_t flagByte) {
        m_OwnList.push_back(CJobInfoMgr::MakePart(code, flagByte, CEntityTask::NO_DIRECTION, 255, frames, 0,
                                                  int16_t(px), int16_t(py), int16_t(job), true, true));
    };
    if ((flags & COMMAND_PATROL) != 0)
        part(task, settler.GetX(), settler.GetY(), 0);
    part(task, x, y, 0);
    part(Task::WAIT, 0, 0, uint8_t(flags));
    m_bOwnListActive = true;
    if (restart)
    {
        settler.SetOwnJobList(&m_OwnList, 0);
        TakeJob(settler);
        return;
    }
    // The part index stays and TakeJob is not called, so the walk under way goes on unbroken and
    // reaches the added point in its turn.
    settler.SetOwnJobList(&m_OwnList, settler.GetJobPart());
}

void CSoldierRole::StartOwnList(CSettler& settler)
{
    settler.SetOwnJobList(&m_OwnList, 0);
    TakeJob(settler);
}

void CSoldierRole::NextJobPart(CSettler& settler)
{
    const CEntityTask* current = settler.GetCurrentTask();
    // WAIT closes the list and is not stepped past; the soldier stays on it until a new order
    // comes. An override waiting there is still started.
    if (current != nullptr && current->m_byTask == Task::WAIT)
    {
        if (m_pOverride != nullptr)
            TakeJob(settler);
        return;
    }
    // Taken before the part index moves on, because the patrol test below needs the point just
    // reached.
    const int32_t reached = current != nullptr ? PartTarget(*current) : settler.GetPosition();
    settler.SetJobPart(settler.GetJobPart() + 1);
    const CEntityTask* next = settler.GetCurrentTask();
    const CJobList* list = settler.GetJobList();
    // On a patrol the WAIT is the turning point: the list starts over at part 0 if its first point
    // lies more than 3 cells from the one just reached. In the patrol from (10,10) to (30,10) that
    // distance is 20, so the soldier walks back and forth until another order replaces the list.
    if (next != nullptr && next->m_byTask == Task::WAIT && (next->m_byEntity & COMMAND_PATROL) != 0 && list != nullptr &&
        list->size() > 2 && GetPackedDistance(PartTarget(list->front()), reached) > PATROL_MIN_DISTANCE)
    {
        StartOwnList(settler);
        return;
    }
    if (next == nullptr)
    {
        // Past the end of a list that has no closing WAIT: idle freely.
        settler.StartDefaultJobList();
        RestartFree(settler);
        settler.ScheduleUpdate(1);
        return;
    }
    TakeJob(settler);
}

void CSoldierRole::TakeJob(CSettler& settler)
{
    // The override goes before the list's own part, so whoever wants the list resumed has to clear
    // m_pOverride first.
    const CEntityTask* part = m_pOverride != nullptr ? m_pOverride : settler.GetCurrentTask();
    if (part == nullptr)
    {
        m_byTaskCode = Task::IDLE;
        settler.ScheduleUpdate(1);
        return;
    }
    // Kept because CopyJobPart overwrites them; a walk that follows a walk with the same animation
    // continues at its frame instead of jumping back to 1.
    const uint16_t animation = settler.m_wAnimation;
    const uint8_t frame = settler.m_byFrame;
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_POS:
    case Task::GO_TO_DESTINATION:
    case Task::GUARD_DESTINATION:
    {
        const uint32_t mode = m_byTaskCode == Task::GUARD_DESTINATION ? MODE_GUARD
                              : m_byTaskCode == Task::GO_TO_DESTINATION ? MODE_DESTINATION
                                                                       : MODE_GO;
        // IDLE hands the soldier to the warrior behaviour: LogicUpdateJob calls UpdateSoldier just
        // when no task code is pending.
        m_byTaskCode = Task::IDLE;
        settler.SetActivity(Activity::WALKING);
        settler.m_byFrame = animation == settler.m_wAnimation ? frame : 1;
        Start(settler, PartTarget(*part), mode);
        settler.ScheduleUpdate(1);
        return;
    }
    case Task::GO_TO_TARGET:
        // There is no Start here, as the behaviour already has its target, such as the door given
        // by GoToBuilding.
        m_byTaskCode = Task::IDLE;
        settler.SetActivity(Activity::WALKING);
        settler.m_byFrame = 1;
        settler.ScheduleUpdate(1);
        return;
    case Task::WORK:
    case Task::HEAL_ENTITY:
    {
        settler.SetActivity(Activity::WORKING);
        // The task code stays set, so the logic update after this delay is the one that lands the
        // blow or the heal. The delay is at least one tick.
        settler.ScheduleUpdate(std::max<int>(m_cCountdown, 1));
        if (const IEntity* target = SettlerWorld::LookUp(m_wTargetEntity))
            settler.m_byDirection = uint8_t(GetDirection(target->GetX() - settler.GetX(), target->GetY() - settler.GetY()));
        return;
    }
    case Task::WAIT:
        m_byTaskCode = Task::IDLE;
        settler.SetActivity(Activity::IDLE);
        settler.ScheduleUpdate(1);
        Start(settler, -1, 0);
        return;
    case Task::CHECKIN:
        settler.SetActivity(Activity::WORKING);
        settler.RemoveFromMap();
        settler.SetStateFlags(EntityFlag::OFF_MAP);
        // m_wHomeBuilding may hold a building's id or a vehicle's; the kind of the entity found
        // decides which service hears of the arrival.
        if (const IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding); home != nullptr && home->GetKind() == EntityKind::BUILDING)
            Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        else if (m_wHomeBuilding != 0)
            Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        return;
    default:
        SettlerTrace("SoldierJob - TakeJob unknown task");
        return;
    }
}

int CSoldierRole::ComputeDamage(const CSettler& settler) const
{
    const int player = settler.GetPlayer();
    const int owner = SettlerWorld::GetCellOwner(settler.GetPosition());
    // Teams are compared, not players, so an ally's land counts as own land.
    const bool ownLand = GetPlayerTeam(owner) == GetPlayerTeam(player);
    const int strength = Service<ISettlerInfoRecords>().GetCombatStrength(player, ownLand);
    // Strength is in 256ths, and adding 127 rounds to the nearest whole: damage 10 at strength 300
    // gives 3127 >> 8, which is 12. A blow does at least 1 before the bonuses.
    int damage = std::max((TypeInfo(settler).m_byDamage * strength + 127) >> 8, 1);
    if (settler.HasStateFlags(BLOODLUST))
    {
        const int increase = CMagicTable::Frozen().GetBloodlustDmgIncrease256();
        damage += (damage * increase + 127) >> 8;
    }
    if ((m_wGroupMask & 0x800) != 0)
    {
        // The fraction lost by the shift becomes a chance of one more point. Damage 18 with a
        // bonus of 40 gives 720: 2 points for certain and a third in 208 of 256 cases. This takes
        // a number from the game's random sequence, so an extra call, for instance for display,
        // would shift later draws.
        const int extra = damage * GetSquadLeaderBonus(settler.GetRace());
        damage += extra >> 8;
        if (((GameRandomNext() >> 16) & 0xFF) < uint32_t(extra & 0xFF))
            damage += 1;
    }
    return damage;
}

void CSoldierRole::Strike(CSettler& settler)
{
    // The target is looked up again because it may have gone since the swing began; the blow then
    // falls on nothing.
    IEntity* victim = SettlerWorld::LookUp(m_wTargetEntity);
    if (victim == nullptr || !victim->HasStateFlags(EntityFlag::COMMANDABLE) || !victim->HasStateFlags(SettlerFlag::UNDISGUISED))
        return;
    const int damage = ComputeDamage(settler);
    if (victim->GetPlayer() == LocalPlayer)
        CAttackAlerts::Alert(victim->GetX(), victim->GetY());
    // Read before the blow, so that a victim already frozen does not get a second freeze event.
    const bool wasFrozen = victim->HasStateFlags(FROZEN);
    const int victimId = victim->GetId();
    victim->DamageBy(damage, settler.GetPlayer());
    if (!IsBlowgunWarrior(settler.GetType()) || wasFrozen)
        return;
    // The damage may have removed the victim, so the old pointer is not used again; the id is
    // looked up afresh.
    victim = SettlerWorld::LookUp(victimId);
    if (victim == nullptr || GameRandomDraw() >= 0x8000)
        return;
    // Gives a delay from 20 to 35. The flag is set only if the event carrying the victim's id and
    // the FROZEN mask was accepted.
    const int delay = 20 + int(GameRandomDraw() & 15);
    if (g_pFutureEvents != nullptr && g_pFutureEvents->PostEvent(FREEZE_EVENT, delay, victimId, 0, int32_t(FROZEN)))
        victim->SetStateFlags(FROZEN);
}

void CSoldierRole::HealTarget(CSettler& settler)
{
    IEntity* target = SettlerWorld::LookUp(m_wTargetEntity);
    if (target == nullptr || !target->HasStateFlags(EntityFlag::COMMANDABLE))
        return;
    const int player = settler.GetPlayer();
    const int owner = SettlerWorld::GetCellOwner(settler.GetPosition());
    const bool ownLand = GetPlayerTeam(owner) == GetPlayerTeam(player);
    const int strength = Service<ISettlerInfoRecords>().GetCombatStrength(player, ownLand);
    // The same scaling in 256ths as in ComputeDamage, applied to m_byMisc, without the bloodlust
    // and squad leader bonuses; a heal gives at least 1.
    target->Heal(std::max((TypeInfo(settler).m_byMisc * strength + 127) >> 8, 1));
}

void CSoldierRole::LogicUpdateJob(CSettler& settler)
{
    // The blow comes before the frozen and frightened checks, so a swing already begun still
    // lands.
    if (m_byTaskCode == Task::WORK)
        Strike(settler);
    else if (m_byTaskCode == Task::HEAL_ENTITY)
        HealTarget(settler);
    if (settler.HasStateFlags(EntityFlag::KILLED))
        return;
    if (m_pOverride != nullptr || m_byTaskCode == Task::WORK || m_byTaskCode == Task::HEAL_ENTITY)
    {
        // Cleared before TakeJob, which would otherwise pick the same swing again. If the resumed
        // part is a walk, the task code is IDLE and the behaviour runs in this same update.
        m_pOverride = nullptr;
        TakeJob(settler);
        if (m_byTaskCode != Task::IDLE)
            return;
    }
    if (m_byTaskCode != Task::IDLE)
        return;
    if (settler.HasStateFlags(FROZEN))
    {
        settler.SetActivity(Activity::WORKING);
        m_byStepResult = 8;
        settler.ScheduleUpdate(8);
        return;
    }
    if (settler.HasStateFlags(FRIGHTENED))
    {
        // A frightened soldier just goes on walking; UpdateSoldier is skipped, so it gets no
        // chance to choose a target.
        HandleStepResult(settler, settler.DoWalkStep());
        return;
    }
    UpdateSoldier(settler, Now());
}

uint8_t CSoldierRole::Step(IMovingEntity& owner)
{
    CSettler& settler = AsSettler(owner);
    const int result = settler.DoWalkStep();
    HandleStepResult(settler, result);
    return uint8_t(result < 0 ? 0 : result);
}

void CSoldierRole::Stand(IMovingEntity& owner)
{
    CSettler& settler = AsSettler(owner);
    settler.SetActivity(Activity::IDLE);
    CWalking* walker = settler.GetWalker();
    const int direction = walker != nullptr ? walker->StepAside(settler.GetPosition(), 0) : DIRECTION_NONE;
    HandleStepResult(settler, settler.StepToNeighbour(direction));
}

void CSoldierRole::Attack(IMovingEntity& owner, int target, uint32_t attackKind)
{
    CSettler& settler = AsSettler(owner);
    const IEntity* victim = SettlerWorld::LookUp(target);
    if (victim == nullptr)
    {
        settler.ScheduleUpdate(1);
        return;
    }
    // The heal kind aimed at another team's entity is treated as an ordinary attack.
    const bool heal = attackKind == HEAL_KIND && GetPlayerTeam(victim->GetPlayer()) == GetPlayerTeam(settler.GetPlayer());
    StartOverride(settler, heal ? LIST_HEAL : LIST_FIGHT, target);
    if (heal)
        return;
    // The projectile is sent off as the swing starts, towards the cell the victim stands on now;
    // Strike deals its damage later to the entity itself, wherever it has moved.
    const int category = int(settler.GetStateFlags() & EntityFlag::CATEGORY_MASK);
    int projectile = -1;
    if (category == BOWMAN_CATEGORY)
        projectile = settler.GetRace() == DARK_TRIBE ? PROJECTILE_SLIME : PROJECTILE_ARROW;
    else if (IsBlowgunWarrior(settler.GetType()))
        projectile = PROJECTILE_DART;
    if (projectile < 0)
        return;
    if (CEffects* effects = CEffects::GetEffects())
        effects->CreateProjectile(projectile, settler.GetX(), settler.GetY(), victim->GetX(), victim->GetY(),
                                  PROJECTILE_DELAY, 0.0f, 0.0f);
}

void CSoldierRole::StartOverride(CSettler& settler, int listIndex, int victim)
{
    m_pOverride = FirstPartOf(settler, TypeInfo(settler), listIndex);
    m_cOverrideList = int8_t(listIndex);
    if (m_pOverride == nullptr)
    {
        // A type without the list stands for a moment instead of swinging.
        settler.ScheduleUpdate(1);
        return;
    }
    // Set before TakeJob, which turns the soldier towards this entity.
    m_wTargetEntity = uint16_t(victim);
    TakeJob(settler);
}

void CSoldierRole::Finish(IMovingEntity& owner)
{
    CSettler& settler = AsSettler(owner);
    // NextJobPart schedules nothing when the soldier stands on its closing WAIT, so the update is
    // asked for here to keep it looking about.
    settler.ScheduleUpdate(1);
    settler.SetActivity(Activity::IDLE);
    NextJobPart(settler);
}

// The low four bits hold the direction of a step begun, or a value of DIRECTION_COUNT and above
// for none; bit 0x10 asks for the idle activity. A step takes 7 ticks for swordsmen and 9 for the
// others, while no step means another try on the next tick. A negative result changes nothing and
// schedules nothing.
void CSoldierRole::HandleStepResult(CSettler& settler, int result)
{
    if (result < 0)
        return;
    m_byStepResult = uint8_t(result);
    if ((result & 15) < DIRECTION_COUNT)
    {
        m_cCountdown = int8_t((settler.GetStateFlags() & EntityFlag::CATEGORY_MASK) == SWORDSMAN_CATEGORY ? 7 : 9);
        settler.m_byStepRemainder = IMovingEntity::STEP_BEGUN;
        settler.ScheduleUpdate(m_cCountdown);
    }
    else
    {
        settler.ScheduleUpdate(1);
    }
    settler.SetActivity((result & 0x10) != 0 ? Activity::IDLE : Activity::WALKING);
}
