// The running game's dialog records: what a construction site's dialog
// shows and when the tick refreshes it, the destroy question, the settler
// pages with the row types the dialog wrote, fills handed the wrong
// record, the storage's and the marketplace's side bars, and the dialogs
// the interface opens: side bars, the build menu and the goods pages.

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/InternationalTrader.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/InfoRecords/PortGoodsTradeBarInfo.h"
#include "WorldCore/PlayerTables.h"
#include "economy/ESMgr.h"
#include "logic/Game.h"
#include "logic/GameDialogRecords.h"
#include "logic/IGameView.h"
#include "logic/InputProcessor.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/Statistic.h"
#include "logic/tests/FixedView.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"
#include "platform/Signalry/ISignalry.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
constexpr int EYECATCHER = 64;  // one board, three stone
constexpr int SITE_X = 32;
constexpr int SITE_Y = 32;
constexpr int CARRIER = 1;

// (tick, event, record kind) of every interface event the game sends.
std::vector<std::array<int, 3>> g_Sent;
void Record(const CSgn_Event& event)
{
    g_Sent.push_back({int(g_pGameInfoRecord->m_uTick), int(event.m_uType), event.m_iParam2});
}

// A menu slot as (type, finished, sites, boards, stone, gold).
std::array<int, 6> Fields(const SInfoMenuEntry& e)
{
    return {e.m_iBuildingType, e.m_iFinished, e.m_iSites, e.m_abyCosts[0], e.m_abyCosts[1], e.m_abyCosts[2]};
}

class GameDialogRecordsTest : public GameFixture
{
protected:
    void SetUp() override
    {
        StartGame(BundledMapPath("Homestead"));
        g_Sent.clear();
        CGame::SetGuiEventObserver(Record);
    }
    void TearDown() override
    {
        CGame::SetGuiEventObserver(nullptr);
        GameFixture::TearDown();
    }

    int PlaceSite()
    {
        g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, EYECATCHER,
                                                     PlayerCommand::PackPosition(SITE_X, SITE_Y), 1));
        Tick();
        const int site = GetBuildingMgr().GetFirstBuildingId(1, EYECATCHER);
        GetInputProcessor().AddToSelection(site);
        return site;
    }

    // The view over the site, unless a test moves it.
    CFixedView m_View{SITE_X, SITE_Y};
    TScopedService<IGameView> m_ViewSlot{&m_View};
};
}  // namespace

// An open site dialog is filled at once and then refreshed (604) in every
// tick whose number modulo 16 is 14, and only then.
TEST_F(GameDialogRecordsTest, AnOpenSiteDialogIsRefreshedAtTickFourteenOfSixteen)
{
    const int site = PlaceSite();
    ASSERT_GT(site, 0);
    g_pLogic->SetRefreshA(CGameDialogRecords::FillSelectedBuildingDialog, nullptr, 0);
    CGameDialogRecords::FillSelectedBuildingDialog(nullptr, 0, 0);
    const uint32_t opened = m_pClock->m_uTick;
    while (m_pClock->m_uTick < opened + 64)
        Tick();
    std::vector<int> refreshTicks;
    for (const auto& [tick, event, kind] : g_Sent)
    {
        EXPECT_EQ(kind, CBuildingSiteInfo::KIND);
        if (event == 604)
            refreshTicks.push_back(tick);
        else
            EXPECT_EQ(event, 602);
    }
    ASSERT_EQ(g_Sent.size(), 5u);
    EXPECT_EQ(g_Sent[0][1], 602);
    EXPECT_EQ(refreshTicks.size(), 4u);
    for (const int tick : refreshTicks)
        EXPECT_EQ(tick % 16, 14) << tick;

    const CBuildingSiteInfo& record = g_cInfoRecords.m_BuildingSiteInfo;
    EXPECT_EQ(record.m_iKind, CBuildingSiteInfo::KIND);
    EXPECT_EQ(record.m_byBuildingType, EYECATCHER);
    EXPECT_EQ(record.m_byStopButton, 1);
    EXPECT_EQ(record.m_byOccupied, 0);
    EXPECT_EQ(record.m_bySites, 1);
    EXPECT_EQ(record.m_byFinished, 0);
    // Boards and stone are still to come or lie on the site's piles.
    EXPECT_EQ(record.m_aPiles[0].m_cGood, 7);
    EXPECT_EQ(record.m_aPiles[1].m_cGood, 32);
    EXPECT_EQ(record.m_aPiles[2], SInfoSignedPair{});

    // Closing the dialog ends the refreshes.
    g_pLogic->SetRefreshA(nullptr, nullptr, 0);
    g_Sent.clear();
    for (int i = 0; i < 32; ++i)
        Tick();
    EXPECT_TRUE(g_Sent.empty());
}

