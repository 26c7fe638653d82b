/*
 * Runs the real world, tiling and piles while the services around them are replaced by recorders
 * that tests can read. The recorders sit in the service slots from the fixture's construction on;
 * set-up then creates the clock, the world, the players and the map in that order. Calls made by
 * the piles end up in the recorders' maps and lists, and simulated time moves only when a test
 * asks for ticks. Tear-down destroys the world while the recorders and the clock still exist.
 */
#pragma once
// A small running world for the world-object tests: a map of land owned by
// two players (Vikings on the left half, Romans on the right), the clock
// record, the map-object manager, and recording stand-ins for the economy
// sectors, the buildings and the statistics.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/tests/QuietBuildings.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

// Economy sectors that keep real per-good pile lists (linked through the
// piles' own previous and next ids) and record the other calls.
class CRecordingEcoSectors : public CQuietEcoSectors
{
public:
    void CleanUpBuildingNeed(int, int) override {}
    int CallFreeSettler(int, int, int) override { return 0; }
    int RequestWorker(int, int, int) override { return 0; }
    int GetSettlerAmount(int, int) override { return 0; }
    int GetGoodAmountInPiles(int, int) override { return 0; }
    SUrgentSiteCounters* GetUrgentSiteCounters(int) override { return nullptr; }
    // Asks the real economy manager, so sector owners match the map that was built.
    int GetSectorPlayer(int sector) override { return g_ESMgr.GetOwner(sector); }
    // Puts the pile at the front of its list. With pile 5 as head, adding 8 gives 5 the previous
    // id 8, gives 8 the next id 5 and makes 8 the head.
    void AddPile(int sector, int good, int pileId) override
    {
        CPile* pile = PileMgr::GetPile(pileId);
        // A sector and good not seen before start with head 0, which stands for an empty list.
        int& head = m_Heads[{sector, good}];
        if (CPile* first = PileMgr::GetPile(head))
            first->SetPileLinks(pileId, first->GetNextPileId());
        pile->SetPileLinks(0, head);
        // Overwritten last, because the old head is needed for the new pile's next id.
        head = pileId;
        pile->SetStateFlags(PileFlag::LISTED);
        ++m_iAdds;
    }
    // The list is found by the good the pile holds now and not by the one passed in, so a pile has
    // to be removed before its good changes.
    void RemovePile(int sector, int, int pileId) override
    {
        CPile* pile = PileMgr::GetPile(pileId);
        // Both neighbours are read first, as the pile's own links are wiped further down.
        const int prev = pile->GetPrevPileId();
        const int next = pile->GetNextPileId();
        // Each neighbour keeps its outer link and gets a new inner one. Taking 5 out of 8, 5, 3
        // links 8 to 3 in both directions; a pile without a predecessor was the head, so the head
        // moves on.
        if (CPile* p = PileMgr::GetPile(prev))
            p->SetPileLinks(p->GetPrevPileId(), next);
        else
            m_Heads[{sector, pile->GetGood()}] = next;
        if (CPile* n = PileMgr::GetPile(next))
            n->SetPileLinks(prev, n->GetNextPileId());
        // Cleared so that no stale neighbour is followed when the pile is listed again.
        pile->SetPileLinks(0, 0);
        pile->ClearStateFlags(PileFlag::LISTED);
        ++m_iRemoves;
    }
    // Gives 0 when nothing is listed for that sector and good.
    int GetFirstPileOfGood(int sector, int good) override { return m_Heads[{sector, good}]; }
    bool AddFreeStoragePlace(int sector, int buildingId, int pileId) override
    {
        m_FreePlaces.push_back({sector, buildingId, pileId});
        return true;
    }
    void AddBuildingNeed(int sector, int buildingId, int good) override { m_Needs.push_back({sector, buildingId, good}); }
    void BringPileToStorage(int, int pileId) override { m_ToStorage.push_back(pileId); }
    // Sums signed changes from 0, so the map holds the net amount for each sector and good.
    void ChangeGoodAmount(int sector, int good, int delta) override { m_Goods[{sector, good}] += delta; }

