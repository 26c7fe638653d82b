// The logic tick of eight players' economies on the 512 by 512 map with
// storage areas: each player has its carriers, forty finished buildings,
// four storage areas that each take in two goods, and loose piles of those
// goods for the carriers to bring in. The mean tick and the distribution
// ticks (every 16th) are reported apart with their 99th percentiles, and
// the time of one storage-place search (`CEcoSector::AssignStoragePlace`)
// over the loose piles while the storages have room. The tick runs with the
// window cell search the game uses (range 0) and with the plain search
// kept as its reference (range 1): the two play the same game, and most of
// a tick is that search.

#include "bench/BenchGameSetup.h"
#include "bench/BenchEconomyLands.h"
#include "bench/BenchTickTimes.h"
#include "Pathing/AStar64.h"
#include "Units/Building/BuildingCommands.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "economy/ESMgr.h"
#include "logic/Game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using namespace BenchEconomyLands;
constexpr int CARRIERS = 300;
constexpr int BUILDINGS = 40;
constexpr int STORAGES = 4;
constexpr int STORAGEAREA = 34;
constexpr int LOOSE_PILES = 48;
constexpr int TICKS = 1600;
// Goods every people has: logs, boards, stone, coal, iron ore, gold ore,
// grain, fish; storage i takes goods 2i and 2i + 1.
constexpr int GOODS[2 * STORAGES] = {1, 7, 32, 5, 16, 14, 13, 10};
// Small buildings of every people, standing finished.
constexpr int BUILDING_TYPES[] = {1, 2, 4, 5, 3, 9, 6, 11};

std::string StorageSource() { return Source({{CARRIERS, 1}}, {LOOSE_PILES, 12, 6, GOODS}); }

const std::string& StorageMapPath()
{
    static const CBenchMapFile s_File("ks_storage_bench", StorageSource());
    return s_File.GetPath();
}

struct SStorageGame
{
    SStorageGame()
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (m_bReady)
            PlaceBuildings();
    }
    ~SStorageGame() { CGame::Destroy(); }

    // The storages first, nearest the start, then the other buildings on
    // the next places of a ring walk outwards.
    void PlaceBuildings()
    {
        CBuildingMgr& buildings = GetBuildingMgr();
        for (int p = 0; p < PLAYERS; ++p)
        {
            int storages = 0, others = 0;
            WalkRings(p, 8, 13, [&](int x, int y) {
                const bool storage = storages < STORAGES;
                const int type = storage ? STORAGEAREA : BUILDING_TYPES[others % std::size(BUILDING_TYPES)];
                const int id = buildings.CanPlaceBuilding(x, y, p + 1, type, EPlacementMode::TEST) > 0
                                   ? buildings.AddBuilding(x, y, p + 1, type, false)
                                   : 0;
                if (id == 0)
                    return false;
                if (storage)
                {
                    CBuilding& b = *GetBuilding(id);
                    CBuildingCommands::SetGoodStored(b, GOODS[2 * storages], true);
                    CBuildingCommands::SetGoodStored(b, GOODS[2 * storages + 1], true);
                    ++storages;
                    ++m_iStorages;
                }
                else
                {
                    ++others;
                    ++m_iBuildings;
                }
                return storages == STORAGES && others == BUILDINGS;
            });
        }
    }

    // Goods lying on the storages' piles, all players.
    static int StoredGoods()
    {
        int goods = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        {
            const CPile* pile = PileMgr::GetPile(id);
            if (pile && !pile->IsKilled() && pile->GetRoleKind() == PileKind::TRADE)
                goods += pile->GetAmount();
        }
        return goods;
    }

    SBenchGameSetup m_Setup{StorageMapPath()};
    bool m_bReady = false;
    int m_iStorages = 0;
    int m_iBuildings = 0;
};

void BM_StorageEconomyTick(benchmark::State& state)
{
    const bool plain = state.range(0) != 0;
    state.SetLabel(plain ? "plain cell search" : "cell search");
    CAStar64::UsePlainLoop(plain);
    for (auto _ : state)
    {
        state.PauseTiming();
        SStorageGame game;
        if (!game.m_bReady)
        {
            state.SkipWithError("the storage map cannot be started");
            return;
        }
        CBenchTickTimes times;
        state.ResumeTiming();
        for (int i = 0; i < TICKS; ++i)
        {
            const uint32_t tick = ++game.m_Setup.m_pClock->m_uTick;
            const auto begin = std::chrono::steady_clock::now();
            CGame::LogicTick();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            times.Add(tick, ms);
        }
        state.PauseTiming();
        state.counters["storages"] = game.m_iStorages;
        state.counters["buildings"] = game.m_iBuildings;
        state.counters["stored_goods"] = SStorageGame::StoredGoods();
        times.Report(state);
        state.ResumeTiming();
    }
    CAStar64::UsePlainLoop(false);
}
BENCHMARK(BM_StorageEconomyTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One storage-place search per loose pile of every player, one
// distribution pass into the game, while the storages still have free
// places; the time of one search.
void BM_AssignStoragePlace(benchmark::State& state)
{
    constexpr int UNDER_WAY = 16;
    for (auto _ : state)
    {
        state.PauseTiming();
        SStorageGame game;
        if (!game.m_bReady)
        {
            state.SkipWithError("the storage map cannot be started");
            return;
        }
        for (int i = 0; i < UNDER_WAY; ++i)
        {
            ++game.m_Setup.m_pClock->m_uTick;
            CGame::LogicTick();
        }
        std::vector<std::pair<CEcoSector*, int>> searches;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        {
            const CPile* pile = PileMgr::GetPile(id);
            if (pile && !pile->IsKilled() && pile->GetRoleKind() == PileKind::ANYWHERE && pile->GetAmount() > 0)
                if (CEcoSector* sector = g_ESMgr.GetSector(pile->GetCellSector()))
                    searches.push_back({sector, id});
        }
        int found = 0;
        const auto begin = std::chrono::steady_clock::now();
        for (const auto& [sector, pile] : searches)
            found += sector->AssignStoragePlace(pile) != 0;
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        state.counters["searches"] = double(searches.size());
        state.counters["places_found"] = found;
        state.counters["search_us"] = searches.empty() ? 0 : us / double(searches.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssignStoragePlace)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