// The destroy question's record: the plain question for a site; the
// warning of the last military building when the building asks for it.
TEST_F(GameDialogRecordsTest, TheDestroyQuestionCarriesTheLastTowerWarning)
{
    const int site = PlaceSite();
    ASSERT_GT(site, 0);
    const CInfoExchangeInt& record = g_cInfoRecords.m_InfoExchangeInt;
    ASSERT_TRUE(GetBuilding(site)->AskDestroy());
    EXPECT_EQ(record.m_iKind, CInfoExchangeInt::KIND);
    EXPECT_EQ(record.m_iValue, CInfoExchangeInt::PLAIN_QUESTION);
    Service<IBuildingDialogs>().AskDestroy(IBuildingDialogs::ASK_LAST_TOWER);
    EXPECT_EQ(record.m_iValue, CInfoExchangeInt::LAST_TOWER);
    const std::vector<std::array<int, 3>> sent = {{int(m_pClock->m_uTick), 602, CInfoExchangeInt::KIND},
                                                  {int(m_pClock->m_uTick), 602, CInfoExchangeInt::KIND}};
    EXPECT_EQ(g_Sent, sent);
}

// The settler statistic counts the row types the dialog wrote into the
// published record and keeps them; a row of type 0 stays empty. A fill
// handed a record of another class does nothing.
TEST_F(GameDialogRecordsTest, SettlerPagesUseThePublishedRecord)
{
    CInfoRecords& records = g_cInfoRecords;
    CSettlerStatisticInfo& statistic = records.m_SettlerStatisticInfo;
    statistic.Clear();
    statistic.m_aRows[0].m_iType = CARRIER;
    statistic.m_aRows[35].m_iType = 0;
    CGameDialogRecords::FillSettlerStatistic(&statistic, 0, 0);
    EXPECT_EQ(statistic.m_iKind, CSettlerStatisticInfo::KIND);
    EXPECT_EQ(statistic.m_aRows[0].m_iType, CARRIER);
    EXPECT_GT(statistic.m_aRows[0].m_iCount, 0);
    EXPECT_EQ(statistic.m_aRows[35].m_iCount, 0);
    EXPECT_EQ(statistic.m_iActiveCarriers + statistic.m_iInactiveCarriers, statistic.m_aRows[0].m_iCount);
    EXPECT_EQ(statistic.m_iCapacity, g_ESMgr.GetPlayerSettlerCapacity(LocalPlayer));

    CGameDialogRecords::FillFreeCarriers(&records.m_FreeCarrierInfo, 1, 0);
    const CFreeCarrierInfo& carriers = records.m_FreeCarrierInfo;
    EXPECT_EQ(carriers.m_iKind, CFreeCarrierInfo::KIND);
    EXPECT_EQ(carriers.m_byValid, 1) << "the view stands on the player's land";
    EXPECT_EQ(carriers.m_iFreeCarriers, carriers.m_iCarriers - carriers.m_iReserve);
    ASSERT_EQ(g_Sent.size(), 2u);
    EXPECT_EQ(g_Sent[0][1], 602);
    EXPECT_EQ(g_Sent[1][1], 604);

    g_Sent.clear();
    CGameDialogRecords::FillSettlerStatistic(&records.m_GoodsStatisticInfo, 0, 0);
    CGameDialogRecords::FillFreeCarriers(&records.m_SettlerProductionInfo, 0, 0);
    CGameDialogRecords::FillGoodsStatistic(nullptr, 0, 0);
    CGameDialogRecords::FillTransportPriority(&statistic, 0, 0);
    EXPECT_TRUE(g_Sent.empty());
}

