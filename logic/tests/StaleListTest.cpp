// Objects killed while they are listed, every persistent class at once: a
// class of the persistent class table either has a case that kills one of
// its objects in a running game and asks every list, count and grid of the
// world for its id, or a row saying why it lives on no list. A class added
// to the table without a row fails the test.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldObjects/Animal/AnimalInfo.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/PersistentClassList.h"
#include "logic/tests/GameFixture.h"

namespace
{
constexpr int GOODS = 38;         // goods 0..37 of a sector's pile lists
constexpr int SETTLER_TYPES = 67;  // settler types of a sector's free lists

class StaleListTest : public GameFixture
{
protected:
    // Homestead with its one player a Maya: the jaguars of that people
    // roam the map's woods.
    void StartMayaHomestead()
    {
        std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/Homestead.txt");
        std::stringstream source;
        for (std::string line; std::getline(in, line);)
            source << (line.rfind("player 1 roman", 0) == 0 ? "player 1 maya" + line.substr(14) : line) << "\n";
        StartGame(WriteTestMap("homestead_maya", source.str()));
    }

    // A ship of the people's player 1 on the sea between the two islands,
    // killed while it heads its list: the list, the count and the ship
    // grid let it go.
    void KillShip(const char* people, int type)
    {
        std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/TwoIslands.txt");
        std::stringstream source;
        for (std::string line; std::getline(in, line);)
            source << (line.rfind("player 1 maya", 0) == 0 ? std::string("player 1 ") + people + line.substr(13) : line)
                   << "\n";
        StartGame(WriteTestMap(std::string("islands_") + people, source.str()));
        CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
        const int ship = vehicles.AddVehicle(64, 64, 1, type, 0, false);
        ASSERT_GT(ship, 0);
        ASSERT_EQ(vehicles.GetListHead(1, type), ship);
        ASSERT_TRUE(g_ShipGrid.IsShipRegistered(PackMapPos(64, 64)));
        const int made = vehicles.GetCount(1, type, CVehicleMgr::MADE_COMPLETE);
        vehicles.DeleteVehicle(ship);
        EXPECT_EQ(vehicles.GetListHead(1, type), 0);
        EXPECT_EQ(vehicles.GetCount(1, type, CVehicleMgr::MADE_COMPLETE), made - 1);
        EXPECT_FALSE(g_ShipGrid.IsShipRegistered(PackMapPos(64, 64)));
        ExpectForgotten(ship);
    }

    // Every list of entity ids the sectors, the settler manager and the
    // building manager keep: where the id stands in one.
    static std::vector<std::string> ListsHolding(int id)
    {
        std::vector<std::string> found;
        const auto walk = [&](int head, const std::string& name) {
            for (int at = head, steps = 0; at != 0 && steps < ENTITY_TABLE_SIZE; ++steps)
            {
                if (at == id)
                    found.push_back(name);
                const auto* entity = dynamic_cast<const IAnimatedEntity*>(g_pMapObjectMgr->GetEntity(at));
                if (!entity)
                    break;
                at = entity->m_awAnimWords[1];
            }
        };
        for (int sector = 1; sector <= g_ESMgr.GetHighestId(); ++sector)
        {
            const CEcoSector* s = g_ESMgr.GetSector(sector);
            if (!s)
                continue;
            for (int good = 0; good < GOODS; ++good)
                walk(s->GetFirstPileOfGood(good), "sector " + std::to_string(sector) + " piles of good " + std::to_string(good));
            for (int type = 0; type < SETTLER_TYPES; ++type)
                walk(s->GetFirstFreeSettler(type), "sector " + std::to_string(sector) + " free settlers of type " + std::to_string(type));
        }
        for (int player = 1; player <= 8; ++player)
            for (int type = 0; type < SETTLER_TYPES; ++type)
                walk(Service<IGameSession>().GetFirstFreeSettler(type, player),
                     "free settlers of player " + std::to_string(player) + " type " + std::to_string(type));
        for (int player = 0; player <= 8; ++player)
            for (int type = 0; type < 80; ++type)
                walk(GetBuildingMgr().GetFirstBuildingId(player, type),
                     "buildings of player " + std::to_string(player) + " type " + std::to_string(type));
        return found;
    }

    // Every layer cell that names the id.
    static std::vector<int> CellsHolding(int id)
    {
        std::vector<int> cells;
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (g_WorldManager.GetStaticObjectId(cell) == id || g_WorldManager.GetMovingEntityId(cell) == id)
                cells.push_back(cell);
        return cells;
    }

