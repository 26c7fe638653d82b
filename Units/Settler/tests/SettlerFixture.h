/*
 * Lets settler code run on a real map, entity table and job data while its neighbours are replaced
 * by recorders. The fixture's members put the recorders into the service slots; their methods
 * answer with simple values and write calls as lines of text into logs that a test can compare.
 * SetUp then builds the clock, world, players, map, job data and settler manager in that order,
 * and TearDown takes them down again. Between the two, a test moves time with Ticks and reads the
 * result from the settlers, the piles and the logs. Buildings and vehicles each pass through a
 * forwarding class that splits the calls between two services.
 */
#pragma once
// A small running world for the settler tests: a painted map with its
// tiling, a clock, the players, the entity table and position grid, the
// bundled job lists and settler values, frame counts and standing
// animations as our graphics sets give them, the real piles, and recording
// buildings, sectors, vehicles and session.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/tests/SettlerData.h"
#include "Pathing/tests/PathMapFixture.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/GameWorld.h"

// Frame counts of our settler sets: walking 12, check-in 8, work steps
// cycling 12, 20, 24, 8, 16, actions 8, 10, 14, dying 12, 14, 16, cheering 8.
class CSettlerFrameCounts final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int job) override
    {
        // Tested before the job ranges, so an override of 0 is returned as well; only a negative
        // value leaves the table below in force.
        if (m_iOverride >= 0)
            return m_iOverride;
        if (job >= 1 && job <= 60)
            return 12;
        // Takes jobs 61 to 120, and also 0 and below, which the range above lets through.
        if (job <= 120)
            return 8;
        static constexpr int WORK[5] = {12, 20, 24, 8, 16};
        static constexpr int ACT[3] = {8, 10, 14};
        // Smaller jobs have already returned, so the index cannot be negative. The five counts
        // repeat from job 121: 121 gives 12, 122 gives 20, 125 gives 16, 126 gives 12 again.
        if (job <= 241)
            return WORK[(job - 121) % 5];
        // The three counts repeat from job 242: 242 gives 8, 243 gives 10, 244 gives 14, and 307
        // gives 14, since 65 % 3 is 2.
        if (job <= 307)
            return ACT[(job - 242) % 3];
        // Two frames more for each job: 308 gives 12, 309 gives 14, 310 gives 16.
        if (job <= 310)
            return 12 + 2 * (job - 308);
        return 8;
    }
    // The override acts on settler jobs alone; this count and those below stay fixed.
    int GetVehicleFrameCount(int, int) override { return 8; }
    int GetAnimalFrameCount(int) override { return 8; }
    int GetBuildingFrameCount(int, int) override { return 8; }
    int GetDecoFirstSprite(int) override { return 1; }
    int GetDecoFrameCount(int) override { return 8; }
    int GetSet3FrameCount(int) override { return 8; }
    int GetEffectFrameCount(int) override { return 8; }
    // Every count, when 0 or more: a damaged table may answer 0.
    int m_iOverride = -1;
};

// Every type stands in its own animation (job define = type), as our sets say.
class CSettlerSprites final : public IGfxSpriteIndex
{
public:
    int GetFirstSpriteIndex(int people, int group) override
    {
        // People outside 0 to 3 have no row and skip the override. Groups share 64 columns, so an
        // override for group 6 also answers for group 70; without one, group 70 returns 70, not
        // the wrapped 6. The group has to be 0 or more to be a valid column.
        if (people >= 0 && people < 4 && m_aiOverride[people][group % 64] >= 0)
            return m_aiOverride[people][group % 64];
        return group;
    }
    // A value of 0 or more replaces the answer for its people and group; -1 means no override,
    // which is why the constructor must fill the table before its first use.
    int m_aiOverride[4][64];
    CSettlerSprites()
    {
        for (auto& row : m_aiOverride)
            for (int& v : row)
                v = -1;
    }
};