    std::map<std::pair<int, int>, int> m_Heads;
    std::map<std::pair<int, int>, int> m_Goods;
    std::vector<std::vector<int>> m_FreePlaces;
    std::vector<std::vector<int>> m_Needs;
    std::vector<int> m_ToStorage;
    int m_iAdds = 0;
    int m_iRemoves = 0;
};

// Keeps stock and production apart: stock rises and falls with the goods, and may drop below 0 if
// more is removed than was added, while production is just added up.
class CRecordingStatistics : public IStatistic
{
public:
    void AddGoods(int player, int good, int amount) override { m_Stock[{player, good}] += amount; }
    void RemoveGoods(int player, int good, int amount) override { m_Stock[{player, good}] -= amount; }
    void AddGoodsProduced(int player, int good, int amount) override { m_Produced[{player, good}] += amount; }
    void CountSettlerMade(int, int) override {}
    void AddBuildings(int, int, int) override {}
    void RemoveBuildings(int, int, int) override {}
    void CountBuildingBuilt(int, int, int) override {}
    void CountSettlerKill(int, int, int) override {}
    void CountVehicleKill(int, int, int) override {}
    std::map<std::pair<int, int>, int> m_Stock;
    std::map<std::pair<int, int>, int> m_Produced;
};

// Looks up what a test has entered for a building and writes the notifications as text into one
// list, so their order across different calls can be checked too.
class CRecordingBuildings : public CQuietBuildings
{
public:
    // An unknown building has type -1 and sector 0. The count is checked first so that a question
    // does not create an entry.
    int GetBuildingType(int id) override { return m_Types.count(id) ? m_Types[id] : -1; }
    int GetEcoSectorId(int id) override { return m_Sectors.count(id) ? m_Sectors[id] : 0; }
    void OnGoodDelivered(int id, int good) override { m_Calls.push_back("delivered " + std::to_string(id) + " " + std::to_string(good)); }
    void Crush(int id) override { m_Calls.push_back("crush " + std::to_string(id)); }
    void LinkEntity(int id, int entity) override { m_Calls.push_back("link " + std::to_string(id) + " " + std::to_string(entity)); }
    void OnPileSectorChanged(int, int, int, int) override { m_Calls.push_back("sector changed"); }
    // Notes just the old and new good, without the building or pile: a change from 7 to 32 reads
    // "storage good 7 32".
    void OnStoragePileGoodChanged(int, int, int o, int n) override { m_Calls.push_back("storage good " + std::to_string(o) + " " + std::to_string(n)); }
    void UnregisterPile(int id, int pile) override { m_Calls.push_back("unregister " + std::to_string(id) + " " + std::to_string(pile)); }
    void OnStoragePileEmptied(int id, int pile) override { m_Calls.push_back("emptied " + std::to_string(id) + " " + std::to_string(pile)); }
    void OnTradingPileGoodChanged(int, int, int o, int n) override { m_Calls.push_back("trading good " + std::to_string(o) + " " + std::to_string(n)); }
    std::map<int, int> m_Types;
    std::map<int, int> m_Sectors;
    std::vector<std::string> m_Calls;
};

// A building stand-in in the entity table: answers the unlinking of a pile
// by clearing the pile's home link, as a building's member list does.
class CProbeBuilding : public IMovingEntity
{
public:
    // The kind marks the object as a building for code that looks at the entity table.
    explicit CProbeBuilding(int id) : IMovingEntity(id) { m_byKind = EntityKind::BUILDING; }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    void LogicUpdate() override {}
    void UnlinkEntity(int id) override
    {
        // Members may be gone already, so a missing entity is passed over.
        if (IEntity* member = g_pMapObjectMgr->GetEntity(id))
            member->SetLink(0, 0);
    }

private:
    SGfxObjectInfo m_Draw;
};

