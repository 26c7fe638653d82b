#include "logic/NetInputProcessor.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingCommands.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/Catapult.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "economy/ESMgr.h"
#include "logic/CommandLookups.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/ILogicCommandPort.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "platform/Signalry/SgnLogic.h"

using namespace PlayerCommand;
using namespace CommandLookup;

namespace
{
constexpr uint32_t SPECIALIST_CATEGORY = 7;
constexpr int PRODUCTION_ROLE_KIND = 4;
constexpr int DARK_TRIBE = 3;

using T = ECommandTarget;
using STarget = SCommandTarget;

bool IsRoleClass(int building, ERoleClass roleClass) { return GetRoleClass(building) == roleClass; }

bool IsInsideMap(int x, int y)
{
    const int size = g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0;
    return x >= 0 && y >= 0 && x < size && y < size;
}

// The scrap yard's cloud where a scrapped vehicle stood.
constexpr int EFFECT_SCRAP = 62;
constexpr int EFFECT_SCRAP_PARAM = 3;

// The sector of the id, null for none.
CEcoSector* Sector(int id) { return g_ESMgr.GetSector(id); }

int Lo(const CSgn_Logic& c) { return Low(c.m_iParam1); }

// The listed ids whose entities exist, are commandable if asked and belong
// to the player.
std::vector<uint16_t> OwnUnits(const CSgn_Logic& command, int player, bool commandable)
{
    std::vector<uint16_t> own;
    for (uint16_t i = 0; i < command.GetIdCount(); ++i)
    {
        const uint16_t id = command.m_pIds[i];
        const IEntity* e = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        if (e && e->GetPlayer() == player && (!commandable || e->HasStateFlags(EntityFlag::COMMANDABLE)))
            own.push_back(id);
    }
    return own;
}

// Buildings.

CBuilding* BuildingOf(const STarget& t) { return dynamic_cast<CBuilding*>(t.m_pEntity); }

void SetWorkArea(const CSgn_Logic& c, int player, const STarget& t)
{
    if (CBuilding* b = BuildingOf(t))
    {
        b->SetWorkAreaPos(c.m_iParam2);
        if (IBuildingRole* role = b->GetRole())
            role->ResetSearchCursors();
    }
    if (player == g_cPlayerManager.GetLocalPlayer() && g_pSignalry)
        g_pSignalry->SendAMessage(
            CSgn_Logic(CNetInputProcessor::WORK_AREA_MOVED_EVENT, 0, 0, uint8_t(player)));
}

// Every machine refuses alike what the owner's interface refuses: a
// military building with an enemy soldier near stays standing.
void Crush(const CSgn_Logic&, int, const STarget& t)
{
    CBuilding* b = BuildingOf(t);
    if (!b || (dynamic_cast<const CMilitaryBuildingRole*>(b->GetRole()) && CMilitaryBuildingRole::IsUnderThreat(*b)))
        return;
    b->Crush();
}

void ToggleWork(const CSgn_Logic&, int, const STarget& t)
{
    CBuilding* b = BuildingOf(t);
    if (b && b->GetRole())
        b->GetRole()->ToggleWork(*b);
}

void ToggleUrgent(const CSgn_Logic&, int, const STarget& t)
{
    if (!t.m_pEntity->HasStateFlags(EntityFlag::TARGETABLE) || !IsRoleClass(t.m_iId, ERoleClass::SITE))
        return;
    CBuilding* b = BuildingOf(t);
    b->GetRole()->ToggleUrgent(*b);
}

CWorkshopBuildingRole* WorkshopOf(CBuilding* b) { return b ? dynamic_cast<CWorkshopBuildingRole*>(b->GetRole()) : nullptr; }

void CancelVehicle(const CSgn_Logic&, int, const STarget& t)
{
    CBuilding* b = BuildingOf(t);
    if (CWorkshopBuildingRole* workshop = WorkshopOf(b))
        workshop->CancelVehicle(*b);
}

void ManFully(const CSgn_Logic& c, int, const STarget& t)
{
    if (c.m_iParam2 == -1)
        t.m_pEntity->PostEvent(CEntityEvent::ManFully());
}

void ChangeManning(const CSgn_Logic& c, int, const STarget& t)
{
    t.m_pEntity->PostEvent(CEntityEvent::ChangeManning(Lo(c), c.m_iParam2));
}

// The role keeps to its own vehicle types and saturates the order.
void ChangeVehicleOrder(const CSgn_Logic& c, int, const STarget& t)
{
    CBuilding* b = BuildingOf(t);
    if (CWorkshopBuildingRole* workshop = WorkshopOf(b))
        workshop->ChangeVehicleOrder(*b, Lo(c), c.m_iParam2);
}

// Any 16-bit good may arrive; only 1..37 name a good a storage can take.
void SetGoodStored(const CSgn_Logic& c, int, const STarget& t)
{
    CBuilding* b = BuildingOf(t);
    const int good = Lo(c);
    if (b && IsRoleClass(t.m_iId, ERoleClass::STORAGE) && CStorageBuildingRole::IsStorableGood(good))
        CBuildingCommands::SetGoodStored(*b, good, c.m_iParam2 != 0);
}

// The manager checks the type, the player and the cell.
void PlaceBuilding(const CSgn_Logic& c, int player, const STarget&)
{
    if (GetBuildingMgr().PlaceBuilding(Low(c.m_iParam2), High(c.m_iParam2), player, c.m_iParam1) <= 0)
        CNetInputProcessor::TellRefused(c);
}

// Trading buildings.

void SetTradeDestination(const CSgn_Logic& c, int, const STarget& t)
{
    if (CBuilding* b = BuildingOf(t))
        CBuildingCommands::SetTradeDestination(*b, c.m_iParam2);
}

// The good in the low half of the first parameter, the change in the second.
void ChangeTradeAmount(const CSgn_Logic& c, int, const STarget& t)
{
    if (CBuilding* b = BuildingOf(t))
        CBuildingCommands::ChangeTradeAmount(*b, Lo(c), c.m_iParam2);
}

// The other player must be one of the game's players and not the sender.
bool IsTradePartnerPlayer(int other, int sender)
{
    return other >= 1 && other <= MAX_PLAYERS && other != sender && other <= g_cPlayerManager.GetPlayerCount();
}

void ToggleTradeRelation(const CSgn_Logic& c, int player, const STarget& t)
{
    if (CBuilding* b = BuildingOf(t); b && IsTradePartnerPlayer(c.m_iParam2, player))
        CBuildingCommands::ToggleTradeRelation(*b, c.m_iParam2);
}

void CycleOfferState(const CSgn_Logic& c, int, const STarget& t)
{
    if (CBuilding* b = BuildingOf(t))
        CBuildingCommands::CycleOfferState(*b, c.m_iParam2);
}

void SetTradeRelation(const CSgn_Logic& c, int player, const STarget& t)
{
    if (CBuilding* b = BuildingOf(t); b && IsTradePartnerPlayer(Lo(c), player))
        CBuildingCommands::SetTradeRelation(*b, Lo(c), c.m_iParam2 != 0);
}

// Vehicles.

void VehicleOwnCommand(const CSgn_Logic&, int, const STarget& t)
{
    if (auto* vehicle = dynamic_cast<CVehicle*>(t.m_pEntity))
        vehicle->UnloadAll();
}

void OrderAmmunition(const CSgn_Logic&, int, const STarget& t)
{
    if (auto* catapult = dynamic_cast<CCatapult*>(t.m_pEntity))
        catapult->OrderAmmunition();
}

void BuildVillage(const CSgn_Logic&, int, const STarget& t)
{
    if (auto* cart = dynamic_cast<CCart*>(t.m_pEntity))
        cart->BuildVillage();
}

void MorphToFoundationCart(const CSgn_Logic&, int, const STarget& t)
{
    if (auto* cart = dynamic_cast<CCart*>(t.m_pEntity))
        cart->MorphToFoundationCart();
}

void UnloadPassengers(const CSgn_Logic&, int, const STarget& t)
{
    if (auto* cart = dynamic_cast<CCart*>(t.m_pEntity))
        cart->UnloadPassengers();
}

// Only land vehicles are scrapped, and never one still being built: its
// workshop cancels that one.
void ScrapVehicle(const CSgn_Logic&, int, const STarget& t)
{
    const auto* wheeler = dynamic_cast<const CWheeler*>(t.m_pEntity);
    if (!wheeler || wheeler->IsUnderConstruction())
        return;
    if (CEffects* effects = CEffects::GetEffects())
        effects->CreateSimpleEffect(EFFECT_SCRAP, EFFECT_SCRAP_PARAM, wheeler->GetX(), wheeler->GetY(), 0, 0, false);
    CVehicleMgr::GetInstance().DeleteVehicle(wheeler->GetId());
}

// Sectors: each receiving sector keeps its own ranges.

void ChangeSettlerProduction(const CSgn_Logic& c, int, const STarget& t)
{
    if (CEcoSector* s = Sector(t.m_iId))
        s->ChangeSettlerProduction(Lo(c), c.m_iParam2);
}

void ChangeSupplyShare(const CSgn_Logic& c, int, const STarget& t)
{
    if (CEcoSector* s = Sector(t.m_iId))
        s->ChangeBuildingSupplyPriority(High(c.m_iParam1), Lo(c), SignedLow(c.m_iParam2));
}

void ChangeTransportPriority(const CSgn_Logic& c, int, const STarget& t)
{
    g_ESMgr.ChangeTransportPriority(High(c.m_iParam1), SignedLow(c.m_iParam1), t.m_iId);
}

void ChangeToolOrder(const CSgn_Logic& c, int, const STarget& t)
{
    const IEntity& building = *t.m_pEntity;
    if (!building.HasStateFlags(EntityFlag::COMMANDABLE) || GetRoleKind(t.m_iId) != PRODUCTION_ROLE_KIND)
        return;
    CEcoSector* s = Sector(GetBuildingSector(&building));
    if (!s)
        return;
    if (building.GetType() == BuildingType::TOOLSMITH)
        s->ChangeToolOrder(Lo(c), c.m_iParam2);
    else if (building.GetType() == BuildingType::WEAPONSMITH)
        s->ChangeWeaponOrder(Lo(c), c.m_iParam2);
}

void SetWeaponShares(const CSgn_Logic& c, int, const STarget& t)
{
    if (CEcoSector* s = Sector(GetBuildingSector(t.m_pEntity)))
        s->SetWeaponShares(uint32_t(c.m_iParam2));
}

void ToggleShareProduction(const CSgn_Logic& c, int, const STarget& t)
{
    if (CEcoSector* s = Sector(GetBuildingSector(t.m_pEntity)))
        s->SetShareProduction(c.m_iParam2 != 1 ? 1 : 0);
}

void ChangeSpecialistOrder(const CSgn_Logic& c, int, const STarget& t)
{
    if (CEcoSector* s = Sector(t.m_iId))
        s->ChangeSpecialistOrder(Lo(c), c.m_iParam2);
}

// The Dark Tribe orders its soldiers at its temples, every other people in
// the sector of the building.
void ChangeSoldierOrder(const CSgn_Logic& c, int, const STarget& t)
{
    if (t.m_pEntity->GetRace() == DARK_TRIBE)
    {
        CBuilding* building = BuildingOf(t);
        if (auto* temple = building ? dynamic_cast<CDarkTempleRole*>(building->GetRole()) : nullptr)
            temple->ChangeSettlerOrder(Lo(c), c.m_iParam2);
    }
    else if (CEcoSector* s = Sector(GetBuildingSector(t.m_pEntity)))
        s->ChangeSoldierOrder(Lo(c), c.m_iParam2);
}

// Units: moves and groups through the group manager, which checks the
// group numbers.

// The stop order names no cell: it travels without spreading.
constexpr int ORDER_STOP = CGroupMgr::ORDER_NO_SPREAD;

void MoveUnits(const CSgn_Logic& c, int player, const STarget&)
{
    if ((c.m_iParam2 & ORDER_STOP) == 0 && !IsInsideMap(Low(c.m_iParam1), SignedHigh(c.m_iParam1)))
        return CNetInputProcessor::TellRefused(c);
    const std::vector<uint16_t> own = OwnUnits(c, player, false);
    if (!own.empty())
        g_cGroupMgr.CommandUnits(int(own.size()), own.data(), Low(c.m_iParam1), SignedHigh(c.m_iParam1), c.m_iParam2);
}

void SpecialistsToCarriers(const CSgn_Logic& c, int player, const STarget&)
{
    for (uint16_t i = 0; i < c.GetIdCount(); ++i)
    {
        const int id = c.m_pIds[i];
        IEntity* s = GetCommandableSettler(id);
        if (!s || s->GetPlayer() != player || s->HasStateFlags(EntityFlag::OFF_MAP) ||
            (s->GetStateFlags() & EntityFlag::CATEGORY_MASK) != SPECIALIST_CATEGORY || !IsInsideMap(s->GetX(), s->GetY()))
            continue;
        if (!GetSectorOfPlayer(GetCellSector(s->GetX(), s->GetY()), player))
            continue;
        // Its job starts again; it is no worker of its sector.
        if (auto* settler = dynamic_cast<CSettler*>(s))
            settler->ChangeType(SETTLER_CARRIER, true, false);
    }
}

void SetGroup(const CSgn_Logic& c, int player, const STarget&)
{
    if (!c.m_pIds)
        return;
    g_cGroupMgr.ClearGroup(player, c.m_iParam1);
    for (const uint16_t id : OwnUnits(c, player, true))
    {
        g_cGroupMgr.RemoveFromAllGroups(id);
        g_cGroupMgr.AddToGroup(player, c.m_iParam1, id);
    }
}

void CastSpell(const CSgn_Logic& c, int player, const STarget& t)
{
    if (!IsInsideMap(Low(c.m_iParam2), SignedHigh(c.m_iParam2)))
        return CNetInputProcessor::TellRefused(c);
    t.m_pEntity->PostEvent(CEntityEvent::CastSpell(Lo(c), player, c.m_iParam2));
}

constexpr SCommandRow COMMAND_ROWS[] = {
    {SET_WORK_AREA, T::BUILDING, SetWorkArea},
    {CRUSH_BUILDING, T::BUILDING, Crush},
    {TOGGLE_WORK, T::BUILDING, ToggleWork},
    {TOGGLE_URGENT, T::BUILDING, ToggleUrgent},
    {SET_TRADE_DESTINATION, T::BUILDING, SetTradeDestination},
    {CHANGE_TRADE_AMOUNT, T::BUILDING_IN_HIGH, ChangeTradeAmount},
    {TOGGLE_TRADE_RELATION, T::BUILDING_IN_HIGH, ToggleTradeRelation},
    {CYCLE_OFFER_STATE, T::BUILDING, CycleOfferState},
    {VEHICLE_OWN_COMMAND, T::COMMANDABLE_VEHICLE, VehicleOwnCommand},
    {ORDER_AMMUNITION, T::COMMANDABLE_VEHICLE, OrderAmmunition},
    {BUILD_VILLAGE, T::CART, BuildVillage},
    {MORPH_TO_FOUNDATION_CART, T::CART, MorphToFoundationCart},
    {UNLOAD_PASSENGERS, T::CART, UnloadPassengers},
    {MOVE_UNITS, T::LISTED_UNITS, MoveUnits},
    {SPECIALISTS_TO_CARRIERS, T::LISTED_UNITS, SpecialistsToCarriers},
    {PLACE_BUILDING, T::NONE, PlaceBuilding},
    {CHANGE_SETTLER_PRODUCTION, T::SECTOR_IN_HIGH, ChangeSettlerProduction},
    {CHANGE_SUPPLY_SHARE, T::SECTOR_IN_HIGH_OF_SECOND, ChangeSupplyShare},
    {CHANGE_TRANSPORT_PRIORITY, T::SECTOR_IN_SECOND, ChangeTransportPriority},
    {CANCEL_VEHICLE, T::BUILDING, CancelVehicle},
    {MAN_FULLY, T::BUILDING, ManFully},
    {CHANGE_MANNING, T::BUILDING_IN_HIGH, ChangeManning},
    {CHANGE_TOOL_ORDER, T::BUILDING_IN_HIGH, ChangeToolOrder},
    {SET_WEAPON_SHARES, T::BUILDING, SetWeaponShares},
    {TOGGLE_SHARE_PRODUCTION, T::BUILDING, ToggleShareProduction},
    {CHANGE_SPECIALIST_ORDER, T::SECTOR_IN_HIGH, ChangeSpecialistOrder},
    {CHANGE_VEHICLE_ORDER, T::BUILDING_IN_HIGH, ChangeVehicleOrder},
    {SET_GROUP, T::LISTED_UNITS, SetGroup},
    {SET_GOOD_STORED, T::BUILDING_IN_HIGH, SetGoodStored},
    {CHANGE_SOLDIER_ORDER, T::BUILDING_IN_HIGH, ChangeSoldierOrder},
    {CAST_SPELL, T::PRIEST_IN_HIGH, CastSpell},
    {SCRAP_VEHICLE, T::VEHICLE, ScrapVehicle},
    {SET_TRADE_RELATION, T::BUILDING_IN_HIGH, SetTradeRelation},
};

// The entity a row names, when it is of the row's kind; null for the
// sector rows and the rows without a target.
IEntity* FindEntity(ECommandTarget target, const CSgn_Logic& c)
{
    const int first = c.m_iParam1;
    switch (target)
    {
    case T::BUILDING: return CommandLookup::GetBuilding(first);
    case T::BUILDING_IN_HIGH: return CommandLookup::GetBuilding(High(first));
    case T::COMMANDABLE_VEHICLE: return GetCommandableVehicle(first);
    case T::CART: return GetCart(first);
    case T::VEHICLE: return GetVehicle(first);
    case T::PRIEST_IN_HIGH: return GetCommandableSettlerOfType(High(first), SETTLER_PRIEST);
    default: return nullptr;
    }
}

// Whether the command names the row's target and the player owns it (NONE
// and LISTED_UNITS name none to check here), and which.
bool FindTarget(ECommandTarget target, const CSgn_Logic& c, int player, STarget& found)
{
    switch (target)
    {
    case T::NONE:
    case T::LISTED_UNITS: return true;
    case T::SECTOR_IN_HIGH: found.m_iId = GetSectorOfPlayer(High(c.m_iParam1), player); break;
    case T::SECTOR_IN_SECOND: found.m_iId = GetSectorOfPlayer(c.m_iParam2, player); break;
    case T::SECTOR_IN_HIGH_OF_SECOND: found.m_iId = GetSectorOfPlayer(High(c.m_iParam2), player); break;
    default:
        if (IEntity* e = FindEntity(target, c); e && e->GetPlayer() == player)
            found = {e->GetId(), e};
        break;
    }
    return found.m_iId != 0;
}

// A computer player's command carries its mark beside the player, a
// person's none: a marked command for a player no active computer player
// runs is forged, and so is an unmarked one for a player one runs (a person
// cannot command a computer-run player). Any other value of the byte is
// forged too.
bool BearsTheRightMark(const CSgn_Logic& c, int player)
{
    if (c.m_byAfterPlayer != 0 && c.m_byAfterPlayer != ILogicCommandPort::COMPUTER_PLAYER_MARK)
        return false;
    const bool marked = c.m_byAfterPlayer == ILogicCommandPort::COMPUTER_PLAYER_MARK;
    return marked == Service<IComputerPlayerSteps>().IsPlayerActive(player);
}

// Frees the command's id buffer when the command is done, on every path.
struct SFreeIdsAtEnd
{
    CSgn_Logic& m_Command;
    ~SFreeIdsAtEnd() { m_Command.FreeIds(); }
};
}  // namespace

