#include "logic/NetInputProcessor.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "logic/CommandLookups.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/IBuildingCommands.h"
#include "logic/ISectorCommands.h"
#include "logic/IUnitCommands.h"
#include "logic/IVehicleCommands.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "platform/Signalry/SgnLogic.h"

using namespace PlayerCommand;
using namespace CommandLookup;

namespace
{
constexpr uint32_t SPECIALIST_CATEGORY = 7;
constexpr int PRODUCTION_ROLE_KIND = 4;
constexpr int TOOL_SMITH = 21;
constexpr int WEAPON_SMITH = 22;
constexpr int DARK_TRIBE = 3;

bool IsRoleClass(int building, IBuildingCommands::ERoleClass roleClass)
{
    return Service<IBuildingCommands>().GetRoleClass(building) == roleClass;
}

bool IsInsideMap(int x, int y)
{
    const int size = g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0;
    return x >= 0 && y >= 0 && x < size && y < size;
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

void CNetInputProcessor::ExecuteCommand(CSgn_Logic& command)
{
    SFreeIdsAtEnd freeIds{command};
    const int player = command.m_byPlayer;
    // The player byte comes from another machine: only a player that takes part acts.
    if (!g_cPlayerManager.IsPlayer(player))
        return;
    // An odd size, more than 100 ids or a size without a buffer is a forged command.
    if (command.m_uIdBytes % 2 != 0 || command.m_uIdBytes > CSgn_Logic::MAX_ID_BYTES ||
        (command.m_uIdBytes != 0 && !command.m_pIds))
        return;
    Execute(command, player);
}

std::vector<uint16_t> CNetInputProcessor::OwnUnits(const CSgn_Logic& command, int player, bool commandable)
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

void CNetInputProcessor::Execute(const CSgn_Logic& command, int player)
{
    switch (command.m_uType)
    {
    case SET_WORK_AREA:
    case CRUSH_BUILDING:
    case TOGGLE_WORK:
    case TOGGLE_URGENT:
    case CANCEL_VEHICLE:
    case MAN_FULLY:
    case CHANGE_MANNING:
    case CHANGE_VEHICLE_ORDER:
    case SET_GOOD_STORED:
    case PLACE_BUILDING:
        ExecuteBuildingCommand(command, player);
        break;
    case SET_TRADE_DESTINATION:
    case CHANGE_TRADE_AMOUNT:
    case TOGGLE_TRADE_RELATION:
    case CYCLE_OFFER_STATE:
    case SET_TRADE_RELATION:
        ExecuteTradeCommand(command, player);
        break;
    case VEHICLE_OWN_COMMAND:
    case ORDER_AMMUNITION:
    case BUILD_VILLAGE:
    case MORPH_TO_FOUNDATION_CART:
    case UNLOAD_PASSENGERS:
    case SCRAP_VEHICLE:
        ExecuteVehicleCommand(command, player);
        break;
    case CHANGE_SETTLER_PRODUCTION:
    case CHANGE_SUPPLY_SHARE:
    case CHANGE_TRANSPORT_PRIORITY:
    case CHANGE_TOOL_ORDER:
    case SET_WEAPON_SHARES:
    case TOGGLE_SHARE_PRODUCTION:
    case CHANGE_SPECIALIST_ORDER:
    case CHANGE_SOLDIER_ORDER:
        ExecuteSectorCommand(command, player);
        break;
    case MOVE_UNITS:
    case SPECIALISTS_TO_CARRIERS:
    case SET_GROUP:
    case CAST_SPELL:
        ExecuteUnitCommand(command, player);
        break;
    default:
        break;
    }
}

void CNetInputProcessor::ExecuteBuildingCommand(const CSgn_Logic& command, int player)
{
    IBuildingCommands& buildings = Service<IBuildingCommands>();
    const int32_t first = command.m_iParam1;
    const int32_t second = command.m_iParam2;
    const int hi = High(first), lo = Low(first);
    switch (command.m_uType)
    {
    case SET_WORK_AREA:
        if (GetBuildingOfPlayer(first, player))
        {
            buildings.SetWorkArea(first, second);
            if (player == g_cPlayerManager.GetLocalPlayer() && g_pSignalry)
                g_pSignalry->SendAMessage(CSgn_Logic(WORK_AREA_MOVED_EVENT, 0, 0, uint8_t(player)));
        }
        break;
    case CRUSH_BUILDING:
        if (GetBuildingOfPlayer(first, player))
            buildings.Crush(first);
        break;
    case TOGGLE_WORK:
        if (GetBuildingOfPlayer(first, player))
            buildings.ToggleWork(first);
        break;
    case TOGGLE_URGENT:
    {
        const IEntity* b = GetBuildingOfPlayer(first, player);
        if (b && b->HasStateFlags(EntityFlag::TARGETABLE) && IsRoleClass(first, IBuildingCommands::ROLE_SITE))
            buildings.ToggleUrgent(first);
        break;
    }
    case CANCEL_VEHICLE:
        if (GetBuildingOfPlayer(first, player) && IsRoleClass(first, IBuildingCommands::ROLE_WORKSHOP))
            buildings.CancelVehicle(first);
        break;
    case MAN_FULLY:
        if (IEntity* b = GetBuildingOfPlayer(first, player); b && second == -1)
            b->PostEvent(CEntityEvent::ManFully());
        break;
    case CHANGE_MANNING:
        if (IEntity* b = GetBuildingOfPlayer(hi, player))
            b->PostEvent(CEntityEvent::ChangeManning(lo, second));
        break;
    case CHANGE_VEHICLE_ORDER:
        if (GetBuildingOfPlayer(hi, player) && IsRoleClass(hi, IBuildingCommands::ROLE_WORKSHOP))
            buildings.ChangeVehicleOrder(hi, lo, second);
        break;
    case SET_GOOD_STORED:
        if (GetBuildingOfPlayer(hi, player) && IsRoleClass(hi, IBuildingCommands::ROLE_STORAGE))
            buildings.SetGoodStored(hi, lo, second);
        break;
    case PLACE_BUILDING:
        buildings.CanPlaceBuilding(Low(second), High(second), player, first, 1);
        break;
    default:
        break;
    }
}

void CNetInputProcessor::ExecuteTradeCommand(const CSgn_Logic& command, int player)
{
    IBuildingCommands& buildings = Service<IBuildingCommands>();
    const int32_t first = command.m_iParam1;
    const int32_t second = command.m_iParam2;
    const int hi = High(first), lo = Low(first);
    const auto trading = [](int id) { return IsRoleClass(id, IBuildingCommands::ROLE_TRADING); };
    switch (command.m_uType)
    {
    case SET_TRADE_DESTINATION:
        if (GetBuildingOfPlayer(first, player) && GetBuilding(second) && trading(first) && trading(second))
            buildings.SetTradeDestination(first, second);
        break;
    case CHANGE_TRADE_AMOUNT:
        if (GetBuildingOfPlayer(hi, player) && trading(hi))
            buildings.SetTradeAmount(hi, lo, second);
        break;
    case TOGGLE_TRADE_RELATION:
        if (GetBuildingOfPlayer(hi, player) && trading(hi))
            buildings.ToggleTradeRelation(hi, second);
        break;
    case CYCLE_OFFER_STATE:
        if (GetBuildingOfPlayer(first, player) && trading(first))
            buildings.CycleOfferState(first, second);
        break;
    case SET_TRADE_RELATION:
        if (GetBuildingOfPlayer(hi, player) && trading(hi))
            buildings.SetTradeRelation(hi, lo, second != 0);
        break;
    default:
        break;
    }
}

void CNetInputProcessor::ExecuteVehicleCommand(const CSgn_Logic& command, int player)
{
    IVehicleCommands& vehicles = Service<IVehicleCommands>();
    const int32_t id = command.m_iParam1;
    const auto own = [player](const IEntity* e) { return e && e->GetPlayer() == player; };
    switch (command.m_uType)
    {
    case VEHICLE_OWN_COMMAND:
        if (own(GetCommandableVehicle(id)))
            vehicles.OwnCommand(id);
        break;
    case ORDER_AMMUNITION:
        if (own(GetCommandableVehicle(id)) && vehicles.GetVehicleClass(id) == IVehicleCommands::VEHICLE_CATAPULT)
            vehicles.OrderAmmunition(id);
        break;
    case BUILD_VILLAGE:
        if (own(GetCart(id)))
            vehicles.BuildVillage(id);
        break;
    case MORPH_TO_FOUNDATION_CART:
        if (own(GetCart(id)))
            vehicles.MorphToFoundationCart(id);
        break;
    case UNLOAD_PASSENGERS:
        if (own(GetCart(id)))
            vehicles.UnloadPassengers(id);
        break;
    case SCRAP_VEHICLE:
    {
        const IEntity* e = id >= 0 && id <= 65535 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        const IVehicleCommands::EVehicleClass cls = vehicles.GetVehicleClass(id);
        const bool wheeler = cls == IVehicleCommands::VEHICLE_CATAPULT || cls == IVehicleCommands::VEHICLE_CART ||
                             cls == IVehicleCommands::VEHICLE_WHEELER;
        if (e && (e->GetKind() == EntityKind::VEHICLE || e->GetKind() == EntityKind::SHIP) &&
            !e->HasStateFlags(EntityFlag::KILLED) && e->GetPlayer() == player && wheeler)
            vehicles.ScrapVehicle(id);
        break;
    }
    default:
        break;
    }
}

void CNetInputProcessor::ExecuteSectorCommand(const CSgn_Logic& command, int player)
{
    ISectorCommands& sectors = Service<ISectorCommands>();
    const int32_t first = command.m_iParam1;
    const int32_t second = command.m_iParam2;
    const int hi = High(first), lo = Low(first);
    switch (command.m_uType)
    {
    case CHANGE_SETTLER_PRODUCTION:
        if (GetSectorOfPlayer(hi, player))
            sectors.ChangeSettlerProduction(hi, lo, second);
        break;
    case CHANGE_SUPPLY_SHARE:
        if (const int sector = GetSectorOfPlayer(High(second), player))
            sectors.ChangeBuildingSupplyPriority(sector, hi, lo, SignedLow(second));
        break;
    case CHANGE_TRANSPORT_PRIORITY:
        if (GetSectorOfPlayer(second, player))
            sectors.ChangeTransportPriority(hi, SignedLow(first), second);
        break;
    case CHANGE_TOOL_ORDER:
    {
        const IEntity* b = GetBuildingOfPlayer(hi, player);
        if (!b || !b->HasStateFlags(EntityFlag::COMMANDABLE) ||
            Service<IBuildingCommands>().GetRoleKind(hi) != PRODUCTION_ROLE_KIND)
            break;
        const int sector = GetBuildingSector(b);
        if (!sector)
            break;
        if (b->GetType() == TOOL_SMITH)
            sectors.ChangeToolOrder(sector, lo, second);
        else if (b->GetType() == WEAPON_SMITH)
            sectors.ChangeWeaponOrder(sector, lo, second);
        break;
    }
    case SET_WEAPON_SHARES:
        if (const int sector = GetBuildingSector(GetBuildingOfPlayer(first, player)))
            sectors.SetWeaponShares(sector, second);
        break;
    case TOGGLE_SHARE_PRODUCTION:
        if (const int sector = GetBuildingSector(GetBuildingOfPlayer(first, player)))
            sectors.SetShareProduction(sector, second != 1);
        break;
    case CHANGE_SPECIALIST_ORDER:
        if (GetSectorOfPlayer(hi, player))
            sectors.ChangeSpecialistOrder(hi, lo, second);
        break;
    case CHANGE_SOLDIER_ORDER:
    {
        const IEntity* b = GetBuildingOfPlayer(hi, player);
        if (!b)
            break;
        if (b->GetRace() == DARK_TRIBE)
        {
            if (IsRoleClass(hi, IBuildingCommands::ROLE_DARK_TEMPLE))
                Service<IBuildingCommands>().ChangeDarkTempleOrder(hi, lo, second);
        }
        else if (const int sector = GetBuildingSector(b))
            sectors.ChangeSoldierOrder(sector, lo, second);
        break;
    }
    default:
        break;
    }
}

void CNetInputProcessor::ExecuteUnitCommand(const CSgn_Logic& command, int player)
{
    IUnitCommands& units = Service<IUnitCommands>();
    const int32_t first = command.m_iParam1;
    switch (command.m_uType)
    {
    case MOVE_UNITS:
    {
        const std::vector<uint16_t> own = OwnUnits(command, player, false);
        if (!own.empty())
            units.MoveUnits(int(own.size()), own.data(), Low(first), SignedHigh(first), command.m_iParam2);
        break;
    }
    case SPECIALISTS_TO_CARRIERS:
        for (uint16_t i = 0; i < command.GetIdCount(); ++i)
        {
            const int id = command.m_pIds[i];
            const IEntity* s = GetCommandableSettler(id);
            if (!s || s->GetPlayer() != player || s->HasStateFlags(EntityFlag::OFF_MAP) ||
                (s->GetStateFlags() & EntityFlag::CATEGORY_MASK) != SPECIALIST_CATEGORY || !IsInsideMap(s->GetX(), s->GetY()))
                continue;
            const int sector = Service<ISectorCommands>().GetCellSector(s->GetX(), s->GetY());
            if (GetSectorOfPlayer(sector, player))
                units.ChangeSettlerType(id, SETTLER_CARRIER, true, false);
        }
        break;
    case SET_GROUP:
        if (!command.m_pIds)
            break;
        units.ClearGroup(player, first);
        for (const uint16_t id : OwnUnits(command, player, true))
        {
            units.RemoveFromAllGroups(id);
            units.AddToGroup(player, first, id);
        }
        break;
    case CAST_SPELL:
        if (IEntity* priest = GetCommandableSettlerOfType(High(first), SETTLER_PRIEST);
            priest && priest->GetPlayer() == player)
            priest->PostEvent(CEntityEvent::CastSpell(Low(first), player, command.m_iParam2));
        break;
    default:
        break;
    }
}
