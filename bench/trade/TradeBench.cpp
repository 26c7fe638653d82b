// The logic tick of eight players' economies on the 512 by 512 map with
// trade: each player has its carriers, four marketplaces, two routes
// between them (boards and stone) and a partner among the other players
// (fish offered for grain, grain for fish), with loose piles of those
// goods for the carriers to bring in and donkeys that carry the routes'
// loads. Reported: the most donkeys on a trip at once, the mean tick and
// its 99th percentile, the trade step of every marketplace once (what one
// 14-tick update window asks at most), and one partner search.

#include "bench/BenchGameSetup.h"
#include "bench/BenchEconomyLands.h"
#include "bench/BenchTickTimes.h"
#include "Units/Building/BuildingCommands.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "WorldCore/MapObjectMgr.h"
#include "logic/Game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace
{
using namespace BenchEconomyLands;
constexpr int CARRIERS = 200;
constexpr int DONKEYS = 4;
constexpr int SETTLER_DONKEY = 60;
constexpr int MARKETS = 4;
constexpr int MARKETPLACE = 33;
constexpr int LOOSE_PILES = 48;
constexpr int TICKS = 3000;
constexpr int ROUTE_AMOUNT = 12;
constexpr int BOARD = 7;
constexpr int STONE = 32;
constexpr int FISH = 11;
constexpr int GRAIN = 16;
constexpr int GOODS[] = {BOARD, STONE, FISH, GRAIN};

std::string TradeSource() { return Source({{CARRIERS, 1}, {DONKEYS, SETTLER_DONKEY}}, {LOOSE_PILES, 12, 8, GOODS}); }

const std::string& TradeMapPath()
{
    static const CBenchMapFile s_File("ks_trade_bench", TradeSource());
    return s_File.GetPath();
}

struct STradeGame
{
    STradeGame()
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (m_bReady)
            m_bReady = PlaceMarkets();
        if (m_bReady)
            SetUpTrade();
    }
    ~STradeGame() { CGame::Destroy(); }

    // Four marketplaces a player on a ring walk outwards from its start.
    bool PlaceMarkets()
    {
        CBuildingMgr& buildings = GetBuildingMgr();
        for (int p = 0; p < PLAYERS; ++p)
        {
            int placed = 0;
            WalkRings(p, 8, 17, [&](int x, int y) {
                if (buildings.CanPlaceBuilding(x, y, p + 1, MARKETPLACE, EPlacementMode::TEST) > 0)
                    if (const int id = buildings.AddBuilding(x, y, p + 1, MARKETPLACE, false); id != 0)
                        m_aMarkets[size_t(p)][size_t(placed++)] = id;
                return placed == MARKETS;
            });
            if (placed < MARKETS)
                return false;
        }
        return true;
    }

    // Routes 0 to 1 (boards) and 2 to 3 (stone); players 1 and 2, 3 and
    // 4, ... trade fish for grain through their second marketplaces, the
    // routes' destinations, whose piles stay free for the partner loads.
    void SetUpTrade()
    {
        for (int p = 0; p < PLAYERS; ++p)
        {
            const auto& m = m_aMarkets[size_t(p)];
            CBuilding& first = *GetBuilding(m[0]);
            CBuilding& second = *GetBuilding(m[1]);
            CBuilding& third = *GetBuilding(m[2]);
            CBuildingCommands::SetTradeDestination(first, m[1]);
            CBuildingCommands::ChangeTradeAmount(first, BOARD, ROUTE_AMOUNT);
            CBuildingCommands::SetTradeDestination(third, m[3]);
            CBuildingCommands::ChangeTradeAmount(third, STONE, ROUTE_AMOUNT);
            const bool fishSide = p % 2 == 0;
            const int offered = fishSide ? FISH : GRAIN;
            const int accepted = fishSide ? GRAIN : FISH;
            for (int i = 0; i < 2; ++i)
                CBuildingCommands::CycleOfferState(second, offered);
            CBuildingCommands::CycleOfferState(second, accepted);
            const int partner = fishSide ? p + 2 : p;
            CBuildingCommands::SetTradeRelation(second, partner, true);
        }
    }

    int CountPartners() const
    {
        int partners = 0;
        for (const auto& markets : m_aMarkets)
            for (const int id : markets)
                if (const CTradingBuildingRole* role = CTradingBuildingRole::Of(id))
                    partners += role->GetPartner() != 0;
        return partners;
    }

    SBenchGameSetup m_Setup{TradeMapPath()};
    bool m_bReady = false;
    std::array<std::array<int, MARKETS>, PLAYERS> m_aMarkets{};
};

