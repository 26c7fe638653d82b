// Two players' marketplaces in a running game on a small map of their own:
// by command the western player offers fish and accepts grain, the eastern
// player the other way round, and each trades with the other. The carriers
// bring each side's partner load of 16 goods into its marketplace, and the
// two marketplaces become partners. Every good is counted every tick:
// arranging the trade makes and loses none. A game saved while the loads
// are gathered goes on as the one that never stopped. Once paired, the
// western player's donkey carries the fish to the east and comes back
// with the grain the eastern marketplace booked for it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BaseLib/MapFile.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"
#include "logic/tests/WorldGoods.h"

namespace
{
constexpr int MARKETPLACE = 33;
constexpr int WEST = 1;
constexpr int EAST = 2;
constexpr int FISH = 11;
constexpr int GRAIN = 16;
constexpr int TICK_LIMIT = 3000;
constexpr int PARTNER_LOAD = 16;

// The tick the two marketplaces became partners, with the bundled data
// and graphics sets. A change of it is a change of the simulation: say
// here why it changed.
constexpr uint32_t PAIRED_TICK = 954;
// The partner donkey's trip: the fish reach the eastern piles, then the
// grain the western ones, and the last of it lies there.
constexpr uint32_t FISH_ARRIVED_TICK = 1430;
constexpr uint32_t GRAIN_ARRIVED_TICK = 1822;
constexpr uint32_t TRIP_DONE_TICK = 1850;

std::string Source()
{
    std::string source = "size 64\nplayers 2\nfill ground 16\nfill height 20\n"
                         "rect owner 2 2 30 61 1\nrect owner 33 2 61 61 2\n"
                         "player 1 roman 16 32 \"West\"\nplayer 2 roman 48 32 \"East\"\n"
                         "building 16 22 33 1\nbuilding 48 22 33 2\n"
                         "settler 20 40 60 1\n";
    for (const auto& [x, good, player] : {std::tuple{10, FISH, WEST}, std::tuple{42, GRAIN, EAST}})
    {
        for (int i = 0; i < 3; ++i)
            source += "pile " + std::to_string(x + 3 * i) + " 40 " + std::to_string(good) + " 8 anywhere\n";
        for (int i = 0; i < 6; ++i)
            source += "settler " + std::to_string(x + i) + " 36 1 " + std::to_string(player) + "\n";
    }
    return source;
}

class TradeEndToEndTest : public RoundTripFixture
{
protected:
    static int Market(int player) { return GetBuildingMgr().GetFirstBuildingId(player, MARKETPLACE); }
    static CTradingBuildingRole& Role(int player) { return *CTradingBuildingRole::Of(Market(player)); }

