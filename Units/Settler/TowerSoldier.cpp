/*
 * Lets a soldier posted in a tower look for enemies and fight them from its place. LogicUpdate
 * first lands the blow of a finished work part through Strike, then LookOut seeks the next target
 * and either Engage starts a fighting list or Idle waits. The target and attack value are stored
 * when the fight starts and read when the blow lands, so they must be set before the list begins.
 * The place kind from SetTowerPlace decides search area, bonus and weapon. Events put the soldier
 * outside, either to fight at the door or to leave the tower for good.
 */
#include "Units/Settler/TowerSoldier.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/BlockQueries.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/AttackAlerts.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Effects/Effects.h"

namespace
{
constexpr uint8_t TASK_WORK = 16;
constexpr uint8_t TASK_WAIT = 17;
constexpr uint8_t TASK_IDLE = 27;
constexpr int BOWMAN_CATEGORY = 3;
constexpr int AI_FREE_FIGHTER = 21;
constexpr int DOOR_GUARD_SEARCH_RADIUS = 3;
constexpr uint8_t CELL_NOT_TARGETABLE = 0x01;
// Unit state flags the tower reads and sets.
constexpr uint32_t FIGHTER_PRESENT = 0x20000;
constexpr uint32_t STEPPED_OUT = 0x1010D;
constexpr uint32_t OUT_OF_TOWER = 0x02;

uint32_t Now() { return g_pGameInfoRecord != nullptr ? g_pGameInfoRecord->m_uTick : 0; }

int Category(const IEntity& entity) { return int(entity.GetStateFlags() & EntityFlag::CATEGORY_MASK); }

// A unit the tower may shoot: a soldier of another alliance, on the map and
// in reach, standing on the tower's alliance's land or on no one's.
bool IsTowerVictim(int player, int x, int y)
{
    if (!SettlerWorld::IsOnMap(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if ((g_WorldManager.GetFlags(cell) & CELL_NOT_TARGETABLE) != 0)
        return false;
    const IEntity* unit = SettlerWorld::LookUp(g_WorldManager.GetMovingEntityId(cell));
    // Beyond being of another team, the unit must carry both COMMANDABLE and FIGHTER_PRESENT and
    // must not carry TARGETABLE.
    if (unit == nullptr || Category(*unit) == 0 || GetPlayerTeam(unit->GetPlayer()) == GetPlayerTeam(player) ||
        !unit->HasStateFlags(EntityFlag::COMMANDABLE) || !unit->HasStateFlags(FIGHTER_PRESENT) ||
        unit->HasStateFlags(EntityFlag::TARGETABLE))
        return false;
    const int owner = SettlerWorld::GetCellOwner(int32_t(PackMapPos(x, y)));
    return owner == 0 || GetPlayerTeam(owner) == GetPlayerTeam(player);
}

// Both ends of the range are included. The first match in table order wins, and 0 means that no
// victim was found.
int ScanSpiral(int player, int32_t position, int first, int last)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int cx = MapPosX(uint32_t(position));
    const int cy = MapPosY(uint32_t(position));
    for (int i = first; i <= last; ++i)
    {
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        if (IsTowerVictim(player, x, y))
            return g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y));
    }
    return 0;
}
}  // namespace

// The places' bonuses bind to the configuration while the program starts,
// before any file is read: a variable first made when a soldier asks for it
// would find its key taken by the value a file already gave and keep its
// built-in default.
namespace
{
CStaticConfigVarInt s_StoneThrowerExtraDamage("Logic", "TowerStoneThrowerExtraDmg", 4);
CStaticConfigVarInt s_BowmanExtraDamage("Logic", "TowerBowmanExtraDmg", 2);
CStaticConfigVarInt s_DoorGuardExtraDamage("Logic", "TowerDoorGuardExtraDmg", 0);
}  // namespace

CStaticConfigVarInt& CTowerSoldier::StoneThrowerExtraDamage() { return s_StoneThrowerExtraDamage; }

CStaticConfigVarInt& CTowerSoldier::BowmanExtraDamage() { return s_BowmanExtraDamage; }

CStaticConfigVarInt& CTowerSoldier::DoorGuardExtraDamage() { return s_DoorGuardExtraDamage; }

