/*
 * Joins a ship's movement with the warrior behaviour. Tasks and go-to commands become a target and
 * a command word passed to Start, and UpdateAction then drives the behaviour, which acts on the
 * ship through Step, Stand, Attack and Finish. Along the way UpdateAction refills and repairs the
 * ship near a shipyard at intervals. Saving writes the ship, then the war ship's fields, then the
 * people's part, and loading reads them in that order.
 */
#include "Units/Vehicle/WarShip.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Vehicle/MayaWarShip.h"
#include "Units/Vehicle/RomanWarShip.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Units/Vehicle/VikingWarShip.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr int WORKSHOP_ROLE_KIND = 5;
constexpr int PEOPLE_ROMAN = 0;
constexpr int PEOPLE_VIKING = 1;
constexpr int PEOPLE_MAYA = 2;
constexpr uint32_t PEOPLE_PART_VERSION = 1;

// The spiral entries within grid distance r of a centre.
constexpr int CellsWithin(int r)
{
    // The centre plus rings of 6, 12, 18 and so on: r = 2 gives 19, r = 20 gives 1261.
    return 3 * r * (r + 1) + 1;
}

uint32_t Now()
{
    return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
}

IEntity* EntityOf(int id)
{
    return id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}
}  // namespace

uint32_t CWarShip::s_uClassID = CPersistence::NO_CLASS_ID;

CWarShip::CWarShip(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CShip(x, y, player, id, type, direction, underConstruction)
{
    // Target -1 with command 0 is the same idle start that StartNextTask uses when there is no
    // task.
    Start(*this, -1, 0);
}

void CWarShip::Register()
{
    CVehicleMgr::SetCreator(VEHICLE_WARSHIP, PEOPLE_ROMAN, &CRomanWarShip::Make);
    CVehicleMgr::SetCreator(VEHICLE_WARSHIP, PEOPLE_VIKING, &CVikingWarShip::Make);
    CVehicleMgr::SetCreator(VEHICLE_WARSHIP, PEOPLE_MAYA, &CMayaWarShip::Make);
}

CWarShip::CWarShip(std::istream& stream) : CShip(stream)
{
    CFieldReader reader(stream);
    reader.Version(VERSION);
    reader.Field(m_byAutoSupply, FIELD.InRange(0, 1));
    int32_t target = 0;
    uint32_t command = 0;
    reader.Field(target);
    reader.Field(command);
    // Comes after the fields are read, because it takes the stored target and command word.
    StartLoaded(*this, target, command);
}

void CWarShip::Store(std::ostream& stream) const
{
    CShip::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    writer.Field(m_byAutoSupply);
    writer.Field(GetWalkTarget());
    writer.Field(GetCommandWord());
}

void CWarShip::StorePeoplePart(std::ostream& stream) const
{
    // The qualified call is needed: a plain Store would dispatch to the people's override, which
    // calls this method again without end.
    CWarShip::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(PEOPLE_PART_VERSION);
}

// Runs after the CWarShip stream constructor, so its StartLoaded is the later of the two calls.
void CWarShip::LoadPeoplePart(std::istream& stream)
{
    CFieldReader reader(stream);
    reader.Version(PEOPLE_PART_VERSION);
    // A loaded war ship starts without a target.
    StartLoaded(*this, 0, 0);
}

SGfxObjectInfo* CWarShip::GetDrawInfo()
{
    SGfxObjectInfo& record = FillDrawRecord();
    if (HasStateFlags(EntityFlag::SELECTED))
        record.m_byHealthBar = uint8_t(GetHealthBar());
    return &record;
}

int CWarShip::GetAmmunitionBar() const
{
    const int full = m_pInfo->MaxAmmo;
    // With room for 20 shots, 13 give 80 - 52 / 20 = 78. Without a capacity the bar shows empty,
    // which also avoids dividing by zero.
    return full > 0 ? 80 - GetAmmunition() * 4 / full : 80;
}

bool CWarShip::CanStandAt(const IMovingEntity&, int x, int y) const
{
    return CVehicleMgr::GetInstance().CanPlaceVehicle(x, y, GetType());
}

void CWarShip::HandleEvent(const CEntityEvent& event)
{
    // A go-to near an enemy becomes an attack. The cells around the named one are tried in spiral
    // order from the centre, and the first valid enemy ends the event, so the base class adds no
    // move for it.
    if (event.m_iType == VehicleEvent::COMMAND && event.m_aiArgs[0] == VehicleEvent::COMMAND_GO_TO)
    {
        const uint32_t cell = uint32_t(event.m_aiArgs[2]);
        for (int i = 0; i < ENEMY_SEARCH_CELLS; ++i)
        {
            const SSpiralEntry& e = CSpiralTable::Get()[i];
            const int x = int(MapPosX(cell)) + e.m_cDx, y = int(MapPosY(cell)) + e.m_cDy;
            if (!g_WorldManager.IsInside(x, y))
                continue;
            const IEntity* enemy = EntityOf(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)));
            if (enemy && enemy != this && IsValidEnemy(*this, *enemy))
            {
                Start(*this, enemy->GetId(), COMMAND_ATTACK);
                return;
            }
        }
    }
    CShip::HandleEvent(event);
}