// What the working roles ask of the sectors' orders and conversions.
class CRecordingSectors
{
public:
    // Writes the text and three numbers parted by single blanks. A call with two numbers still
    // ends in the default, so ending the conversion of settler 31 in sector 2 reads "end
    // conversion 2 31 0".
    void Log(const char* what, int a, int b, int c = 0)
    {
        m_Log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    std::vector<std::string> m_Log;
};

// Keeps two logs: free settlers and amounts go to m_Log, while orders, conversions and AddSettler
// go to m_Sectors.m_Log. The order of calls is therefore kept within a log, but not between the
// two.
class CRecordingEco final : public CQuietEcoSectors
{
public:
    void EndSettlerConversion(int sector, int id) override { m_Sectors.Log("end conversion", sector, id); }
    // Reads what the test put into m_SoldierOrders, whatever the sector; a slot never set answers
    // 0. SetSoldierOrder only logs its value, so it does not change what is read here.
    int GetSoldierOrder(int, int slot) override { return m_SoldierOrders[slot]; }
    void SetSoldierOrder(int sector, int slot, int value) override { m_Sectors.Log("soldier order", sector, slot, value); }
    void ChangeSectorWorkerOrder(int sector, int type, int delta) override { m_Sectors.Log("production", sector, type, delta); }
    void ChangeSectorSpecialistOrder(int sector, int type, int delta) override { m_Sectors.Log("specialist", sector, type, delta); }
    void AddSettler(int sector, int type, int id) override { m_Sectors.Log("add", sector, type, id); }
    // Besides logging, sets the listed flag on the settler, so that settler code reading the flag
    // sees a settler that is in a sector's list. The line is logged even when the id is not that
    // of a settler; the flag is then left alone. The entity manager must exist by the time of the
    // call.
    void AddFreeSettler(int sector, int type, int id) override
    {
        m_Log.push_back("free " + std::to_string(sector) + " " + std::to_string(type) + " " + std::to_string(id));
        if (CSettler* s = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id)))
            s->SetStateFlags(SettlerFlag::SECTOR_LISTED);
    }
    // The counterpart of AddFreeSettler: clears the flag that was set there, so the two keep flag
    // and list in step.
    void RemoveFreeSettler(int sector, int id) override
    {
        m_Log.push_back("unfree " + std::to_string(sector) + " " + std::to_string(id));
        if (CSettler* s = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id)))
            s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
    }
    void ChangeSettlerAmount(int sector, int type, int delta) override
    {
        // The sum runs over all sectors, by type alone; the sector appears only in the log line.
        // Types that differ by 64 share a sum.
        m_aiAmount[type % 64] += delta;
        m_Log.push_back("amount " + std::to_string(sector) + " " + std::to_string(type) + " " + std::to_string(delta));
    }
    std::map<int, int> m_SoldierOrders;
    int m_aiAmount[64] = {};
    std::vector<std::string> m_Log;
    CRecordingSectors m_Sectors;
};

class CRecordingBuildings final : public CNullBuildingWorkService
{
public:
    void OnWorkerLost(int building, int settler) override { m_Log.push_back("lost " + std::to_string(building) + " " + std::to_string(settler)); }
    void AddInhabitant(int building, int settler) override { m_Log.push_back("inhabitant " + std::to_string(building) + " " + std::to_string(settler)); }
    void ActivateTrigger(int building, int trigger) override { m_Log.push_back("trigger " + std::to_string(building) + " " + std::to_string(trigger)); }
    // One flag position serves every building, so a test sets m_iFlag before the settler asks for
    // it.
    int32_t GetFlagPosition(int) override { return m_iFlag; }
    // Copies the spots a test entered for the building and returns how many were written. With
    // three spots and a capacity of 2 it writes two and returns 2; a building without an entry
    // returns 0 and leaves the positions untouched.
    int GetAttackSpots(int building, int32_t* positions, int capacity) override
    {
        const auto found = m_AttackSpots.find(building);
        int count = 0;
        // The check against end() has to come first, as found->second may be read only for an
        // entry that exists.
        for (; found != m_AttackSpots.end() && count < capacity && size_t(count) < found->second.size(); ++count)
            positions[count] = found->second[size_t(count)];
        return count;
    }
    void CheckLoadedSettlers() override {}
    int32_t m_iFlag = 0;
    std::map<int, std::vector<int32_t>> m_AttackSpots;
    std::vector<std::string> m_Log;
};

