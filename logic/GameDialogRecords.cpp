/*
 * Carries data between the running game and the info dialogs by way of the shared records in
 * g_cInfoRecords. The Show and Publish methods copy what the game hands over into the one record
 * of its class, then send an event that carries only the record's kind, so a record must be
 * complete before its event goes out. The Fill methods run the other way: they get a record's
 * address or the current selection and have the economy, settler or building code gather fresh
 * values. The small getters between them answer single questions from the economy, the statistics
 * and the mana service, most with 0 where a sector cannot be used.
 */
#include "logic/GameDialogRecords.h"

#include "BaseLib/GoodTypes.h"
#include "logic/GameTextMessages.h"
#include "logic/InputProcessor.h"

#include <algorithm>
#include <array>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "logic/Game.h"
#include "logic/IGameView.h"
#include "logic/Statistic.h"
#include "platform/Signalry/ISignalry.h"

namespace
{
// The fill of a refresh slot asks for its record by address: only the
// published record of the expected class is filled.
template <class TRecord>
TRecord* Expect(void* record, TRecord& published)
{
    // Compares addresses only, so the untyped pointer is never read or cast. A null pointer or
    // another class's record gives nullptr, and the callers then return without filling anything.
    return record == &published ? &published : nullptr;
}

// Copies field by field because the settler side and the dialog side have separate group types.
// The count is not checked here: both arrays must hold at least that many entries.
void CopyGroups(SInfoUnitGroup* to, const ISettlerInfoRecords::SUnitGroup* from, int count)
{
    for (int i = 0; i < count; ++i)
        to[i] = SInfoUnitGroup{from[i].m_iHealth, from[i].m_iMissingHealth, from[i].m_iCount};
}

void CopyWorkers(CFreeCarrierInfo::SWorkers& to, const ISettlerInfoRecords::SFreeCarrierInfo::SWorkers& from)
{
    to = CFreeCarrierInfo::SWorkers{from.m_iCount, from.m_iOrder, from.m_byToolThere, from.m_iToolStock};
}

// Can give nullptr, so each user tests the result before reading from it.
CEcoSector* Sector(int sector) { return g_ESMgr.GetSector(sector); }

constexpr int WEAPONS[] = {34, 8, 6, 5};  // swords, bows, blowguns, battle-axes
constexpr int FOOD[] = {24, 11, 9};       // meat, fish, bread

// The statistics keep one slot per good, counted up from GOODS_HELD, so good 8 is read at
// GOODS_HELD + 8.
int GoodsHeld(int player, int good) { return g_cStatistic.Get(player, StatPos::GOODS_HELD + good); }

// Adds up the slots of a whole list, with the length taken from the array type. For FOOD it is the
// sum of the slots at GOODS_HELD + 24, + 11 and + 9, so a good listed twice would count twice.
template <size_t N>
int GoodsHeld(int player, const int (&goods)[N])
{
    int sum = 0;
    for (const int good : goods)
        sum += GoodsHeld(player, good);
    return sum;
}
}  // namespace

// The event holds the kind and not the record itself. A receiver has to look the data up in the
// shared records, which is why callers pass a record living there and not a local one.
void CGameDialogRecords::Publish(uint32_t event, const CInfoExchange& record)
{
    CGame::PublishGuiEvent(CSgn_Event(event, 0, record.m_iKind));
}

// Without a message handler the warning is dropped silently; it is not kept for later.
void CGameDialogRecords::ShowWarningMessageAt(int text, int player, int x, int y)
{
    if (CTextMsgHandler* messages = GetGameTextMessages().GetHandler())
        messages->ShowWarningMessageAt(text, player, x, y);
}

