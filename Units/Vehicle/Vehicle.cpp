/*
 * Runs a vehicle from building site to loss: it collects its goods, takes commands as events,
 * works through a task list, drives by its walker, turns, fires and is stored or loaded.
 * LogicUpdate is the heart: it brings the animation up to the current tick, then waits for
 * building goods or handles events and either starts the task list or continues the current
 * action. Commands only add tasks; StartNextTask and ApplyWalkStep, supplied by the vehicle
 * classes, carry them out and come back through StartTaskAction, ApplyStepResult and NextTask. A
 * shot takes two future events, FireAt scheduling the shot and Fire the damage. Drawing uses the
 * same animation calculation as the logic but stores nothing, so the frame rate cannot alter the
 * game state.
 */
#include "Units/Vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/GoodTypes.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/PathServices.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/WalkingBase.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace
{
constexpr int EFFECT_DESTROY_SMALL = 63;
constexpr int EFFECT_DESTROY_SMALL_PARAM = 91;
constexpr int EFFECT_THORS_HAMMER = 23;
constexpr int AI_VEHICLE_LOST = 23;
constexpr int FUTURE_DAMAGE = 2;
constexpr int FUTURE_FIRE = 6;
// A cell direction's body orientation among the 16.
constexpr uint8_t ORIENTATION_OF_DIRECTION[DIRECTION_COUNT] = {0, 2, 6, 8, 10, 14};
// The top bit of the orientation byte holds the sense of the turn and the low four bits the
// orientation itself, so one stored byte is enough to continue a turn.
constexpr uint8_t TURNING_UP = 0x80;
constexpr uint8_t ORIENTATION_MASK = 0x0F;

// The picture of each orientation: the turn picture (0 the standing one),
// the direction it is drawn in and its frame.
struct STurnPicture
{
    uint8_t m_byTurn, m_byDirection, m_byFrame;
};
// The six standing entries must sit at the indexes of ORIENTATION_OF_DIRECTION: 0, 2, 6, 8, 10 and
// 14 carry directions 0 to 5. The others are seen only while the body turns.
constexpr STurnPicture TURN_PICTURES[16] = {
    {0, 0, 0}, {5, 2, 0}, {0, 1, 0}, {6, 2, 0}, {6, 2, 1}, {6, 2, 2}, {0, 2, 0}, {1, 2, 0},
    {0, 3, 0}, {2, 2, 0}, {0, 4, 0}, {3, 2, 0}, {3, 2, 1}, {3, 2, 2}, {0, 5, 0}, {4, 2, 0},
};

// The body orientation after n steps of its turn.
uint8_t TurnedOrientation(uint8_t orientation, int n)
{
    const bool up = orientation & TURNING_UP;
    // Turning down adds 16 - n % 16 instead of subtracting, which keeps the sum positive before
    // the mask. From orientation 1, three steps down give 1 + 13 = 14.
    const int turned = ((orientation & ORIENTATION_MASK) + (up ? n : 16 - n % 16)) & ORIENTATION_MASK;
    return uint8_t(turned | (up ? TURNING_UP : 0));
}

// A player number outside 1 to MAX_PLAYERS reads no record and counts as people 0.
int PeopleOf(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace & 3 : 0;
}

uint32_t Now()
{
    return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
}

IEntity* EntityOf(int id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

// The count is kept in a byte and serves as a modulus for frames, so it must be neither 0 nor
// above 255.
int FrameCountOf(int people, int entry)
{
    return std::clamp(Service<IGfxFrameCounts>().GetVehicleFrameCount(people, entry), 1, 255);
}
}  // namespace

// The table row is looked up before the body runs, because the kind, flags, hitpoints, goods and
// walker below come from it. A vehicle under construction is scheduled here and polls for its
// goods; a ready one gets its complete flags at once.
CVehicle::CVehicle(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : IMovingEntity(id), m_pInfo(&GetVehicleInfo(PeopleOf(player), type))
{
    const int people = PeopleOf(player);
    m_byKind = uint8_t(m_pInfo->EntityKind);
    m_byType = uint8_t(type);
    SetPlayerAndRace(player, people);
    // A direction outside the range costs one draw from the game's random generator, and a valid
    // one costs none. That difference matters wherever the sequence of draws has to stay the same.
    m_byDirection = direction >= 0 && direction < DIRECTION_COUNT ? uint8_t(direction)
                                                                   : uint8_t((DrawGameRandom() >> 16) % DIRECTION_COUNT);
    m_iPosition = int32_t(PackMapPos(x, y));
    SetActivity(10);
    const int firstEntry = type >= 0 && type < 6 ? FIRST_ENTRY_OF_TYPE[type] : 0;
    if (underConstruction)
    {
        SetStateFlags(VehicleFlag::UNDER_CONSTRUCTION | EntityFlag::VISIBLE);
        ClearStateFlags(EntityFlag::COMMANDABLE);
        m_byBoardsNeeded = m_byBoardsMissing = uint8_t(std::clamp(m_pInfo->Boards, 0, 255));
        m_byIronbarsNeeded = m_byIronbarsMissing = uint8_t(std::clamp(m_pInfo->Ironbars, 0, 255));
        m_wNeeded = uint16_t(m_byBoardsNeeded + m_byIronbarsNeeded);
        // A vehicle that needs nothing shows whole at once.
        m_wClipStep = uint16_t(m_wNeeded ? 0xFFFE / m_wNeeded : 0xFFFE);
        m_wConstructionStage = 1;
        ScheduleUpdate(16);
    }
    else
    {
        SetStateFlags(uint32_t(m_pInfo->ReadyFlags) | VehicleFlag::COMPLETE);
        m_bComplete = true;
    }
    m_byStepRemainder = 0;
    m_byHealth = uint8_t(std::clamp(m_pInfo->Hitpoints, 0, 255));
    m_wAnimation = uint16_t(firstEntry);
    m_byFrameCount = uint8_t(FrameCountOf(people, firstEntry));
    SetStateFlags(uint32_t(m_pInfo->CategoryFlags));
    SetWalker(CreateWalking(m_pInfo->WalkerType, player).release(), true);
    SetWalkTarget(-1, 0);
    // ComputeAnimation divides by the walk steps, hence the minimum of 1.
    m_byWalkSteps = uint8_t(std::clamp(m_pInfo->WalkSteps, 1, 255));
    // The tick up to which the animation has been computed. Elapsed time is measured from it, so
    // it must be set before the first update or draw.
    m_iAnimValue = int32_t(Now());
}

// One function serves loading and storing, so the sequence of calls is the stream layout and
// moving a line changes the format. The passengers stand before the version number, and a stream
// of version 0 ends right after it, leaving the other fields at their defaults.
template <class TSelf, class TVisitor>
void CVehicle::Fields(TSelf& self, TVisitor& v)
{
    if constexpr (TVisitor::LOADING)
        self.m_Passengers.Load(v.GetStream());
    else
        self.m_Passengers.Store(v.GetStream());
    v.Version(VERSION, 0u);
    if (v.GetVersion() == 0)
        return;
    v.Field(self.m_byStepResult);
    v.Field(self.m_byTurnSteps);
    v.Field(self.m_byOrientation);
    v.Field(self.m_byAction);
    v.Field(self.m_byHalfSpeedCounter);
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_byWalkSteps, FIELD.InRange(1, 255));
    v.Field(self.m_byAmmunition);
    v.Field(self.m_byCurrentTask);
    v.Field(self.m_byPatrolStart);
    v.Field(self.m_uReadyTick);
    // The command flag lives for one update; its place is kept.
    uint8_t commandFlag = 0;
    v.Field(commandFlag);
    v.Field(self.m_byBoardsNeeded);
    v.Field(self.m_byBoardsMissing);
    v.Field(self.m_byIronbarsNeeded);
    v.Field(self.m_byIronbarsMissing);
    v.Field(self.m_wDelivered);
    v.Field(self.m_wNeeded);
    v.Field(self.m_wClipStep);
    v.Field(self.m_wConstructionStage);
    v.Field(self.m_wConstructionExtra);
    if constexpr (TVisitor::LOADING)
        self.m_fPercentDivisor = ReadPreciseFloat(v.GetStream());
    else
        WritePreciseFloat(v.GetStream(), self.m_fPercentDivisor);
    v.Field(self.m_byStepRemainder);
    // The limit of 255 matches AppendTask, since the current task and the patrol start are byte
    // indexes into this list.
    v.Sequence(self.m_Tasks, FIELD.InRange(0, 255), [](auto& element, auto& task) { element.Object(task); });
    v.Field(self.m_wGroupBits, FIELD.Since(2, 0));
    // A current task or patrol start names a task of the list.
    v.CheckRead(self.m_byCurrentTask <= self.m_Tasks.size() && self.m_byPatrolStart <= self.m_Tasks.size());
}

// The base must read its part first: the race and type that select the table row come from it.
CVehicle::CVehicle(std::istream& stream)
    : IMovingEntity(stream), m_pInfo(&GetVehicleInfo(GetRace(), GetType()))
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // Not in the stream, so it is derived from the construction flag.
    m_bComplete = !IsUnderConstruction();
}