    void Send(int player, uint32_t type, int32_t first, int32_t second)
    {
        ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, player)));
    }

    // Offers one good and accepts the other (5008 twice and once), and
    // trades with the other player (5050).
    void ArrangeTrade(int player, int offered, int accepted, int other)
    {
        const int market = Market(player);
        Send(player, PlayerCommand::CYCLE_OFFER_STATE, market, offered);
        Send(player, PlayerCommand::CYCLE_OFFER_STATE, market, offered);
        Send(player, PlayerCommand::CYCLE_OFFER_STATE, market, accepted);
        Send(player, PlayerCommand::SET_TRADE_RELATION, PlayerCommand::Pack(market, other), 1);
    }

    void Start()
    {
        m_sMap = WriteTestMap("trade", Source());
        ASSERT_NO_FATAL_FAILURE(StartGame(m_sMap));
        ASSERT_NE(Market(WEST), 0);
        ASSERT_NE(Market(EAST), 0);
        m_Goods = CountWorldGoods();
        ASSERT_EQ(m_Goods[FISH], 24);
        ASSERT_EQ(m_Goods[GRAIN], 24);
    }

    // Ticks until both marketplaces have partners (the tick, into paired)
    // or the limit. Neither side pairs before its own load lies ready.
    void RunUntilPaired(uint32_t& paired)
    {
        while (paired == 0 && m_pClock->m_uTick < TICK_LIMIT)
        {
            Tick();
            const uint32_t tick = m_pClock->m_uTick;
            ASSERT_EQ(CountWorldGoods(), m_Goods) << "tick " << tick;
            for (const auto& [player, good] : {std::pair{WEST, FISH}, std::pair{EAST, GRAIN}})
                if (Role(player).GetPartner() != 0)
                {
                    ASSERT_GE(PartnerLoadLying(player, good), PARTNER_LOAD) << "tick " << tick;
                }
            if (Role(WEST).GetPartner() != 0 && Role(EAST).GetPartner() != 0)
                paired = tick;
        }
    }

    static int PartnerLoadLying(int player, int good)
    {
        int goods = 0;
        for (const uint16_t id : Role(player).GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id);
                pile && pile->GetGood() == good && CTradePileRole::StateOf(*pile) == CTradePileRole::COLLECTING_SECOND)
                goods += pile->GetAmount();
        return goods;
    }

    // Arranges the trade, runs to the tick, stores the world, changes the
    // stored trade chunk (false: leaves it out) and loads the game from
    // what was stored.
    void LoadWithTradeChunk(uint32_t at, const std::function<bool(std::vector<uint8_t>&)>& change)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        ArrangeTrade(WEST, FISH, GRAIN, EAST);
        ArrangeTrade(EAST, GRAIN, FISH, WEST);
        while (m_pClock->m_uTick < at)
            Tick();
        const std::string intact = (m_Folder / "Save" / "Intact.exe").string();
        StoreWorld(intact);
        {
            KZ::CMapFile in;
            in.Open(intact, KZ::CMapFile::OPEN_READ, true);
            KZ::CMapFile out;
            out.Open((m_Folder / "Save" / "Changed.exe").string(), KZ::CMapFile::OPEN_WRITE, false);
            for (const KZ::SChunkInfo& info : in.ListChunks())
            {
                uint32_t length = 0;
                const uint8_t* data = in.LoadChunk(info.m_uType, info.m_uSubId, nullptr, &length);
                ASSERT_NE(data, nullptr);
                std::vector<uint8_t> bytes(data, data + length);
                in.ReleaseChunk(info.m_uType, info.m_uSubId);
                if (info.m_uType == CInternationalTrader::CHUNK_ID && !change(bytes))
                    continue;
                out.WriteChunk(info.m_uType, info.m_uSubId, uint32_t(bytes.size()), bytes.data());
            }
            out.Close();
            in.Close();
        }
        EndGame();
        m_LoadSavedGame = "Changed.exe";
        m_uLoadStartingTick = at;
        StartGame(m_sMap);
        m_LoadSavedGame.clear();
        ASSERT_TRUE(m_bCreated);
    }

    // Each marketplace has one record, with its offer states.
    static void ExpectOneRecordWithItsOffers()
    {
        for (const auto& [player, offered, accepted] : {std::tuple{WEST, FISH, GRAIN}, std::tuple{EAST, GRAIN, FISH}})
        {
            ASSERT_NE(CInternationalTrader::GetPlayerRecord(player), nullptr);
            const auto& records = CInternationalTrader::GetPlayerRecord(player)->m_vMarketplaces;
            ASSERT_EQ(records.size(), 1u) << player;
            EXPECT_EQ(records[0].m_iBuildingId, Market(player));
            const CBuilding& market = *GetBuilding(Market(player));
            EXPECT_EQ(CInternationalTrader::GetTradeGoodState(player, market, offered), CInternationalTrader::OFFERED);
            EXPECT_EQ(CInternationalTrader::GetTradeGoodState(player, market, accepted), CInternationalTrader::ACCEPTED);
        }
    }

    static int DonkeyId()
    {
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (CDonkeyRole::Of(id) != nullptr)
                return id;
        return 0;
    }
    static CDonkeyRole* Donkey() { return CDonkeyRole::Of(DonkeyId()); }

    static std::vector<int> Baskets(const CDonkeyRole& donkey)
    {
        std::vector<int> goods(38, 0);
        for (const CDonkeyRole::SBasket& basket : donkey.GetBaskets())
            goods[size_t(basket.m_iGood)] += basket.m_iAmount;
        return goods;
    }

    // Per player and good: piles and heaps by the owner of the land they
    // lie on, carriers and donkeys by their player.
    static std::array<std::vector<int>, 3> PlayerGoods()
    {
        std::array<std::vector<int>, 3> goods;
        goods.fill(std::vector<int>(38, 0));
        const auto add = [&goods](int player, int good, int amount) {
            ASSERT_TRUE(player == WEST || player == EAST) << "goods of player " << player;
            goods[size_t(player)][size_t(good)] += amount;
        };
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        {
            IEntity* entity = g_pMapObjectMgr->GetEntity(id);
            if (!entity || entity->IsKilled())
                continue;
            if (const auto* pile = dynamic_cast<const CPile*>(entity); pile && pile->GetAmount() > 0)
                add(g_WorldManager.GetCellOwner(SettlerWorld::CellOf(pile->GetPosition())), pile->GetGood(),
                    pile->GetAmount());
            const auto* settler = dynamic_cast<const CSettler*>(entity);
            if (!settler || !settler->GetRole())
                continue;
            if (const auto* carrier = dynamic_cast<const CCarrierRole*>(settler->GetRole()))
                if (const int good = carrier->GetCarriedGood(); good > 0)
                    add(settler->GetPlayer(), good, 1);
            if (const auto* donkey = dynamic_cast<const CDonkeyRole*>(settler->GetRole()))
                for (const CDonkeyRole::SBasket& basket : donkey->GetBaskets())
                    if (basket.m_iAmount > 0)
                        add(settler->GetPlayer(), basket.m_iGood, basket.m_iAmount);
        }
        return goods;
    }

    static bool DockedAtEast(int donkeyId)
    {
        return Role(EAST).GetDonkeyLoading() == donkeyId || Role(EAST).GetDonkeyUnloading() == donkeyId;
    }

    // Ticks to the end tick with the trade arranged at the start. Every
    // tick: no good made or lost over the world, and each player's goods
    // change only by what the eastern marketplace takes off or puts onto
    // the western player's donkey. The ticks the goods first lie at the
    // far end, and the one the western marketplace holds the whole load.
    struct STrip
    {
        uint32_t m_uFishArrived = 0;
        uint32_t m_uGrainArrived = 0;
        uint32_t m_uDone = 0;
    };
    void RunTrip(uint32_t end, STrip& trip, std::vector<uint32_t>* syncs = nullptr)
    {
        const CDonkeyRole* donkey = Donkey();
        ASSERT_NE(donkey, nullptr);
        const int donkeyId = DonkeyId();
        std::array<std::vector<int>, 3> before;
        ASSERT_NO_FATAL_FAILURE(before = PlayerGoods());
        while (m_pClock->m_uTick < end)
        {
            const bool dockedBefore = DockedAtEast(donkeyId);
            const std::vector<int> basketsBefore = Baskets(*donkey);
            Tick();
            const uint32_t tick = m_pClock->m_uTick;
            if (syncs)
                syncs->push_back(g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState);
            std::array<std::vector<int>, 3> after;
            ASSERT_NO_FATAL_FAILURE(after = PlayerGoods());
            const std::vector<int> baskets = Baskets(*donkey);
            const bool docked = dockedBefore || DockedAtEast(donkeyId);
            for (int good = 1; good < 38; ++good)
            {
                const auto g = size_t(good);
                ASSERT_EQ(after[WEST][g] + after[EAST][g], before[WEST][g] + before[EAST][g])
                    << "good " << good << " tick " << tick;
                const int moved = docked ? baskets[g] - basketsBefore[g] : 0;
                ASSERT_EQ(after[WEST][g] - before[WEST][g], moved) << "good " << good << " tick " << tick;
            }
            before = after;
            if (trip.m_uFishArrived == 0 && StoredAt(EAST, FISH) > 0)
                trip.m_uFishArrived = tick;
            if (trip.m_uGrainArrived == 0 && StoredAt(WEST, GRAIN) > 0)
                trip.m_uGrainArrived = tick;
            if (trip.m_uDone == 0 && StoredAt(WEST, GRAIN) == PARTNER_LOAD)
                trip.m_uDone = tick;
        }
    }

    // Goods lying on the building's piles that hold received goods.
    static int StoredAt(int player, int good)
    {
        int goods = 0;
        for (const uint16_t id : Role(player).GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id);
                pile && pile->GetGood() == good && CTradePileRole::StateOf(*pile) == CTradePileRole::STORED)
                goods += pile->GetAmount();
        return goods;
    }

    std::vector<int> m_Goods;
    std::string m_sMap;
};
}  // namespace

