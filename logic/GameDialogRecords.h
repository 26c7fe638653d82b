#pragma once
// The running game's side of the published records and messages: it sends
// every filled record to the dialogs through the game's one publication of
// interface events, shows the local player's warnings, copies what the construction sites and the settler manager hand
// over into the published records, and answers the settler records' counts
// from the view, the sector manager, the economy sectors and the
// statistics. The fill functions below have the shape of the logic
// object's refresh slots (record, mode 1 on a refresh, flag), so that the
// input processor can open a dialog and leave its refresh to the tick.
// All of it serves this machine's dialogs: nothing synchronised or saved
// changes.

#include <cstdint>

#include "Units/Building/IBuildingDialogs.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "WorldCore/IGameMessages.h"

class CInfoExchange;

class CGameDialogRecords final : public IGameMessages, public IBuildingDialogs, public ISettlerInfoRecords
{
public:
    // Sends the record's event with the record's kind as the second
    // parameter, the dialogs' key to the published record.
    void Publish(uint32_t event, const CInfoExchange& record) override;
    // The local player's warnings, shown through the game's text messages
    // with the place the interface can jump to.
    void ShowWarningMessageAt(int text, int player, int x, int y) override;

    void ShowSiteInfo(const SSiteDialogInfo& info, bool refresh) override;
    void AskDestroy(int32_t value) override;
    void ShowStorageInfo(const CStorageInfo& record, bool refresh) override;
    void ShowStorageSideBar(const CStorageSideBarInfo& record, bool open) override;
    void ShowMilitaryBuildingInfo(const CMilitaryBuildingInfo& info, bool refresh) override;
    void ShowBarracksInfo(const CBarracksInfo& info, bool refresh) override;
    void ShowAddSoldierSideBar(const CAddSoldierSideBarInfo& info, bool open) override;
    void ShowAddToolSideBar(const CAddToolSideBarInfo& info, bool open) override;
    void ShowWeaponSideBar(const CWeaponSideBarInfo& info, bool open) override;
    void ShowVehicleProductionInfo(const CVehicleProductionInfo& info, bool refresh) override;
    void ShowAddVehicleBar(const CAddVehicleBarInfo& info, bool open) override;
    void ShowPortInfo(const CPortInfo& record, bool refresh) override;
    void ShowPortGoodsOutBar(const CPortGoodsOutBarInfo& record, bool open) override;
    void ShowPortGoodsTradeBar(const CPortGoodsTradeBarInfo& record, bool open) override;

    void Publish(const SSettlerStatisticInfo& record, bool refresh) override;
    void Publish(const SSettlerProductionInfo& record, bool refresh) override;
    void Publish(const SFreeCarrierInfo& record, bool refresh) override;
    void Publish(const SSoldierInfo& record, bool refresh) override;
    void Publish(const SSpecialistsInfo& record, bool refresh) override;

    bool GetViewMapPosition(int& x, int& y) override;
    int FindSectorNearViewPoint() override;
    int GetPlayerSettlerCapacity(int player) override;
    int GetPlayerBaseCapacity(int player) override;
    int GetInactiveSettlerCount(int player) override;
    int CountInactiveSettlersInSector(int sector) override;
    int GetSettlerAmount(int sector, int settlerType) override;
    // The sector's carrier reserve: the carriers not free for other work.
    int GetBusyCarriers(int sector) override;
    int GetSpecialistOrder(int sector, int settlerType) override;
    int GetWorkerOrder(int sector, int settlerType) override;
    int GetGoodAmountInPiles(int sector, int good) override;
    // The statistic's defensive value on the player's own land, its
    // offensive value elsewhere.
    int GetCombatStrength(int player, bool onOwnLand) override;
    // The player's current mana.
    int GetPlayerCounterD(int player) override;

    // Fill functions for the refresh slots. The record must be the
    // published record of the fill's class; any other is left alone. The
    // settler statistic's flag 1 counts the sector near the view, as does
    // the goods statistic's.
    static void FillSelectedBuildingDialog(void* record, int mode, uint8_t flag);
    static void FillSettlerStatistic(void* record, int mode, uint8_t flag);
    static void FillSettlerProduction(void* record, int mode, uint8_t flag);
    static void FillFreeCarriers(void* record, int mode, uint8_t flag);
    static void FillGoodsStatistic(void* record, int mode, uint8_t flag);
    static void FillTransportPriority(void* record, int mode, uint8_t flag);
    static void FillGoodDistribution(void* record, int mode, uint8_t flag);
    // The build menu's flag is its local switch: the counts of the sector
    // near the view.
    static void FillBuildingMenu(void* record, int mode, uint8_t flag);
    static void FillEyeCatcherBar(void* record, int mode, uint8_t flag);
    // The extended main bar, always a refresh (604): the local player's
    // free carriers, housing, materials, weapons, food, soldiers,
    // strengths and mana.
    static void FillExtendedMenu(void* record, int mode, uint8_t flag);
};

CGameDialogRecords& GetGameDialogRecords();