// The buildings' work port of the settlers' tests: the workers' and
// inhabitants' calls go to one part and the workplaces' and sites' to
// another, so that a fixture can watch either without losing the other.
class CBuildingParts final : public IBuildingWorkService
{
public:
    // Both services are borrowed, not owned. They must not be null, since calls are forwarded
    // without a check, and they must outlive this object.
    CBuildingParts(IBuildingWorkService* buildings, IBuildingWorkService* sites) : m_pBuildings(buildings), m_pSites(sites) {}

    void OnWorkerLost(int building, int settler) override { m_pBuildings->OnWorkerLost(building, settler); }
    void AddInhabitant(int building, int settler) override { m_pBuildings->AddInhabitant(building, settler); }
    void ActivateTrigger(int building, int trigger) override { m_pBuildings->ActivateTrigger(building, trigger); }
    int32_t GetFlagPosition(int building) override { return m_pBuildings->GetFlagPosition(building); }
    int GetAttackSpots(int building, int32_t* positions, int capacity) override
    {
        return m_pBuildings->GetAttackSpots(building, positions, capacity);
    }
    void CheckLoadedSettlers() override { m_pBuildings->CheckLoadedSettlers(); }

    // From here on calls go to the sites' service; those above go to the buildings' service.
    int GetBuildingRoleKind(int building) override { return m_pSites->GetBuildingRoleKind(building); }
    int32_t GetDoorPosition(int building) override { return m_pSites->GetDoorPosition(building); }
    bool GetWorkArea(int building, int32_t& centre, int& radius, int& workerType) override
    {
        return m_pSites->GetWorkArea(building, centre, radius, workerType);
    }
    bool OnWorkerArrived(int building, int settler) override { return m_pSites->OnWorkerArrived(building, settler); }
    int GetPileForGood(int building, int good) override { return m_pSites->GetPileForGood(building, good); }
    int GetCurrentProduct(int building) override { return m_pSites->GetCurrentProduct(building); }
    bool HasBuildingMaterial(int site) override { return m_pSites->HasBuildingMaterial(site); }
    void AddBuildProgress(int site, int units) override { m_pSites->AddBuildProgress(site, units); }
    void RemoveWorker(int site, int settler) override { m_pSites->RemoveWorker(site, settler); }
    bool GetNextBuilderPos(int site, int& x, int& y, int& direction) override { return m_pSites->GetNextBuilderPos(site, x, y, direction); }
    int GetDiggerSlot(int site) override { return m_pSites->GetDiggerSlot(site); }
    int GetDiggerCount(int site) override { return m_pSites->GetDiggerCount(site); }
    void OnDigStep(int site) override { m_pSites->OnDigStep(site); }
    void EndDigging(int site, int player) override { m_pSites->EndDigging(site, player); }
    uint8_t GetDiggerTarget(int player, int slot, int index) override { return m_pSites->GetDiggerTarget(player, slot, index); }
    void SetDiggerTarget(int player, int slot, int index, uint8_t height) override
    {
        m_pSites->SetDiggerTarget(player, slot, index, height);
    }

    // Public and not const, so a fixture can point one half at another service while the slot
    // keeps holding this same object.
    IBuildingWorkService* m_pBuildings;
    IBuildingWorkService* m_pSites;
};

