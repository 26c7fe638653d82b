/*
 * Holds what player-commanded settlers share: unit groups, reduction of damage, boarding and
 * leaving vehicles, resumed walks and disguise. Concrete roles call these helpers from their event
 * and job handling, and most of the helpers work by changing state flags and then starting a job
 * list. Boarding takes the settler out of selection and groups, while leaving a vehicle or
 * becoming free makes it selectable again. The vehicle it belongs to is kept in m_wHomeBuilding,
 * which links boarding, ferry changes and the role's arrival report.
 */
#include "Units/Settler/SelectableSettlerRole.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MagicTable.h"
#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Pathing/BlockQueries.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// One bit for each category: 4 + 8 + 16 + 32 = 60.
constexpr uint32_t SOLDIER_CATEGORIES = 60;  // categories 2 to 5
constexpr int DARK_TRIBE = 3;
constexpr int AI_ENTERING = 18;
constexpr int AI_FREE = 21;
}  // namespace

ISelectableSettlerRole::ISelectableSettlerRole(std::istream& stream)
    : ISettlerRole(stream)
{
    // The version is read although its value is not used; otherwise the mask would be taken from
    // the wrong bytes.
    CFieldReader reader(stream);
    (void)reader.Read<uint32_t>();
    reader.Field(m_wGroupMask);
}

void ISelectableSettlerRole::Store(std::ostream& stream) const
{
    // The order has to match the loading constructor: base part, version, mask.
    ISettlerRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(SELECTABLE_VERSION);
    writer.Field(m_wGroupMask);
}

uint32_t ISelectableSettlerRole::SetGroupMask(uint32_t mask)
{
    // Only the low 16 bits are kept, and the caller gets back what was stored: 0x12345 becomes
    // 0x2345.
    m_wGroupMask = uint16_t(mask);
    return m_wGroupMask;
}

uint32_t ISelectableSettlerRole::AddGroupBits(uint32_t bits)
{
    m_wGroupMask = uint16_t(m_wGroupMask | bits);
    return m_wGroupMask;
}

uint32_t ISelectableSettlerRole::ClearGroupBits(uint32_t bits)
{
    m_wGroupMask = uint16_t(m_wGroupMask & ~bits);
    return m_wGroupMask;
}

int ISelectableSettlerRole::ModifyDamage(int amount)
{
    if (amount <= 0)
        return 0;
    const IEntity* owner = g_pMapObjectMgr != nullptr ? g_pMapObjectMgr->GetEntity(m_wOwnerId) : nullptr;
    if (owner == nullptr)
        return amount;
    if (owner->IsKilled())
        return 0;
    // The factor is the share of damage that remains, in 256ths: 40 at a factor of 128 becomes 20.
    // It applies before armor, so armor takes its full value off the reduced amount.
    if (owner->HasStateFlags(SettlerFlag::PROTECTED))
        amount = amount * CMagicTable::Frozen().GetShieldDmgDecrease256() >> 8;
    // The dark tribe's flat point replaces armor, so its squad leaders do not get both.
    if (owner->GetRace() == DARK_TRIBE)
        amount -= 1;
    else if (owner->GetType() == SettlerType::SQUADLEADER)
        amount -= GetSettlerTypeInfo(owner->GetRace(), SettlerType::SQUADLEADER).m_byArmor;
    // Neither shield nor armor can stop a hit entirely: 3 damage against armor 5 still costs 1.
    return std::max(amount, 1);
}

bool ISelectableSettlerRole::TryBoardFerry(CSettler& settler, const CEntityEvent& event)
{
    const int32_t target = event.m_aiArgs[3];
    if (target <= 0)
        return false;
    IVehicleService& vehicles = Service<IVehicleService>();
    const int ferry = vehicles.FindFerryShipNear(MapPosX(uint32_t(target)), MapPosY(uint32_t(target)));
    const IEntity* ship = SettlerWorld::LookUp(ferry, EntityKind::SHIP);
    // BoardPassenger answers 0 when the settler was accepted; any other result falls through to
    // the walking case.
    if (ship != nullptr && ship->GetPlayer() == settler.GetPlayer() &&
        vehicles.BoardPassenger(ferry, EntityKind::SETTLER, settler.GetId()) == 0)
        return true;
    // No new ferry took the settler, so it will go its own way. The ferry it belonged to must drop
    // it from its passengers and its links, or it would still count on it.
    if (m_wHomeBuilding != 0 && vehicles.IsFerryShip(m_wHomeBuilding))
    {
        vehicles.RemovePassenger(m_wHomeBuilding, settler.GetId());
        if (IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding))
            home->UnlinkEntity(settler.GetId());
    }
    return false;
}

