#pragma once
// A game built through CGame::Create from a map source, with the clock
// record ticking as the running-game state ticks it, on the shell's
// headless graphics: the job steps last as the bundled graphics sets say,
// as in the program.

#include "Main/HeadlessGraphics.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/tests/MapFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

class GameFixture : public testing::Test
{
protected:
    void TearDown() override { EndGame(); }

    // Opens the map and lets the given slots take part (all map players
    // when none are named), then creates the game.
    void StartGame(const std::string& mapPath, std::initializer_list<int> slots = {})
    {
        EndGame();
        ASSERT_TRUE(m_Graphics.IsReady()) << m_Graphics.GetError();
        m_pType = std::make_unique<CGameType>();
        CGameType::SOpenMapRequest request;
        request.m_MapPath = mapPath;
        request.m_byCheckFile = 1;
        ASSERT_TRUE(m_pType->OpenMap(request));
        for (int slot = 0; slot < m_pType->m_iMapPlayers; ++slot)
        {
            const bool inUse = slots.size() == 0 || std::find(slots.begin(), slots.end(), slot) != slots.end();
            m_pType->m_abySlotNotInUse[slot] = inUse ? 0 : 1;
            // The first slot that takes part sits at this machine.
            m_pType->m_auSlotAddress[slot] = 0x0A000000u + uint32_t(slot);
        }
        const int first = slots.size() ? *slots.begin() : 0;
        m_pType->m_auSlotAddress[first] = 0x0100007Fu;
        if (!m_LoadSavedGame.empty())
        {
            m_pType->m_byLoadSavedGame = 1;
            m_pType->m_SavedGameName = m_LoadSavedGame;
            m_pType->m_iStartingTick = int32_t(m_uLoadStartingTick);
        }
        g_pGameType = m_pType.get();
        m_pClock = std::make_unique<CGameInfoRecord>(*m_pType);
        g_pGameInfoRecord = m_pClock.get();
        CGameWorld::SetGameFolder(KS_GAME_DIR);
        m_bCreated = CGame::Create();
        // A load may fail by design; a new game may not.
        if (m_LoadSavedGame.empty())
        {
            ASSERT_TRUE(m_bCreated);
        }
    }

    void Tick()
    {
        ++m_pClock->m_uTick;
        CGame::LogicTick();
    }

    // What a draw pass asks of the square view of `side` cells at (x0, y0):
    // the draw record of every unit, object and building in it.
    static void DrawView(int x0, int y0, int side)
    {
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
            {
                const int cell = g_WorldManager.GetCellIndex(x, y);
                const int ids[] = {g_WorldManager.GetMovingEntityId(cell), g_WorldManager.GetStaticObjectId(cell),
                                   g_WorldManager.GetBuildingAt(cell)};
                for (const int id : ids)
                    if (id != 0)
                        GetEntityDrawInfoById(id, 0);
            }
    }

    void EndGame()
    {
        CGame::Destroy();
        CGameWorld::SetGameFolder(".");
        g_pGameInfoRecord = nullptr;
        g_pGameType = nullptr;
        m_pClock.reset();
        m_pType.reset();
    }

    CHeadlessGraphics m_Graphics{KS_GAME_DIR};
    std::unique_ptr<CGameType> m_pType;
    std::unique_ptr<CGameInfoRecord> m_pClock;
    // When set, StartGame's game loads this saved game in place of building
    // the map's new world, and starts at the given tick.
    std::string m_LoadSavedGame;
    uint32_t m_uLoadStartingTick = 0;
    bool m_bCreated = false;  // what the last CGame::Create answered
};
