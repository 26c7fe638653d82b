// Eight players on a 512 by 512 map, each holding forty small towers manned
// from the map's records, and 1,000 soldiers besieging them: players 1, 3,
// 5 and 7 each send 250 swordsmen and bowmen onto the nearest tower of the
// neighbour on their right, who only defends. (Were both neighbours to
// send an army at the other at once, the two would meet at the border
// they start at and fight it out there, never touching a tower.)
// Reported: the mean logic tick and its 99th percentile over the siege with
// the soldiers killed and the towers captured (a siege without a fight or
// without a capture is an error), and apart from it captures of a tower in
// the middle of a field of towers, each changing the tower's owner and the
// land around it.

#include "bench/BenchGameSetup.h"
#include "bench/BenchTickTimes.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "logic/Game.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int PLAYERS = 8;
constexpr int TOWER_COLUMNS = 8;
constexpr int TOWER_ROWS = 5;
constexpr int TOWER_SPACING = 13;
constexpr int SMALL_TOWER = 46;
constexpr int BESIEGERS = 250;  // per besieging player
constexpr int SIEGE_TICKS = 1000;
constexpr int CAPTURES = 50;
constexpr int FIELD_WIDTH = 128;
constexpr int FIELD_HEIGHT = 256;
constexpr const char* PEOPLES[] = {"roman", "maya", "viking", "roman", "maya", "viking", "roman", "maya"};

int FieldX(int player) { return (player - 1) % 4 * FIELD_WIDTH; }
int FieldY(int player) { return (player - 1) / 4 * FIELD_HEIGHT; }
int TowerX(int player, int column) { return FieldX(player) + 16 + TOWER_SPACING * column; }
int TowerY(int player, int row) { return FieldY(player) + 60 + TOWER_SPACING * row; }
// Players 1 and 2, 3 and 4, ... face each other across the border of their
// fields; the besiegers of the first of each pair stand at its side of it.
int Neighbour(int player) { return player + 1; }
bool Besieges(int player) { return player % 2 == 1; }

std::string SiegeSource()
{
    std::ostringstream source;
    source << "size 512\nplayers " << PLAYERS << "\nfill ground 16\n";
    for (int p = 1; p <= PLAYERS; ++p)
        source << "player " << p << ' ' << PEOPLES[p - 1] << ' ' << FieldX(p) + 60 << ' ' << FieldY(p) + 20 << " \"P" << p
               << "\"\n";
    source << "setup 0 \"Siege\"";
    for (int p = 0; p < PLAYERS; ++p)
        source << " human:" << p;
    source << '\n';
    for (int p = 1; p <= PLAYERS; ++p)
    {
        for (int column = 0; column < TOWER_COLUMNS; ++column)
            for (int row = 0; row < TOWER_ROWS; ++row)
                source << "building " << TowerX(p, column) << ' ' << TowerY(p, row) << ' ' << SMALL_TOWER << ' ' << p
                       << " manned 0 0 0 1 0 0 0 0 0\n";
        const int x0 = FieldX(p) + FIELD_WIDTH - 10;
        for (int n = 0; Besieges(p) && n < BESIEGERS; ++n)
        {
            const int type = n % 2 == 0 ? SETTLER_SWORDSMAN_01 : SETTLER_BOWMAN_01;
            source << "settler " << x0 + n % 6 << ' ' << FieldY(p) + 50 + n / 6 * 2 << ' ' << type << ' ' << p << '\n';
        }
    }
    return source.str();
}

const std::string& SiegeMapPath()
{
    static const CBenchMapFile s_File("ks_siege_bench", SiegeSource());
    return s_File.GetPath();
}

struct SSiegeGame
{
    SSiegeGame()
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (!m_bReady)
            return;
        m_iTowers = CountTowers(false);
    }

    // The small towers standing on the fields' places: all of them, or
    // those another player holds now.
    static int CountTowers(bool captured)
    {
        int count = 0;
        for (int p = 1; p <= PLAYERS; ++p)
            for (int column = 0; column < TOWER_COLUMNS; ++column)
                for (int row = 0; row < TOWER_ROWS; ++row)
                {
                    const CBuilding* tower = GetBuilding(
                        g_WorldManager.GetBuildingAt(g_WorldManager.GetCellIndex(TowerX(p, column), TowerY(p, row))));
                    if (tower && tower->GetType() == SMALL_TOWER && (!captured || tower->GetPlayer() != p))
                        ++count;
                }
        return count;
    }
    ~SSiegeGame() { CGame::Destroy(); }

    // The player's soldiers standing on the map (the towers' men are off it).
    static std::vector<uint16_t> Besiegers(int player)
    {
        std::vector<uint16_t> soldiers;
        for (int id = FIRST_ENTITY_ID; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER &&
                e->GetPlayer() == player && !e->HasStateFlags(EntityFlag::OFF_MAP) &&
                (e->GetType() == SETTLER_SWORDSMAN_01 || e->GetType() == SETTLER_BOWMAN_01))
                soldiers.push_back(uint16_t(id));
        return soldiers;
    }
    // The soldiers of the map's kinds still alive, on the map or in a tower.
    static int CountSoldiers()
    {
        int count = 0;
        for (int id = FIRST_ENTITY_ID; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && !e->IsKilled() && e->GetKind() == EntityKind::SETTLER &&
                (e->GetType() == SETTLER_SWORDSMAN_01 || e->GetType() == SETTLER_BOWMAN_01))
                ++count;
        return count;
    }
    static int CountBesiegers()
    {
        int count = 0;
        for (int p = 1; p <= PLAYERS; ++p)
            count += int(Besiegers(p).size());
        return count;
    }

    // Every player's soldiers onto the neighbour's tower nearest to them.
    void SendBesiegers()
    {
        for (int p = 1; p <= PLAYERS; p += 2)
        {
            const std::vector<uint16_t> soldiers = Besiegers(p);
            m_iSoldiers += int(soldiers.size());
            const int enemy = Neighbour(p);
            const int32_t target = PlayerCommand::PackPosition(TowerX(enemy, 0), TowerY(enemy, TOWER_ROWS / 2));
            g_pLogicRingBuffer->Push(
                PlayerCommand::Make(PlayerCommand::MOVE_UNITS, target, 0, p, soldiers.data(), soldiers.size()));
        }
    }

    void Tick() const
    {
        ++m_Setup.m_pClock->m_uTick;
        CGame::LogicTick();
    }

    SBenchGameSetup m_Setup{SiegeMapPath()};
    bool m_bReady = false;
    int m_iTowers = 0;
    int m_iSoldiers = 0;
};