// The building side's info is a type of its own, so each field is carried over by hand. A field
// added to SSiteDialogInfo reaches the dialog only if it is also copied here.
void CGameDialogRecords::ShowSiteInfo(const SSiteDialogInfo& info, bool refresh)
{
    CBuildingSiteInfo& record = g_cInfoRecords.m_BuildingSiteInfo;
    // Cleared first so that nothing of the building shown before stays behind. The kind is set
    // after that, since the clear could wipe it, and before Publish, which reads it.
    record.Clear();
    record.m_iKind = CBuildingSiteInfo::KIND;
    record.m_byBuildingType = info.m_byBuildingType;
    record.m_byPeople = info.m_byPeople;
    record.m_byOccupied = info.m_byOccupied;
    record.m_byStopButton = info.m_byStopButton;
    record.m_byWorking = info.m_byWorking;
    record.m_byWorkAreaButton = info.m_byWorkAreaButton;
    record.m_bySlider = info.m_bySlider;
    record.m_bySites = info.m_bySites;
    record.m_byFinished = info.m_byFinished;
    // The dialog's field is unsigned: a negative worker value would arrive 256 higher, -1 as 255.
    record.m_byWorkerType = uint8_t(info.m_cWorker);
    record.m_cTool = info.m_cTool;
    for (int i = 0; i < SSiteDialogInfo::MATERIALS; ++i)
    {
        record.m_aMissing[i] = SInfoSignedPair{info.m_aMissing[i].m_cGood, info.m_aMissing[i].m_cAmount};
        record.m_aPiles[i] = SInfoSignedPair{info.m_aPiles[i].m_cGood, info.m_aPiles[i].m_cAmount};
    }
    record.m_byPriority = info.m_byUrgent;
    Publish(InfoEvent::Dialog(refresh), record);
}

// The caller's record already has the dialog's class and is copied whole. The kind is written
// after the copy, so whatever kind the caller left in it does not matter.
void CGameDialogRecords::ShowStorageInfo(const CStorageInfo& record, bool refresh)
{
    g_cInfoRecords.m_StorageInfo = record;
    g_cInfoRecords.m_StorageInfo.m_iKind = CStorageInfo::KIND;
    Publish(InfoEvent::Dialog(refresh), g_cInfoRecords.m_StorageInfo);
}

void CGameDialogRecords::ShowStorageSideBar(const CStorageSideBarInfo& record, bool open)
{
    g_cInfoRecords.m_StorageSideBarInfo = record;
    g_cInfoRecords.m_StorageSideBarInfo.m_iKind = CStorageSideBarInfo::KIND;
    // SideBar takes the flag in the sense of a refresh, as Dialog does, so open is negated:
    // opening passes false, an update of an open bar passes true.
    Publish(InfoEvent::SideBar(!open), g_cInfoRecords.m_StorageSideBarInfo);
}

// Unlike the storage and port records, the kind is not set here. The event carries the one copied
// from info, so the caller must hand over a record whose kind is already right.
void CGameDialogRecords::ShowMilitaryBuildingInfo(const CMilitaryBuildingInfo& info, bool refresh)
{
    CMilitaryBuildingInfo& record = g_cInfoRecords.m_MilitaryBuildingInfo;
    record = info;
    Publish(InfoEvent::Dialog(refresh), record);
}

void CGameDialogRecords::ShowBarracksInfo(const CBarracksInfo& info, bool refresh)
{
    CBarracksInfo& record = g_cInfoRecords.m_BarracksInfo;
    record = info;
    Publish(InfoEvent::Dialog(refresh), record);
}

void CGameDialogRecords::ShowAddSoldierSideBar(const CAddSoldierSideBarInfo& info, bool open)
{
    CAddSoldierSideBarInfo& record = g_cInfoRecords.m_AddSoldierSideBarInfo;
    record = info;
    Publish(InfoEvent::SideBar(!open), record);
}

void CGameDialogRecords::ShowAddToolSideBar(const CAddToolSideBarInfo& info, bool open)
{
    CAddToolSideBarInfo& record = g_cInfoRecords.m_AddToolSideBarInfo;
    record = info;
    Publish(InfoEvent::SideBar(!open), record);
}

void CGameDialogRecords::ShowWeaponSideBar(const CWeaponSideBarInfo& info, bool open)
{
    CWeaponSideBarInfo& record = g_cInfoRecords.m_WeaponSideBarInfo;
    record = info;
    Publish(InfoEvent::SideBar(!open), record);
}

void CGameDialogRecords::ShowVehicleProductionInfo(const CVehicleProductionInfo& info, bool refresh)
{
    CVehicleProductionInfo& record = g_cInfoRecords.m_VehicleProductionInfo;
    record = info;
    Publish(InfoEvent::Dialog(refresh), record);
}