CVehicle::~CVehicle() = default;

void* CVehicle::operator new(std::size_t size)
{
    return CVehicleMgr::GetPool().Alloc(size);
}

void CVehicle::operator delete(void* block)
{
    CVehicleMgr::GetPool().Free(block);
}

void CVehicle::Store(std::ostream& stream) const
{
    IMovingEntity::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CVehicle::ClearSelectionFlags()
{
    IMovingEntity::ClearSelectionFlags();
    m_pInfo = &GetVehicleInfo(GetRace(), GetType());
    // A loaded vehicle is on no block list yet: it is filed afresh.
    if (HasStateFlags(EntityFlag::COMMANDABLE) && !HasStateFlags(EntityFlag::OFF_MAP))
        UpdateEntityGridPos(this);
    if (m_byKind == EntityKind::SHIP && g_ShipGrid.IsInitialised())
        g_ShipGrid.OccupyShipPosition(uint32_t(m_iPosition));
}

// The order matters: the cells are released while the position is still known, and the passengers
// get their event before the list that reaches them is cleared.
void CVehicle::OnKilled()
{
    RemoveEntityFromGridIfLinked(this);
    // Position 0 means the vehicle holds no cells. Zeroing it afterwards keeps a second call from
    // releasing them again.
    if (m_iPosition != 0)
    {
        ReleaseCells(m_iPosition);
        m_iPosition = 0;
    }
    PostEventToPassengers(CEntityEvent(VehicleEvent::HOME_LOST, 0, m_wId, m_byFrameExtra, 0));
    m_Passengers.ClearAndUnlink();
    Unschedule();
    CVehicleMgr::GetInstance().ForgetVehicle(*this);
    Service<IGameSession>().OnAIEvent(AI_VEHICLE_LOST, GetPlayer(), m_wId, 0);
}

void CVehicle::Damage(int amount)
{
    if (amount <= 0)
        return;
    const int armor = m_pInfo->Armor;
    // Half of what exceeds the armor, but at least 1, so armor never stops a hit entirely. With
    // armor 10, an amount of 30 does 10, while 13, 11 and 5 each do 1.
    const int hit = armor < amount && amount - armor > 1 ? (amount - armor) / 2 : 1;
    // OnKilled zeroes the position, so the place for the destruction effect is noted before the
    // hit is applied.
    const int x = GetX(), y = GetY();
    IMovingEntity::Damage(hit);
    if (m_byHealth == 0)
        if (CEffects* effects = CEffects::GetEffects())
            effects->CreateSimpleEffect(EFFECT_DESTROY_SMALL, EFFECT_DESTROY_SMALL_PARAM, x, y, 0, 0, false);
}

// The passenger leaves the list first, so the class's hook sees the list without it. The hook is
// also called when the id was not aboard.
void CVehicle::UnlinkEntity(int id)
{
    m_Passengers.RemoveAndUnlink(id);
    OnPassengerRemoved(id);
}

void CVehicle::RefreshGridPosition()
{
    if (HasStateFlags(EntityFlag::COMMANDABLE))
        UpdateVehicleGridPos(this);
}

uint32_t CVehicle::AddGroupBits(uint32_t bits)
{
    // Groups are kept in 16 bits; higher bits of the argument are dropped, and the returned mask
    // shows what was kept.
    m_wGroupBits = uint16_t(m_wGroupBits | bits);
    return m_wGroupBits;
}

uint32_t CVehicle::ClearGroupBits(uint32_t bits)
{
    m_wGroupBits = uint16_t(m_wGroupBits & ~bits);
    return m_wGroupBits;
}

void CVehicle::LogicUpdate()
{
    // Has to come before the resets below: the ticks since the last update belong to the old step
    // and turn, and would otherwise be applied to cleared fields.
    AdvanceAnimation();
    if (IsUnderConstruction())
    {
        // Deliveries do not wake the vehicle from here; it looks again every 16 ticks until the
        // count is reached. No events are processed during that time.
        if (m_wDelivered < m_wNeeded)
            ScheduleUpdate(16);
        else
        {
            TraceF("Vehicle %u is complete done", unsigned(m_wId));
            OnConstructionComplete();
        }
        return;
    }
    m_byStepResult = NO_STEP;
    m_byTurnSteps = 0;
    m_byStepRemainder = 0;
    m_bCommandStarted = false;
    ProcessEvents();
    // Several commands may arrive in one update. They are all added first and the list is started
    // once, in place of the continued action.
    if (m_bCommandStarted)
    {
        m_bCommandStarted = false;
        StartNextTask();
    }
    else
        UpdateAction();
}

// The |= on a bool still evaluates its right side, so a later command is added even when an
// earlier one has already asked for a start. A short-circuiting || would lose it.
void CVehicle::HandleEvent(const CEntityEvent& event)
{
    if (event.m_iType == VehicleEvent::COMMAND_AT)
        m_bCommandStarted |= AddCommandTask(event.m_aiArgs[2], event.m_aiArgs[3], event.m_aiArgs[1]);
    else if (event.m_iType == VehicleEvent::COMMAND && event.m_aiArgs[0] == VehicleEvent::COMMAND_GO_TO)
    {
        const uint32_t cell = uint32_t(event.m_aiArgs[2]);
        m_bCommandStarted |= AddCommandTask(MapPosX(cell), MapPosY(cell), event.m_aiArgs[1]);
    }
}

bool CVehicle::IsIdle() const
{
    return (m_byAction == VehicleAction::NONE || m_byAction == VehicleAction::STAND) &&
           HasStateFlags(EntityFlag::COMMANDABLE);
}

int32_t CVehicle::GetApproachPosition(int, int) const
{
    return m_iPosition;
}

// Driving may finish the task, stepping aside while standing may not. Other action codes do
// nothing here: a MOVE task sets action 7, which is not DRIVE, until ApplyStepResult switches it
// to 6.
void CVehicle::UpdateAction()
{
    if (!m_pWalker)
        return;
    if (m_byAction == VehicleAction::DRIVE)
        ApplyStepResult(m_pWalker->Walk(m_iPosition), true);
    else if (m_byAction == VehicleAction::STAND)
        ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false);
}