// The extended main bar in the order of its fields, always as a refresh.
TEST_F(GameDialogRecordsTest, TheExtendedMainBarShowsTheLocalPlayersFigures)
{
    const CExtendedMenuInfo& bar = g_cInfoRecords.m_ExtendedMenuInfo;
    CGameDialogRecords::FillExtendedMenu(&g_cInfoRecords.m_ExtendedMenuInfo, 0, 0);
    EXPECT_EQ(bar.m_iKind, CExtendedMenuInfo::KIND);
    const int player = LocalPlayer;
    const auto held = [player](int good) { return g_cStatistic.Get(player, StatPos::GOODS_HELD + good); };
    EXPECT_GT(bar.m_aiValues[0], 0) << "the castle's free carriers";
    EXPECT_EQ(bar.m_aiValues[1], g_ESMgr.GetPlayerSettlerCapacity(player));
    EXPECT_GT(held(7), 0);
    EXPECT_EQ(bar.m_aiValues[2], held(7));
    EXPECT_EQ(bar.m_aiValues[3], held(32));
    EXPECT_EQ(bar.m_aiValues[4], held(14));
    EXPECT_EQ(bar.m_aiValues[5], held(34) + held(8) + held(6) + held(5));
    EXPECT_EQ(bar.m_aiValues[6], held(24) + held(11) + held(9));
    EXPECT_EQ(bar.m_aiValues[7], g_cStatistic.Get(player, StatPos::SOLDIERS_ALIVE));
    EXPECT_EQ(g_Sent, (std::vector<std::array<int, 3>>{{int(m_pClock->m_uTick), 604, CExtendedMenuInfo::KIND}}));
}

// A selected storage's dialog lands in the published record, refreshed
// (604) by its role's tick; its side bar goes out with 606 when the player
// changes a good.
TEST_F(GameDialogRecordsTest, AStorageFillsItsDialogAndSideBarRecords)
{
    constexpr int STORAGEAREA = 34, BOARD = 7;
    CBuildingMgr& mgr = GetBuildingMgr();
    int storage = 0;
    for (int y = 20; y < 40 && storage == 0; ++y)
        for (int x = 20; x < 40 && storage == 0; ++x)
            if (mgr.CanPlaceBuilding(x, y, 1, STORAGEAREA, EPlacementMode::TEST) > 0)
                storage = mgr.AddBuilding(x, y, 1, STORAGEAREA, false);
    ASSERT_GT(storage, 0);
    CBuilding& b = *GetBuilding(storage);
    b.SetStateFlags(BuildingFlag::SELECTED);
    g_Sent.clear();
    b.GetRole()->LogicUpdate(b);
    const CStorageInfo& info = g_cInfoRecords.m_StorageInfo;
    EXPECT_EQ(info.m_iKind, CStorageInfo::KIND);
    EXPECT_EQ(info.m_byBuildingType, STORAGEAREA);
    EXPECT_EQ(info.m_byWorking, 1);
    g_pLogicRingBuffer->Push(
        PlayerCommand::Make(PlayerCommand::SET_GOOD_STORED, PlayerCommand::Pack(storage, BOARD), 1, 1));
    Tick();
    const CStorageSideBarInfo& bar = g_cInfoRecords.m_StorageSideBarInfo;
    EXPECT_EQ(bar.m_iKind, CStorageSideBarInfo::KIND);
    EXPECT_EQ(bar.m_aGoods[BOARD], (SInfoPair{BOARD, 1}));
    ASSERT_GE(g_Sent.size(), 2u);
    EXPECT_EQ(g_Sent[0][1], 604);
    EXPECT_EQ(g_Sent[0][2], CStorageInfo::KIND);
    const bool barShown = std::any_of(g_Sent.begin(), g_Sent.end(),
                                      [](const auto& e) { return e[1] == 606 && e[2] == CStorageSideBarInfo::KIND; });
    EXPECT_TRUE(barShown);
}