class CRecordingVehicles : public CNullVehicleService
{
public:
    // Returns 0 for every vehicle, so a test recognises a new one by its log line and not by its
    // id.
    int AddVehicle(int x, int y, int player, int type) override
    {
        m_Log.push_back("vehicle " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(player) + " " + std::to_string(type));
        return 0;
    }
    int FindFerryShipNear(int, int) override { return 0; }
    int BoardPassenger(int, int, int) override { return 2; }
    bool IsFerryShip(int) override { return false; }
    void RemovePassenger(int, int) override {}
    void TakeDonkeyAboard(int, int) override {}
    std::vector<std::string> m_Log;
};

// The vehicles' port of the settlers' tests: the ferries' calls go to one
// part and the cargo's, the workshops' and the shots to another, so that a
// fixture can watch either or swap one without losing the other.
class CVehicleParts final : public IVehicleService
{
public:
    // The same arrangement as CBuildingParts: two borrowed services, neither null, both living
    // longer than this object.
    CVehicleParts(IVehicleService* ferries, IVehicleService* cargo) : m_pFerries(ferries), m_pCargo(cargo) {}

    // AddVehicle goes to the ferries' service, but StartVehicle further down goes to the cargo's;
    // a recorder put in as one half sees only its own of the two.
    int AddVehicle(int x, int y, int player, int type) override { return m_pFerries->AddVehicle(x, y, player, type); }
    int FindFerryShipNear(int x, int y) override { return m_pFerries->FindFerryShipNear(x, y); }
    int BoardPassenger(int ferry, int kind, int id) override { return m_pFerries->BoardPassenger(ferry, kind, id); }
    bool IsFerryShip(int vehicle) override { return m_pFerries->IsFerryShip(vehicle); }
    void RemovePassenger(int vehicle, int settler) override { m_pFerries->RemovePassenger(vehicle, settler); }
    void TakeDonkeyAboard(int cart, int donkey) override { m_pFerries->TakeDonkeyAboard(cart, donkey); }

    void Fire(int vehicle, int target, int position) override { m_pCargo->Fire(vehicle, target, position); }
    int32_t GetBoardingPosition(int vehicle, int kind, int id) override { return m_pCargo->GetBoardingPosition(vehicle, kind, id); }
    void AnnounceGood(int vehicle, int good, int n) override { m_pCargo->AnnounceGood(vehicle, good, n); }
    void CancelAnnouncedGood(int vehicle, int good, int n) override { m_pCargo->CancelAnnouncedGood(vehicle, good, n); }
    void ReceiveLoad(int vehicle, int good, int n) override { m_pCargo->ReceiveLoad(vehicle, good, n); }
    void AddPassenger(int vehicle, int settler) override { m_pCargo->AddPassenger(vehicle, settler); }
    void OnPassengerArrived(int vehicle, int settler) override { m_pCargo->OnPassengerArrived(vehicle, settler); }
    void AddConstructionGood(int vehicle, int good) override { m_pCargo->AddConstructionGood(vehicle, good); }
    bool CanPlaceVehicle(int x, int y, int type) override { return m_pCargo->CanPlaceVehicle(x, y, type); }
    int StartVehicle(int x, int y, int player, int type, int direction) override
    {
        return m_pCargo->StartVehicle(x, y, player, type, direction);
    }
    void DeleteVehicle(int id) override { m_pCargo->DeleteVehicle(id); }
    bool GetVehicle(int id, SVehicle& vehicle) override { return m_pCargo->GetVehicle(id, vehicle); }
    bool NeedsConstructionGood(int id, int good) override { return m_pCargo->NeedsConstructionGood(id, good); }
    int GetConstructionPercent(int id) override { return m_pCargo->GetConstructionPercent(id); }
    void GetCosts(int people, int type, int& boards, int& ironBars) override { m_pCargo->GetCosts(people, type, boards, ironBars); }

    IVehicleService* m_pFerries;
    IVehicleService* m_pCargo;
};