CTowerSoldier::CTowerSoldier(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

int CTowerSoldier::FindTowerTarget(int player, int32_t position)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    // Just ring 1 is searched, so this finds enemies right beside the position, such as those at
    // the door.
    return ScanSpiral(player, position, spiral.GetRingFirst(1), spiral.GetRingLast(1));
}

int CTowerSoldier::FindArcherTarget(int player, int32_t position)
{
    // This check spares the cell-by-cell scan over all the rings when no hostile strength is near.
    if (!IsHostileStrengthNear(MapPosX(uint32_t(position)), MapPosY(uint32_t(position)), ARCHER_RING, player))
        return 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    return ScanSpiral(player, position, spiral.GetRingFirst(1), spiral.GetRingLast(ARCHER_RING));
}

void CTowerSoldier::SetTowerPlace(int placeIndex, int placeKind, int direction)
{
    m_byPlaceIndex = uint8_t(placeIndex);
    m_byPlaceKind = uint8_t(placeKind);
    m_byDirection = uint8_t(direction);
    // A door guard's patience starts to run when it takes its place. The other places start at 0,
    // as LookOut reads this tick for the door guard alone.
    m_uLastActivityTick = placeKind == PLACE_DOOR_GUARD ? Now() : 0;
}

std::unique_ptr<CWalking> CTowerSoldier::CreateWalker(CSettler& settler)
{
    // A new walker also drops the old target, so Strike cannot hit a unit chosen before.
    m_wTargetEntity = 0;
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CTowerSoldier::AfterLoad(CSettler& settler)
{
    // A soldier inside the tower is off the map and must not be entered in the entity grid.
    if (!settler.HasStateFlags(EntityFlag::OFF_MAP))
        UpdateEntityGridPos(&settler);
}

void CTowerSoldier::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    settler.SetActivity(Activity::WORKING);
    m_byPlaceIndex = 0;
    m_byPlaceKind = PLACE_NONE;
    m_byDirection = 0;
}

void CTowerSoldier::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    // The work part lasts its countdown, and the LogicUpdate at its end strikes, so damage comes
    // at the end of the movement. A wait part leads to a lookout on the next tick, and other parts
    // schedule nothing here.
    if (m_byTaskCode == TASK_WORK)
        settler.ScheduleUpdate(std::max<int>(m_cCountdown, 1));
    else if (m_byTaskCode == TASK_WAIT)
        settler.ScheduleUpdate(1);
}

void CTowerSoldier::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    if (list == nullptr || list->empty())
        return;
    const int part = settler.GetJobPart() + 1;
    // The list starts over after its last part: in a list of three, part 2 is followed by part 0.
    settler.SetJobPart(part >= int(list->size()) ? 0 : part);
    TakeJob(settler);
}

// The damage passes through unchanged. What counts is the tick: a door guard under attack stays
// alert and does not go back in yet.
int CTowerSoldier::ModifyDamage(int amount)
{
    m_uLastActivityTick = Now();
    return amount;
}

bool CTowerSoldier::Release(CSettler& settler, int)
{
    if (m_wHomeBuilding != 0)
    {
        const int tower = m_wHomeBuilding;
        // The home building is cleared before the service is told, so a Release reached again from
        // that call would not report the loss twice.
        m_wHomeBuilding = 0;
        Service<IBuildingWorkService>().OnWorkerLost(tower, settler.GetId());
    }
    return false;
}

void CTowerSoldier::LogicUpdate(CSettler& settler)
{
    if (m_byTaskCode == TASK_WORK)
    {
        Strike(settler);
        // The soldier may carry the killed flag once the strike is done, and a dead one must not
        // start another fight.
        if (settler.HasStateFlags(EntityFlag::KILLED))
            return;
    }
    else if (m_byTaskCode != TASK_WAIT)
    {
        return;
    }
    LookOut(settler);
}