void CVehicle::AddAmmunition(int count)
{
    // The sum is capped at the row's maximum, itself limited to what the byte can hold.
    if (count > 0)
        m_byAmmunition = uint8_t(std::min(std::clamp(m_pInfo->MaxAmmo, 0, 255), m_byAmmunition + count));
}

// RefreshGridPosition files only a COMMANDABLE vehicle, so it must follow the change of flags.
// StartNextTask comes after that, when the vehicle already counts as complete.
void CVehicle::OnConstructionComplete()
{
    CVehicleMgr& manager = CVehicleMgr::GetInstance();
    manager.UnlinkVehicle(GetPlayer(), GetType(), m_wId);
    manager.LinkVehicle(GetPlayer(), GetType(), m_wId);
    ClearStateFlags(VehicleFlag::UNDER_CONSTRUCTION);
    SetStateFlags(uint32_t(m_pInfo->ReadyFlags) | VehicleFlag::COMPLETE);
    m_bComplete = true;
    RefreshGridPosition();
    StartNextTask();
    Service<IStatistic>().AddVehiclesMade(GetPlayer(), GetType(), 1);
    // The statistic counts for every player, the message appears for the local one alone.
    if (GetPlayer() != LocalPlayer)
        return;
    int text = 0;
    switch (GetType())
    {
    case VEHICLE_WARSHIP: text = 1300; break;
    case VEHICLE_FERRY: text = 1253; break;
    case VEHICLE_TRANSPORTSHIP: text = 1262; break;
    case VEHICLE_WARMACHINE: text = GetRace() == 0 ? 1248 : GetRace() == 1 ? 1299 : 1261; break;
    default:
        TraceF("Workshopbuildingrole: Text message for this vehicle Race %u, Type %u not implemented",
               unsigned(GetRace()), unsigned(GetType()));
        return;
    }
    Service<IGameMessages>().ShowWarningMessageAt(text, GetPlayer(), GetX(), GetY());
}