    // The killed object's id is gone from the table once the update ring
    // has come round to delete it, and nothing of the world names it.
    void ExpectForgotten(int id)
    {
        for (int i = 0; i <= CMapObjectMgr::RING_SIZE; ++i)
            Tick();
        EXPECT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);
        EXPECT_EQ(ListsHolding(id), std::vector<std::string>{});
        EXPECT_EQ(CellsHolding(id), std::vector<int>{});
    }

    // A war machine of the people on Homestead, killed while on its list.
    void KillWarMachine(int people)
    {
        StartGame(BundledMapPath("Homestead"));
        g_aPlayerRecords[1].m_iRace = people;
        CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
        const int machine = vehicles.AddVehicle(40, 40, 1, VEHICLE_WARMACHINE, 0, false);
        ASSERT_GT(machine, 0);
        ASSERT_EQ(vehicles.GetListHead(1, VEHICLE_WARMACHINE), machine);
        vehicles.DeleteVehicle(machine);
        EXPECT_EQ(vehicles.GetListHead(1, VEHICLE_WARMACHINE), 0);
        EXPECT_EQ(vehicles.GetCount(1, VEHICLE_WARMACHINE, CVehicleMgr::MADE_COMPLETE), 0);
        ExpectForgotten(machine);
    }
};

struct SKindCase
{
    const char* m_pClass;
    // Kills one listed object in a running game and checks what it left;
    // none for a class whose objects live on no list of ids.
    std::function<void()> m_Run;
    const char* m_pNoList = nullptr;  // why the class is on no list
};
}  // namespace

