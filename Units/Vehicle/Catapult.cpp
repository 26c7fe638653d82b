/*
 * Turns tasks and player commands into a position or target plus command bits for the warrior
 * behaviour, and carries out the steps it asks for. Each update first does the periodic upkeep,
 * refilling and repair, and then runs the behaviour; when that finishes, the next task is fetched
 * and the cycle starts again. Ammunition arrives either straight from a pile near by or through a
 * transporter. The transporter's id is held in m_iPendingSupplier, where 0 means none, and it has
 * to be cleared when the delivery ends in whatever way, because no new order is placed while it is
 * set.
 */
#include "Units/Vehicle/Catapult.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/IEcoSupplies.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/LinkKinds.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Search/SearchRoutines.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// The spiral entries within a grid distance of the centre.
constexpr int CellsWithin(int rings)
{
    // Ring r of the spiral adds 6 * r cells to the centre: two rings give 3 * 2 * 3 + 1 = 19. The
    // result is a count, so loops run below it.
    return 3 * rings * (rings + 1) + 1;
}
constexpr int COMMAND_SEARCH_RINGS = 2;

uint32_t Now()
{
    return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
}

IEntity* EntityOf(int id)
{
    // Ids of 0 and below stand for no entity, so callers may pass an unset id without checking it
    // first.
    return id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

CSettler* SettlerOf(int id)
{
    IEntity* entity = EntityOf(id);
    return entity && entity->GetKind() == EntityKind::SETTLER ? dynamic_cast<CSettler*>(entity) : nullptr;
}

int CellOf(int x, int y)
{
    return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
}
}  // namespace

CCatapult::CCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CWheeler(x, y, player, id, type, direction, underConstruction)
{
    // Position -1 and no command bits: the behaviour begins with no order.
    Start(*this, -1, 0);
}

CCatapult::CCatapult(std::istream& stream) : CWheeler(stream)
{
    // The base class has read its part by now. The fields must come in the same order as in Store,
    // and a change to one side needs the same change on the other.
    CFieldReader reader(stream);
    reader.Version(VERSION);
    reader.Field(m_byAutoSupply, FIELD.InRange(0, 1));
    reader.Field(m_iPendingSupplier, FIELD.InRange(0, 0xFFFF));
    reader.Field(m_uLastService);
}

void CCatapult::Store(std::ostream& stream) const
{
    CWheeler::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    writer.Field(m_byAutoSupply);
    writer.Field(m_iPendingSupplier);
    writer.Field(m_uLastService);
}

// StartNextTask ends in an update that may refill ammunition through virtual calls. Made from this
// class's constructor, those would reach the versions here and not the people class's.
void CCatapult::StartIfComplete()
{
    if (!IsUnderConstruction())
        StartNextTask();
}

void CCatapult::ClearSelectionFlags()
{
    // The behaviour's own state is not part of the stream: it restarts with
    // what it holds, and the saved game's continuation may put back the rest.
    StartLoaded(*this, GetWalkTarget(), GetCommandWord());
    CWheeler::ClearSelectionFlags();
}

int CCatapult::GetSector() const
{
    const int cell = CellOf(GetX(), GetY());
    return cell >= 0 ? g_Tiling.GetEcoSector(cell) : 0;
}

int CCatapult::GetHealthMarker() const
{
    const int full = std::max(1, m_pInfo->Hitpoints);
    // Runs from 65 at full health to 72 at none, in whole steps: 50 of 100 hitpoints give 72 - 3 =
    // 69. The lower bound of 1 on the maximum prevents a division by zero.
    return 72 - GetHealth() * 7 / full;
}

int CCatapult::GetAmmunitionMarker() const
{
    const int full = m_pInfo->MaxAmmo;
    // Goes from 60 when full to 64 when empty. The division rounds down, so 3 of 20 shots still
    // show 64, as does a type that holds no ammunition.
    return full > 0 ? 64 - GetAmmunition() * 4 / full : 64;
}

