#pragma once
// The description and the clock of a game on a map file, every slot
// taking part and the first at this machine, with the bundled graphics
// sets' frame counts as the program has them. The benchmarks that run
// whole games share it; creating the game is theirs.

#include "Main/HeadlessGraphics.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"

#include <memory>
#include <string>

struct SBenchGameSetup
{
    explicit SBenchGameSetup(const std::string& mapPath)
    {
        if (!m_Graphics.IsReady())
            return;
        CGameType::SOpenMapRequest request;
        request.m_MapPath = mapPath;
        if (!m_Type.OpenMap(request))
            return;
        for (int slot = 0; slot < m_Type.m_iMapPlayers; ++slot)
            m_Type.m_abySlotNotInUse[slot] = 0;
        m_Type.m_auSlotAddress[0] = 0x0100007Fu;
        g_pGameType = &m_Type;
        m_pClock = std::make_unique<CGameInfoRecord>(m_Type);
        g_pGameInfoRecord = m_pClock.get();
        // The game reads its data from the installation the build made.
        CGameWorld::SetGameFolder(KS_GAME_DIR);
        m_bReady = true;
    }
    ~SBenchGameSetup()
    {
        CGame::Destroy();
        CGameWorld::SetGameFolder(".");
        g_pGameInfoRecord = nullptr;
        g_pGameType = nullptr;
    }
    SBenchGameSetup(const SBenchGameSetup&) = delete;
    SBenchGameSetup& operator=(const SBenchGameSetup&) = delete;

    CHeadlessGraphics m_Graphics{KS_GAME_DIR};
    CGameType m_Type;
    std::unique_ptr<CGameInfoRecord> m_pClock;
    bool m_bReady = false;  // the map opened and the graphics sets are there
};
