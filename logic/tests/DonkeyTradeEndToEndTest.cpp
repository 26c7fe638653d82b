// Trade by donkey in a running game, headless, on a small map: a
// marketplace told to send 12 boards to another gets them brought by the
// carriers, calls the donkey, loads it at its flag and sends it off; the
// destination takes the boards onto its piles. Every tick, no board is made
// or lost: the boards lie on piles, are carried by carriers, or ride in the
// donkey's baskets. The route's faults: the destination destroyed while
// the donkey walks there, a donkey that reaches the source off its flag
// cell, and a game saved while the donkey is on its way.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "logic/Game.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MarketplacePairFixture.h"

#include <vector>

namespace
{
constexpr int TRADED = 12;
constexpr uint32_t COMMAND_TICK = 20;
// The trade is ordered at tick 20; the last of the twelve boards lies on the
// destination's piles at tick 1387: the carriers' walks with the boards to
// the source, the donkey's walk from the ranch to its flag, the walk to the
// destination and one pile a trade step filled there, in the
// frame counts of the bundled graphics. A change of this tick is a change
// of the simulation: say here why it changed.
constexpr uint32_t ARRIVAL_TICK = 1387;

class DonkeyTradeEndToEndTest : public MarketplacePairFixture
{
protected:
    void SetUp() override
    {
        MarketplacePairFixture::SetUp();
        StartTradeGame();
    }
    // With the donkey's ranch.
    void StartTradeGame()
    {
        m_iMostCarried = 0;
        m_Sync.clear();
        ASSERT_NO_FATAL_FAILURE(StartMarketplaceGame("donkey_trade", MapSource("building 30 32 13 1\n")));
        m_iLoose = LooseBoards();
    }

    // Boards on piles that belong to no marketplace.
    int LooseBoards() const
    {
        int goods = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const auto* pile = dynamic_cast<const CPile*>(g_pMapObjectMgr->GetEntity(id));
                pile && !pile->IsKilled() && pile->GetGood() == BOARD && pile->GetBuilding() != m_iSource &&
                pile->GetBuilding() != m_iTarget)
                goods += pile->GetAmount();
        return goods;
    }
    static CSettler* Settler(int id) { return dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id)); }
    static CDonkeyRole* Donkey()
    {
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (CDonkeyRole* donkey = CDonkeyRole::Of(id))
                return donkey;
        return nullptr;
    }
    void BeforeTick() override
    {
        if (m_pClock->m_uTick == COMMAND_TICK)
            OrderTrade(TRADED);
    }
    void AfterTick() override
    {
        if (CDonkeyRole* donkey = Donkey())
            m_iMostCarried = std::max(m_iMostCarried, donkey->GetGoodAmount(BOARD));
        m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
    }

    int m_iLoose = 0;
    int m_iMostCarried = 0;
    std::vector<uint32_t> m_Sync;
};
}  // namespace

TEST_F(DonkeyTradeEndToEndTest, OneDonkeyCarriesTheTwelveBoardsToTheDestination)
{
    ASSERT_EQ(m_iLoose, 24);
    ASSERT_NE(Donkey(), nullptr);
    // The route kind follows what stands on the flag cell: a donkey being
    // loaded there, else nothing (two marketplaces trade by land only).
    const CBuilding& source = *GetBuilding(m_iSource);
    const CTradingBuildingRole& role = *CTradingBuildingRole::Of(m_iSource);
    std::vector<int> kinds;
    const uint32_t arrived = RunUntil([&] {
        const int kind = role.GetRouteKind(source);
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
        return OnPiles(m_iTarget) == TRADED;
    });
    EXPECT_EQ(kinds, (std::vector<int>{0, 2, 0}));
    ASSERT_NE(arrived, 0u);
    EXPECT_EQ(m_iMostCarried, TRADED) << "one donkey, one trip";
    EXPECT_EQ(LooseBoards(), m_iLoose - TRADED);
    EXPECT_EQ(OnPiles(m_iSource), 0);
    EXPECT_EQ(CTradingBuildingRole::Of(m_iSource)->GetSend(BOARD), 0);
    EXPECT_EQ(arrived, ARRIVAL_TICK);
}