SGfxObjectInfo* CCatapult::GetDrawInfo()
{
    SGfxObjectInfo* info = CWheeler::GetDrawInfo();
    if (info && HasStateFlags(EntityFlag::SELECTED_A))
        info->m_byHealthBar = uint8_t(GetHealthMarker());
    return info;
}

int CCatapult::FindAmmunitionPile() const
{
    const int good = m_pInfo->AmmoGood;
    if (good <= 0)
        return 0;
    // The spiral is walked from the centre outwards, so a pile in a nearer ring wins. Reserved
    // goods are not looked at here; RefillFromPile subtracts them.
    for (int i = 0; i < CellsWithin(AMMUNITION_PILE_RINGS); ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int cell = CellOf(GetX() + e.m_cDx, GetY() + e.m_cDy);
        if (cell < 0)
            continue;
        const int id = g_WorldManager.GetPileAt(cell);
        const CPile* pile = id ? PileMgr::GetPile(id) : nullptr;
        if (pile && pile->GetGoodType() == good && pile->GetAmount() > 0)
            return id;
    }
    return 0;
}

void CCatapult::RefillFromPile()
{
    const int full = std::clamp(m_pInfo->MaxAmmo, 0, 255);
    const int shots = GetShotsPerUnit();
    if (!m_byAutoSupply || shots <= 0 || GetAmmunition() >= full)
        return;
    CPile* pile = PileMgr::GetPile(FindAmmunitionPile());
    if (!pile)
        return;
    // Goods reserved for others stay in the pile. If nothing is left beyond them, the unit count
    // below comes out at 0 or less and the refill ends.
    const int offered = shots * (pile->GetAmount() - pile->GetReserved());
    const int missing = full - GetAmmunition();
    // Whole units only: a machine short of less than one unit takes nothing.
    const int units = (missing < offered ? missing : offered) / shots;
    if (units <= 0)
        return;
    // Credits what the pile really handed over, which the return value tells, and not what was
    // asked for.
    AddAmmunition(shots * pile->TakeGoods(units));
}

int CCatapult::OrderAmmunition()
{
    if (m_iPendingSupplier != 0)
        return m_iPendingSupplier;
    if (GetAmmunition() >= std::clamp(m_pInfo->MaxAmmo, 0, 255))
        return m_wId;
    // A failed order leaves 0 here, and the next call tries again.
    m_iPendingSupplier = PlaceAmmunitionOrder();
    return m_iPendingSupplier;
}

int CCatapult::PlaceAmmunitionOrder()
{
    const int shots = GetShotsPerUnit();
    const int good = m_pInfo->AmmoGood;
    if (good <= 0 || shots <= 0)
        return 0;
    const int pileId = Service<IEcoSupplies>().FindNearestPileOfGood(GetPlayer(), GetX(), GetY(), good);
    CPile* pile = PileMgr::GetPile(pileId);
    if (!pile)
        return 0;
    const int wanted = std::min(std::clamp(m_pInfo->MaxAmmo, 0, 255) - GetAmmunition(), pile->GetAmount() * shots);
    // Only whole units are ordered; no transporter leaves for none.
    const int units = wanted / shots;
    if (units <= 0)
        return 0;
    int code = 0;
    IEntity* transporter =
        FindTransportSettlerForTrip(TRANSPORT_KIND_AMMUNITION, GetPlayer(), pile->GetX(), pile->GetY(), GetX(), GetY(), code);
    if (!transporter)
        return 0;
    // The search reports through code which transporter it found. A donkey takes up to eight
    // units, others one, so the event below may carry less than the machine lacks.
    const int capacity = code == TRANSPORTER_DONKEY ? DONKEY_CAPACITY : 1;
    if (code != TRANSPORTER_DONKEY)
    {
        // Only a transporter on foot is announced to the pile and entered as a passenger here; a
        // donkey gets just the event.
        pile->RequestPickup(transporter->GetId(), 1, LinkKind::PICKUP);
        AddPassenger(transporter->GetId());
    }
    transporter->PostEvent(CEntityEvent(BRING_GOODS, 0, std::min(units, capacity), pileId, m_wId));
    return transporter->GetId();
}

