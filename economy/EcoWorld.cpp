#include "economy/EcoWorld.h"

#include "MapObjects/PlayerTables.h"
#include "MapObjects/Settler/Settler.h"
#include "MapObjects/Settler/SettlerMgr.h"
#include "MapObjects/Settler/SettlerRole.h"
#include "MapObjects/Settler/SettlerTypeInfo.h"
#include "MapObjects/Settler/SettlerWorld.h"
#include "economy/ESMgr.h"

CEcoWorld g_EcoWorld;

namespace
{
constexpr int PEOPLES = 4;

bool IsPlayer(int player)
{
    return player >= 1 && player <= MAX_PLAYERS;
}
}  // namespace

int CEcoWorld::GetPeople(int player)
{
    return IsPlayer(player) ? g_aPlayerRecords[player].m_iRace : -1;
}

int CEcoWorld::GetProductionGoods(int, int, uint8_t*, int)
{
    m_Buildings.Once();
    return 0;
}

int CEcoWorld::GetPlayerSettlerCount(int player, int settlerType)
{
    return g_pSettlerMgr && IsPlayer(player) ? g_pSettlerMgr->GetSettlerCount(player, settlerType) : 0;
}

void CEcoWorld::SetConversionType(int settlerId, int settlerType)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (settler && settler->GetRole())
        settler->GetRole()->SetConversionType(settlerType);
}

int CEcoWorld::GetConversionType(int settlerId)
{
    const CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    return settler && settler->GetRole() ? settler->GetRole()->GetConversionType() : 0;
}

bool CEcoWorld::HasFleeRole(int settlerId)
{
    const CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    return settler && settler->GetRole() && settler->GetRole()->GetRoleType() == RoleKind::FLEE;
}

// The player's sector list lives with the player's game data, which is not
// built: the manager's table in id order stands in for it.
void CEcoWorld::AddPlayerSector(int, int) {}

void CEcoWorld::RemovePlayerSector(int, int) {}

std::vector<int> CEcoWorld::GetPlayerSectors(int player)
{
    std::vector<int> sectors;
    for (int id = g_ESMgr.FindFirstSectorOfPlayer(player); id != 0; id = g_ESMgr.FindNextSectorOfPlayer(player, id))
        sectors.push_back(id);
    return sectors;
}

int CEcoWorld::GetResidenceBeds(int)
{
    m_Buildings.Once();
    return 0;
}

std::vector<SEcoSiteInfo> CEcoWorld::GetConstructionSites(int)
{
    m_Buildings.Once();
    return {};
}

SEcoBuildingInfo CEcoWorld::GetBuildingInfo(int)
{
    m_Buildings.Once();
    return {};
}

int CEcoWorld::GetPileForGood(int, int)
{
    m_Buildings.Once();
    return 0;
}

int CEcoWorld::GetDeliveryPile(int, int)
{
    m_Buildings.Once();
    return 0;
}

int CEcoWorld::GetFreeStoragePile(int)
{
    m_Buildings.Once();
    return 0;
}

void CEcoWorld::ReserveStoragePile(int, int, int)
{
    m_Buildings.Once();
}

void CEcoWorld::AttachToBuilding(int settlerId, int buildingId)
{
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
        settler->AttachToBuilding(buildingId);
}

int CEcoWorld::GetSettlerCategory(int settlerType)
{
    return ::GetSettlerCategory(settlerType);
}

int CEcoWorld::GetToolOfType(int people, int settlerType)
{
    if (people < 0 || people >= PEOPLES || settlerType < 0 || settlerType > SettlerType::LAST)
        return 0;
    return GetSettlerTypeInfo(people, settlerType).m_byTool;
}

int CEcoWorld::GetFirstPlayerSettler(int player, int settlerType)
{
    return g_pSettlerMgr && IsPlayer(player) ? g_pSettlerMgr->GetFirstFreeSettler(player, settlerType) : 0;
}

void CEcoWorld::ChangeSettlerType(int settlerId, int settlerType)
{
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
        settler->ChangeType(settlerType, true, false);
}

int CEcoWorld::GetPlayerCount()
{
    return MAX_PLAYERS;
}

int CEcoWorld::GetLocalPlayer()
{
    return LocalPlayer;
}

void CEcoWorld::ShowWarning(int, int, int)
{
    m_Session.Once();
}

bool CEcoWorld::IsSelectionEmpty()
{
    m_Session.Once();
    return true;
}

bool CEcoWorld::IsSelectionConvertingInto(int)
{
    m_Session.Once();
    return false;
}

void CEcoWorld::AddToSelection(int)
{
    m_Session.Once();
}

void CEcoWorld::RaiseScriptEvent(int, int)
{
    m_Session.Once();
}

bool CEcoWorld::GetViewMapPosition(int&, int&)
{
    m_Session.Once();
    return false;
}

void CEcoWorld::AddPassenger(int, int)
{
    m_Session.Once();
}

void CEcoWorld::OnAIEvent(int, int, int, int)
{
    m_Session.Once();
}