TEST_F(StaleListTest, AKilledObjectLeavesEveryListCountAndGrid)
{
    const std::vector<SKindCase> cases = {
        {"CPile",
         [this] {
             StartGame(BundledMapPath("Homestead"));
             const int pile = g_WorldManager.GetPileAt(26, 38);  // the boards, listed in their sector
             ASSERT_NE(pile, 0);
             ASSERT_FALSE(ListsHolding(pile).empty());
             const int piles = g_cPileMgr.GetPileCount();
             EXPECT_EQ(g_cPileMgr.DeletePile(pile), 1);
             EXPECT_EQ(g_cPileMgr.GetPileCount(), piles - 1);
             ExpectForgotten(pile);
             // A pile of another good that takes the id joins its own
             // good's list, never the boards' list of the old one.
             const int next = g_cPileMgr.CreatePile(40, 40, 32, 2, PileKind::ANYWHERE, 0, 0, 0, 0);
             ASSERT_GT(next, 0);
             for (const std::string& list : ListsHolding(next))
                 EXPECT_EQ(list.find("of good 7"), std::string::npos) << list;
         }},
        {"CSettler",
         [this] {
             StartGame(BundledMapPath("Homestead"));
             const int carrier = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(22, 24));
             ASSERT_NE(carrier, 0);
             ASSERT_FALSE(ListsHolding(carrier).empty()) << "a free carrier";
             g_pSettlerMgr->KillSettler(carrier);
             ExpectForgotten(carrier);
         }},
        {"CBuilding",
         [this] {
             StartGame(BundledMapPath("Homestead"));
             constexpr int EYECATCHER = 64;
             const int site = GetBuildingMgr().AddBuilding(32, 32, 1, EYECATCHER, true);
             ASSERT_GT(site, 0);
             ASSERT_FALSE(ListsHolding(site).empty());
             GetBuilding(site)->Crush();
             EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(1, EYECATCHER, 2), 0);
             ExpectForgotten(site);
         }},
        {"CCart",
         [this] {
             StartGame(BundledMapPath("Homestead"));
             CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
             const int cart = vehicles.AddVehicle(40, 40, 1, VEHICLE_CART, 0, false);
             ASSERT_GT(cart, 0);
             ASSERT_EQ(vehicles.GetListHead(1, VEHICLE_CART), cart);
             const int made = vehicles.GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_COMPLETE);
             vehicles.DeleteVehicle(cart);
             EXPECT_EQ(vehicles.GetListHead(1, VEHICLE_CART), 0);
             EXPECT_EQ(vehicles.GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_COMPLETE), made - 1);
             ExpectForgotten(cart);
         }},
        {"CTransportShip", [this] { KillShip("maya", VEHICLE_TRANSPORTSHIP); }},
        {"CFerryShip", [this] { KillShip("maya", VEHICLE_FERRY); }},
        {"CRomanWarShip", [this] { KillShip("roman", VEHICLE_WARSHIP); }},
        {"CVikingWarShip", [this] { KillShip("viking", VEHICLE_WARSHIP); }},
        {"CMayaWarShip", [this] { KillShip("maya", VEHICLE_WARSHIP); }},
        {"CWarShip", {}, "made by no people: the manager makes the people's war ships"},
        {"CRomanCatapult", [this] { KillWarMachine(0); }},
        {"CVikingCatapult", [this] { KillWarMachine(1); }},
        {"CMayaCatapult", [this] { KillWarMachine(2); }},
        {"CLandAnimal",
         [this] {
             StartMayaHomestead();
             const SAnimalInfo* jaguar = g_cAnimalMgr.GetAnimalInfo(AnimalType::JAGUAR);
             ASSERT_NE(jaguar, nullptr);
             ASSERT_EQ(jaguar->m_iRace, 2);
             // Removed by the manager and killed by any other way alike: the
             // people's count, the non-huntable count and the total go down.
             for (const bool byManager : {true, false})
             {
                 SCOPED_TRACE(byManager ? "removed by the manager" : "killed");
                 const int living = jaguar->m_iLivingCount;
                 const int total = g_cAnimalMgr.GetTotal();
                 const int nonHuntable = g_cAnimalMgr.GetNonHuntable();
                 const int animal = g_cAnimalMgr.AddAnimal(12, 50, AnimalType::JAGUAR);
                 ASSERT_GT(animal, 0);
                 EXPECT_EQ(jaguar->m_iLivingCount, living + 1);
                 if (byManager)
                     g_cAnimalMgr.RemoveAnimal(animal);
                 else
                     g_pMapObjectMgr->KillEntity(animal, 0);
                 EXPECT_EQ(jaguar->m_iLivingCount, living);
                 EXPECT_EQ(g_cAnimalMgr.GetTotal(), total);
                 EXPECT_EQ(g_cAnimalMgr.GetNonHuntable(), nonHuntable);
                 ExpectForgotten(animal);
             }
         }},
        // The decorations stand on the static-object layer only, which the
        // decoration tests check for each kind; the rest are parts of other
        // objects (roles, priorities, tasks, events) or of the sector table.
        {"CPlant", {}, "a decoration: on its cells only"},
        {"CStone", {}, "a decoration: on its cells only"},
        {"CTree", {}, "a decoration: on its cells only"},
        {"CShadowHerb", {}, "a decoration: on its cells only"},
        {"CDecoObject", {}, "a decoration: on its cells only"},
        {"CMushroom", {}, "a decoration: on its cells only"},
        {"CHive", {}, "a decoration: on its cells only"},
        {"CEcoSector", {}, "in the sector table by its id, not on a list of entity ids"},
        {"CEntityTask", {}, "part of a job list"},
        {"CTowerSoldier", {}, "a settler's role: lives inside its settler"},
        {"CEntityEvent", {}, "part of an entity's event queue"},
        {"CGoodTransportPriority", {}, "part of a sector"},
        {"CBuildingSupplyPriority", {}, "part of a sector"},
    };
    std::map<std::string, const SKindCase*> byClass;
    for (const SKindCase& c : cases)
        byClass[c.m_pClass] = &c;
    std::set<std::string> inTable;
    for (const CPersistence::SClassEntry& entry : GetPersistentClassList())
    {
        const std::string name(entry.m_Name);
        inTable.insert(name);
        // Roles live inside their settler, building or pile; classes not
        // built yet have nothing to kill.
        if (!entry.m_pIdVariable || (name.size() > 4 && name.compare(name.size() - 4, 4, "Role") == 0))
            continue;
        EXPECT_TRUE(byClass.count(name)) << name << " has no row: kill one while listed, or say why it is on no list";
    }
    for (const SKindCase& c : cases)
    {
        SCOPED_TRACE(c.m_pClass);
        EXPECT_TRUE(inTable.count(c.m_pClass)) << "a row for a class the table does not hold";
        EXPECT_NE(bool(c.m_Run), c.m_pNoList != nullptr) << "a row either kills or says why not";
        if (!c.m_Run)
            continue;
        c.m_Run();
        EndGame();
    }
}