void CTowerSoldier::Strike(CSettler& settler)
{
    // The target is kept as an id and looked up afresh, since it may have died or changed during
    // the work part; the blow is then lost.
    IEntity* victim = SettlerWorld::LookUp(m_wTargetEntity);
    if (victim == nullptr || !victim->HasStateFlags(EntityFlag::COMMANDABLE))
        return;
    const int strength = Service<ISettlerInfoRecords>().GetCombatStrength(settler.GetPlayer(), true);
    // Strength is in 256ths, and adding 127 rounds to the nearest whole, with exact halves going
    // down. Attack 20 at strength 300 gives 6127 >> 8 = 23, and attack 10 at strength 320, exactly
    // 12.5, gives 12.
    const int damage = (m_byAttackValue * strength + 127) >> 8;
    if (victim->GetPlayer() == LocalPlayer)
        CAttackAlerts::Alert(victim->GetX(), victim->GetY());
    victim->DamageBy(damage, settler.GetPlayer());
    m_uLastActivityTick = Now();
}

// The value set here stays until the next fight starts, so Strike uses the bonus of the place from
// which the attack began. For example, damage 250 with bonus 10 is kept as 255.
void CTowerSoldier::SetAttackValue(const CSettler& settler, int bonus)
{
    const int damage = GetSettlerTypeInfo(settler.GetRace(), settler.GetType()).m_byDamage;
    // A configured bonus must not wrap the byte the value is kept in.
    m_byAttackValue = uint8_t(std::clamp(damage + bonus, 0, 255));
}

// Draws the flying projectile and does no damage itself; that is left to Strike. Soldiers outside
// the bowman category fight without one.
void CTowerSoldier::Shoot(const CSettler& settler, int projectile, const IEntity& target) const
{
    if (Category(settler) != BOWMAN_CATEGORY)
        return;
    if (CEffects* effects = CEffects::GetEffects())
        effects->CreateProjectile(projectile, settler.GetX(), settler.GetY(), target.GetX(), target.GetY(), PROJECTILE_DELAY,
                                  m_fDrawOffsetX, m_fDrawOffsetY);
}

void CTowerSoldier::LookOut(CSettler& settler)
{
    const int player = settler.GetPlayer();
    int target = 0;
    int bonus = 0;
    switch (m_byPlaceKind)
    {
    case PLACE_NONE:
        return;
    case PLACE_STONE_THROWER:
    {
        // The stone thrower looks around the door first, not around itself. It keeps the direction
        // of its place while throwing, which is why this branch does not go through Engage.
        const int32_t door = m_wHomeBuilding != 0 ? Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding) : 0;
        target = door != 0 ? FindTowerTarget(player, door) : 0;
        if (const IEntity* victim = SettlerWorld::LookUp(target))
        {
            m_wTargetEntity = uint16_t(target);
            SetAttackValue(settler, StoneThrowerExtraDamage().GetInt());
            settler.m_byDirection = m_byDirection;
            settler.StartTypeJobList(LIST_STONE_THROW);
            Shoot(settler, PROJECTILE_STONE, *victim);
            return;
        }
        // With nobody at the door the stone thrower acts as an archer from its own position, with
        // the bowman's bonus.
        target = FindArcherTarget(player, settler.GetPosition());
        bonus = BowmanExtraDamage().GetInt();
        break;
    }
    case PLACE_ARCHER:
        target = FindArcherTarget(player, settler.GetPosition());
        bonus = BowmanExtraDamage().GetInt();
        break;
    case PLACE_DOOR_GUARD:
        target = FindTowerTarget(player, settler.GetPosition());
        bonus = DoorGuardExtraDamage().GetInt();
        // A guard that has seen no target and neither struck nor been hit for DOOR_GUARD_PATIENCE
        // ticks reports back to its building. The unsigned difference stays right even if the tick
        // counter wraps.
        if (target == 0 && Now() - m_uLastActivityTick >= DOOR_GUARD_PATIENCE && m_wHomeBuilding != 0)
        {
            m_wTargetEntity = 0;
            Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
            return;
        }
        break;
    default:
        break;
    }
    if (const IEntity* victim = SettlerWorld::LookUp(target))
        Engage(settler, *victim, bonus, m_byPlaceKind == PLACE_DOOR_GUARD && Category(settler) == BOWMAN_CATEGORY);
    else
        Idle(settler);
}