void CVehicle::AddPassenger(int id)
{
    m_Passengers.Add(m_wId, id);
}

void CVehicle::PostEventToPassengers(const CEntityEvent& event)
{
    m_Passengers.PostEventToAll(event);
}

void CVehicle::SetSelectable()
{
    SetStateFlags(EntityFlag::BOX_SELECTABLE);
}

void CVehicle::ClearSelectable()
{
    ClearStateFlags(EntityFlag::BOX_SELECTABLE);
}

int CVehicle::UseAmmunition()
{
    // An empty vehicle stays at 0 instead of wrapping the byte to 255.
    if (m_byAmmunition > 0)
        --m_byAmmunition;
    return m_byAmmunition;
}

bool CVehicle::NeedsConstructionGood(int good) const
{
    return (good == GOOD_BOARD && m_byBoardsMissing > 0) || (good == GOOD_IRONBAR && m_byIronbarsMissing > 0);
}

void CVehicle::AddConstructionGood(int good)
{
    uint8_t* missing = good == GOOD_BOARD ? &m_byBoardsMissing : good == GOOD_IRONBAR ? &m_byIronbarsMissing : nullptr;
    // Other goods and surplus deliveries are ignored, which keeps the delivered count from passing
    // the needed one and ending construction while another good is missing.
    if (!missing || *missing == 0)
        return;
    --*missing;
    ++m_wDelivered;
}

