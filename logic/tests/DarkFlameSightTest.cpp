// The dark temple's flames show the player whose units they burn where
// they came from, on that player's machine only: each machine loads the
// same saved game and runs it alike, but only the burnt player's fog
// opens around the temple. What a machine draws changes neither the sync
// value nor anything the game stores.

#include "Pathing/Fogging.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GameChunkGeneral.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int ROMAN = 1;
constexpr int DARK = 2;
constexpr int VICTIMS = 10;
constexpr int VICTIMS_RING = 6;  // on the temple's west side
constexpr int DARK_RADIUS = 14;
constexpr uint32_t TICK_LIMIT = 400;
constexpr uint32_t AFTER_THE_HIT = 100;
// East of the tribe's land, beyond the Roman castle's sight and the
// soldiers': only the temple's sight opens it.
constexpr int WATCHED_X = 63;
constexpr int WATCHED_Y = 20;

struct SMachine
{
    int m_iLocal = 0;
    uint32_t m_uHitTick = 0;
    // The watched cell's lowest fog level before the hit and after it.
    int m_iWatchedBefore = 7;
    int m_iWatchedAfter = 7;
    std::vector<uint32_t> m_Sync;
    std::map<uint16_t, std::vector<uint8_t>> m_AtHit;
    std::map<uint16_t, std::vector<uint8_t>> m_AtEnd;
};

class DarkFlameSightTest : public RoundTripFixture
{
protected:
    static CBuilding* Temple() { return GetBuilding(GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::DARKTEMPLE)); }
    static CDarkTempleRole* TempleRole() { return dynamic_cast<CDarkTempleRole*>(Temple()->GetRole()); }

    // Dark land around the temple and Roman soldiers standing on it, then
    // saved before any flame burns.
    void SaveBeforeTheFlames()
    {
        StartGame(BundledMapPath("DarkShore"));
        ASSERT_NE(Temple(), nullptr);
        ASSERT_NE(TempleRole(), nullptr);
        ASSERT_NE(PlayerAllianceTables.m_auHostileMask[DARK] & 1u << (ROMAN - 1), 0u) << "the map's players are foes";
        const CSpiralTable& spiral = CSpiralTable::Get();
        const int cx = Temple()->GetX() + 1;
        const int cy = Temple()->GetY() + 2;
        for (int i = 0; i <= spiral.GetRingLast(DARK_RADIUS); ++i)
        {
            const int x = cx + spiral[i].m_cDx;
            const int y = cy + spiral[i].m_cDy;
            if (g_WorldManager.IsInside(x, y))
                g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND);
        }
        int placed = 0;
        for (int i = spiral.GetRingFirst(VICTIMS_RING); i <= spiral.GetRingLast(VICTIMS_RING) && placed < VICTIMS; ++i)
            if (spiral[i].m_cDx < 0 && g_pSettlerMgr->CreateSettler(cx + spiral[i].m_cDx, cy + spiral[i].m_cDy, ROMAN,
                                                                    SETTLER_SWORDSMAN_01, 0) > 0)
                ++placed;
        ASSERT_EQ(placed, VICTIMS);
        // The saving machine's fog runs: it is saved with the game.
        g_Fogging.Rebuild();
        Tick();
        ASSERT_FALSE(TempleRole()->WasPlayerHit(ROMAN));
        ASSERT_TRUE(CGame::SaveGame(SAVED_GAME));
        EndGame();
    }

    // The saved game on the machine of the local player; the game stores
    // the player of the machine that saved it, so the seat is set after.
    void LoadAt(int local)
    {
        CGameChunkGeneral info;
        ASSERT_TRUE(ReadSavedGameInfo(SAVED_GAME, &info));
        m_LoadSavedGame = SAVED_GAME;
        m_uLoadStartingTick = uint32_t(info.m_iSavedTick);
        StartGame(BundledMapPath("DarkShore"));
        m_LoadSavedGame.clear();
        ASSERT_TRUE(m_bCreated) << "the saved game did not load";
        LocalPlayer = local;
    }

    // Everything the game stores but the fog of war, which is each
    // machine's own view and saved with its game: its chunk and the render
    // layer that holds its levels.
    std::map<uint16_t, std::vector<uint8_t>> SimulationChunks() const
    {
        std::map<uint16_t, std::vector<uint8_t>> chunks = AllChunks();
        EXPECT_EQ(chunks.erase(CFogging::CHUNK_ID), 1u);
        EXPECT_EQ(chunks.erase(WorldChunk::RENDER), 1u);
        return chunks;
    }

    static int WatchedLevel() { return g_Fogging.GetShownLevel(g_WorldManager.GetCellIndex(WATCHED_X, WATCHED_Y)); }

    static void Draw()
    {
        DrawView(30, 4, 34);
        DrawView(0, 0, 24);
    }

    // Runs the loaded game until a flame burned a Roman and on past the
    // two updates the hit shows in; with drawing, a draw pass every tick
    // and the fog.
    SMachine Run(int local, bool draw)
    {
        SMachine m;
        LoadAt(local);
        if (draw)
            g_Fogging.Rebuild();
        uint32_t end = TICK_LIMIT;
        while (m_pClock->m_uTick < end)
        {
            Tick();
            if (draw)
                Draw();
            m.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            const bool hit = TempleRole()->WasPlayerHit(ROMAN);
            if (hit && m.m_uHitTick == 0)
            {
                m.m_uHitTick = m_pClock->m_uTick;
                end = m.m_uHitTick + AFTER_THE_HIT;
                m.m_AtHit = SimulationChunks();
            }
            int& lowest = m.m_uHitTick == 0 ? m.m_iWatchedBefore : m.m_iWatchedAfter;
            lowest = std::min(lowest, WatchedLevel());
        }
        EXPECT_FALSE(TempleRole()->WasPlayerHit(DARK)) << "the tribe never burns itself";
        m.m_AtEnd = SimulationChunks();
        m.m_iLocal = LocalPlayer;
        EndGame();
        return m;
    }
};
}  // namespace

