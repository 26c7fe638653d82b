// The build menus and the eye-catcher bar: counts and costs of the building
// types their dialogs show; the side bars of a selected building.

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/BuildingMenu.h"
#include "WorldCore/InfoRecords/EyeCatcherBarInfo.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/PlayerTables.h"

namespace
{
constexpr int KIND_WORKSHOP = 5;
constexpr int KIND_BARRACK = 11;
constexpr int KIND_PRODUCTION = 4;

// Gives 0 when LocalPlayer lies outside 1 to MAX_PLAYERS, so the player table is not read out of
// range; the costs are then looked up for people 0.
int LocalPeople()
{
    return LocalPlayer >= 1 && LocalPlayer <= MAX_PLAYERS ? g_aPlayerRecords[LocalPlayer].m_iRace : 0;
}

// The slots have a fixed order: 0 boards, 1 stone, 2 gold. Both the build menu and the eye-catcher
// bar fill their costs through here, so they agree.
void SetCosts(SInfoMenuEntry& entry, int people, int type)
{
    const SBuildingInfo& info = BuildingInfoTable::Get().GetInfo(people, type);
    entry.m_abyCosts[0] = info.m_byBoards;
    entry.m_abyCosts[1] = info.m_byStone;
    entry.m_abyCosts[2] = info.m_byGold;
}
}  // namespace

// The caller's record names the building types; counts and costs are worked out anew on each call.
// The global menu counts over all of the player's buildings, the local one within sectorNearView.
// A local menu without a sector keeps zero counts but still shows the costs.
void CBuildingMgr::FillBuildingMenu(SBuildingMenu& record, bool refresh, bool local, int sectorNearView) const
{
    const int player = LocalPlayer;
    const int people = LocalPeople();
    record.m_byGlobal = local ? 1 : 0;
    for (SInfoMenuEntry& entry : record.m_aEntries)
    {
        const int type = entry.m_iBuildingType;
        // Clears all but the type, so an entry whose type is out of range goes out with zeros
        // instead of old numbers. The type is copied first because this assignment overwrites the
        // entry.
        entry = SInfoMenuEntry{type, 0, 0, {}};
        if (type <= BuildingType::NONE || type > BuildingType::LAST)
            continue;
        if (!local)
        {
            // The last argument picks what is counted: 1 for finished buildings, 0 for sites.
            entry.m_iFinished = GetBuildingAmount(player, type, 1);
            entry.m_iSites = GetBuildingAmount(player, type, 0);
        }
        else if (sectorNearView > 0)
        {
            int sites = 0, finished = 0;
            CountBuildingsInSector(player, type, sectorNearView, sites, finished);
            entry.m_iFinished = finished;
            entry.m_iSites = sites;
        }
        // The shipyard and the port cost what their first water-side variants do.
        const int costType = type == BuildingType::SHIPYARD ? BuildingType::FIRST_SHIPYARD_VARIANT
                             : type == BuildingType::PORT   ? BuildingType::FIRST_PORT_VARIANT
                                                            : type;
        SetCosts(entry, people, costType);
    }
    record.m_iKind = SBuildingMenu::KIND;
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

// The types come from the caller's record here too, but nothing is reset first. The counts cover
// the whole player, with no local variant.
void CBuildingMgr::FillEyeCatcherBarInfo(CEyeCatcherBarInfo& record, bool open) const
{
    const int player = LocalPlayer;
    const int people = LocalPeople();
    for (SInfoMenuEntry& entry : record.m_aEntries)
    {
        const int type = entry.m_iBuildingType;
        // Only the eye-catchers belong in the bar; any other entry is left
        // as the build menu wrote it.
        if (type < BuildingType::FIRST_EYECATCHER || type > BuildingType::LAST_EYECATCHER)
            continue;
        entry.m_iFinished = GetBuildingAmount(player, type, 1);
        entry.m_iSites = GetBuildingAmount(player, type, 0);
        SetCosts(entry, people, type);
    }
    record.m_iKind = CEyeCatcherBarInfo::KIND;
    // The flag is turned round: opening the bar passes false, where the build menu passes its
    // refresh flag as it is.
    Service<IGameMessages>().Publish(InfoEvent::SideBar(!open), record);
}

// Leaves the filling to the building's role. The tests run in order, so the role is touched only
// once building and role are known to exist and the kind fits. An unknown id, a missing role,
// another kind or a refusal by the role ends in a trace line only.
void CBuildingMgr::FillSideBar(int buildingId, int roleKind, CInfoExchange& record, bool refresh)
{
    CBuilding* building = GetBuilding(buildingId);
    IBuildingRole* role = building ? building->GetRole() : nullptr;
    if (!role || role->GetRoleKind() != roleKind || !role->FillSideBarInfo(*building, record, refresh))
        TraceF("side bar %i: building %i has no role of kind %i that shows it\n", int(record.m_iKind), buildingId,
               roleKind);
}

void CBuildingMgr::FillAddSoldierSideBarInfo(CAddSoldierSideBarInfo& record, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, KIND_BARRACK, record, refresh);
}

// Asks the same role kind as the weapon bar; only the record passed on tells the two apart.
void CBuildingMgr::FillAddToolSideBarInfo(CAddToolSideBarInfo& record, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, KIND_PRODUCTION, record, refresh);
}

void CBuildingMgr::FillWeaponSideBarInfo(CWeaponSideBarInfo& record, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, KIND_PRODUCTION, record, refresh);
}

// Shares its role kind with the trade bar below; here too the record makes the difference.
void CBuildingMgr::FillPortGoodsOutBarInfo(CPortGoodsOutBarInfo& record, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, HouseKind::TRADE, record, refresh);
}

void CBuildingMgr::FillPortGoodsTradeBarInfo(CPortGoodsTradeBarInfo& record, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, HouseKind::TRADE, record, refresh);
}

void CBuildingMgr::FillStorageSideBarInfo(CStorageSideBarInfo& record, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, HouseKind::STORAGE, record, refresh);
}

// Fills the shared record in g_cInfoRecords, whichever record the caller passes.
void CBuildingMgr::FillAddVehicleBarInfo(CAddVehicleBarInfo&, bool refresh, int buildingId) const
{
    FillSideBar(buildingId, KIND_WORKSHOP, g_cInfoRecords.m_AddVehicleBarInfo, refresh);
}