int CVehicle::GetConstructionPercent() const
{
    // Works out as 200 * delivered / (needed + delivered): 0 at the start and 100 when both counts
    // are equal. With 6 needed and 3 delivered it gives 600 / 9 = 66. A vehicle that needs nothing
    // counts as 100.
    const int total = m_wNeeded + m_wDelivered;
    if (total == 0)
        return 100;
    return std::clamp(200 * m_wDelivered / total, 0, 100);
}

void CVehicle::SendCommandEvent(int x, int y)
{
    // Nothing moves yet: the command takes effect when HandleEvent receives it.
    PostEvent(CEntityEvent::GoTo(0, int32_t(PackMapPos(x, y))));
}

// The shot waits for the turn plus the row's fire delay, so the body faces the target when it
// leaves. The ready tick counts from now, not from the shot. Neither that tick nor the ammunition
// is tested here; this is up to the caller. A target that no longer exists is replaced by the
// vehicle's own position.
int CVehicle::FireAt(int targetId)
{
    const IEntity* target = EntityOf(targetId);
    const int32_t targetPosition = target ? target->GetPosition() : m_iPosition;
    const int direction = GetDirection(MapPosX(uint32_t(targetPosition)) - GetX(), MapPosY(uint32_t(targetPosition)) - GetY());
    const int steps = TurnTo(direction);
    if (g_pFutureEvents)
        g_pFutureEvents->PostEvent(FUTURE_FIRE, steps + m_pInfo->FireDelay, m_wId, targetId, targetPosition);
    SetReadyTick();
    return UseAmmunition();
}

// Runs when the scheduled shot comes due, with the target's position as it was at FireAt. The
// effects play at that cell even if the target has moved or gone.
void CVehicle::Fire(int targetId, int32_t targetPosition)
{
    const int toX = MapPosX(uint32_t(targetPosition)), toY = MapPosY(uint32_t(targetPosition));
    CEffects* effects = CEffects::GetEffects();
    const bool thorsHammer = GetRace() == 1 && GetType() == VEHICLE_WARMACHINE;
    // The hit's delay follows from the two cells and the missile alone, on
    // every machine alike; the picture is the effects' own business.
    const int flight = thorsHammer ? 1 : CEffects::GetProjectileFlightTime(m_pInfo->ProjectileKind, GetX(), GetY(), toX, toY);
    if (effects)
    {
        if (thorsHammer)
            effects->CreateSimpleEffect(EFFECT_THORS_HAMMER, 0, toX, toY, 1, 0, false);
        else
            effects->CreateProjectile(m_pInfo->ProjectileKind, GetX(), GetY(), toX, toY, 0, 0.0f, 0.0f);
        // The impact is shown flight + 1 ticks from now, the same delay as the damage event below.
        if (m_pInfo->ImpactEffect != 0)
            effects->CreateSimpleEffect(m_pInfo->ImpactEffect, m_pInfo->ImpactEffectParam, toX, toY, flight + 1, 0,
                                        false);
    }
    const int cell = g_WorldManager.IsInside(GetX(), GetY()) ? g_WorldManager.GetCellIndex(GetX(), GetY()) : -1;
    const int cellOwner = cell >= 0 ? g_WorldManager.GetCellOwner(cell) : 0;
    // Tests the ground under the shooter, not under the target. Owners count from 1 and mask bits
    // from 0, so owner 3 is bit 2; owner 0 or a place outside the map is never home.
    const bool home = cellOwner >= 1 && cellOwner <= MAX_PLAYERS &&
                      (PlayerAllianceTables.m_auAlliesMask[GetPlayer()] >> (cellOwner - 1) & 1);
    const int factor = Service<IStatistic>().GetFightingStrength(GetPlayer(), home);
    // The factor is in 256ths, and adding 127 rounds to the nearest whole. Damage 20 at factor 300
    // gives 6127 >> 8 = 23; damage 1 at factor 128 gives 0 and is raised to 1.
    const int damage = std::max(1, (m_pInfo->Damage * factor + 127) >> 8);
    const IEntity* target = EntityOf(targetId);
    // The target is looked up afresh, since it may have vanished or become uncommandable since
    // FireAt. Then no damage is posted.
    if (target && target->HasStateFlags(EntityFlag::COMMANDABLE) && g_pFutureEvents)
        g_pFutureEvents->PostEvent(FUTURE_DAMAGE, flight + 1, targetId, damage, GetPlayer());
}