// One order serves every role: the walk's first step never reaches the
// vehicle in the same call (the boarding cell is the vehicle's or a free
// shore cell, never the settler's own), so whether the vehicle lists the
// passenger before or after the walk starts makes no difference.
bool ISelectableSettlerRole::BoardVehicle(CSettler& settler, int vehicleId, BoardingCheck check)
{
    IVehicleService& cargo = Service<IVehicleService>();
    const int32_t boarding = cargo.GetBoardingPosition(vehicleId, EntityKind::SETTLER, settler.GetId());
    const IEntity* vehicle = SettlerWorld::LookUp(vehicleId, EntityKind::VEHICLE | EntityKind::SHIP);
    const bool refused = check == BoardingCheck::IN_SERVICE &&
                         (vehicle == nullptr || !vehicle->HasStateFlags(EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE));
    // All the refusals are settled before anything is changed, so a refused settler is not entered
    // with the vehicle and keeps its groups. A boarding position of 0 means that there is no
    // place.
    if (boarding == 0 || refused || !SettlerWorld::IsOnMap(MapPosX(uint32_t(boarding)), MapPosY(uint32_t(boarding))))
    {
        settler.SetStateFlags(EntityFlag::BOX_SELECTABLE);
        settler.StartDefaultJobList();
        return false;
    }
    // Set before the walk starts, because a role's check-in part reports the arrival to the
    // vehicle named here.
    m_wHomeBuilding = uint16_t(vehicleId);
    StartBoardingWalk(settler, boarding);
    IGameSession& session = Service<IGameSession>();
    Service<IGameSelection>().RemoveFromSelection(settler.GetId());
    cargo.AddPassenger(vehicleId, settler.GetId());
    // Aboard, it can no longer be picked with the selection box; PlaceOffVehicle and BecomeFree
    // set that flag again.
    settler.ClearStateFlags(EntityFlag::SELECTED_A | EntityFlag::BOX_SELECTABLE);
    Service<IEntityGroups>().RemoveFromAllGroups(settler.GetId());
    session.OnAIEvent(AI_ENTERING, settler.GetPlayer(), settler.GetId(), vehicleId);
    return true;
}

void ISelectableSettlerRole::StartBoardingWalk(CSettler& settler, int32_t boarding)
{
    SetTargetPos(settler, boarding);
    settler.StartTypeJobList(0);
}

void ISelectableSettlerRole::BecomeFree(CSettler& settler, int value)
{
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE);
    settler.ClearStateFlags(EntityFlag::OFF_MAP);
    settler.StartDefaultJobList();
    Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), value);
}

bool ISelectableSettlerRole::ResumeGoToPos(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr || part->m_byTask != TaskCode::GO_TO_POS)
        return false;
    // Saved first, since copying the part can replace the animation.
    const uint16_t animation = settler.m_wAnimation;
    const uint8_t frame = settler.m_byFrame;
    CopyJobPart(settler, *part);
    // The walk goes on without a jump in the picture: frame 5 of 12 in the same animation stays 5,
    // while frame 12 of 12 or a different animation starts again at 1.
    settler.m_byFrame = animation == settler.m_wAnimation && frame >= 1 && frame < m_byFrameCount ? frame : 1;
    settler.SetWalkTarget(m_iTargetPosition, 0);
    settler.SetActivity(Activity::WALKING);
    m_byTaskCode = TaskCode::GO;
    // With events waiting, no step is taken yet; the settler is updated again after the shortest
    // delay, so a new order is not held up by the old walk.
    if (!settler.GetEvents().empty())
    {
        m_byStepResult = STEP_WAITING_EVENTS;
        settler.ScheduleUpdate(1);
    }
    else
    {
        WalkStep(settler);
    }
    return true;
}

void ISelectableSettlerRole::PlaceOffVehicle(CSettler& settler, int32_t position)
{
    if (g_pSettlerMgr != nullptr)
        g_pSettlerMgr->PlaceSettlerNear(settler.GetId(), MapPosX(uint32_t(position)), MapPosY(uint32_t(position)));
    // Follows the placement, because the grid has to take up the new position.
    UpdateEntityGridPos(&settler);
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | EntityFlag::VISIBLE);
    settler.ClearStateFlags(EntityFlag::OFF_MAP);
}

int ISelectableSettlerRole::UpdateDisguise(CSettler& settler)
{
    const int x = settler.GetX();
    const int y = settler.GetY();
    const int player = settler.GetPlayer();
    // The two radii differ so that the disguise does not flicker: with an enemy soldier 10 cells
    // away, a disguised settler stays disguised but an open one cannot hide. One unmasked here
    // within 6 is also within 15, so the next block does not disguise it again.
    if (settler.HasStateFlags(EntityFlag::DISGUISED) && IsEnemyInRadius(x, y, 6, SOLDIER_CATEGORIES, player))
        Unmask(settler);
    if (!settler.HasStateFlags(EntityFlag::DISGUISED))
    {
        const int owner = SettlerWorld::GetCellOwner(settler.GetPosition());
        // Land without an owner counts as team 0, which the test below accepts like the land of
        // the settler's own team.
        const int team = owner == 0 ? 0 : GetPlayerTeam(owner);
        if ((team == GetPlayerTeam(player) || team == 0) && !IsEnemyInRadius(x, y, 15, SOLDIER_CATEGORIES, player))
            Disguise(settler);
    }
    // A disguised settler is checked three times as often, 15 against 45, so that a soldier coming
    // near is noticed soon.
    return settler.HasStateFlags(EntityFlag::DISGUISED) ? DISGUISE_CHECK_DISGUISED : DISGUISE_CHECK_OPEN;
}

void ISelectableSettlerRole::Unmask(CSettler& settler)
{
    // The two flags are kept opposite, here and in Disguise. Both must change together, since a
    // saboteur's strike tests the undisguised flag and UpdateDisguise the other.
    settler.ClearStateFlags(EntityFlag::DISGUISED);
    settler.SetStateFlags(SettlerFlag::UNDISGUISED);
}

void ISelectableSettlerRole::Disguise(CSettler& settler)
{
    settler.ClearStateFlags(SettlerFlag::UNDISGUISED);
    settler.SetStateFlags(EntityFlag::DISGUISED);
}