// A marketplace's trade side bar, asked for through the building manager,
// lands in the published record with 606: the owner's relations and the
// offer states the commands set.
TEST_F(GameDialogRecordsTest, AMarketplaceFillsItsTradeSideBarRecord)
{
    constexpr int MARKETPLACE = 33, FISH = 11, GRAIN = 16, OTHER = 3;
    CBuildingMgr& mgr = GetBuildingMgr();
    int market = 0;
    for (int y = 20; y < 40 && market == 0; ++y)
        for (int x = 20; x < 40 && market == 0; ++x)
            if (mgr.CanPlaceBuilding(x, y, 1, MARKETPLACE, EPlacementMode::TEST) > 0)
                market = mgr.AddBuilding(x, y, 1, MARKETPLACE, false);
    ASSERT_GT(market, 0);
    for (const int good : {FISH, FISH, GRAIN})
        g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CYCLE_OFFER_STATE, market, good, 1));
    Tick();
    CInternationalTrader::SetTradeFlag(1, OTHER, true);
    g_Sent.clear();
    CPortGoodsTradeBarInfo request;
    mgr.FillPortGoodsTradeBarInfo(request, false, market);
    const CPortGoodsTradeBarInfo& bar = g_cInfoRecords.m_PortGoodsTradeBarInfo;
    EXPECT_EQ(bar.m_iKind, CPortGoodsTradeBarInfo::KIND);
    for (int slot = 0; slot < CPortGoodsTradeBarInfo::SLOTS; ++slot)
        EXPECT_EQ(bar.m_abyRelations[slot], slot == OTHER ? 1 : 0) << slot;
    EXPECT_EQ(bar.m_abyGoods[FISH], CInternationalTrader::OFFERED);
    EXPECT_EQ(bar.m_abyGoods[GRAIN], CInternationalTrader::ACCEPTED);
    EXPECT_EQ(bar.m_abyGoods[0], 0);
    EXPECT_EQ(g_Sent, (std::vector<std::array<int, 3>>{{int(m_pClock->m_uTick), 606, CPortGoodsTradeBarInfo::KIND}}));
}