TEST_F(DonkeyTradeEndToEndTest, ADestinationDestroyedOnTheWayTurnsTheDonkeyBackWithItsLoad)
{
    // Crushed as the donkey is sent off (before it reports to the
    // destination) and while it walks there (reported).
    for (const uint32_t delay : {0u, 120u})
    {
        SCOPED_TRACE(delay);
        StartTradeGame();
        CDonkeyRole* donkey = nullptr;
        ASSERT_NE(RunUntil([&] {
                      donkey = Donkey();
                      return donkey->GetTradeState() == CDonkeyRole::TRADE_TO_UNLOAD;
                  }),
                  0u);
        const uint32_t sent = m_pClock->m_uTick;
        if (delay > 0)
        {
            ASSERT_NE(RunUntil([&] { return m_pClock->m_uTick == sent + delay; }), 0u);
        }
        ASSERT_EQ(donkey->GetGoodAmount(BOARD), TRADED);
        EXPECT_EQ(CTradingBuildingRole::Of(m_iTarget)->CountTransports(2, false), delay > 0 ? 1 : 0);
        Send(PlayerCommand::CRUSH_BUILDING, m_iTarget, 0);
        Tick();
        ASSERT_TRUE(GetBuilding(m_iTarget) == nullptr || GetBuilding(m_iTarget)->IsKilled());
        // A crushed building leaves part of its building goods on the
        // ground: counted from here on.
        m_Goods = Goods();
        // Back at the source it gives the boards to its piles, which hand
        // them back to the sector; none is lost on the way.
        int stored = 0;
        ASSERT_NE(RunUntil([&] {
                      stored = std::max(stored, OnPiles(m_iSource));
                      return !Donkey()->HasGoods() && Donkey()->IsAwaitingWork();
                  }),
                  0u);
        EXPECT_EQ(stored, TRADED);
        EXPECT_EQ(CTradingBuildingRole::Of(m_iSource)->GetDestination(), 0);
        EXPECT_TRUE(CTradingBuildingRole::Of(m_iSource)->GetTransports().empty());
    }
}

TEST_F(DonkeyTradeEndToEndTest, ADonkeyArrivingOffTheFlagCellIsFreeAgainAndCalledOnceMore)
{
    CDonkeyRole* donkey = nullptr;
    ASSERT_NE(RunUntil([&] {
                  donkey = Donkey();
                  return donkey->GetTradeState() == CDonkeyRole::TRADE_TO_LOAD;
              }),
              0u);
    CBuilding& source = *GetBuilding(m_iSource);
    CTradingBuildingRole& role = *CTradingBuildingRole::Of(m_iSource);
    const int id = role.GetTransports().at(0).m_iId;
    ASSERT_NE(Settler(id)->GetPosition(), source.GetFlagPos());
    role.OnDonkeyArrived(source, id);
    EXPECT_EQ(donkey->GetTradeState(), CDonkeyRole::TRADE_IDLE);
    EXPECT_EQ(role.GetDonkeyLoading(), 0);
    EXPECT_TRUE(role.GetTransports().empty());
    EXPECT_TRUE(Settler(id)->IsAwaitingWork());
    ASSERT_NE(RunUntil([&] { return OnPiles(m_iTarget) == TRADED; }), 0u);
    EXPECT_EQ(m_iMostCarried, TRADED);
}

TEST_F(DonkeyTradeEndToEndTest, AGameSavedWhileTheDonkeyIsOnItsWayGoesOnAsTheStraightRun)
{
    ASSERT_EQ(RunUntil([&] { return OnPiles(m_iTarget) == TRADED; }), ARRIVAL_TICK);
    const std::vector<uint32_t> straight = m_Sync;
    ASSERT_NO_FATAL_FAILURE(StartTradeGame());
    const uint32_t saved = RunUntil([&] {
        const CDonkeyRole* donkey = Donkey();
        return donkey->GetTradeState() == CDonkeyRole::TRADE_TO_UNLOAD && donkey->GetGoodAmount(BOARD) == TRADED;
    });
    ASSERT_NE(saved, 0u);
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    EXPECT_EQ(Goods(), m_Goods);
    EXPECT_EQ(RunUntil([&] { return OnPiles(m_iTarget) == TRADED; }), ARRIVAL_TICK);
    EXPECT_EQ(m_Sync, straight);
}

TEST_F(DonkeyTradeEndToEndTest, AKilledDonkeyLeavesTheBooksOfBothBuildingsAndDropsItsLoad)
{
    // Killed while loading at the source and while unloading at the
    // destination: the slot naming it is cleared, the route sees a
    // donkey at its door no more, and its boards lie on the ground.
    for (const bool atSource : {true, false})
    {
        SCOPED_TRACE(atSource);
        StartTradeGame();
        CTradingBuildingRole& source = *CTradingBuildingRole::Of(m_iSource);
        CTradingBuildingRole& target = *CTradingBuildingRole::Of(m_iTarget);
        CTradingBuildingRole& docked = atSource ? source : target;
        ASSERT_NE(RunUntil([&] {
                      return atSource ? source.GetDonkeyLoading() != 0 && Donkey()->GetGoodAmount(BOARD) > 0
                                      : target.GetDonkeyUnloading() != 0;
                  }),
                  0u);
        const int id = atSource ? source.GetDonkeyLoading() : target.GetDonkeyUnloading();
        EXPECT_EQ(docked.GetRouteKind(*GetBuilding(atSource ? m_iSource : m_iTarget)), atSource ? 2 : 0);
        g_pSettlerMgr->KillSettler(id);
        EXPECT_EQ(Goods(), m_Goods) << "the baskets fell as heaps";
        EXPECT_EQ(docked.GetDonkeyLoading(), 0);
        EXPECT_EQ(docked.GetDonkeyUnloading(), 0);
        EXPECT_FALSE(docked.IsDonkeyLoading() || docked.IsDonkeyUnloading());
        EXPECT_TRUE(source.GetTransports().empty());
        EXPECT_TRUE(target.GetTransports().empty());
        Tick();
        EXPECT_EQ(Goods(), m_Goods);
    }
}
