#pragma once
// A running game for the command executor's tests: three players (1 and 2
// on this machine and another, 3 a computer player), an entity table with
// probe entities of any kind, flags, owner and type, and recording
// services in place of the buildings, vehicles, sectors and units.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/IBuildingCommands.h"
#include "WorldCore/INetSessionQuery.h"
#include "logic/ISectorCommands.h"
#include "logic/IUnitCommands.h"
#include "logic/IVehicleCommands.h"
#include "logic/GameWorld.h"
#include "logic/PlayerManager.h"
#include "WorldCore/PlayerTables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CCommandProbe : public IEntity
{
public:
    CCommandProbe(int id, uint8_t kind, uint32_t flags, int player, int type, int race = 0) : IEntity(id)
    {
        m_byKind = kind;
        m_uStateFlags = flags;
        m_byType = uint8_t(type);
        SetPlayerAndRace(player, race);
    }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void PostEvent(const CEntityEvent& event) override { m_Events.push_back(event); }

    std::vector<CEntityEvent> m_Events;
};

// Every call as one line of text, in order.
class CCommandLog
{
public:
    void Add(const std::string& line) { m_Lines.push_back(line); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_Lines);
        return lines;
    }

private:
    std::vector<std::string> m_Lines;
};

inline std::string Line(const char* what, std::initializer_list<long long> values)
{
    std::string text = what;
    for (const long long v : values)
        text += " " + std::to_string(v);
    return text;
}

class CRecordingBuildings final : public IBuildingCommands
{
public:
    explicit CRecordingBuildings(CCommandLog& log) : m_Log(log) {}
    std::map<int, ERoleClass> m_Roles;
    std::map<int, int> m_RoleKinds;
    ERoleClass GetRoleClass(int b) const override { return m_Roles.count(b) ? m_Roles.at(b) : ROLE_NONE; }
    int GetRoleKind(int b) const override { return m_RoleKinds.count(b) ? m_RoleKinds.at(b) : -1; }
    void SetWorkArea(int b, int32_t p) override { m_Log.Add(Line("SetWorkArea", {b, p})); }
    void Crush(int b) override { m_Log.Add(Line("Crush", {b})); }
    void ToggleWork(int b) override { m_Log.Add(Line("ToggleWork", {b})); }
    void ToggleUrgent(int b) override { m_Log.Add(Line("ToggleUrgent", {b})); }
    void SetTradeDestination(int b, int d) override { m_Log.Add(Line("SetTradeDestination", {b, d})); }
    void SetTradeAmount(int b, int g, int32_t c) override { m_Log.Add(Line("SetTradeAmount", {b, g, c})); }
    void ToggleTradeRelation(int b, int32_t p) override { m_Log.Add(Line("ToggleTradeRelation", {b, p})); }
    void CycleOfferState(int b, int32_t g) override { m_Log.Add(Line("CycleOfferState", {b, g})); }
    void SetTradeRelation(int b, int p, bool o) override { m_Log.Add(Line("SetTradeRelation", {b, p, o})); }
    void CancelVehicle(int b) override { m_Log.Add(Line("CancelVehicle", {b})); }
    void ChangeVehicleOrder(int b, int t, int32_t d) override { m_Log.Add(Line("ChangeVehicleOrder", {b, t, d})); }
    void SetGoodStored(int b, int g, int32_t on) override { m_Log.Add(Line("SetGoodStored", {b, g, on})); }
    void ChangeDarkTempleOrder(int b, int t, int32_t d) override { m_Log.Add(Line("ChangeDarkTempleOrder", {b, t, d})); }
    bool PlaceBuilding(int x, int y, int p, int t) override
    {
        m_Log.Add(Line("PlaceBuilding", {x, y, p, t}));
        return true;
    }

private:
    CCommandLog& m_Log;
};

class CRecordingVehicles final : public IVehicleCommands
{
public:
    explicit CRecordingVehicles(CCommandLog& log) : m_Log(log) {}
    std::map<int, EVehicleClass> m_Classes;
    EVehicleClass GetVehicleClass(int v) const override { return m_Classes.count(v) ? m_Classes.at(v) : VEHICLE_NONE; }
    void OwnCommand(int v) override { m_Log.Add(Line("OwnCommand", {v})); }
    void OrderAmmunition(int v) override { m_Log.Add(Line("OrderAmmunition", {v})); }
    void BuildVillage(int v) override { m_Log.Add(Line("BuildVillage", {v})); }
    void MorphToFoundationCart(int v) override { m_Log.Add(Line("MorphToFoundationCart", {v})); }
    void UnloadPassengers(int v) override { m_Log.Add(Line("UnloadPassengers", {v})); }
    void ScrapVehicle(int v) override { m_Log.Add(Line("ScrapVehicle", {v})); }

private:
    CCommandLog& m_Log;
};