// The side bars of a selected building open from the interface events:
// its role fills the bar (606, with the bar's record kind) and the tick
// refreshes it (607) while it is open; closing the bar stops the refresh.
// The eye-catcher bar needs no selection.
TEST_F(GameDialogRecordsTest, SideBarsOpenForTheSelectedBuildingAndRefreshUntilClosed)
{
    constexpr int TOOLSMITH = 21, WEAPONSMITH = 22, VEHICLEHALL = 23, BARRACKS = 24, MARKETPLACE = 33,
                  STORAGEAREA = 34;
    const struct
    {
        int m_iType;
        uint32_t m_uEvent;
        int m_iKind;
    } bars[] = {
        {TOOLSMITH, 452, CAddToolSideBarInfo::KIND},   {WEAPONSMITH, 453, CWeaponSideBarInfo::KIND},
        {BARRACKS, 451, CAddSoldierSideBarInfo::KIND}, {STORAGEAREA, 457, CStorageSideBarInfo::KIND},
        {VEHICLEHALL, 459, CAddVehicleBarInfo::KIND},  {MARKETPLACE, 455, CPortGoodsOutBarInfo::KIND},
        {MARKETPLACE, 456, CPortGoodsTradeBarInfo::KIND},
    };
    CBuildingMgr& mgr = GetBuildingMgr();
    CInputProcessor& input = GetInputProcessor();
    const auto sent = [](int event, int kind) {
        return int(std::count_if(g_Sent.begin(), g_Sent.end(), [&](const auto& e) { return e[1] == event && e[2] == kind; }));
    };
    for (const auto& bar : bars)
    {
        SCOPED_TRACE(bar.m_iType);
        int id = 0;
        for (int y = 16; y < 48 && id == 0; ++y)
            for (int x = 16; x < 48 && id == 0; ++x)
                if (mgr.CanPlaceBuilding(x, y, 1, bar.m_iType, EPlacementMode::TEST) > 0)
                    id = mgr.AddBuilding(x, y, 1, bar.m_iType, false);
        ASSERT_GT(id, 0);
        input.ClearSelection();
        input.AddToSelection(id);
        input.HandleEvent(CSgn_Logic(484, 0, 0, 1));
        g_Sent.clear();
        input.HandleEvent(CSgn_Logic(bar.m_uEvent, 0, 0, 1));
        EXPECT_EQ(sent(606, bar.m_iKind), 1) << "the bar opens";
        for (int t = 0; t < 16; ++t)
            Tick();
        EXPECT_EQ(sent(607, bar.m_iKind), 1) << "and is refreshed by the tick";
        input.HandleEvent(CSgn_Logic(460, 0, 0, 1));
        g_Sent.clear();
        for (int t = 0; t < 16; ++t)
            Tick();
        EXPECT_EQ(sent(607, bar.m_iKind), 0) << "a closed bar is not refreshed";
    }
    // The bars' records are the published ones, filled by the roles.
    EXPECT_EQ(g_cInfoRecords.m_AddToolSideBarInfo.m_iKind, CAddToolSideBarInfo::KIND);
    EXPECT_NE(g_cInfoRecords.m_WeaponSideBarInfo.m_aEntries[0].m_byGood, 0) << "the weapon smith's first product";

    input.HandleEvent(CSgn_Logic(401, 0, 0, 1));  // back to no selection
    ASSERT_EQ(input.GetState(), 0);
    g_cInfoRecords.m_EyeCatcherBarInfo.m_aEntries[0].m_iBuildingType = EYECATCHER;
    g_Sent.clear();
    input.HandleEvent(CSgn_Logic(458, 0, 0, 1));
    EXPECT_EQ(sent(606, CEyeCatcherBarInfo::KIND), 1);
    EXPECT_EQ(g_cInfoRecords.m_EyeCatcherBarInfo.m_aEntries[0].m_abyCosts[0], 1) << "one board";
}

// A trading building's goods-out bar opened from the interface shows what
// the player's own trade sends of each good, and nothing of a good whose
// own trade was switched off again.
TEST_F(GameDialogRecordsTest, TheGoodsOutBarShowsTheSelectedTradingBuildingsOwnTrade)
{
    constexpr int MARKETPLACE = 33, FISH = 11, GRAIN = 16, STONE = 32;
    CBuildingMgr& mgr = GetBuildingMgr();
    int market = 0;
    for (int y = 20; y < 40 && market == 0; ++y)
        for (int x = 20; x < 40 && market == 0; ++x)
            if (mgr.CanPlaceBuilding(x, y, 1, MARKETPLACE, EPlacementMode::TEST) > 0)
                market = mgr.AddBuilding(x, y, 1, MARKETPLACE, false);
    ASSERT_GT(market, 0);
    const struct
    {
        int m_iGood;
        int m_iChange;
    } changes[] = {{FISH, 5}, {FISH, 2}, {GRAIN, 3}, {GRAIN, -4}, {STONE, 99}};
    for (const auto& c : changes)
        g_pLogicRingBuffer->Push(
            PlayerCommand::Make(PlayerCommand::CHANGE_TRADE_AMOUNT, PlayerCommand::Pack(market, c.m_iGood), c.m_iChange, 1));
    Tick();
    CInputProcessor& input = GetInputProcessor();
    input.ClearSelection();
    input.AddToSelection(market);
    input.HandleEvent(CSgn_Logic(484, 0, 0, 1));
    g_Sent.clear();
    input.HandleEvent(CSgn_Logic(455, 0, 0, 1));
    EXPECT_EQ(g_Sent, (std::vector<std::array<int, 3>>{{int(m_pClock->m_uTick), 606, CPortGoodsOutBarInfo::KIND}}));
    const CPortGoodsOutBarInfo& bar = g_cInfoRecords.m_PortGoodsOutBarInfo;
    EXPECT_EQ(bar.m_iKind, CPortGoodsOutBarInfo::KIND);
    for (int good = 0; good < CPortGoodsOutBarInfo::GOODS; ++good)
        EXPECT_EQ(bar.m_abyGoods[good], good == FISH ? 7 : good == STONE ? 99 : 0) << good;
    input.HandleEvent(CSgn_Logic(460, 0, 0, 1));
}