// Logs AI events, death animations and sounds in one list, so their order can be compared. Settler
// counts and combat activity are swallowed and leave no line.
class CRecordingSession final : public CNullGameSession
{
public:
    void OnAIEvent(int event, int player, int unit, int value) override
    {
        m_Log.push_back("ai " + std::to_string(event) + " " + std::to_string(player) + " " + std::to_string(unit) + " " + std::to_string(value));
    }
    void OnSettlerCountChanged(int, int, int) override {}
    // The last argument is left out of the line: animation 5 with sound 7 at (10, 12) for player 1
    // reads "die 5 7 10 12 1".
    void CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int) override
    {
        m_Log.push_back("die " + std::to_string(animation) + " " + std::to_string(sound) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(player));
    }
    void PlaySoundAtPosition(int sound, int, int) override { m_Log.push_back("sound " + std::to_string(sound)); }
    void SetCombatActivity() override {}
    std::vector<std::string> m_Log;
};

// GoogleTest makes a new object for each test, so logs and overrides start empty. The globals
// outlive that object, which is why SetUp sets them anew and TearDown has to clear up after
// itself.
class SettlerFixture : public testing::Test
{
protected:
    // Rows of the map, '1'/'2' owned by that player, '#' rock, '~' water.
    virtual std::vector<std::string> MapRows() const
    {
        // Each row has 64 columns, the width SetUp hands to CPathMap, and an override has to fit
        // it. Player 1 owns columns 0 to 15 of every row, player 2 columns 58 to 63 of the last
        // four, and the land between has no owner.
        return {
            "1111111111111111................................................",
            "1111111111111111................................................",
            "1111111111111111................................................",
            "1111111111111111................................................",
            "1111111111111111..........................................222222",
            "1111111111111111..........................................222222",
            "1111111111111111..........................................222222",
            "1111111111111111..........................................222222",
        };
    }