void CVehicle::SetReadyTick()
{
    m_uReadyTick = Now() + uint32_t(std::max(0, m_pInfo->ReadyToFireDelay));
}

void CVehicle::EmptyTasks()
{
    // The indexes go with the list; left standing, they would point at tasks that no longer exist.
    m_Tasks.clear();
    m_byCurrentTask = 0;
    m_byPatrolStart = 0;
}

void CVehicle::AppendTask(uint8_t code, int x, int y, int target)
{
    // A task beyond the 255th is dropped silently, because the indexes into the list are bytes.
    if (m_Tasks.size() >= 255)
        return;
    CEntityTask task;
    task.m_byTask = code;
    task.m_byFrameCount = uint8_t(FrameCountOf(GetRace(), m_pInfo->MoveAnimation));
    task.m_sX = int16_t(x);
    task.m_sY = int16_t(y);
    // StartTaskAction passes this job on to SetAnimation, so it must be an animation entry.
    task.m_sJob = int16_t(m_pInfo->MoveAnimation);
    task.m_awWords[0] = uint16_t(target);
    task.m_byDirection = CEntityTask::NO_DIRECTION;
    task.m_byDuration = 255;
    task.m_bVisible = true;
    task.m_bForward = true;
    m_Tasks.push_back(task);
}

// The result is true only when the caller has to start the list: after a stop, or when no task was
// current. A move queued behind a running one returns false and waits for NextTask.
bool CVehicle::AddCommandTask(int x, int y, int flags)
{
    if (flags & VehicleCommand::PATROL)
    {
        // The first patrol command adds an opening task at (-1, -1) and remembers its one-based
        // index as the start of the round; later ones just add points. Queued behind two moves,
        // the opening is task 3 and the first point task 4.
        if (m_byPatrolStart == 0)
        {
            if (!(flags & VehicleCommand::QUEUE))
                EmptyTasks();
            AppendTask(VehicleTask::PATROL, -1, -1);
            m_byPatrolStart = uint8_t(m_Tasks.size());
        }
        AppendTask(VehicleTask::PATROL, x, y);
    }
    else
    {
        // A patrol round has no end, so a queued task would become part of the loop. It is
        // refused; an unqueued command replaces the patrol instead.
        if ((flags & VehicleCommand::QUEUE) && m_byPatrolStart != 0)
            return false;
        if (!(flags & VehicleCommand::QUEUE))
            EmptyTasks();
        if (flags & VehicleCommand::STOP)
        {
            // Stop where it stands: no task, the vehicle starts its empty list.
            EmptyTasks();
            return true;
        }
        if (flags & VehicleCommand::SCRAP)
            AppendTask(VehicleTask::SCRAP, 0, 0);
        else if (x == 0 && y == 0)
            return false;
        else
        {
            int target = 0;
            // Only a ship looks for a target at the cell. If none is found, or for other vehicles,
            // the attack becomes an ATTACK_MOVE to the place.
            if (m_byKind == EntityKind::SHIP && (flags & VehicleCommand::ATTACK))
                target = CVehicleMgr::FindAttackTarget(*this, x, y);
            if (target != 0)
                AppendTask(VehicleTask::ATTACK, x, y, target);
            else
                AppendTask(flags & VehicleCommand::ATTACK ? VehicleTask::ATTACK_MOVE : VehicleTask::MOVE, x, y);
        }
    }
    // A running task is left alone. If the list was idle, its first task becomes current, counted
    // from 1.
    if (m_byCurrentTask != 0 || m_Tasks.empty())
        return false;
    m_byCurrentTask = 1;
    return true;
}

const CEntityTask* CVehicle::GetTask() const
{
    // The index is one-based; 0 or an index past the end gives null, which StartTaskAction takes
    // as standing.
    return m_byCurrentTask >= 1 && m_byCurrentTask <= m_Tasks.size() ? &m_Tasks[m_byCurrentTask - 1] : nullptr;
}