void CGameDialogRecords::ShowAddVehicleBar(const CAddVehicleBarInfo& info, bool open)
{
    CAddVehicleBarInfo& record = g_cInfoRecords.m_AddVehicleBarInfo;
    record = info;
    Publish(InfoEvent::SideBar(!open), record);
}

void CGameDialogRecords::ShowPortInfo(const CPortInfo& record, bool refresh)
{
    g_cInfoRecords.m_PortInfo = record;
    g_cInfoRecords.m_PortInfo.m_iKind = CPortInfo::KIND;
    Publish(InfoEvent::Dialog(refresh), g_cInfoRecords.m_PortInfo);
}

void CGameDialogRecords::ShowPortGoodsOutBar(const CPortGoodsOutBarInfo& record, bool open)
{
    g_cInfoRecords.m_PortGoodsOutBarInfo = record;
    g_cInfoRecords.m_PortGoodsOutBarInfo.m_iKind = CPortGoodsOutBarInfo::KIND;
    Publish(InfoEvent::SideBar(!open), g_cInfoRecords.m_PortGoodsOutBarInfo);
}

void CGameDialogRecords::ShowPortGoodsTradeBar(const CPortGoodsTradeBarInfo& record, bool open)
{
    g_cInfoRecords.m_PortGoodsTradeBarInfo = record;
    g_cInfoRecords.m_PortGoodsTradeBarInfo.m_iKind = CPortGoodsTradeBarInfo::KIND;
    Publish(InfoEvent::SideBar(!open), g_cInfoRecords.m_PortGoodsTradeBarInfo);
}

void CGameDialogRecords::AskDestroy(int32_t value)
{
    CInfoExchangeInt& record = g_cInfoRecords.m_InfoExchangeInt;
    record.Clear();
    record.m_iKind = CInfoExchangeInt::KIND;
    // Only ASK_LAST_TOWER selects the special question; every other value falls back to the plain
    // one. The event is always OPEN, as a question has no refresh.
    record.m_iValue = value == ASK_LAST_TOWER ? CInfoExchangeInt::LAST_TOWER : CInfoExchangeInt::PLAIN_QUESTION;
    Publish(InfoEvent::OPEN, record);
}

// Overwrites the row types along with the counts, so info must bring back the types the dialog
// asked for. FillSettlerStatistic puts them into its request for this reason.
void CGameDialogRecords::Publish(const SSettlerStatisticInfo& info, bool refresh)
{
    CSettlerStatisticInfo& record = g_cInfoRecords.m_SettlerStatisticInfo;
    record.Clear();
    record.m_iKind = CSettlerStatisticInfo::KIND;
    record.m_bySectorMode = info.m_bySectorMode;
    record.m_iCapacity = info.m_iCapacity;
    record.m_iBaseCapacity = info.m_iBaseCapacity;
    record.m_iResidenceBeds = info.m_iResidenceBeds;
    record.m_iActiveCarriers = info.m_iActiveCarriers;
    record.m_iInactiveCarriers = info.m_iInactiveCarriers;
    record.m_iShownActiveCarriers = info.m_iShownActiveCarriers;
    record.m_iShownInactiveCarriers = info.m_iShownInactiveCarriers;
    for (int i = 0; i < CSettlerStatisticInfo::ROWS; ++i)
        record.m_aRows[i] = CSettlerStatisticInfo::SRow{info.m_aRows[i].m_iType, info.m_aRows[i].m_iCount};
    Publish(InfoEvent::Dialog(refresh), record);
}

void CGameDialogRecords::Publish(const SSettlerProductionInfo& info, bool refresh)
{
    CSettlerProductionInfo& record = g_cInfoRecords.m_SettlerProductionInfo;
    record.Clear();
    record.m_iKind = CSettlerProductionInfo::KIND;
    for (int i = 0; i < CSettlerProductionInfo::ENTRIES; ++i)
    {
        const SSettlerProductionInfo::SEntry& from = info.m_aEntries[i];
        record.m_aEntries[i] = CSettlerProductionInfo::SEntry{from.m_iType, from.m_iCount, from.m_iOrder,
                                                              from.m_byToolThere, from.m_iToolStock};
    }
    record.m_iFreeCarriers = info.m_iFreeCarriers;
    record.m_byValid = info.m_byValid;
    Publish(InfoEvent::Dialog(refresh), record);
}