// Covers up to 721 cells, which is why UpdateAction calls it only at the service interval.
int CCatapult::FindVehicleHall() const
{
    for (int i = 0; i < CellsWithin(VEHICLE_HALL_RINGS); ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int cell = CellOf(GetX() + e.m_cDx, GetY() + e.m_cDy);
        if (cell < 0)
            continue;
        const int id = g_WorldManager.GetBuildingAt(cell);
        const IEntity* building = EntityOf(id);
        if (building && building->GetKind() == EntityKind::BUILDING && building->GetType() == BUILDING_VEHICLE_HALL)
            return id;
    }
    return 0;
}

void CCatapult::UpdateAction()
{
    const uint32_t now = Now();
    // Strictly greater: after a service at tick 100 the next comes at 121 at the earliest.
    if (now > m_uLastService + SERVICE_TICKS)
    {
        RefillFromPile();
        if (FindVehicleHall() != 0)
            Repair();
        // Set even when neither pile nor hall was found, so a fruitless search also waits for the
        // next interval.
        m_uLastService = now;
    }
    // Worked out after the refill, so shots just taken count in this same update. Both bits can be
    // set together.
    const uint32_t fireState = (HasAmmunition() ? 0 : CWarriorBehavior::CANNOT_FIRE) |
                               (now < GetReadyTick() ? CWarriorBehavior::NOT_READY : 0);
    // Aboard a ferry the machine neither drives nor fights.
    if (HasStateFlags(EntityFlag::OFF_MAP))
        return;
    UpdateVehicle(*this, now, fireState);
}

void CCatapult::StartNextTask()
{
    StartTaskAction(nullptr);
    const CEntityTask* task = GetTask();
    // Without a task the position is -1 and the switch falls to its default, which starts the
    // behaviour with no order.
    const int32_t position = task ? int32_t(PackMapPos(task->m_sX, task->m_sY)) : -1;
    switch (task ? task->m_byTask : 0)
    {
    case VehicleTask::ATTACK_MOVE: Start(*this, position, COMMAND_WALK_ONLY); break;
    case VehicleTask::MOVE: Start(*this, position, COMMAND_WALK); break;
    case VehicleTask::PATROL:
    {
        // The patrol's first point is where the machine stood.
        const int x = task->m_sX < 0 ? GetX() : task->m_sX;
        const int y = task->m_sY < 0 ? GetY() : task->m_sY;
        // Packed anew from the replaced coordinates, because the position computed above was built
        // from the negative ones.
        Start(*this, int32_t(PackMapPos(x, y)), COMMAND_WALK);
        break;
    }
    default: Start(*this, -1, 0); break;
    }
    // Runs the behaviour at once, so the new order takes effect without waiting for the next
    // scheduled update.
    UpdateAction();
}

void CCatapult::ReleaseSupplier()
{
    // Only a settler that still exists is told; the id is cleared either way, which opens the way
    // for a new order.
    if (CSettler* supplier = SettlerOf(m_iPendingSupplier))
        supplier->PostEvent(CEntityEvent(SUPPLIER_RELEASED, 0, m_wId, GetSector()));
    m_iPendingSupplier = 0;
}