void CVehicle::StartTaskAction(const CEntityTask* task)
{
    if (task)
    {
        // A direction outside the range leaves the vehicle facing as it does.
        if (task->m_byDirection < DIRECTION_COUNT)
            m_byDirection = task->m_byDirection;
        if (task->m_bVisible)
            SetStateFlags(EntityFlag::VISIBLE);
        else
            ClearStateFlags(EntityFlag::VISIBLE);
        m_byAction = task->m_byTask;
        SetAnimation(task->m_sJob);
    }
    else
    {
        m_byAction = VehicleAction::STAND;
        SetStateFlags(EntityFlag::VISIBLE);
        SetAnimation(m_pInfo->MoveAnimation);
    }
    // Leftovers of the last step or turn must not run on into the new action.
    m_byStepResult = NO_STEP;
    m_byTurnSteps = 0;
    m_byStepRemainder = 0;
}

// At the end of the list a patrol jumps back to its opening task: with 4 tasks and start 3 the
// order is 3, 4, 3, 4. Without a patrol the list is cleared and the index becomes 0, so GetTask
// returns null.
void CVehicle::NextTask()
{
    if (m_byCurrentTask < m_Tasks.size())
        ++m_byCurrentTask;
    else
    {
        m_byCurrentTask = m_byPatrolStart;
        if (m_byPatrolStart == 0)
            m_Tasks.clear();
    }
    StartNextTask();
}

void CVehicle::ApplyStepResult(int stepResult, bool mayFinish)
{
    ApplyWalkStep(stepResult);
    // ApplyWalkStep has left its result in m_byStepResult, where bits 0x70 end the task. The early
    // return keeps the lines below from overwriting the action and schedule of the task just
    // started.
    if ((m_byStepResult & 0x70) && mayFinish)
    {
        NextTask();
        return;
    }
    if (m_byAction != VehicleAction::STAND)
        m_byAction = VehicleAction::DRIVE;
    // A low half of 0 to 5 is a real step, and the next update waits until turn and step are both
    // done: 12 walk steps and 2 turn steps make 14 ticks. Without a step, as with NO_STEP, the
    // vehicle tries again on the next tick.
    if ((m_byStepResult & 0x0F) >= DIRECTION_COUNT)
        ScheduleUpdate(1);
    else
        ScheduleUpdate(m_byWalkSteps + m_byTurnSteps);
    // SetAnimation starts again at frame 0, so calling it on every step would keep the wheels or
    // sails from ever running through.
    if (m_wAnimation != m_pInfo->MoveAnimation)
        SetAnimation(m_pInfo->MoveAnimation);
}

void CVehicle::SetAnimation(int entry)
{
    m_wAnimation = uint16_t(entry);
    m_byFrame = 0;
    m_byHalfSpeedCounter = 0;
    m_byFrameCount = uint8_t(FrameCountOf(GetRace(), entry));
}

// Computes the state at the given tick from the stored fields and changes none of them.
// AdvanceAnimation stores the result, GetShownAnimation only shows it.
SVehicleAnimationState CVehicle::ComputeAnimation(uint32_t now) const
{
    SVehicleAnimationState state{m_byFrame, m_byHalfSpeedCounter, m_byOrientation, m_byTurnSteps, m_byStepRemainder, 0};
    // Unsigned subtraction gives the right distance even when the tick counter wraps.
    const uint32_t elapsed = now - uint32_t(m_iAnimValue);
    if (elapsed == 0)
        return state;
    // The cap keeps ticks * 256 below well inside an int.
    int ticks = int(std::min<uint32_t>(elapsed, 0xFFFF));
    // The turn uses up ticks first and only the rest moves the vehicle: with 2 turn steps left and
    // 5 ticks gone, 3 remain for frames and step.
    if (state.m_byTurnSteps > 0)
    {
        const int n = std::min<int>(state.m_byTurnSteps, ticks);
        state.m_byTurnSteps = uint8_t(state.m_byTurnSteps - n);
        state.m_byOrientation = TurnedOrientation(state.m_byOrientation, n);
        ticks -= n;
        if (ticks == 0)
            return state;
    }
    const int frames = std::max<int>(1, m_byFrameCount);
    if (m_byAction == VehicleAction::DRIVE || m_byAction == VehicleAction::STAND)
    {
        // NO_STEP has this bit, so a vehicle without a step holds its frame.
        if (m_byStepResult & 0x08)
            return state;
        // The counter runs over twice the frames and each frame lasts two ticks. With 10 frames,
        // counter 19 and 3 ticks it becomes 22 % 20 = 2, which is frame 1.
        if (HasStateFlags(VehicleFlag::HALF_SPEED))
        {
            state.m_byHalfSpeedCounter = uint8_t((state.m_byHalfSpeedCounter + ticks) % (2 * frames));
            state.m_byFrame = uint8_t(state.m_byHalfSpeedCounter / 2);
        }
        else
            state.m_byFrame = uint8_t((state.m_byFrame + ticks) % frames);
        // The remainder counts the step down in 256ths, and a byte cannot hold 256. A step just
        // begun therefore loses one less: with 12 walk steps, 3 ticks are 64, and 255 becomes 192,
        // as if counted from 256.
        const int amount = ticks * 256 / std::max<int>(1, m_byWalkSteps);
        if (amount >= state.m_byStepRemainder)
            state.m_byStepRemainder = 0;
        else if (state.m_byStepRemainder < STEP_BEGUN)
            state.m_byStepRemainder = uint8_t(state.m_byStepRemainder - amount);
        else
            state.m_byStepRemainder = uint8_t(state.m_byStepRemainder - (amount - 1));
        return state;
    }
    if (m_byAction == VehicleAction::ANIMATE_ONCE)
    {
        // Counts how often the animation passed its end: frame 8 of 10 plus 5 ticks is one run and
        // frame 3.
        state.m_iRuns = (state.m_byFrame + ticks) / frames;
        state.m_byFrame = uint8_t((state.m_byFrame + ticks) % frames);
    }
    return state;
}

