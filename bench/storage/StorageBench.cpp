// The logic tick of eight players' economies on the 512 by 512 map with
// storage areas: each player has its carriers, forty finished buildings,
// four storage areas that each take in two goods, and loose piles of those
// goods for the carriers to bring in. The mean tick and the distribution
// ticks (every 16th) are reported apart with their 99th percentiles, and
// the time of one storage-place search (`CEcoSector::AssignStoragePlace`)
// over the loose piles while the storages have room.

#include "bench/BenchGameSetup.h"
#include "bench/BenchTickTimes.h"
#include "Units/Building/BuildingCommands.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "economy/ESMgr.h"
#include "logic/Game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int PLAYERS = 8;
constexpr int CARRIERS = 300;
constexpr int BUILDINGS = 40;
constexpr int STORAGES = 4;
constexpr int STORAGEAREA = 34;
constexpr int LOOSE_PILES = 48;
constexpr int LAND_RADIUS = 44;
constexpr int TICKS = 1600;
struct SStart
{
    int m_iX, m_iY;
};
constexpr SStart STARTS[PLAYERS] = {{60, 60},  {450, 60},  {60, 250},  {450, 250},
                                    {60, 380}, {450, 450}, {200, 200}, {320, 380}};
// Goods every people has: logs, boards, stone, coal, iron ore, gold ore,
// grain, fish; storage i takes goods 2i and 2i + 1.
constexpr int GOODS[2 * STORAGES] = {1, 7, 32, 5, 16, 14, 13, 10};
// Small buildings of every people, standing finished.
constexpr int BUILDING_TYPES[] = {1, 2, 4, 5, 3, 9, 6, 11};

std::string StorageSource()
{
    const std::string source = ReadVariedEconomySource();
    std::ostringstream extra;
    for (int p = 0; p < PLAYERS; ++p)
    {
        const SStart s = STARTS[p];
        extra << "disc owner " << s.m_iX << ' ' << s.m_iY << ' ' << LAND_RADIUS << ' ' << p + 1 << '\n';
        for (int n = 0; n < CARRIERS; ++n)
            extra << "settler " << s.m_iX - 15 + (n % 30) << ' ' << s.m_iY + 6 + n / 30 << " 1 " << p + 1 << '\n';
        for (int i = 0; i < LOOSE_PILES; ++i)
            extra << "pile " << s.m_iX - 15 + 3 * (i % 12) << ' ' << s.m_iY - 20 + 2 * (i / 12) << ' '
                  << GOODS[i % std::size(GOODS)] << " 6 anywhere\n";
    }
    return source + extra.str();
}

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
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (int p = 0; p < PLAYERS; ++p)
        {
            int storages = 0, others = 0;
            for (int i = spiral.GetRingFirst(8); i <= spiral.GetRingLast(LAND_RADIUS - 4); i += 13)
            {
                if (storages == STORAGES && others == BUILDINGS)
                    break;
                const int x = STARTS[p].m_iX + spiral[i].m_cDx;
                const int y = STARTS[p].m_iY + spiral[i].m_cDy;
                const bool storage = storages < STORAGES;
                const int type = storage ? STORAGEAREA : BUILDING_TYPES[others % std::size(BUILDING_TYPES)];
                if (buildings.CanPlaceBuilding(x, y, p + 1, type, EPlacementMode::TEST) <= 0)
                    continue;
                const int id = buildings.AddBuilding(x, y, p + 1, type, false);
                if (id == 0)
                    continue;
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
            }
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
}
BENCHMARK(BM_StorageEconomyTick)->Unit(benchmark::kMillisecond)->Iterations(1);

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