void CCatapult::HandleEvent(const CEntityEvent& event)
{
    if (event.m_iType == VehicleEvent::COMMAND && event.m_aiArgs[0] == VehicleEvent::COMMAND_GO_TO)
    {
        const uint32_t point = uint32_t(event.m_aiArgs[2]);
        // Searches 19 cells around the commanded point, so a click slightly beside an enemy still
        // counts as an attack on it.
        for (int i = 0; i < CellsWithin(COMMAND_SEARCH_RINGS); ++i)
        {
            const SSpiralEntry& e = CSpiralTable::Get()[i];
            const int cell = CellOf(int(MapPosX(point)) + e.m_cDx, int(MapPosY(point)) + e.m_cDy);
            const IEntity* target = cell >= 0 ? EntityOf(g_WorldManager.GetMovingEntityId(cell)) : nullptr;
            // A command onto an enemy is an order to shoot it.
            if (target && target != this && IsValidEnemy(*this, *target))
            {
                Start(*this, target->GetId(), COMMAND_ATTACK);
                // The attack order ends here: the base class does not see the command, and a
                // supplier on its way keeps coming.
                return;
            }
        }
        // A plain drive order sends the supplier home before the machine leaves the place it was
        // called to.
        if (SettlerOf(m_iPendingSupplier))
            ReleaseSupplier();
    }
    CWheeler::HandleEvent(event);
}

void CCatapult::ForgetEntity(int id)
{
    if (id == m_iPendingSupplier)
        m_iPendingSupplier = 0;
}

void CCatapult::DeliverGoods(int, int amount)
{
    // Cleared even for an amount of 0, since the trip is over. The amount is in units of the good:
    // 2 units at 4 shots add 8.
    m_iPendingSupplier = 0;
    if (amount > 0)
        AddAmmunition(amount * GetShotsPerUnit());
}

void CCatapult::CancelGoods(int, int)
{
    m_iPendingSupplier = 0;
}

int32_t CCatapult::GetApproachPosition(int, int) const
{
    return FindFreeCellAround(8);
}

void CCatapult::BoardVehicle(int vehicleId)
{
    CWheeler::BoardVehicle(vehicleId);
    // Checked after the base call, since the link shows whether the machine really got aboard. If
    // it did not, the supplier keeps its errand.
    if (GetLink(0) != 0 && SettlerOf(m_iPendingSupplier))
        ReleaseSupplier();
}

bool CCatapult::CanStandAt(const IMovingEntity&, int x, int y) const
{
    if (!CVehicleMgr::GetInstance().CanPlaceVehicle(x, y, GetType()))
        return false;
    // The machine drives on clearance tiles, whose sectors are not the
    // land's: next to a building a cell has land but no clearance, and a
    // walk there ends before it starts: the place to shoot from is one of
    // the machine's own sector.
    const CWalking* walker = GetWalker();
    // Without a walker, or with the machine itself off the map, there is no sector to compare, and
    // the placement test alone decides.
    if (walker == nullptr || !g_WorldManager.IsInside(GetX(), GetY()))
        return true;
    return walker->GetCellSector(g_WorldManager.GetCellIndex(x, y)) ==
           walker->GetCellSector(g_WorldManager.GetCellIndex(GetX(), GetY()));
}

uint8_t CCatapult::Step(IMovingEntity&)
{
    // Without a walker the result of the last step is returned unchanged.
    if (m_pWalker)
        ApplyStepResult(m_pWalker->Walk(m_iPosition), false);
    return m_byStepResult;
}

void CCatapult::Stand(IMovingEntity&)
{
    const int x = GetX(), y = GetY();
    if (m_pWalker && g_WorldManager.IsInside(x, y))
        ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false);
}

void CCatapult::Attack(IMovingEntity&, int target, uint32_t)
{
    FireAt(target);
    SetAnimation(FIRE_ANIMATION);
    m_byAction = VehicleAction::ANIMATE_ONCE;
    // The next update waits for the turn and the frames of the shot together, so the behaviour
    // does not act again in the middle of them.
    ScheduleUpdate(m_byTurnSteps + m_byFrameCount);
}

void CCatapult::Finish(IMovingEntity&)
{
    // A carrier on its way follows the machine to where it now stands.
    if (CSettler* supplier = SettlerOf(m_iPendingSupplier))
        if (auto* carrier = dynamic_cast<CCarrierRole*>(supplier->GetRole()))
            carrier->RetargetTo(GetApproachPosition(1, m_wId));
    NextTask();
}
