/*
 * Runs the hunter's hunt as a chain of job parts: an event stores the prey and starts a list,
 * TakeJob begins a part, and LogicUpdateJob carries it on or finishes it. The target entity and
 * target position are shared by the steps, so the chase, the shot and the harvest all work on the
 * same animal. A killing shot starts the harvest list, while a miss, a vanished animal or one in
 * another economy sector leads to GoHome. The good taken from the body stays in the role until it
 * is put down at home or the role is released.
 */
#include "Units/Settler/HunterRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/WalkingBase.h"
#include "WorldObjects/Effects/Effects.h"

namespace
{
constexpr uint8_t RESERVED_CELL = 0x20;
constexpr uint32_t ANIMAL_ALIVE = 0x3000000;  // state bits 24 and 25
constexpr int ARROW = 0;
constexpr int ARROW_LEAD = 3;

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }

// Turns the settler by the offset from its own cell to the packed position.
void Face(CSettler& settler, int32_t position)
{
    settler.m_byDirection = uint8_t(GetDirection(PosX(position) - settler.GetX(), PosY(position) - settler.GetY()));
}
}  // namespace

CHunterRole::CHunterRole(std::istream& stream)
    : TPersistentRole(stream)
{
    // The base constructor has already consumed its part of the stream, so the own field must be
    // read after it, in the stored order.
    LoadOwnFields(stream);
}

void CHunterRole::Init(CSettler& settler)
{
    TakeOwner(settler);
    // 0 means empty hands; TakeMeat never stores it, because it turns away an animal without a
    // good.
    m_byCarriedGood = 0;
}

void CHunterRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::WORK:
        ComeToWork(settler, arg[1]);
        return;
    case SettlerEvent::GATHER:
    {
        SetTargetPos(settler, arg[3]);
        const int cell = SettlerWorld::CellOf(arg[3]);
        // The reservation is lifted before the home check, so the cell becomes free even when the
        // hunt does not start. A negative cell index is skipped.
        if (cell >= 0)
            g_WorldManager.ClearFlag(cell, RESERVED_CELL);
        if (!CheckHome(settler))
            return;
        m_wTargetEntity = uint16_t(arg[2]);
        SettlerTrace("HunterRole: GATHER was sent to Hunter %d for Entity %d", settler.GetId(), arg[2]);
        settler.StartTypeJobList(1);
        return;
    }
    case SettlerEvent::VOIDED:
        // Visibility is restored before the role is given up.
        settler.SetStateFlags(EntityFlag::VISIBLE);
        Release(settler, -1);
        return;
    default:
        if (CheckHome(settler))
            RefuseEvent(settler, "ConvertEventIntoGoal HunterRole - unknown event %u", event);
        return;
    }
}

void CHunterRole::WalkTo(CSettler& settler, int32_t position, uint32_t flags)
{
    settler.m_byFrame = 1;
    StartWalk(settler, position, flags);
}

// On failure the position is left as the caller set it, so the result must be checked first.
bool CHunterRole::GetAnimalPosition(int32_t& position) const
{
    IEntity* animal = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::ANIMAL);
    if (animal == nullptr)
        return false;
    position = animal->GetPosition();
    return true;
}

