#pragma once
// A small world for the economy tests: a map-object manager with plain
// entities to link into the sector lists, and a recording world around the
// economy (players' peoples, smith goods, pile amounts, roles, events).

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/PlayerTables.h"
#include "economy/IEcoWorld.h"
#include "EcoTestSession.h"
#include "logic/GameWorld.h"

class CEcoTestEntity : public IAnimatedEntity
{
public:
    CEcoTestEntity(int id, uint8_t kind, int type, int x, int y, int player) : IAnimatedEntity(id)
    {
        m_byKind = kind;
        m_byType = uint8_t(type);
        m_iPosition = int32_t(PackMapPos(x, y));
        SetPlayerAndRace(player, 0);
        SetStateFlags(0x1000);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
    int GetGoodType() const override { return m_iGood; }
    // Records the order (id, event, third and fourth argument), then queues it.
    void PostEvent(const CEntityEvent& event) override
    {
        if (s_pPosted)
            s_pPosted->push_back({GetId(), event.m_iType, event.m_aiArgs[2], event.m_aiArgs[3]});
        IAnimatedEntity::PostEvent(event);
    }
    int m_iGood = 0;
    static inline std::vector<std::tuple<int, int, int, int>>* s_pPosted = nullptr;
};

class CEcoTestWorld : public IEcoWorld
{
public:
    int GetProductionGoods(int, int buildingType, uint8_t* goods, int capacity) override
    {
        const std::vector<uint8_t>& list = buildingType == 22 ? m_Weapons : m_Tools;
        int n = 0;
        for (uint8_t good : list)
            if (n < capacity)
                goods[n++] = good;
        return n;
    }
    int GetPlayerSettlerCount(int player, int type) override { return m_PlayerSettlers[{player, type}]; }
    void SetConversionType(int settlerId, int type) override { m_Conversions[settlerId] = type; }
    int GetConversionType(int settlerId) override { return m_Conversions[settlerId]; }
    bool HasFleeRole(int) override { return false; }
    int GetResidenceBeds(int player) override { return m_Beds[player]; }
    std::vector<SEcoSiteInfo> GetConstructionSites(int) override { return m_Sites; }
    SEcoBuildingInfo GetBuildingInfo(int id) override { return m_Buildings.count(id) ? m_Buildings[id] : SEcoBuildingInfo{}; }
    int GetPileForGood(int id, int good) override { return m_PileFor[{id, good}]; }
    int GetDeliveryPile(int id, int good) override { return m_PileFor[{id, good}]; }
    int GetFreeStoragePile(int id) override { return m_FreeStorage[id]; }
    void ReserveStoragePile(int id, int pile, int good) override { m_Reserved.push_back({id, pile, good}); }
    void AttachToBuilding(int, int) override {}
    int GetSettlerCategory(int type) override { return type >= 29 ? 1 : 0; }
    int GetToolOfType(int, int type) override { return m_ToolOf[type]; }
    int GetFirstPlayerSettler(int player, int type) override { return m_FirstOfType[{player, type}]; }
    void ChangeSettlerType(int id, int type) override { m_TypeChanges.push_back({id, type}); }

    std::vector<uint8_t> m_Weapons{34, 8, 3};
    std::vector<uint8_t> m_Tools{4, 18, 25};
    std::map<std::pair<int, int>, int> m_PlayerSettlers;
    std::map<int, int> m_Conversions;
    std::map<int, int> m_Beds;
    std::vector<SEcoSiteInfo> m_Sites;
    std::map<int, SEcoBuildingInfo> m_Buildings;
    std::map<std::pair<int, int>, int> m_PileFor;
    std::map<int, int> m_FreeStorage;
    std::vector<std::tuple<int, int, int>> m_Reserved;
    std::vector<std::tuple<int, int, int, int>> m_Posted;
    std::map<int, int> m_ToolOf;
    std::map<std::pair<int, int>, int> m_FirstOfType;
    std::vector<std::pair<int, int>> m_TypeChanges;
};

// A fresh world through the world's life cycle (blank, no map) and the
// recording world and session around the economy, installed for one test.
class CEcoTestGame
{
public:
    CEcoTestEntity* Settler(int type, int x, int y, int player = 1)
    {
        return new CEcoTestEntity(g_pMapObjectMgr->GetFreeEntityId(), 1, type, x, y, player);
    }
    // A pile of the pile manager: goods lying anywhere, or a building's
    // delivery pile.
    CPile* Pile(int good, int x, int y, int amount = 1, int kind = PileKind::ANYWHERE)
    {
        return PileMgr::GetPile(g_cPileMgr.CreatePile(x, y, good, amount, kind, 0, 0, 0, 0));
    }
    // A stand-in for a place that only has a position.
    CEcoTestEntity* Place(int x, int y) { return new CEcoTestEntity(g_pMapObjectMgr->GetFreeEntityId(), 16, 0, x, y, 0); }

    CEcoTestGame()
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
        // The world's set-up installs the game's own view of the world.
        TServiceSlot<IEcoWorld>::Install(&m_World);
        m_Session.Install();
        LocalPlayer = 1;
        CEcoTestEntity::s_pPosted = &m_World.m_Posted;
    }
    ~CEcoTestGame()
    {
        CEcoTestEntity::s_pPosted = nullptr;
        CGameWorld::Destroy();
    }
    CEcoTestGame(const CEcoTestGame&) = delete;
    CEcoTestGame& operator=(const CEcoTestGame&) = delete;

    CEcoTestWorld m_World;
    TScopedService<IEcoWorld> m_Slot{&m_World};
    CEcoTestSession m_Session;
};
