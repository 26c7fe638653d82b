// The input processor's dialog actions: each fills a published record once
// and installs its fill in one of the logic's refresh slots, which the tick
// calls again every 16 ticks. The fills read the world and change nothing.

#include "BaseLib/TraceOnce.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/InfoRecords/VehicleInfo.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/GameDialogRecords.h"
#include "logic/InputProcessorActions.h"
#include "logic/Logic.h"

namespace
{
using A = CInputProcessor::SActions;

// The side bar of a selected building: the building, and the record its
// role writes before the dialogs' records receive it.
struct SBuildingSideBar
{
    int m_iBuilding = 0;
    CAddSoldierSideBarInfo m_Soldiers;
    CAddToolSideBarInfo m_Tools;
    CWeaponSideBarInfo m_Weapons;
    CStorageSideBarInfo m_Storage;
    CAddVehicleBarInfo m_Vehicles;
    CPortGoodsOutBarInfo m_PortGoodsOut;
    CPortGoodsTradeBarInfo m_PortGoodsTrade;
};

// The records this machine's dialogs show.
struct SDialogRecords
{
    SBuildingSideBar m_SideBar;
    ISettlerInfoRecords::SSettlerStatisticInfo m_Statistic;
    ISettlerInfoRecords::SFreeCarrierInfo m_FreeCarriers;
    ISettlerInfoRecords::SSettlerProductionInfo m_Production;
    ISettlerInfoRecords::SSoldierInfo m_Soldiers;
    ISettlerInfoRecords::SSpecialistsInfo m_Specialists;
    CVehicleInfo m_Vehicles;
};

SDialogRecords& Records()
{
    static SDialogRecords s_Records;
    return s_Records;
}

// Fill functions of the refresh slots: mode 0 opens, 1 refreshes.
void FillStatistic(void* record, int mode, uint8_t flag)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->FillSettlerStatisticInfo(*static_cast<ISettlerInfoRecords::SSettlerStatisticInfo*>(record),
                                                mode != 0, flag != 0);
}

void FillFreeCarriers(void* record, int mode, uint8_t)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->FillFreeCarrierInfo(*static_cast<ISettlerInfoRecords::SFreeCarrierInfo*>(record), mode != 0);
}

void FillProduction(void* record, int mode, uint8_t)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->FillSettlerProductionInfo(*static_cast<ISettlerInfoRecords::SSettlerProductionInfo*>(record),
                                                 mode != 0);
}

void FillSoldiers(void* record, int mode, uint8_t)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->FillSoldierInfo(*static_cast<ISettlerInfoRecords::SSoldierInfo*>(record), mode != 0);
}

void FillSpecialists(void* record, int mode, uint8_t)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->FillSpecialistsInfo(*static_cast<ISettlerInfoRecords::SSpecialistsInfo*>(record), mode != 0);
}

void FillVehicles(void* record, int mode, uint8_t)
{
    CVehicleMgr::GetInstance().FillVehicleSelectionInfo(*static_cast<CVehicleInfo*>(record), mode != 0);
}

void FillGroupSideBar(void*, int mode, uint8_t) { g_cGroupMgr.FillGroupSideBarInfo(mode == 0); }

void FillMagicSideBar(void*, int mode, uint8_t) { g_cGroupMgr.FillMagicSpellSideBarInfo(mode == 0); }

// A building side bar's fill: the manager's filler of the bar with its
// record, the refresh flag (mode 1) and the building.
template <auto Record, auto Fill>
void FillBuildingSideBar(void* record, int mode, uint8_t)
{
    auto& bar = *static_cast<SBuildingSideBar*>(record);
    (GetBuildingMgr().*Fill)(bar.*Record, mode != 0, bar.m_iBuilding);
}

// The build menu wrote the bar's types into the published record.
void FillEyeCatcherBar(void*, int mode, uint8_t)
{
    GetBuildingMgr().FillEyeCatcherBarInfo(g_cInfoRecords.m_EyeCatcherBarInfo, mode == 0);
}

struct SFill
{
    TRefreshFill m_pFill;
    void* m_pRecord;
};