class CRecordingSectors final : public ISectorCommands
{
public:
    explicit CRecordingSectors(CCommandLog& log) : m_Log(log) {}
    std::map<int, int> m_Owners;           // sector -> player
    std::map<int, int> m_BuildingSectors;  // building -> sector
    int m_iCellSector = 0;
    int GetCellSector(int, int) const override { return m_iCellSector; }
    int GetBuildingSector(int b) const override { return m_BuildingSectors.count(b) ? m_BuildingSectors.at(b) : 0; }
    int GetSectorOwner(int s) const override { return m_Owners.count(s) ? m_Owners.at(s) : 0; }
    void ChangeSettlerProduction(int s, int t, int32_t d) override { m_Log.Add(Line("ChangeSettlerProduction", {s, t, d})); }
    void ChangeBuildingSupplyPriority(int s, int g, int b, int16_t d) override
    {
        m_Log.Add(Line("ChangeBuildingSupplyPriority", {s, g, b, d}));
    }
    void ChangeTransportPriority(int g, int16_t d, int s) override { m_Log.Add(Line("ChangeTransportPriority", {g, d, s})); }
    void ChangeToolOrder(int s, int g, int32_t d) override { m_Log.Add(Line("ChangeToolOrder", {s, g, d})); }
    void ChangeWeaponOrder(int s, int g, int32_t d) override { m_Log.Add(Line("ChangeWeaponOrder", {s, g, d})); }
    void SetWeaponShares(int s, int32_t v) override { m_Log.Add(Line("SetWeaponShares", {s, v})); }
    void SetShareProduction(int s, bool on) override { m_Log.Add(Line("SetShareProduction", {s, on})); }
    void ChangeSpecialistOrder(int s, int t, int32_t d) override { m_Log.Add(Line("ChangeSpecialistOrder", {s, t, d})); }
    void ChangeSoldierOrder(int s, int t, int32_t d) override { m_Log.Add(Line("ChangeSoldierOrder", {s, t, d})); }

private:
    CCommandLog& m_Log;
};

class CRecordingUnits final : public IUnitCommands
{
public:
    explicit CRecordingUnits(CCommandLog& log) : m_Log(log) {}
    void MoveUnits(int count, const uint16_t* ids, int x, int y, int32_t flags) override
    {
        std::string line = Line("MoveUnits", {count, x, y, flags}) + " ids";
        for (int i = 0; i < count; ++i)
            line += " " + std::to_string(ids[i]);
        m_Log.Add(line);
    }
    void ClearGroup(int p, int g) override { m_Log.Add(Line("ClearGroup", {p, g})); }
    void RemoveFromAllGroups(int id) override { m_Log.Add(Line("RemoveFromAllGroups", {id})); }
    void AddToGroup(int p, int g, int id) override { m_Log.Add(Line("AddToGroup", {p, g, id})); }
    void ChangeSettlerType(int s, int t, bool r, bool w) override { m_Log.Add(Line("ChangeSettlerType", {s, t, r, w})); }

private:
    CCommandLog& m_Log;
};

class CommandFixture : public testing::Test
{
protected:
    static constexpr uint32_t REMOTE = 0x0A000001u;

    void SetUp() override
    {
        m_Clock.m_iMapSize = 64;
        // An entity-only world through the world's life cycle.
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMgr = g_pMapObjectMgr;
        g_cPlayerManager.Reset();
        g_cPlayerManager.CreatePlayer(0, 0, 0, 0, INetSessionQuery::LOCAL_HOST, u"", 1);
        g_cPlayerManager.CreatePlayer(1, 0, 0, 1, REMOTE, u"", 1);
        g_cPlayerManager.CreatePlayer(3, 0, 0, 2, REMOTE, u"", 2);
        g_cPlayerManager.CloseRegistration();
    }

    void TearDown() override
    {
        CGameWorld::Destroy();
        m_pMgr = nullptr;
        g_cPlayerManager.Reset();
        ResetPlayerTables();
    }

    CCommandProbe* Probe(uint8_t kind, uint32_t flags, int player, int type = 0, int race = 0)
    {
        return new CCommandProbe(m_pMgr->GetFreeEntityId(), kind, flags, player, type, race);
    }

    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
    CCommandLog m_Log;
    CRecordingBuildings m_Buildings{m_Log};
    CRecordingVehicles m_Vehicles{m_Log};
    CRecordingSectors m_Sectors{m_Log};
    CRecordingUnits m_Units{m_Log};
    TScopedService<IBuildingCommands> m_ScopedBuildings{&m_Buildings};
    TScopedService<IVehicleCommands> m_ScopedVehicles{&m_Vehicles};
    TScopedService<ISectorCommands> m_ScopedSectors{&m_Sectors};
    TScopedService<IUnitCommands> m_ScopedUnits{&m_Units};
};