// The build submenu names its record by kind in event 428: the logic fills
// the counts and costs of the types the dialog wrote and opens the menu
// (602); the tick refreshes it (604). The global/local button (440) turns
// the counts to the sector near the view, none when the view is off the
// player's land, the costs still shown. Another record kind opens nothing,
// and clearing everything ends the refresh.
TEST_F(GameDialogRecordsTest, TheBuildMenuOpensFromItsRecordAndFollowsTheLocalSwitch)
{
    constexpr int WOODCUTTER = 1;
    CBuildingMgr& mgr = GetBuildingMgr();
    g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, EYECATCHER,
                                                 PlayerCommand::PackPosition(SITE_X, SITE_Y), 1));
    Tick();
    int finished = 0;
    for (int y = 20; y < 44 && finished == 0; ++y)
        for (int x = 20; x < 44 && finished == 0; ++x)
            if (mgr.CanPlaceBuilding(x, y, 1, EYECATCHER, EPlacementMode::TEST) > 0)
                finished = mgr.AddBuilding(x, y, 1, EYECATCHER, false);
    ASSERT_GT(finished, 0);
    ASSERT_EQ(mgr.GetBuildingAmount(1, EYECATCHER, 0), 1);
    ASSERT_EQ(mgr.GetBuildingAmount(1, EYECATCHER, 1), 1);

    SBuildingMenu& menu = g_cInfoRecords.m_BuildingMenu;
    menu.Clear();
    menu.m_iKind = SBuildingMenu::KIND;
    menu.m_aEntries[0].m_iBuildingType = EYECATCHER;
    menu.m_aEntries[1].m_iBuildingType = WOODCUTTER;
    menu.m_aEntries[2] = SInfoMenuEntry{80, 5, 5, {9, 9, 9}};
    CInputProcessor& input = GetInputProcessor();
    input.ClearSelection();
    ASSERT_EQ(input.GetState(), 0);
    const auto sent = [](int event) {
        return int(std::count_if(g_Sent.begin(), g_Sent.end(),
                                 [&](const auto& e) { return e[1] == event && e[2] == SBuildingMenu::KIND; }));
    };

    g_Sent.clear();
    input.HandleEvent(CSgn_Logic(428, 0, CEyeCatcherBarInfo::KIND, 1));
    EXPECT_TRUE(g_Sent.empty()) << "another record opens no build menu";
    EXPECT_EQ(menu.m_aEntries[0].m_iFinished, 0);

    input.HandleEvent(CSgn_Logic(428, 0, SBuildingMenu::KIND, 1));
    EXPECT_EQ(g_Sent, (std::vector<std::array<int, 3>>{{int(m_pClock->m_uTick), 602, SBuildingMenu::KIND}}));
    EXPECT_EQ(menu.m_byGlobal, 0);
    EXPECT_EQ(Fields(menu.m_aEntries[0]), (std::array<int, 6>{EYECATCHER, 1, 1, 1, 3, 0}));
    EXPECT_EQ(menu.m_aEntries[1].m_iFinished, mgr.GetBuildingAmount(1, WOODCUTTER, 1));
    EXPECT_GT(menu.m_aEntries[1].m_abyCosts[0], 0) << "a woodcutter costs boards";
    EXPECT_EQ(Fields(menu.m_aEntries[2]), (std::array<int, 6>{80, 0, 0, 0, 0, 0})) << "no such building type";

    g_Sent.clear();
    for (int t = 0; t < 16; ++t)
        Tick();
    EXPECT_EQ(sent(604), 1);
    EXPECT_EQ(sent(602), 0);

    input.HandleEvent(CSgn_Logic(440, 0, 0, 1));
    for (int t = 0; t < 16; ++t)
        Tick();
    EXPECT_EQ(menu.m_byGlobal, 1);
    EXPECT_EQ(Fields(menu.m_aEntries[0]), (std::array<int, 6>{EYECATCHER, 1, 1, 1, 3, 0})) << "both lie in the view's sector";

    m_View.m_iX = 5000;
    for (int t = 0; t < 16; ++t)
        Tick();
    EXPECT_EQ(menu.m_byGlobal, 1);
    EXPECT_EQ(Fields(menu.m_aEntries[0]), (std::array<int, 6>{EYECATCHER, 0, 0, 1, 3, 0})) << "no sector near the view";

    // Opened again, the menu keeps the button's local switch.
    m_View.m_iX = SITE_X;
    g_Sent.clear();
    menu.m_byGlobal = 0;
    input.HandleEvent(CSgn_Logic(428, 0, SBuildingMenu::KIND, 1));
    EXPECT_EQ(sent(602), 1);
    EXPECT_EQ(menu.m_byGlobal, 1);

    input.HandleEvent(CSgn_Logic(402, 0, 0, 1));
    g_Sent.clear();
    for (int t = 0; t < 32; ++t)
        Tick();
    EXPECT_EQ(sent(604), 0);
}