int CVehicle::AdvanceAnimation()
{
    const uint32_t now = Now();
    // A second call in the same tick changes nothing and reports no runs, so a completed run is
    // reported once.
    if (now == uint32_t(m_iAnimValue))
        return 0;
    const SVehicleAnimationState state = ComputeAnimation(now);
    m_iAnimValue = int32_t(now);
    m_byFrame = state.m_byFrame;
    m_byHalfSpeedCounter = state.m_byHalfSpeedCounter;
    m_byOrientation = state.m_byOrientation;
    m_byTurnSteps = state.m_byTurnSteps;
    m_byStepRemainder = state.m_byStepRemainder;
    return state.m_iRuns;
}

SVehicleAnimationState CVehicle::GetShownAnimation() const
{
    return ComputeAnimation(Now());
}

int CVehicle::TurnTo(int direction)
{
    if (direction == m_byDirection || direction < 0 || direction >= DIRECTION_COUNT)
    {
        m_byTurnSteps = 0;
        return 0;
    }
    const int diff = direction - m_byDirection;
    // Takes the shorter way round the six directions. Opposite directions are 3 apart either way;
    // a difference of 3 turns up and one of -3 turns down.
    const bool up = (diff > 0 && diff <= 3) || diff < -3;
    const int from = ORIENTATION_OF_DIRECTION[m_byDirection];
    // The first step is taken at once, so the count covers only the rest. From direction 0 to 1
    // the body goes from orientation 0 to 1 now and has 1 step left to 2.
    const int first = (from + (up ? 1 : 15)) & ORIENTATION_MASK;
    m_byOrientation = uint8_t(first | (up ? TURNING_UP : 0));
    int distance = std::abs(ORIENTATION_OF_DIRECTION[direction] - first);
    // Corrects for the wrap at 16: from direction 5 to 0 the first orientation is 15, the plain
    // distance to 0 is 15 and the real one 1.
    if (distance > 8)
        distance = 16 - distance;
    m_byTurnSteps = uint8_t(distance);
    m_byDirection = uint8_t(direction);
    return m_byTurnSteps;
}

// Does the turning part of ComputeAnimation directly on the fields and leaves m_iAnimValue alone,
// so the caller has to account for the ticks it spends here.
int CVehicle::ConsumeTurn(int ticks)
{
    const int n = std::min<int>(m_byTurnSteps, ticks);
    m_byTurnSteps = uint8_t(m_byTurnSteps - n);
    m_byOrientation = TurnedOrientation(m_byOrientation, n);
    return ticks - n;
}

SVehicleTurnSprite CVehicle::GetTurnSprite() const
{
    return GetTurnSpriteAt(m_byOrientation);
}

SVehicleTurnSprite CVehicle::GetTurnSpriteAt(uint8_t orientation) const
{
    const STurnPicture& picture = TURN_PICTURES[orientation & ORIENTATION_MASK];
    // Turn pictures count from 1, as 0 means the standing sprite. Orientation 12 has turn 3,
    // giving FirstTurnSprite + 2 in direction 2, frame 1.
    const int entry = picture.m_byTurn == 0 ? m_pInfo->StandSprite : m_pInfo->FirstTurnSprite + picture.m_byTurn - 1;
    return {entry, picture.m_byDirection, picture.m_byFrame};
}