    // A world through its life cycle (the map-object manager with its
    // placeholders, the players), then the map, then the settlers' data
    // and manager.
    void SetUp() override
    {
        // The clock comes first because the world is given a pointer to it; the fixture remains
        // its owner.
        m_pClock = std::make_unique<CGameInfoRecord>();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), m_pClock.get());
        // The world's set-up installs the economy's sectors: these tests
        // record what the settlers ask of them instead.
        TServiceSlot<IEcoSectorService>::Install(&m_Eco);
        StartPlayers();
        m_pMap = std::make_unique<CPathMap>(64, MapRows());
        // Loads the job table and the settler values before the settler manager is built, and
        // leaves g_pJobInfoMgr pointing at the table.
        BuildJobData();
        m_pSettlers = std::make_unique<CSettlerMgr>();
        // A borrowed pointer to the world's manager, good only until CGameWorld::Destroy.
        m_pObjects = g_pMapObjectMgr;
    }

    // Gives a race to players 1 and 2 only and makes player 1 the local one. A test that needs
    // another race writes the record after SetUp.
    static void StartPlayers()
    {
        g_aPlayerRecords[1].m_iRace = 0;
        g_aPlayerRecords[2].m_iRace = 1;
        LocalPlayer = 1;
    }

    // The table is held in m_pJobs, as g_pJobInfoMgr is a plain pointer that does not keep it
    // alive.
    void BuildJobData() { m_pJobs = LoadBundledJobData(); }

    // Undoes SetUp from the end: the settler manager goes while job table, map and world still
    // stand, and the world goes last. The clock and the recorders are members, so they are still
    // there while the world is destroyed.
    void TearDown() override
    {
        m_pSettlers.reset();
        // Cleared before the table is dropped, so that the global never points at a deleted table.
        g_pJobInfoMgr = nullptr;
        m_pJobs.reset();
        m_pMap.reset();
        CGameWorld::Destroy();
        m_pObjects = nullptr;
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the update, so objects never see the starting tick again:
            // from tick 100, Ticks(40) runs updates at 101 to 140.
            ++m_pClock->m_uTick;
            m_pObjects->LogicUpdate();
        }
    }

    // Null when the entity is not a settler, so a test that expects one to be gone or replaced can
    // compare with nullptr.
    CSettler* Settler(int id) const { return dynamic_cast<CSettler*>(m_pObjects->GetEntity(id)); }

    // A storage pile of the good on the cell, as a building's piles are.
    static CPile* NewPile(int x, int y, int good, int amount)
    {
        return PileMgr::GetPile(g_cPileMgr.CreatePile(x, y, good, amount, PileKind::STORAGE, 0, 0, 0, 0));
    }
    // The goods of the good lying on the cell's pile, 0 for none.
    static int LyingAt(int x, int y, int good)
    {
        const CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(x, y));
        // A pile of another good counts as 0, just like a cell without a pile.
        return pile != nullptr && pile->GetGood() == good ? pile->GetAmount() : 0;
    }
    // The goods of the good dropped on the ground (heaps that may lie
    // anywhere) within two cells of (x, y): a settler's own cell is taken,
    // so what it drops lands beside it.
    static int DroppedAround(int x, int y, int good)
    {
        int goods = 0;
        // Walks the 25 cells of the square around (x, y); the hex distance then drops those more
        // than two steps away. Only piles of kind ANYWHERE count, so a storage pile made by
        // NewPile nearby does not disturb the sum.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(x + dx, y + dy));
                if (GetHexDistance(dx, dy) <= 2 && pile != nullptr && pile->GetRoleKind() == PileKind::ANYWHERE && pile->GetGood() == good)
                    goods += pile->GetAmount();
            }
        return goods;
    }
    // The goods of the good lying anywhere on the map.
    static int Lying(int good)
    {
        // Sums LyingAt over the whole map and so takes piles of every kind, storage included,
        // unlike DroppedAround. A test can use it to check that carrying and dropping neither lose
        // nor create goods.
        int goods = 0;
        for (int y = 0; y < g_WorldManager.GetHeight(); ++y)
            for (int x = 0; x < g_WorldManager.GetWidth(); ++x)
                goods += LyingAt(x, y, good);
        return goods;
    }

    // The recorders stand before the slots that take their addresses. Members are built in this
    // order and destroyed in reverse, so a recorder exists before its slot and outlives it; moving
    // one below its slot would break that.
    CSettlerFrameCounts m_Frames;
    CSettlerSprites m_Sprites;
    CRecordingEco m_Eco;
    CRecordingBuildings m_Buildings;
    CRecordingVehicles m_Vehicles;
    CRecordingSession m_Session;
    TScopedService<IGfxFrameCounts> m_FramesSlot{&m_Frames};
    TScopedService<IGfxSpriteIndex> m_SpritesSlot{&m_Sprites};
    TScopedService<IEcoSectorService> m_EcoSlot{&m_Eco};
    // The sites' half starts as the null service. A fixture that needs workplaces sets m_pSites,
    // and m_Buildings goes on recording workers and inhabitants.
    CBuildingParts m_BuildingParts{&m_Buildings, &IBuildingWorkService::Null()};
    TScopedService<IBuildingWorkService> m_BuildingsSlot{&m_BuildingParts};
    // Likewise, only the ferries' half records at first; the cargo's half is the null service
    // until a fixture sets m_pCargo.
    CVehicleParts m_VehicleParts{&m_Vehicles, &IVehicleService::Null()};
    TScopedService<IVehicleService> m_VehiclesSlot{&m_VehicleParts};
    TScopedService<IGameSession> m_SessionSlot{&m_Session};
    std::unique_ptr<CGameInfoRecord> m_pClock;
    std::unique_ptr<CPathMap> m_pMap;
    CMapObjectMgr* m_pObjects = nullptr;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
};
