#pragma once
// A running game on a 64 by 64 map around a lake: Romans (player 1) on the
// west shore, Vikings (2) on the east shore, Maya (3) in the south, the
// players 1 and 2 at war. Ships are added through the vehicle manager;
// the game can be saved and loaded again.

#include <string>

#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

class LakeGameFixture : public RoundTripFixture
{
protected:
    static constexpr int ROMANS = 1;
    static constexpr int VIKINGS = 2;
    static constexpr int MAYA = 3;
    // The lake: water within 16 cells of its centre.
    static constexpr int LAKE_X = 32;
    static constexpr int LAKE_Y = 32;
    static constexpr int LAKE_RADIUS = 16;

    static std::string LakeSource()
    {
        return "size 64\n"
               "players 3\n"
               "fill ground 16\n"
               "fill height 24\n"
               "disc ground 32 32 16 5\n"
               "disc height 32 32 16 2\n"
               "player 1 roman 8 32 \"West\"\n"
               "player 2 viking 56 32 \"East\"\n"
               "player 3 maya 32 58 \"South\"\n"
               "setup 0 \"Lake\" human:0 human:1 human:2\n"
               "text 0 \"Lake@A lake between three peoples.\"\n"
               "checksums 0x4B31 0x4B32\n"
               "script\n"
               "function new_game()\n"
               "end\n"
               "end script\n";
    }

    void SetUp() override
    {
        RoundTripFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartLake());
    }

    void StartLake()
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("lake", LakeSource())));
        SetWar(ROMANS, VIKINGS);
    }

    static void SetWar(int a, int b)
    {
        PlayerAllianceTables.m_auHostileMask[a] |= 1u << (b - 1);
        PlayerAllianceTables.m_auHostileMask[b] |= 1u << (a - 1);
        PlayerAllianceTables.m_auAlliesMask[a] &= ~(1u << (b - 1));
        PlayerAllianceTables.m_auAlliesMask[b] &= ~(1u << (a - 1));
    }

    template <class T>
    static T* AddShip(int x, int y, int player, int type, bool underConstruction = false, int direction = 0)
    {
        const int id = CVehicleMgr::GetInstance().AddVehicle(x, y, player, type, direction, underConstruction);
        return id ? dynamic_cast<T*>(g_pMapObjectMgr->GetEntity(id)) : nullptr;
    }

    template <class T>
    static T* Get(int id)
    {
        return dynamic_cast<T*>(g_pMapObjectMgr->GetEntity(id));
    }

    static uint16_t MovingAt(int x, int y) { return g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)); }

    void RunTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
};