// The dialog whose record the game does not publish yet (the team score).
bool NotPublished()
{
    static CTraceOnce s_Trace{"input: this dialog's record is not published yet"};
    s_Trace();
    return true;
}
}  // namespace

void CInputProcessor::InstallRefreshA(EFill fill, uint8_t flag)
{
    SDialogRecords& r = Records();
    SFill f{};
    switch (fill)
    {
    case EFill::SETTLER_STATISTIC: f = {FillStatistic, &r.m_Statistic}; break;
    case EFill::FREE_CARRIERS: f = {FillFreeCarriers, &r.m_FreeCarriers}; break;
    case EFill::SETTLER_PRODUCTION: f = {FillProduction, &r.m_Production}; break;
    case EFill::SOLDIERS: f = {FillSoldiers, &r.m_Soldiers}; break;
    case EFill::SPECIALISTS: f = {FillSpecialists, &r.m_Specialists}; break;
    case EFill::VEHICLES: f = {FillVehicles, &r.m_Vehicles}; break;
    // The build submenu wrote its menu and types into the published record.
    case EFill::BUILDING_MENU: f = {CGameDialogRecords::FillBuildingMenu, &g_cInfoRecords.m_BuildingMenu}; break;
    case EFill::GOODS_STATISTIC:
        f = {CGameDialogRecords::FillGoodsStatistic, &g_cInfoRecords.m_GoodsStatisticInfo};
        break;
    case EFill::TRANSPORT_PRIORITY:
        f = {CGameDialogRecords::FillTransportPriority, &g_cInfoRecords.m_TransportpriorityInfo};
        break;
    case EFill::GOOD_DISTRIBUTION:
        f = {CGameDialogRecords::FillGoodDistribution, &g_cInfoRecords.m_GoodDistributionInfo};
        break;
    default: return;
    }
    f.m_pFill(f.m_pRecord, 0, flag);
    if (g_pLogic)
        g_pLogic->SetRefreshA(f.m_pFill, f.m_pRecord, flag);
}

void CInputProcessor::InstallRefreshB(EFill fill, int building)
{
    using B = SBuildingSideBar;
    using M = CBuildingMgr;
    SBuildingSideBar& bar = Records().m_SideBar;
    SFill f{};
    switch (fill)
    {
    case EFill::GROUP_SIDE_BAR: f = {FillGroupSideBar, nullptr}; break;
    case EFill::MAGIC_SIDE_BAR: f = {FillMagicSideBar, nullptr}; break;
    case EFill::ADD_SOLDIER_SIDE_BAR:
        f = {FillBuildingSideBar<&B::m_Soldiers, &M::FillAddSoldierSideBarInfo>, &bar};
        break;
    case EFill::ADD_TOOL_SIDE_BAR:
        f = {FillBuildingSideBar<&B::m_Tools, &M::FillAddToolSideBarInfo>, &bar};
        break;
    case EFill::WEAPON_SIDE_BAR:
        f = {FillBuildingSideBar<&B::m_Weapons, &M::FillWeaponSideBarInfo>, &bar};
        break;
    case EFill::STORAGE_SIDE_BAR:
        f = {FillBuildingSideBar<&B::m_Storage, &M::FillStorageSideBarInfo>, &bar};
        break;
    case EFill::ADD_VEHICLE_BAR:
        f = {FillBuildingSideBar<&B::m_Vehicles, &M::FillAddVehicleBarInfo>, &bar};
        break;
    case EFill::EYECATCHER_BAR: f = {FillEyeCatcherBar, nullptr}; break;
    case EFill::PORT_GOODS_OUT_BAR:
        f = {FillBuildingSideBar<&B::m_PortGoodsOut, &M::FillPortGoodsOutBarInfo>, &bar};
        break;
    case EFill::PORT_GOODS_TRADE_BAR:
        f = {FillBuildingSideBar<&B::m_PortGoodsTrade, &M::FillPortGoodsTradeBarInfo>, &bar};
        break;
    default: return;
    }
    bar.m_iBuilding = building;
    f.m_pFill(f.m_pRecord, 0, 0);
    if (g_pLogic)
        g_pLogic->SetRefreshB(f.m_pFill, f.m_pRecord, 0);
}