// A settler stand-in that keeps the links set on it and the events posted to it.
class CProbeCarrier : public IMovingEntity
{
public:
    explicit CProbeCarrier(int id) : IMovingEntity(id) { m_byKind = EntityKind::SETTLER; }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    void LogicUpdate() override {}
    // The mask keeps the index within the four slots: kinds 0 to 3 have their own, and a kind of 4
    // would share slot 0.
    void SetLink(int kind, int id) override { m_aiLinks[kind & 3] = id; }
    int GetLink(int kind) const override { return m_aiLinks[kind & 3]; }
    void PostEvent(const CEntityEvent& event) override { m_Events.push_back(event); }
    int m_aiLinks[4] = {};
    std::vector<CEntityEvent> m_Events;

private:
    SGfxObjectInfo m_Draw;
};

// Gives tests a finished two-player world together with direct access to the recorders. A test
// that wants another map builds it over this one.
class WorldObjectsFixture : public testing::Test
{
protected:
    static constexpr int VIKING = 1;
    static constexpr int ROMAN = 2;

    void SetUp() override
    {
        // The clock must exist first, as the world is given a pointer to it.
        m_pClock = std::make_unique<CGameInfoRecord>();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), m_pClock.get());
        // The world's set-up installs the economy's sectors: these tests
        // record what the piles ask of them instead.
        TServiceSlot<IEcoSectorService>::Install(&m_Sectors);
        StartPlayers();
        // A map of 64 by 64 cells, split between columns 31 and 32, so neighbouring cells there
        // belong to different players.
        BuildWorld("size 64\nfill ground 16\nrect owner 0 0 31 63 1\nrect owner 32 0 63 63 2\n");
    }

    void TearDown() override
    {
        CGameWorld::Destroy();
        // The manager belongs to the world just destroyed, so the pointer is not left behind.
        m_pMgr = nullptr;
    }

    // A fresh game on the same clock record, without a map.
    void ResetWorld()
    {
        // Afterwards the races are set and the manager pointer is fresh, but a test still has to
        // build a map before it uses cells.
        CGameWorld::Reset();
        StartPlayers();
    }

    void StartPlayers()
    {
        // Set again for each new game, and before the map is built.
        g_aPlayerRecords[VIKING].m_iRace = 1;
        g_aPlayerRecords[ROMAN].m_iRace = 0;
        m_pMgr = g_pMapObjectMgr;
    }

    static void BuildWorld(const std::string& source)
    {
        const CMapSource map = CMapSource::Parse(source);
        // Both chunks are kept in locals because the world map is given raw pointers into them,
        // which must stay valid until the build returns.
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
    }

    // The id must name an existing pile: the expectation records a failure but does not stop the
    // test before the reference is formed.
    CPile& Pile(int id)
    {
        CPile* pile = PileMgr::GetPile(id);
        EXPECT_NE(pile, nullptr);
        return *pile;
    }

    static int Sector(int x, int y) { return g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(x, y)); }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Entities run before the clock advances. From tick 0, three ticks run them at 0, 1
            // and 2 and leave the clock at 3.
            m_pMgr->LogicUpdate();
            ++m_pClock->m_uTick;
        }
    }

    std::unique_ptr<CGameInfoRecord> m_pClock;
    CMapObjectMgr* m_pMgr = nullptr;
    // The recorders are declared before the slots that point to them. Members are destroyed in
    // reverse order, so the slots are released while the recorders still exist.
    CRecordingEcoSectors m_Sectors;
    CRecordingStatistics m_Statistics;
    CRecordingBuildings m_Buildings;
    TScopedService<IEcoSectorService> m_SectorSlot{&m_Sectors};
    TScopedService<IStatistic> m_StatisticSlot{&m_Statistics};
    TScopedService<IBuildingService> m_BuildingSlot{&m_Buildings};
};