// The sector's goods pages open from the interface with their published
// records and are refreshed by the tick. The distribution page shows the
// good it was opened for, also when it is opened again over the same
// sector for another good.
TEST_F(GameDialogRecordsTest, TheGoodsPagesOpenFromTheInterfaceAndRefresh)
{
    constexpr int BOARD = 7, STONE = 32;
    const struct
    {
        uint32_t m_uEvent;
        int32_t m_iGood;
        int m_iKind;
        int m_iOpened;
    } pages[] = {
        {432, 0, CGoodsStatisticInfo::KIND, 602},
        {433, 0, CTransportpriorityInfo::KIND, 602},
        {434, BOARD, CGoodDistributionInfo::KIND, 604},
        {434, STONE, CGoodDistributionInfo::KIND, 604},
    };
    CInputProcessor& input = GetInputProcessor();
    input.ClearSelection();
    ASSERT_EQ(input.GetState(), 0);
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.m_uEvent);
        g_Sent.clear();
        input.HandleEvent(CSgn_Logic(page.m_uEvent, page.m_iGood, 0, 1));
        EXPECT_EQ(g_Sent, (std::vector<std::array<int, 3>>{{int(m_pClock->m_uTick), page.m_iOpened, page.m_iKind}}));
    }
    EXPECT_EQ(g_cInfoRecords.m_GoodDistributionInfo.m_iGood, STONE);
    EXPECT_EQ(input.GetGoodDistributionGood(), STONE);

    const CGoodsStatisticInfo& goods = g_cInfoRecords.m_GoodsStatisticInfo;
    EXPECT_EQ(goods.m_aSlots[BOARD - 1].m_iGood, BOARD);
    EXPECT_GT(goods.m_aSlots[BOARD - 1].m_iAmount, 0);
    EXPECT_EQ(goods.m_aSlots[BOARD - 1].m_iAmount, g_cStatistic.Get(LocalPlayer, StatPos::GOODS_HELD + BOARD));
    EXPECT_EQ(g_cInfoRecords.m_TransportpriorityInfo.m_byValid, 1) << "the view stands on the player's land";

    input.HandleEvent(CSgn_Logic(433, 0, 0, 1));
    g_Sent.clear();
    for (int t = 0; t < 16; ++t)
        Tick();
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_EQ(g_Sent[0][0] % 16, 14);
    EXPECT_EQ(g_Sent[0][1], 604);
    EXPECT_EQ(g_Sent[0][2], CTransportpriorityInfo::KIND);
}