void CHunterRole::TakeJob(CSettler& settler)
{
    if (!CopyCurrentPart(settler, false))
        return;
    switch (m_byTaskCode)
    {
    case TaskCode::PUT_GOOD_VIRTUAL:
    case TaskCode::PUT_GOOD:
        if (StartWorking(settler))
            StartPutGood(settler);
        return;
    case TaskCode::GO_TO_POS:
        WalkTo(settler, m_iTargetPosition, 0);
        return;
    case TaskCode::GO_TO_TARGET:
        WalkTo(settler, m_iTargetPosition, WalkFlag::APPROACH);
        return;
    case TaskCode::RESOURCE_GATHERING:
        if (StartWorking(settler))
            settler.ScheduleUpdate(m_cCountdown);
        return;
    case TaskCode::GO_HOME:
        if (!CheckHome(settler))
            return;
        settler.m_byFrame = 1;
        WalkHome(settler);
        return;
    case TaskCode::WORK:
        return;
    case TaskCode::WAIT:
        StartWaiting(settler);
        return;
    case TaskCode::GO_TO_DESTINATION_PILE:
        if (!CheckHome(settler))
            return;
        settler.m_byFrame = 1;
        WalkToHomePile(settler, m_byCarriedGood);
        return;
    case TaskCode::CHECKIN:
        if (!CheckHome(settler))
            return;
        // The old hunting target is dropped before the hunter enters its building.
        m_iTargetPosition = 0;
        CheckInAtHome(settler);
        return;
    case TaskCode::WORK_ON_ENTITY:
    {
        settler.SetActivity(Activity::WORKING);
        int32_t animal = 0;
        if (!GetAnimalPosition(animal))
        {
            // The animal can vanish between the chase and the shot; then no arrow is launched.
            GoHome(settler);
            return;
        }
        Face(settler, animal);
        // Hit settles the shot when this update arrives. With a countdown of 10 the arrow gets a
        // delay of 10 - 3 = 7; with 2 the difference is -1 and is raised to 0.
        settler.ScheduleUpdate(m_cCountdown);
        // A countdown shorter than the arrow's lead launches it at once;
        // the arrow leaves from the cell itself, without start offsets.
        if (CEffects* effects = CEffects::GetEffects())
            effects->CreateProjectile(ARROW, settler.GetX(), settler.GetY(), PosX(animal), PosY(animal),
                                      std::max(m_cCountdown - ARROW_LEAD, 0), 0.0f, 0.0f);
        return;
    }
    default:
        SettlerTrace("HunterJob - TakeJob unknown task");
        return;
    }
}

// Only an entity that can no longer be found clears the target and sends the hunter home. A dead
// animal that still exists keeps its id and gives the same answer as no target.
CHunterRole::EChase CHunterRole::ChaseCheck(CSettler& settler)
{
    if (m_wTargetEntity == 0)
        return EChase::NO_PREY;
    IEntity* animal = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::ANIMAL);
    if (animal == nullptr)
    {
        SettlerTrace("HunterRole: the chased animal %d is gone", int(m_wTargetEntity));
        m_wTargetEntity = 0;
        GoHome(settler);
        return EChase::ENDED;
    }
    return animal->HasStateFlags(ANIMAL_ALIVE) ? EChase::ALIVE : EChase::NO_PREY;
}

void CHunterRole::Chase(CSettler& settler)
{
    const EChase chase = ChaseCheck(settler);
    // GoHome has already run here, so walking on would disturb what it started.
    if (chase == EChase::ENDED)
        return;
    if (chase == EChase::ALIVE)
    {
        int32_t animal = 0;
        if (!GetAnimalPosition(animal))
        {
            GoHome(settler);
            return;
        }
        // The hunt stays within the economy sector the hunter stands in at this moment; the check
        // comes before the distance, so an animal across the border is not shot even at close
        // range.
        if (SettlerWorld::GetEcoSector(animal) != SettlerWorld::GetEcoSector(settler.GetPosition()))
        {
            SettlerTrace("HunterRole: Animal went out of our economy sector. Going home!");
            GoHome(settler);
            return;
        }
        // The limit itself is excluded: at distance 11 the next part begins, at 12 the chase goes
        // on.
        if (GetHexDistance(PosX(animal) - settler.GetX(), PosY(animal) - settler.GetY()) < SHOOTING_DISTANCE)
        {
            NextJobPart(settler);
            return;
        }
        // The walk gets a new target only when the animal has changed its cell since the last
        // update.
        if (animal != m_iTargetPosition)
        {
            m_iTargetPosition = animal;
            settler.SetWalkTarget(animal, 0);
        }
    }
    WalkOn(settler);
}

