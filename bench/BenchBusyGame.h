#pragma once
// The busy economy of the 512 by 512 map that the economy benchmarks play
// and save: eight players, each with sixty builders and diggers and 480
// carriers (240 or 960 in the tick bench), twenty construction sites in
// progress and the boards and stone lying about for them. The builders and
// diggers stand in the first rows, nearest the sites: behind the carriers'
// rows they took the longer the more carriers stood in their way.

#include "bench/BenchEconomyLands.h"
#include "bench/BenchGameSetup.h"
#include "Units/Building/BuildingMgr.h"
#include "logic/Game.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace BenchBusyGame
{
using namespace BenchEconomyLands;
constexpr int CARRIERS = 480;  // the game the saving benches store
constexpr int BUILDERS = 60;
constexpr int DIGGERS = 60;
constexpr int SITES = 20;
// The ticks the busy game runs before it is saved.
constexpr int SAVE_AFTER_TICKS = 400;
// Small and middle-sized buildings that every people of the map builds.
constexpr int SITE_TYPES[] = {64, 1, 67, 4, 65, 2, 66, 5, 68, 41};

// The lands with the settlers and piles of boards and stone.
inline std::string BusySource(int carriers)
{
    constexpr int BUSY_GOODS[] = {7, 32};
    return Source({{BUILDERS, 3}, {DIGGERS, 2}, {carriers, 1}}, {2 * SITES, 10, 8, BUSY_GOODS});
}

// The busy map's file for a number of carriers, written once for every game
// of the run and removed at the program's end.
inline const std::string& BusyMapPath(int carriers)
{
    static std::map<int, std::unique_ptr<CBenchMapFile>> s_Files;
    std::unique_ptr<CBenchMapFile>& file = s_Files[carriers];
    if (!file)
        file = std::make_unique<CBenchMapFile>("ks_economy_bench_" + std::to_string(carriers), BusySource(carriers));
    return file->GetPath();
}

struct SBusyGame
{
    explicit SBusyGame(int carriers = CARRIERS) : m_Setup{BusyMapPath(carriers)}
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (m_bReady)
            PlaceSites();
    }
    ~SBusyGame() { CGame::Destroy(); }

    // Twenty sites per player on the first cells around its start where
    // the placement allows them, walking outwards in rings.
    void PlaceSites()
    {
        CBuildingMgr& buildings = GetBuildingMgr();
        for (int p = 0; p < PLAYERS; ++p)
        {
            int placed = 0;
            WalkRings(p, 6, 7, [&](int x, int y) {
                const int type = SITE_TYPES[placed % std::size(SITE_TYPES)];
                if (buildings.PlaceBuilding(x, y, p + 1, type) > 0)
                    ++placed;
                return placed == SITES;
            });
            m_iSites += placed;
        }
    }

    // Buildings of the site types in the state (0 site, 1 finished), all players.
    static int CountBuildings(int which)
    {
        int count = 0;
        for (int p = 1; p <= PLAYERS; ++p)
            for (const int type : SITE_TYPES)
                count += GetBuildingMgr().GetBuildingAmount(p, type, which);
        return count;
    }

    SBenchGameSetup m_Setup;
    bool m_bReady = false;
    int m_iSites = 0;
};
}  // namespace BenchBusyGame