void CTowerSoldier::Engage(CSettler& settler, const IEntity& target, int bonus, bool melee)
{
    m_wTargetEntity = uint16_t(target.GetId());
    SetAttackValue(settler, bonus);
    settler.m_byDirection = uint8_t(::GetDirection(target.GetX() - settler.GetX(), target.GetY() - settler.GetY()));
    if (melee)
    {
        settler.StartTypeJobList(LIST_MELEE);
        return;
    }
    settler.StartTypeJobList(LIST_FIGHT);
    Shoot(settler, PROJECTILE_ARROW, target);
}

void CTowerSoldier::Idle(CSettler& settler)
{
    m_wTargetEntity = 0;
    settler.m_byDirection = m_byDirection;
    // Out of a fight the default list is started first. Later calls, made while already waiting,
    // just set the next lookout.
    if (m_byTaskCode != TASK_WAIT)
    {
        settler.StartDefaultJobList();
        return;
    }
    // r is 0 to 3, so a door guard looks again after 1 to 4 ticks and the others after 28 to 31.
    // The random part keeps soldiers from all searching on the same tick.
    const int r = int((GameRandomNext() >> 16) & 3);
    settler.ScheduleUpdate(m_byPlaceKind == PLACE_DOOR_GUARD ? 4 - r : 31 - r);
}

void CTowerSoldier::LeaveTower(CSettler& settler, int tower)
{
    // The session is told which tower the soldier came from before the link to it is cleared.
    Service<IGameSession>().OnAIEvent(AI_FREE_FIGHTER, settler.GetPlayer(), settler.GetId(), tower);
    m_wHomeBuilding = 0;
}

void CTowerSoldier::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::STOP:
    case SettlerEvent::VOIDED:
        // A soldier without a building has already left, so a repeated stop changes nothing.
        if (m_wHomeBuilding == 0)
            return;
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE);
        settler.ClearStateFlags(EntityFlag::OFF_MAP);
        settler.StartDefaultJobList();
        LeaveTower(settler, m_wHomeBuilding);
        return;
    case 15:
    {
        const int x = MapPosX(uint32_t(arg[2]));
        const int y = MapPosY(uint32_t(arg[2]));
        // The soldier comes out only if an enemy is within the search radius of the given
        // position; otherwise it stays in the tower as it was.
        const int32_t enemy = FindNearestEnemySoldierPos(x, y, DOOR_GUARD_SEARCH_RADIUS, settler.GetPlayer());
        if (enemy < 0)
            return;
        const int cell = SettlerWorld::CellOf(enemy);
        m_wTargetEntity = uint16_t(cell >= 0 ? g_WorldManager.GetMovingEntityId(cell) : 0);
        if (g_pSettlerMgr != nullptr)
            g_pSettlerMgr->PlaceSettlerNear(settler.GetId(), x, y);
        // The grid entry must follow the move, as PlaceSettlerNear may have given the soldier a
        // new position. The home building is kept here, unlike in the other exits, so a door guard
        // can still report back to it.
        UpdateEntityGridPos(&settler);
        settler.ClearStateFlags(EntityFlag::OFF_MAP | OUT_OF_TOWER);
        settler.SetStateFlags(STEPPED_OUT);
        settler.StartTypeJobList(LIST_FIGHT);
        // The direction is worked out after the move, from where the soldier now stands.
        if (const IEntity* target = SettlerWorld::LookUp(m_wTargetEntity))
            settler.m_byDirection = uint8_t(::GetDirection(target->GetX() - settler.GetX(), target->GetY() - settler.GetY()));
        return;
    }
    case SettlerEvent::LEAVE_VEHICLE:
        if (g_pSettlerMgr != nullptr)
            g_pSettlerMgr->PlaceSettlerNear(settler.GetId(), MapPosX(uint32_t(arg[2])), MapPosY(uint32_t(arg[2])));
        UpdateEntityGridPos(&settler);
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | EntityFlag::VISIBLE);
        settler.ClearStateFlags(EntityFlag::OFF_MAP);
        // In the idle task LogicUpdate returns at once, so the soldier neither strikes nor looks
        // out any more.
        m_byTaskCode = TASK_IDLE;
        LeaveTower(settler, m_wHomeBuilding);
        return;
    default:
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        SettlerTrace("ConvertEventIntoGoal SoldierRole - unknown event %u", unsigned(event.m_iType));
        settler.ScheduleUpdate(1);
        return;
    }
}