// The names differ on the two sides: the busy carriers of the info become the reserve of the
// record.
void CGameDialogRecords::Publish(const SFreeCarrierInfo& info, bool refresh)
{
    CFreeCarrierInfo& record = g_cInfoRecords.m_FreeCarrierInfo;
    record.Clear();
    record.m_iKind = CFreeCarrierInfo::KIND;
    record.m_iCarriers = info.m_iCarriers;
    record.m_iReserve = info.m_iBusyCarriers;
    record.m_iFreeCarriers = info.m_iFreeCarriers;
    CopyWorkers(record.m_Diggers, info.m_Diggers);
    CopyWorkers(record.m_Builders, info.m_Builders);
    record.m_byValid = info.m_byValid;
    Publish(InfoEvent::Dialog(refresh), record);
}

void CGameDialogRecords::Publish(const SSoldierInfo& info, bool refresh)
{
    CSoldierInfo& record = g_cInfoRecords.m_SoldierInfo;
    record.Clear();
    record.m_iKind = CSoldierInfo::KIND;
    CopyGroups(record.m_aGroups, info.m_aGroups, CSoldierInfo::GROUPS);
    // Strength abroad is shown as the offensive percentage and strength at home as the defensive
    // one, the same pairing as in GetCombatStrength. The values are copied as they come, without
    // conversion here.
    record.m_iOffensivePercent = info.m_iStrengthAbroad;
    record.m_iDefensivePercent = info.m_iStrengthAtHome;
    record.m_iMana = info.m_iStatisticValue;
    Publish(InfoEvent::Dialog(refresh), record);
}

void CGameDialogRecords::Publish(const SSpecialistsInfo& info, bool refresh)
{
    CSpecialistsInfo& record = g_cInfoRecords.m_SpecialistsInfo;
    record.Clear();
    record.m_iKind = CSpecialistsInfo::KIND;
    CopyGroups(record.m_aGroups, info.m_aGroups, CSpecialistsInfo::GROUPS);
    Publish(InfoEvent::Dialog(refresh), record);
}

bool CGameDialogRecords::GetViewMapPosition(int& x, int& y) { return Service<IGameView>().GetViewMapPosition(x, y); }

int CGameDialogRecords::FindSectorNearViewPoint() { return g_ESMgr.FindSectorNearViewPoint(); }

int CGameDialogRecords::GetPlayerSettlerCapacity(int player) { return g_ESMgr.GetPlayerSettlerCapacity(player); }

int CGameDialogRecords::GetPlayerBaseCapacity(int player) { return g_ESMgr.GetPlayerBaseCapacity(player); }

int CGameDialogRecords::GetInactiveSettlerCount(int player) { return g_ESMgr.GetInactiveSettlerCount(player); }

// The economy lists inactive settlers by player, not by sector. So the sector's owner is looked up
// first, then that player's list is walked and those standing on a tile of the sector are counted.
int CGameDialogRecords::CountInactiveSettlersInSector(int sector)
{
    const int player = g_ESMgr.GetOwner(sector);
    // Owners below 1 or from PLAYERS upwards have no list to walk. Without map objects or world
    // layers no position could be resolved, so the answer is 0 as well.
    if (player < 1 || player >= CESMgr::PLAYERS || !g_pMapObjectMgr || !g_WorldManager.HasLayers())
        return 0;
    int count = 0;
    for (const uint16_t id : g_ESMgr.GetInactiveSettlers(player))
    {
        // An id in the list may have no entity behind it; such an entry is skipped and not
        // counted.
        const IEntity* settler = g_pMapObjectMgr->GetEntity(id);
        if (!settler)
            continue;
        const uint32_t position = uint32_t(settler->GetPosition());
        const int x = MapPosX(position), y = MapPosY(position);
        // The inside test must stay first: it keeps a position off the map from being turned into
        // a cell index and looked up in the tiling.
        if (g_WorldManager.IsInside(x, y) && g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(x, y)) == sector)
            ++count;
    }
    return count;
}