INetInputProcessor& GetNetInputProcessor()
{
    static CNetInputProcessor s_Processor;
    return s_Processor;
}

std::span<const SCommandRow> CNetInputProcessor::GetCommandTable() { return COMMAND_ROWS; }

void CNetInputProcessor::ExecuteCommand(CSgn_Logic& command)
{
    SFreeIdsAtEnd freeIds{command};
    if (s_pObserver)
        s_pObserver->OnCommand(command);
    const auto refuse = [&command] {
        if (s_pObserver)
            s_pObserver->OnRefused(command);
    };
    const int player = command.m_byPlayer;
    // The player byte comes from another machine: only a player that takes part acts.
    if (!g_cPlayerManager.IsPlayer(player))
        return refuse();
    if (!BearsTheRightMark(command, player))
        return refuse();
    // An odd size, more than 100 ids or a size without a buffer is a forged command.
    if (command.m_uIdBytes % 2 != 0 || command.m_uIdBytes > CSgn_Logic::MAX_ID_BYTES ||
        (command.m_uIdBytes != 0 && !command.m_pIds))
        return refuse();
    const auto row = std::find_if(std::begin(COMMAND_ROWS), std::end(COMMAND_ROWS),
                                  [&command](const SCommandRow& r) { return r.m_uKind == command.m_uType; });
    if (row == std::end(COMMAND_ROWS))
        return refuse();
    STarget target;
    if (!FindTarget(row->m_eTarget, command, player, target))
        return refuse();
    row->m_pHandler(command, player, target);
}