// Donkeys called to a route or carrying its load.
int CountTravellingDonkeys()
{
    int travelling = 0;
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const CDonkeyRole* donkey = CDonkeyRole::Of(id))
            travelling += donkey->GetTradeState() != CDonkeyRole::TRADE_IDLE;
    return travelling;
}

void RunTicks(STradeGame& game, int ticks, CBenchTickTimes* times, int* mostTravelling = nullptr)
{
    for (int i = 0; i < ticks; ++i)
    {
        const uint32_t tick = ++game.m_Setup.m_pClock->m_uTick;
        const auto begin = std::chrono::steady_clock::now();
        CGame::LogicTick();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (times)
            times->Add(tick, ms);
        // Outside the timed tick; a sample every 50 ticks sees every trip.
        if (mostTravelling && tick % 50 == 0)
            *mostTravelling = std::max(*mostTravelling, CountTravellingDonkeys());
    }
}

// The trade step of one marketplace as its update runs it: pairing, the
// collecting of every traded good, the transports, the piles' upkeep.
void TradeStep(CBuilding& building, CTradingBuildingRole& role)
{
    CInternationalTrader trader;
    trader.AddTradingBuilding(building);
    trader.ConnectTradingBuilding(building);
    for (int good = 0; good < CTradingBuildingRole::GOODS; ++good)
        if (role.GetTradeFlags(good) != 0)
        {
            role.CollectGood(building, good);
            role.CollectForeignGood(building, good);
        }
    role.UnloadTransports(building);
    role.UpkeepPiles(building);
}

void BM_TradeEconomyTick(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        STradeGame game;
        if (!game.m_bReady)
        {
            state.SkipWithError("the trade map cannot be started");
            return;
        }
        CBenchTickTimes times;
        state.ResumeTiming();
        int travelling = 0;
        RunTicks(game, TICKS, &times, &travelling);
        state.PauseTiming();
        state.counters["partners"] = game.CountPartners();
        state.counters["donkeys_travelling_max"] = travelling;
        // Every marketplace's trade step once, as one update window asks.
        constexpr int ROUNDS = 20;
        const auto begin = std::chrono::steady_clock::now();
        for (int round = 0; round < ROUNDS; ++round)
            for (const auto& markets : game.m_aMarkets)
                for (const int id : markets)
                    TradeStep(*GetBuilding(id), *CTradingBuildingRole::Of(id));
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        state.counters["marketplaces"] = PLAYERS * MARKETS;
        state.counters["trade_step_per_update_us"] = us / ROUNDS;
        times.Report(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TradeEconomyTick)->Unit(benchmark::kMillisecond)->Iterations(1);

// One partner search of each offering marketplace towards its partner
// player, after the carriers brought the goods in (the marketplaces
// paired by then keep their partners; the search still runs whole).
void BM_PartnerSearch(benchmark::State& state)
{
    constexpr int REPEATS = 1000;
    for (auto _ : state)
    {
        state.PauseTiming();
        STradeGame game;
        if (!game.m_bReady)
        {
            state.SkipWithError("the trade map cannot be started");
            return;
        }
        RunTicks(game, TICKS, nullptr);
        int found = 0;
        const auto begin = std::chrono::steady_clock::now();
        for (int r = 0; r < REPEATS; ++r)
            for (int p = 0; p < PLAYERS; ++p)
            {
                const int other = p % 2 == 0 ? p + 2 : p;
                const CBuilding& building = *GetBuilding(game.m_aMarkets[size_t(p)][1]);
                found += CInternationalTrader::FindPartner(*CInternationalTrader::GetPlayerRecord(p + 1),
                                                           *CInternationalTrader::GetPlayerRecord(other), building) != 0;
            }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        state.counters["partners_found"] = double(found) / REPEATS;
        state.counters["search_us"] = us / (REPEATS * PLAYERS);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PartnerSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