// Asks whether the sector is in use before reading its amount, so an unused id gives 0.
// GetGoodAmountInPiles does the same.
int CGameDialogRecords::GetSettlerAmount(int sector, int settlerType)
{
    return g_ESMgr.IsInUse(sector) ? g_ESMgr.GetSettlerAmount(sector, settlerType) : 0;
}

int CGameDialogRecords::GetBusyCarriers(int sector)
{
    const CEcoSector* s = Sector(sector);
    return s ? s->GetCarrierReserve() : 0;
}

int CGameDialogRecords::GetSpecialistOrder(int sector, int settlerType)
{
    const CEcoSector* s = Sector(sector);
    return s ? s->GetSpecialistOrder(settlerType) : 0;
}

int CGameDialogRecords::GetWorkerOrder(int sector, int settlerType)
{
    const CEcoSector* s = Sector(sector);
    return s ? s->GetWorkerOrder(settlerType) : 0;
}

int CGameDialogRecords::GetGoodAmountInPiles(int sector, int good)
{
    return g_ESMgr.IsInUse(sector) ? g_ESMgr.GetGoodAmountInPiles(sector, good) : 0;
}

// Strength on the player's own land is the defensive statistic, strength elsewhere the offensive
// one.
int CGameDialogRecords::GetCombatStrength(int player, bool onOwnLand)
{
    return g_cStatistic.Get(player, onOwnLand ? StatPos::DEFENSIVE : StatPos::OFFENSIVE);
}

// The counter is the player's current mana, from the same source as the last value of the extended
// menu.
int CGameDialogRecords::GetPlayerCounterD(int player) { return Service<IMagicService>().GetCurrentManaAmount(player); }

// The record pointer is ignored because the building's role decides which dialog to fill. Only the
// first selected object counts, and nothing happens if it is gone, is not a building or has no
// role.
void CGameDialogRecords::FillSelectedBuildingDialog(void*, int mode, uint8_t)
{
    const int id = GetInputProcessor().GetFirstSelected();
    IEntity* entity = id != 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || entity->GetKind() != EntityKind::BUILDING)
        return;
    // The cast is valid only because the kind was tested just above.
    CBuilding& building = static_cast<CBuilding&>(*entity);
    if (IBuildingRole* role = building.GetRole())
        role->FillDialogInfo(building, mode != 0);
}

void CGameDialogRecords::FillSettlerStatistic(void* record, int mode, uint8_t flag)
{
    CSettlerStatisticInfo* published = Expect(record, g_cInfoRecords.m_SettlerStatisticInfo);
    if (!published || !g_pSettlerMgr)
        return;
    // The dialog wrote the row types into the published record.
    SSettlerStatisticInfo request;
    // Only the types are taken over; the counts in the request are left for the settler manager to
    // fill.
    for (int i = 0; i < CSettlerStatisticInfo::ROWS; ++i)
        request.m_aRows[i].m_iType = published->m_aRows[i].m_iType;
    g_pSettlerMgr->FillSettlerStatisticInfo(request, mode != 0, flag == 1);
}

// The published record only serves as the check here. Nothing is read from it, and the request
// starts out fresh.
void CGameDialogRecords::FillSettlerProduction(void* record, int mode, uint8_t)
{
    if (!Expect(record, g_cInfoRecords.m_SettlerProductionInfo) || !g_pSettlerMgr)
        return;
    SSettlerProductionInfo request;
    g_pSettlerMgr->FillSettlerProductionInfo(request, mode != 0);
}

void CGameDialogRecords::FillFreeCarriers(void* record, int mode, uint8_t)
{
    if (!Expect(record, g_cInfoRecords.m_FreeCarrierInfo) || !g_pSettlerMgr)
        return;
    SFreeCarrierInfo request;
    g_pSettlerMgr->FillFreeCarrierInfo(request, mode != 0);
}