void CWarShip::UpdateAction()
{
    const uint32_t now = Now();
    const uint32_t ready = GetReadyTick();
    // Read before the refill, so shots loaded in this call count only from the next update.
    const bool armed = HasAmmunition();
    // Unsigned subtraction keeps the interval right even when the tick counter wraps.
    if (now - m_uLastService > SERVICE_TICKS)
    {
        RefillFromShipyard();
        if (FindShipyard() != 0)
            Repair();
        m_uLastService = now;
    }
    // Lack of ammunition and a gun not yet ready are separate bits, so both can be set at once.
    const uint32_t fireState = (armed ? 0 : CANNOT_FIRE) | (now < ready ? NOT_READY : 0);
    UpdateVehicle(*this, now, fireState);
}

void CWarShip::StartNextTask()
{
    StartTaskAction(nullptr);
    // Must come before the task's position is read below, so that a patrol's current end is the
    // one used.
    ResolvePatrolTarget();
    const CEntityTask* task = GetTask();
    const int32_t position = task ? int32_t(PackMapPos(task->m_sX, task->m_sY)) : -1;
    switch (task ? task->m_byTask : 0)
    {
    case VehicleTask::ATTACK_MOVE: Start(*this, position, COMMAND_ATTACK_MOVE); break;
    case VehicleTask::PATROL:
    case VehicleTask::MOVE: Start(*this, position, COMMAND_MOVE); break;
    // An attack follows an entity, so the target is the id in the task's first word, not a
    // position.
    case VehicleTask::ATTACK: Start(*this, task->m_awWords[0], COMMAND_FOLLOW); break;
    case VehicleTask::SCRAP:
        ClearStateFlags(EntityFlag::VISIBLE);
        CVehicleMgr::GetInstance().DeleteVehicle(m_wId);
        // Leaves before UpdateAction: the ship has just been given to the manager for deletion and
        // must not be touched again.
        return;
    default: Start(*this, -1, 0); break;
    }
    UpdateAction();
}

uint8_t CWarShip::Step(IMovingEntity&)
{
    // Without a walker the ship stays put and the last step result is returned.
    if (m_pWalker)
        ApplyStepResult(m_pWalker->Walk(m_iPosition), false);
    return m_byStepResult;
}

void CWarShip::Stand(IMovingEntity&)
{
    if (m_pWalker)
        ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false);
}

void CWarShip::Attack(IMovingEntity&, int target, uint32_t)
{
    FireAt(target);
    SetAnimation(ATTACK_ANIMATION);
    m_byAction = VehicleAction::ANIMATE_ONCE;
    // The next update waits for the turn and one run of the animation: 3 turn steps and 12 frames
    // give 15.
    ScheduleUpdate(m_byTurnSteps + m_byFrameCount);
}

void CWarShip::Finish(IMovingEntity&)
{
    NextTask();
}

CPile* CWarShip::FindShipyardPile() const
{
    const int good = m_pInfo->AmmoGood;
    if (good <= 0 || !g_pMapObjectMgr)
        return nullptr;
    CPile* best = nullptr;
    int bestDistance = 0;
    // Scans the whole radius instead of stopping at the first yard: the distance compared below is
    // the pile's, and a yard further out may have the nearer pile.
    for (int i = 0; i < CellsWithin(YARD_SEARCH_RADIUS); ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int x = GetX() + e.m_cDx, y = GetY() + e.m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        // A building covers many cells: only its own cell counts.
        const int id = g_WorldManager.GetBuildingAt(g_WorldManager.GetCellIndex(x, y));
        const auto* yard = dynamic_cast<const CBuilding*>(EntityOf(id));
        if (!yard || yard->GetPosition() != int32_t(PackMapPos(x, y)) || yard->GetType() != BUILDING_SHIPYARD ||
            yard->GetRace() != GetRace() || !yard->GetRole() || yard->GetRole()->GetRoleKind() != WORKSHOP_ROLE_KIND)
            continue;
        auto* pile = dynamic_cast<CPile*>(EntityOf(yard->GetRole()->GetPileForGood(good)));
        // Goods reserved for others do not count; a pile with 5 goods and 5 reserved is passed
        // over.
        if (!pile || pile->GetKind() != EntityKind::PILE || pile->GetGood() != good ||
            pile->GetAmount() - pile->GetReserved() <= 0)
            continue;
        const int distance = GetHexDistance(pile->GetX() - GetX(), pile->GetY() - GetY());
        // On equal distance the pile found first is kept.
        if (!best || distance < bestDistance)
        {
            best = pile;
            bestDistance = distance;
        }
    }
    return best;
}

void CWarShip::RefillFromShipyard()
{
    // Ammunition is kept in a byte, so a larger capacity is cut to 255.
    const int full = std::clamp(m_pInfo->MaxAmmo, 0, 255);
    if (!m_byAutoSupply || m_byAmmunition >= full)
        return;
    CPile* pile = FindShipyardPile();
    if (!pile)
        return;
    // The pile gives whole units only, but the ship is filled by the shots
    // the free goods are worth up to its capacity: a ship short of less than
    // one unit is filled up without taking a good.
    const int perUnit = std::max(1, GetShotsPerUnit());
    const int free = pile->GetAmount() - pile->GetReserved();
    const int shots = std::min(perUnit * free, full - m_byAmmunition);
    if (shots <= 0)
        return;
    // With 4 shots per unit, 3 free goods and 13 of 20 shots aboard, shots is min(12, 7) = 7; one
    // good is taken and the ship holds 20.
    pile->TakeGoods(shots / perUnit);
    // shots never exceeds full minus the present stock, so the sum fits the byte.
    m_byAmmunition = uint8_t(m_byAmmunition + shots);
}