void CHunterRole::LogicUpdateJob(CSettler& settler)
{
    if (!CheckHome(settler))
        return;
    switch (m_byTaskCode)
    {
    case TaskCode::GO:
        Chase(settler);
        return;
    case TaskCode::RESOURCE_GATHERING:
        TakeMeat(settler);
        return;
    case TaskCode::PUT_GOOD:
        // The good is handed over only on an update for which HalfStepEnds returns false.
        if (!HalfStepEnds(settler))
            PutGoodIntoHome(settler, m_byCarriedGood);
        return;
    case TaskCode::WORK_ON_ENTITY:
        Hit(settler);
        return;
    default:
        return;
    }
}

// All conditions are tested before anything changes, so a failed attempt leaves the body as it
// was. On success the good is noted, the body is worked once and hidden, and the target is cleared
// before the next part starts.
void CHunterRole::TakeMeat(CSettler& settler)
{
    int32_t position = 0;
    IEntity* animal = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::ANIMAL);
    if (animal == nullptr || !GetAnimalPosition(position) || animal->GetGoodType() == 0)
    {
        GoHome(settler);
        return;
    }
    Face(settler, position);
    m_byCarriedGood = uint8_t(animal->GetGoodType());
    animal->ApplyWork(1);
    animal->ClearStateFlags(EntityFlag::VISIBLE);
    SettlerTrace("HunterRole: Hunter %d took animal entity %d", settler.GetId(), int(m_wTargetEntity));
    m_wTargetEntity = 0;
    NextJobPart(settler);
}

void CHunterRole::Hit(CSettler& settler)
{
    if (m_wTargetEntity == 0)
        return;
    IEntity* animal = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::ANIMAL);
    if (animal == nullptr)
    {
        m_wTargetEntity = 0;
        GoHome(settler);
        return;
    }
    // The alive bits are read after the damage, so they tell the outcome: an animal still alive
    // counts as missed and the hunt ends without a second shot.
    animal->Damage(1);
    if (!animal->HasStateFlags(ANIMAL_ALIVE))
    {
        SettlerTrace("HunterRole: Hunter %d killed animal %d. Harvesting...", settler.GetId(), int(m_wTargetEntity));
        Harvest(settler);
        return;
    }
    SettlerTrace("HunterRole: Hunter %d missed animal %d. Going home!", settler.GetId(), int(m_wTargetEntity));
    m_wTargetEntity = 0;
    GoHome(settler);
}

// The target id is kept on success, because TakeMeat finds the body through it. A body outside the
// hunter's sector is left behind.
void CHunterRole::Harvest(CSettler& settler)
{
    int32_t animal = 0;
    if (GetAnimalPosition(animal) && SettlerWorld::GetEcoSector(animal) == SettlerWorld::GetEcoSector(settler.GetPosition()))
    {
        m_iTargetPosition = animal;
        StartList(settler, LIST_HARVEST);
        return;
    }
    GoHome(settler);
}

void CHunterRole::GoHome(CSettler& settler)
{
    if (!CheckHome(settler))
        return;
    m_wTargetEntity = 0;
    // The door becomes the target before the list starts, since the walking parts read their goal
    // from this field.
    m_iTargetPosition = Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding);
    StartList(settler, LIST_GO_HOME);
}

// Only the two tasks that put down a good have frames to show here; others are just traced.
void CHunterRole::UpdateJob(CSettler& settler)
{
    if (m_byTaskCode == TaskCode::PUT_GOOD_VIRTUAL || m_byTaskCode == TaskCode::PUT_GOOD)
    {
        ShowPutGoodFrame(settler);
        return;
    }
    SettlerTrace("HunterJob - Update unknown task");
}

bool CHunterRole::Release(CSettler& settler, int reason)
{
    // The load is dealt with before the base class ends the role, whatever the reason for the
    // release.
    DropCarriedGood(settler, m_byCarriedGood);
    return ISettlerRole::Release(settler, reason);
}