bool A::ShowSettlerStatistic(P& p, intptr_t)
{
    p.InstallRefreshA(EFill::SETTLER_STATISTIC, p.m_byRefreshFlag);
    return true;
}

bool A::ShowFreeCarriers(P& p, intptr_t)
{
    p.InstallRefreshA(EFill::FREE_CARRIERS, p.m_byRefreshFlag);
    return true;
}

bool A::ShowSettlerProduction(P& p, intptr_t)
{
    p.InstallRefreshA(EFill::SETTLER_PRODUCTION, p.m_byRefreshFlag);
    return true;
}

bool A::ShowMagicSideBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::MAGIC_SIDE_BAR);
    return true;
}

bool A::ShowGroupSideBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::GROUP_SIDE_BAR);
    return true;
}

bool A::CloseSideBar(P&, intptr_t)
{
    if (g_pLogic)
        g_pLogic->SetRefreshB(nullptr, nullptr, 0);
    return true;
}

bool A::ShowEyeCatcherBar(P& p, intptr_t)
{
    p.ClearPlacementMarks();
    p.InstallRefreshB(EFill::EYECATCHER_BAR);
    return true;
}

// The page fills again only when the view moves to another sector; a page
// opened for another good must show it at once, so the shown sector is
// forgotten (0 is never stored: no sector is shown as -1).
bool A::ShowGoodDistribution(P& p, intptr_t data)
{
    const int32_t good = Event(data).m_iParam1;
    p.m_GoodDistribution.m_iGood = good;
    p.m_GoodDistribution.m_iCount = 0;
    CGoodDistributionInfo& page = g_cInfoRecords.m_GoodDistributionInfo;
    page.m_iGood = good;
    page.m_iShownSector = 0;
    p.InstallRefreshA(EFill::GOOD_DISTRIBUTION, p.m_byRefreshFlag);
    return true;
}

bool A::ShowVehicleInfo(P& p, intptr_t)
{
    p.SendGuiEvent(608);
    if (g_pLogic)
        g_pLogic->SetRefreshA(nullptr, nullptr, 0);
    p.InstallRefreshA(EFill::VEHICLES, p.m_byRefreshFlag);
    return true;
}

// The build submenu names its record by the record's kind; anything else
// it might send opens nothing.
bool A::ShowBuildingMenu(P& p, intptr_t data)
{
    if (Event(data).m_iParam2 == SBuildingMenu::KIND)
        p.InstallRefreshA(EFill::BUILDING_MENU, p.m_byRefreshFlag);
    return true;
}

bool A::ShowGoodsStatistic(P& p, intptr_t)
{
    p.InstallRefreshA(EFill::GOODS_STATISTIC, p.m_byRefreshFlag);
    return true;
}

bool A::ShowTransportPriority(P& p, intptr_t)
{
    p.InstallRefreshA(EFill::TRANSPORT_PRIORITY, p.m_byRefreshFlag);
    return true;
}

bool A::ShowTeamScore(P&, intptr_t) { return NotPublished(); }

bool A::ShowPortGoodsOutBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::PORT_GOODS_OUT_BAR, p.GetFirstSelected());
    return true;
}

bool A::ShowPortGoodsTradeBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::PORT_GOODS_TRADE_BAR, p.GetFirstSelected());
    return true;
}

bool A::ShowAddSoldierSideBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::ADD_SOLDIER_SIDE_BAR, p.GetFirstSelected());
    return true;
}

bool A::ShowAddToolSideBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::ADD_TOOL_SIDE_BAR, p.GetFirstSelected());
    return true;
}

bool A::ShowWeaponSideBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::WEAPON_SIDE_BAR, p.GetFirstSelected());
    return true;
}

bool A::ShowStorageSideBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::STORAGE_SIDE_BAR, p.GetFirstSelected());
    return true;
}

bool A::ShowAddVehicleBar(P& p, intptr_t)
{
    p.InstallRefreshB(EFill::ADD_VEHICLE_BAR, p.GetFirstSelected());
    return true;
}