TEST_F(DarkFlameSightTest, OnlyTheBurntPlayersMachineSeesTheTempleAndNoMachineDrawsADifferentGame)
{
    ASSERT_NO_FATAL_FAILURE(SaveBeforeTheFlames());
    const SMachine roman = Run(ROMAN, true);
    const SMachine dark = Run(DARK, true);
    const SMachine blind = Run(ROMAN, false);
    ASSERT_EQ(roman.m_iLocal, ROMAN);
    ASSERT_EQ(dark.m_iLocal, DARK);
    ASSERT_NE(roman.m_uHitTick, 0u) << "no flame burnt a Roman";

    // The hit is the same on every machine.
    EXPECT_EQ(dark.m_uHitTick, roman.m_uHitTick);
    EXPECT_EQ(blind.m_uHitTick, roman.m_uHitTick);

    // The Roman machine's fog opens the temple's 25 rings once the Romans
    // are burnt; the tribe's does not count a hit it did not take.
    EXPECT_GT(roman.m_iWatchedBefore, 0);
    EXPECT_EQ(roman.m_iWatchedAfter, 0);
    EXPECT_GT(dark.m_iWatchedBefore, 0);
    EXPECT_GT(dark.m_iWatchedAfter, 0);

    // Drawn on either machine or not at all, the game is one.
    EXPECT_EQ(roman.m_Sync, blind.m_Sync);
    EXPECT_EQ(dark.m_Sync, blind.m_Sync);
    ExpectSameChunks(blind.m_AtHit, roman.m_AtHit, "at the hit, Roman machine");
    ExpectSameChunks(blind.m_AtHit, dark.m_AtHit, "at the hit, the tribe's machine");
    ExpectSameChunks(blind.m_AtEnd, roman.m_AtEnd, "at the end, Roman machine");
    ExpectSameChunks(blind.m_AtEnd, dark.m_AtEnd, "at the end, the tribe's machine");
}