TEST_F(TradeEndToEndTest, TwoPlayersMarketplacesPairOnceBothPartnerLoadsLieReady)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    ArrangeTrade(EAST, GRAIN, FISH, WEST);
    uint32_t paired = 0;
    ASSERT_NO_FATAL_FAILURE(RunUntilPaired(paired));
    ASSERT_NE(paired, 0u) << "no partners by tick " << TICK_LIMIT;
    EXPECT_EQ(paired, PAIRED_TICK);
    EXPECT_EQ(Role(WEST).GetPartner(), Market(EAST));
    EXPECT_EQ(Role(EAST).GetPartner(), Market(WEST));
    // The partner load was refilled to 16 on each side, and it lies there.
    EXPECT_EQ(Role(WEST).GetForeignSend(FISH), PARTNER_LOAD);
    EXPECT_EQ(Role(EAST).GetForeignSend(GRAIN), PARTNER_LOAD);
    EXPECT_EQ(PartnerLoadLying(WEST, FISH), PARTNER_LOAD);
    EXPECT_EQ(PartnerLoadLying(EAST, GRAIN), PARTNER_LOAD);
}

// The eastern player offers and accepts but trades with no one: the
// western marketplace gathers its load and stays without a partner.
TEST_F(TradeEndToEndTest, NoPairingWhileOnlyOneSideTradesWithTheOther)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    const int east = Market(EAST);
    for (const int good : {GRAIN, GRAIN, FISH})
        Send(EAST, PlayerCommand::CYCLE_OFFER_STATE, east, good);
    uint32_t paired = 0;
    ASSERT_NO_FATAL_FAILURE(RunUntilPaired(paired));
    EXPECT_EQ(paired, 0u);
    EXPECT_EQ(Role(WEST).GetPartner(), 0);
    EXPECT_EQ(Role(EAST).GetPartner(), 0);
    EXPECT_EQ(PartnerLoadLying(WEST, FISH), PARTNER_LOAD);
    EXPECT_FALSE(CInternationalTrader::GetTradeFlag(EAST, WEST));
}