// A new siege, or none when the map cannot be started (the run is skipped).
std::unique_ptr<SSiegeGame> StartSiege(benchmark::State& state)
{
    auto game = std::make_unique<SSiegeGame>();
    if (game->m_bReady)
        return game;
    state.SkipWithError("the siege map cannot be started");
    return nullptr;
}

void BM_SiegeTick(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::unique_ptr<SSiegeGame> started = StartSiege(state);
        if (!started)
            return;
        SSiegeGame& game = *started;
        game.SendBesiegers();
        const int soldiers = SSiegeGame::CountSoldiers();
        CBenchTickTimes times;
        state.ResumeTiming();
        for (int i = 0; i < SIEGE_TICKS; ++i)
        {
            const auto begin = std::chrono::steady_clock::now();
            game.Tick();
            times.Add(game.m_Setup.m_pClock->m_uTick,
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        state.PauseTiming();
        state.counters["towers"] = game.m_iTowers;
        state.counters["besiegers"] = game.m_iSoldiers;
        state.counters["besiegers_alive"] = game.CountBesiegers();
        const int killed = soldiers - SSiegeGame::CountSoldiers();
        state.counters["soldiers_killed"] = killed;
        const int captured = SSiegeGame::CountTowers(true);
        state.counters["towers_captured"] = captured;
        times.Report(state);
        if (killed <= 0)
        {
            state.SkipWithError("no soldier fell: the siege never came to a fight");
            return;
        }
        if (captured <= 0)
        {
            state.SkipWithError("no tower changed hands: the besiegers never took one");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SiegeTick)->Unit(benchmark::kMillisecond)->Iterations(1);

// The tower in the middle of player 1's field taken by turns by players 2
// and 1 as a capture takes it: its men fall, a soldier of the other player
// arrives at the empty tower, and the tower's role changes the owner and
// recalculates the land around it. Timed capture by capture, the first
// (cold) one apart; a capture that leaves the tower or its cell to the old
// owner is an error.
void BM_CaptureTerritory(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::unique_ptr<SSiegeGame> started = StartSiege(state);
        if (!started)
            return;
        const int cell = g_WorldManager.GetCellIndex(TowerX(1, TOWER_COLUMNS / 2), TowerY(1, TOWER_ROWS / 2));
        CBuilding* tower = GetBuilding(g_WorldManager.GetBuildingAt(cell));
        auto* role = tower ? dynamic_cast<CMilitaryBuildingRole*>(tower->GetRole()) : nullptr;
        if (role == nullptr || !role->IsWorkerPresent())
        {
            state.SkipWithError("no manned tower in the middle of player 1's field");
            return;
        }
        std::vector<double> times;
        for (int i = 0; i < CAPTURES; ++i)
        {
            // As a siege empties it: the guard in the door falls, then each
            // soldier the tower sends out to defend it.
            for (int fallen = 0; role->IsWorkerPresent() && fallen <= SBuildingInfo::MAX_SETTLERS; ++fallen)
                g_pSettlerMgr->KillSettler(role->GetDoorGuard() != 0 ? role->GetDoorGuard() : role->GetDefender());
            const int taker = tower->GetPlayer() == 1 ? 2 : 1;
            const uint32_t door = uint32_t(tower->GetDoorPos());
            const int soldier =
                g_pSettlerMgr->CreateSettler(MapPosX(door) + 1, MapPosY(door) + 1, taker, SETTLER_SWORDSMAN_01, 0);
            if (role->IsWorkerPresent() || soldier == 0)
            {
                state.SkipWithError("the tower cannot be emptied for the next capture");
                return;
            }
            state.ResumeTiming();
            const auto begin = std::chrono::steady_clock::now();
            role->OnWorkerArrived(*tower, soldier);
            const auto end = std::chrono::steady_clock::now();
            state.PauseTiming();
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            if (tower->GetPlayer() != taker || g_WorldManager.GetCellOwner(cell) != taker)
            {
                state.SkipWithError("a capture left the tower or its land to the old owner");
                return;
            }
        }
        const std::vector<double> warm(times.begin() + 1, times.end());
        state.counters["captures"] = double(times.size());
        state.counters["capture_first_ms"] = times.front();
        state.counters["capture_mean_ms"] = CBenchTickTimes::Mean(warm);
        state.counters["capture_p99_ms"] = CBenchTickTimes::Percentile(warm, 0.99);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaptureTerritory)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