void CGameDialogRecords::FillGoodsStatistic(void* record, int mode, uint8_t flag)
{
    CGoodsStatisticInfo* published = Expect(record, g_cInfoRecords.m_GoodsStatisticInfo);
    if (!published)
        return;
    // All slots start at zero and the loop begins at good 1, so slot 0 stays 0.
    std::array<int32_t, CGoodsStatisticInfo::SLOTS> held{};
    const int local = LocalPlayer;
    for (int good = 1; good < CGoodsStatisticInfo::SLOTS; ++good)
        held[size_t(good)] = g_cStatistic.Get(local, StatPos::GOODS_HELD + good);
    g_ESMgr.FillGoodsStatisticInfo(*published, mode != 0, flag == 1, held);
}

void CGameDialogRecords::FillTransportPriority(void* record, int mode, uint8_t)
{
    if (CTransportpriorityInfo* published = Expect(record, g_cInfoRecords.m_TransportpriorityInfo))
        g_ESMgr.FillTransportPriorityInfo(*published, mode != 0);
}

void CGameDialogRecords::FillGoodDistribution(void* record, int, uint8_t)
{
    if (CGoodDistributionInfo* published = Expect(record, g_cInfoRecords.m_GoodDistributionInfo))
        g_ESMgr.FillGoodDistributionInfo(*published);
}

void CGameDialogRecords::FillBuildingMenu(void* record, int mode, uint8_t flag)
{
    if (SBuildingMenu* published = Expect(record, g_cInfoRecords.m_BuildingMenu))
        GetBuildingMgr().FillBuildingMenu(*published, mode != 0, flag != 0, g_ESMgr.FindSectorNearViewPoint());
}

// The mode is passed on in the opposite sense to the other fills here: mode 0 gives true, anything
// else false.
void CGameDialogRecords::FillEyeCatcherBar(void* record, int mode, uint8_t)
{
    if (CEyeCatcherBarInfo* published = Expect(record, g_cInfoRecords.m_EyeCatcherBarInfo))
        GetBuildingMgr().FillEyeCatcherBarInfo(*published, mode == 0);
}

void CGameDialogRecords::FillExtendedMenu(void* record, int, uint8_t)
{
    CExtendedMenuInfo* published = Expect(record, g_cInfoRecords.m_ExtendedMenuInfo);
    if (!published)
        return;
    const int player = LocalPlayer;
    int freeCarriers = 0;
    // Sector id 0 ends the walk, so a player without sectors gets 0 free carriers.
    for (int id = g_ESMgr.FindFirstSectorOfPlayer(player); id != 0; id = g_ESMgr.FindNextSectorOfPlayer(player, id))
        if (const CEcoSector* sector = Sector(id))
            freeCarriers += std::max(sector->GetSettlerAmount(SETTLER_CARRIER) - sector->GetCarrierReserve(), 0);
    published->Clear();
    published->m_iKind = CExtendedMenuInfo::KIND;
    // The values have no names, only positions, so the order from 0 to 10 is an agreement with
    // whoever reads the record. Moving one means changing the reader too.
    int32_t* values = published->m_aiValues;
    values[0] = freeCarriers;
    values[1] = g_ESMgr.GetPlayerSettlerCapacity(player);
    values[2] = GoodsHeld(player, GOOD_BOARD);
    values[3] = GoodsHeld(player, GOOD_STONE);
    values[4] = GoodsHeld(player, GOOD_GOLDBAR);
    values[5] = GoodsHeld(player, WEAPONS);
    values[6] = GoodsHeld(player, FOOD);
    values[7] = g_cStatistic.Get(player, StatPos::SOLDIERS_ALIVE);
    // The strength statistics are turned into percentages before they are stored, unlike the plain
    // amounts around them.
    values[8] = CSoldierInfo::StrengthPercent(g_cStatistic.Get(player, StatPos::OFFENSIVE));
    values[9] = CSoldierInfo::StrengthPercent(g_cStatistic.Get(player, StatPos::DEFENSIVE));
    values[10] = Service<IMagicService>().GetCurrentManaAmount(player);
    // Always sent as a refresh, whatever mode was passed in, and through the message service
    // directly instead of this class's own Publish.
    Service<IGameMessages>().Publish(InfoEvent::REFRESH, *published);
}

CGameDialogRecords& GetGameDialogRecords()
{
    // Built at the first call and kept until the program ends, so every caller gets the same
    // object.
    static CGameDialogRecords s_Records;
    return s_Records;
}