TEST_F(TradeEndToEndTest, AGameSavedWhileTheLoadsAreGatheredPairsAtTheSameTick)
{
    constexpr uint32_t SAVE_AT = 500;
    const auto runTo = [this](uint32_t end, std::vector<uint32_t>& syncs) {
        while (m_pClock->m_uTick < end)
        {
            Tick();
            syncs.push_back(g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState);
        }
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    ArrangeTrade(EAST, GRAIN, FISH, WEST);
    std::vector<uint32_t> straight;
    runTo(PAIRED_TICK, straight);
    ASSERT_NE(Role(WEST).GetPartner(), 0);
    EndGame();

    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    ArrangeTrade(EAST, GRAIN, FISH, WEST);
    std::vector<uint32_t> resumed;
    runTo(SAVE_AT, resumed);
    ASSERT_EQ(Role(WEST).GetPartner(), 0) << "saved before the pairing";
    ASSERT_TRUE(CGame::SaveGame("Trade.exe"));
    EndGame();
    ASSERT_NO_FATAL_FAILURE(StartSavedGame(m_sMap, "Trade.exe"));
    ASSERT_EQ(m_pClock->m_uTick, SAVE_AT);
    // The table came back with the game: relations, one record a
    // marketplace with its offer states.
    EXPECT_TRUE(CInternationalTrader::GetTradeFlag(WEST, EAST));
    EXPECT_TRUE(CInternationalTrader::GetTradeFlag(EAST, WEST));
    for (const int player : {WEST, EAST})
    {
        ASSERT_NE(CInternationalTrader::GetPlayerRecord(player), nullptr);
        EXPECT_EQ(CInternationalTrader::GetPlayerRecord(player)->m_vMarketplaces.size(), 1u) << player;
    }
    EXPECT_EQ(CInternationalTrader::GetTradeGoodState(WEST, *GetBuilding(Market(WEST)), FISH),
              CInternationalTrader::OFFERED);
    EXPECT_EQ(CInternationalTrader::GetTradeGoodState(EAST, *GetBuilding(Market(EAST)), FISH),
              CInternationalTrader::ACCEPTED);
    runTo(PAIRED_TICK, resumed);
    EXPECT_EQ(resumed, straight);
    EXPECT_EQ(Role(WEST).GetPartner(), Market(EAST));
    EXPECT_EQ(Role(EAST).GetPartner(), Market(WEST));
}

// The trade chunk cut in half, or left out as games saved before the
// trader wrote it: the game loads with a fresh trader, the marketplaces
// give it back their offer states, and with the relations gone no one
// pairs.
TEST_F(TradeEndToEndTest, ADamagedOrMissingTradeChunkLoadsTheGameWithTheOffersOfTheMarketplaces)
{
    const std::pair<const char*, std::function<bool(std::vector<uint8_t>&)>> cases[] = {
        {"cut in half", [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() / 2); return true; }},
        {"left out", [](std::vector<uint8_t>&) { return false; }},
    };
    for (const auto& [name, change] : cases)
    {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(LoadWithTradeChunk(500, change));
        EXPECT_FALSE(CInternationalTrader::IsTradingActive(WEST));
        EXPECT_FALSE(CInternationalTrader::IsTradingActive(EAST));
        ExpectOneRecordWithItsOffers();
        while (m_pClock->m_uTick < PAIRED_TICK)
            Tick();
        EXPECT_EQ(Role(WEST).GetPartner(), 0);
        EXPECT_EQ(Role(EAST).GetPartner(), 0);
        EndGame();
    }
}

// The western player's record names an id of no building: it is dropped
// once the buildings are loaded, and the marketplace registers anew from
// its offers; the relations stand and the two pair as before.
TEST_F(TradeEndToEndTest, ATradeRecordNamingNoTradingBuildingIsDroppedAfterTheLoad)
{
    // Guard, version and slot count; slot 0's relations and two counts;
    // slot 1's relations, port count and marketplace count.
    constexpr size_t WEST_RECORD = 12 + 17 + 9 + 4 + 4;
    ASSERT_NO_FATAL_FAILURE(LoadWithTradeChunk(500, [](std::vector<uint8_t>& bytes) {
        EXPECT_GT(bytes.size(), WEST_RECORD + 4);
        if (bytes.size() <= WEST_RECORD + 4)
            return true;
        bytes[WEST_RECORD] = 0x60;
        bytes[WEST_RECORD + 1] = 0xEA;  // 60000
        return true;
    }));
    EXPECT_TRUE(CInternationalTrader::GetTradeFlag(WEST, EAST));
    ExpectOneRecordWithItsOffers();
    while (m_pClock->m_uTick < PAIRED_TICK)
        Tick();
    EXPECT_EQ(Role(WEST).GetPartner(), Market(EAST));
}

TEST_F(TradeEndToEndTest, ThePartnerDonkeyCarriesTheOffersEachWayAndTradeMakesNoGoods)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    ArrangeTrade(EAST, GRAIN, FISH, WEST);
    STrip trip;
    ASSERT_NO_FATAL_FAILURE(RunTrip(TICK_LIMIT, trip));
    ASSERT_NE(trip.m_uDone, 0u) << "no grain in the west by tick " << TICK_LIMIT;
    EXPECT_EQ(trip.m_uFishArrived, FISH_ARRIVED_TICK);
    EXPECT_EQ(trip.m_uGrainArrived, GRAIN_ARRIVED_TICK);
    EXPECT_EQ(trip.m_uDone, TRIP_DONE_TICK);
    EXPECT_LT(PAIRED_TICK, trip.m_uFishArrived);
    EXPECT_LT(trip.m_uFishArrived, trip.m_uGrainArrived);
    // One partner load crossed each way; the donkey came home empty and
    // neither marketplace keeps it on its books.
    EXPECT_EQ(StoredAt(EAST, FISH), PARTNER_LOAD);
    EXPECT_EQ(StoredAt(WEST, GRAIN), PARTNER_LOAD);
    const CDonkeyRole& donkey = *Donkey();
    EXPECT_EQ(Baskets(donkey), std::vector<int>(38, 0));
    EXPECT_EQ(Role(EAST).GetTransports(), std::vector<STradeTransport>{});
    EXPECT_EQ(Role(EAST).GetDonkeyLoading(), 0);
    EXPECT_EQ(Role(EAST).GetDonkeyUnloading(), 0);
    EXPECT_EQ(Role(WEST).GetDonkeyUnloading(), 0);
    // The load sent was counted off: the west asks for the next one and
    // its carriers bring the last 8 fish of its land.
    STrip after;
    ASSERT_NO_FATAL_FAILURE(RunTrip(TRIP_DONE_TICK + 600, after));
    EXPECT_EQ(PartnerLoadLying(WEST, FISH), 8);
}

TEST_F(TradeEndToEndTest, AGameSavedWhileThePartnerDonkeyIsOnItsWayGoesOnAsTheOneThatNeverStopped)
{
    const uint32_t saveAt = (FISH_ARRIVED_TICK + GRAIN_ARRIVED_TICK) / 2;
    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    ArrangeTrade(EAST, GRAIN, FISH, WEST);
    STrip straightTrip;
    std::vector<uint32_t> straight;
    ASSERT_NO_FATAL_FAILURE(RunTrip(TRIP_DONE_TICK, straightTrip, &straight));
    EndGame();

    ASSERT_NO_FATAL_FAILURE(Start());
    ArrangeTrade(WEST, FISH, GRAIN, EAST);
    ArrangeTrade(EAST, GRAIN, FISH, WEST);
    STrip trip;
    std::vector<uint32_t> resumed;
    ASSERT_NO_FATAL_FAILURE(RunTrip(saveAt, trip, &resumed));
    ASSERT_TRUE(Donkey()->HasGoods()) << "saved with the donkey loaded";
    ASSERT_TRUE(CGame::SaveGame("Partner.exe"));
    EndGame();
    ASSERT_NO_FATAL_FAILURE(StartSavedGame(m_sMap, "Partner.exe"));
    ASSERT_EQ(m_pClock->m_uTick, saveAt);
    ASSERT_NO_FATAL_FAILURE(RunTrip(TRIP_DONE_TICK, trip, &resumed));
    EXPECT_EQ(resumed, straight);
    EXPECT_EQ(trip.m_uGrainArrived, straightTrip.m_uGrainArrived);
    EXPECT_EQ(trip.m_uDone, TRIP_DONE_TICK);
    EXPECT_EQ(StoredAt(WEST, GRAIN), PARTNER_LOAD);
}
