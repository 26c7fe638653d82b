#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Building/BuildingCommands.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Building/tests/RoleStreamFields.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "economy/StorageAreaPiles.h"

namespace
{
constexpr int STORAGEAREA = 34;
constexpr int BOARD = 7;
constexpr int STONE = 32;
constexpr int STORAGE_PILES = 6;  // the storage area's pile list in the bundled data

using TPlace = std::tuple<int, int, int>;      // sector, building, pile
using TPile = std::tuple<int, int, int, int>;  // sector, building, pile, good
using TGood = std::tuple<int, int, int>;       // sector, building, good

// The sectors' storage lists as the economy keeps them: each entry once,
// a second add of an entry refused and counted.
class CStorageLists : public CRecordingSector
{
public:
    bool AddFreeStoragePlace(int s, int b, int p) override { return Add(m_Places, {s, b, p}); }
    bool RemoveFreeStoragePlace(int s, int b, int p) override { return m_Places.erase({s, b, p}) != 0; }
    bool AddStoragePile(int s, int b, int p, int g) override { return Add(m_Piles, {s, b, p, g}); }
    bool RemoveStoragePile(int s, int b, int p, int g) override { return m_Piles.erase({s, b, p, g}) != 0; }
    bool AddStorageGood(int s, int b, int g) override { return Add(m_Goods, {s, b, g}); }
    bool RemoveStorageGood(int s, int b, int g) override { return m_Goods.erase({s, b, g}) != 0; }

    void Clear()
    {
        m_Places.clear();
        m_Piles.clear();
        m_Goods.clear();
        m_iTwice = 0;
    }

    std::set<TPlace> m_Places;
    std::set<TPile> m_Piles;
    std::set<TGood> m_Goods;
    int m_iTwice = 0;

private:
    template <class T>
    bool Add(std::set<T>& set, const T& entry)
    {
        // Sector 0 is no sector: the economy has no list there.
        if (std::get<0>(entry) <= 0)
            return false;
        if (set.insert(entry).second)
            return true;
        ++m_iTwice;
        return false;
    }
};

class StorageBuildingRoleTest : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        Listen();
    }

    void TearDown() override
    {
        BuildingTestFixture::TearDown();
        TServiceSlot<IEcoSectorService>::Install(&m_Sector);
    }

    // The storage's piles reach the real buildings, the buildings the lists.
    void Listen()
    {
        TServiceSlot<IEcoSectorService>::Install(&m_Lists);
        m_Towers.m_pBuildings = &GetBuildingWorldServices();
    }

    CBuilding& AddStorage(int x = CX - 8, int y = CY)
    {
        m_iStorage = GetBuildingMgr().AddBuilding(x, y, 1, STORAGEAREA, false);
        return *GetBuilding(m_iStorage);
    }
    CBuilding& Storage() { return *GetBuilding(m_iStorage); }
    CStorageBuildingRole& Role() { return *CStorageBuildingRole::Of(m_iStorage); }
    CPile& Pile(int i) { return *PileMgr::GetPile(Role().GetPiles()[size_t(i)]); }
    static int State(const CPile& pile) { return static_cast<const CTradePileRole*>(pile.GetRole())->GetState(); }
    int SectorOfStorage() { return Storage().GetEcoSectorId(); }

    // What the economy does when it gives a pile of the good a free place.
    int AssignPlace(int good)
    {
        const int place = GetFreeStoragePile(m_iStorage);
        const CPile* pile = PileMgr::GetPile(place);
        const int sector = pile ? pile->GetCellSector() : 0;
        if (pile && m_Lists.RemoveFreeStoragePlace(sector, m_iStorage, place))
        {
            m_Lists.AddStoragePile(sector, m_iStorage, place, good);
            ReserveStoragePile(m_iStorage, place, good);
        }
        return place;
    }

    // The entries the storage must hold in the lists: its free places and
    // piles where they lie (or where a test moved them), its accepted goods
    // in the goods' sector while it works.
    void ExpectRegistered(const std::map<int, int>& moved = {}, int goodsSector = 0)
    {
        std::set<TPlace> places;
        std::set<TPile> piles;
        std::set<TGood> goods;
        for (uint16_t id : Role().GetPiles())
        {
            const CPile* pile = PileMgr::GetPile(id);
            ASSERT_NE(pile, nullptr);
            const auto it = moved.find(id);
            const int sector = it != moved.end() ? it->second : pile->GetCellSector();
            if (State(*pile) == CTradePileRole::FREE)
                places.insert({sector, m_iStorage, id});
            else
                piles.insert({sector, m_iStorage, id, pile->GetGood()});
        }
        if (Storage().HasStateFlags(BuildingFlag::WORK))
            for (int good = 1; good <= 37; ++good)
                if (Role().IsGoodStored(good))
                    goods.insert({goodsSector ? goodsSector : SectorOfStorage(), m_iStorage, good});
        EXPECT_EQ(Of(m_Lists.m_Places), places);
        EXPECT_EQ(Of(m_Lists.m_Piles), piles);
        EXPECT_EQ(Of(m_Lists.m_Goods), goods);
        EXPECT_EQ(m_Lists.m_iTwice, 0);
    }

    // The entries of the storage under test.
    template <class T>
    std::set<T> Of(const std::set<T>& entries) const
    {
        std::set<T> own;
        for (const T& e : entries)
            if (std::get<1>(e) == m_iStorage)
                own.insert(e);
        return own;
    }

    // The piles and buildings stored and loaded into a fresh world.
    void SaveAndLoad()
    {
        const std::string piles = g_cPileMgr.StoreText();
        const std::string buildings = GetBuildingMgr().StoreBuildingsText();
        const std::vector<uint8_t> digger = GetBuildingMgr().StoreDiggerBytes();
        CGameWorld::Destroy();
        m_bWorld = false;
        m_Towers.m_Towers.clear();
        BuildWorld(m_sSource);
        Listen();
        m_Lists.Clear();
        g_cPileMgr.LoadText(piles.data(), piles.size());
        GetBuildingMgr().LoadChunks(buildings.data(), buildings.size(), digger.data(), digger.size());
    }

    static int GoodsOnMap(int good)
    {
        int goods = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
            if (const CPile* pile = PileMgr::GetPile(id); pile && !pile->IsKilled() && pile->GetGood() == good)
                goods += pile->GetAmount();
        return goods;
    }

    CStorageLists m_Lists;
    int m_iStorage = 0;
};
}  // namespace

// After every step the sectors hold exactly the storage's entries, each once.
TEST_F(StorageBuildingRoleTest, RegistrationFollowsTheStorageStepByStep)
{
    std::map<int, int> moved;
    int goodsSector = 0;
    int kept = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a new storage accepts nothing",
         [&] {
             AddStorage();
             ASSERT_EQ(Role().GetPiles().size(), size_t(STORAGE_PILES));
             EXPECT_EQ(m_Lists.m_Places.size(), size_t(STORAGE_PILES));
             EXPECT_TRUE(m_Lists.m_Goods.empty());
         }},
        {"stopped", [&] { Role().ToggleWork(Storage()); }},
        {"a good switched on while stopped",
         [&] {
             EXPECT_TRUE(CBuildingCommands::SetGoodStored(Storage(), BOARD, true));
             EXPECT_TRUE(m_Lists.m_Goods.empty());
         }},
        {"working again registers the good",
         [&] {
             Role().ToggleWork(Storage());
             EXPECT_EQ(m_Lists.m_Goods.size(), 1u);
         }},
        {"a delivery",
         [&] {
             const int place = AssignPlace(BOARD);
             ASSERT_EQ(place, Role().GetPiles()[0]);
             EXPECT_EQ(State(Pile(0)), CTradePileRole::STORAGE_RESERVED);
             Pile(0).AddGoods(3);
             EXPECT_EQ(Pile(0).GetGood(), BOARD);
         }},
        {"goods taken until the pile is empty",
         [&] {
             for (int i = 0; i < 3; ++i)
                 Pile(0).TakeGoods(1);
             EXPECT_EQ(State(Pile(0)), CTradePileRole::FREE);
             EXPECT_EQ(Pile(0).GetGood(), 0);
             EXPECT_EQ(m_Lists.m_Places.size(), size_t(STORAGE_PILES));
         }},
        {"a good switched off with goods lying and an empty reserved place",
         [&] {
             AssignPlace(BOARD);
             Pile(0).AddGoods(2);
             AssignPlace(BOARD);
             ASSERT_EQ(State(Pile(1)), CTradePileRole::STORAGE_RESERVED);
             // A board on its way there (the building stands in for the carrier).
             ASSERT_TRUE(Pile(1).RequestDelivery(m_iStorage));
             EXPECT_TRUE(CBuildingCommands::SetGoodStored(Storage(), BOARD, false));
             EXPECT_EQ(Pile(1).GetAnnounced(), 0);
             EXPECT_EQ(Pile(1).GetRequestCount(), 0);
             EXPECT_EQ(State(Pile(1)), CTradePileRole::FREE);
             EXPECT_EQ(Pile(1).GetGood(), 0);
             EXPECT_EQ(Pile(0).GetGood(), BOARD);
             EXPECT_EQ(Pile(0).GetAmount(), 2);
             kept = Role().GetPiles()[0];
         }},
        {"a good switched off with no goods lying",
         [&] {
             CBuildingCommands::SetGoodStored(Storage(), STONE, true);
             AssignPlace(STONE);
             EXPECT_TRUE(CBuildingCommands::SetGoodStored(Storage(), STONE, false));
             EXPECT_EQ(State(Pile(1)), CTradePileRole::FREE);
         }},
        {"one pile changes sector",
         [&] {
             CBuildingCommands::SetGoodStored(Storage(), STONE, true);
             const int from = Pile(2).GetCellSector();
             goodsSector = from + 100;
             moved[Role().GetPiles()[2]] = goodsSector;
             Pile(2).ChangeEcoSector(from, goodsSector);
             EXPECT_EQ(Role().GetGoodsSector(), goodsSector);
         }},
        {"saved and loaded",
         [&] {
             SaveAndLoad();
             moved.clear();
             goodsSector = 0;
             EXPECT_TRUE(Role().IsGoodStored(STONE));
             EXPECT_EQ(Pile(0).GetAmount(), 2);
         }},
    };
    for (const auto& [name, step] : steps)
    {
        SCOPED_TRACE(name);
        step();
        ExpectRegistered(moved, goodsSector);
    }

    // Crushed: nothing of it stays listed, its goods stay on the map beside
    // the half of its building material that a crushed building leaves.
    const int boards = GoodsOnMap(BOARD) + Storage().GetInfo().m_byBoards / 2;
    Storage().Crush();
    EXPECT_TRUE(m_Lists.m_Places.empty());
    EXPECT_TRUE(m_Lists.m_Piles.empty());
    EXPECT_TRUE(m_Lists.m_Goods.empty());
    const CPile* left = PileMgr::GetPile(kept);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetRoleKind(), PileKind::ANYWHERE);
    EXPECT_EQ(left->GetAmount(), 2);
    EXPECT_EQ(GoodsOnMap(BOARD), boards);
}

// A storage stopped before saving accepts nothing after loading, until it
// works again; a working one offers its goods again.
TEST_F(StorageBuildingRoleTest, LoadingEqualsGoingOnForStoppedAndWorkingStorages)
{
    AddStorage(CX - 8, CY);
    const int stopped = m_iStorage;
    CBuildingCommands::SetGoodStored(Storage(), BOARD, true);
    Role().ToggleWork(Storage());
    AddStorage(CX + 8, CY);
    const int working = m_iStorage;
    CBuildingCommands::SetGoodStored(Storage(), STONE, true);
    const std::set<TGood> before = m_Lists.m_Goods;
    ASSERT_EQ(before.size(), 1u);

    SaveAndLoad();
    EXPECT_EQ(m_Lists.m_Goods, before);
    EXPECT_EQ(m_Lists.m_Places.size(), size_t(2 * STORAGE_PILES));
    for (int id : {stopped, working})
    {
        m_iStorage = id;
        ExpectRegistered();
    }
    m_iStorage = stopped;
    Role().ToggleWork(Storage());
    EXPECT_TRUE(m_Lists.m_Goods.count({SectorOfStorage(), stopped, BOARD}));
}

// Command 5044 carries any 16-bit good: only 1..37 change a flag, and no
// combination of on, off, stopped and working hangs or touches the lists
// for a refused good.
TEST_F(StorageBuildingRoleTest, SetGoodStoredAcceptsOnlyGoodsOneToThirtySeven)
{
    AddStorage();
    struct SCase
    {
        int m_iGood;
        bool m_bAccepted;
    };
    const SCase cases[] = {{0, false}, {1, true}, {37, true}, {38, false}, {65535, false}};
    for (const bool working : {true, false})
    {
        if (Storage().HasStateFlags(BuildingFlag::WORK) != working)
            Role().ToggleWork(Storage());
        for (const SCase& c : cases)
        {
            for (const bool on : {true, false})
            {
                SCOPED_TRACE("good " + std::to_string(c.m_iGood) + (on ? " on" : " off") +
                             (working ? " working" : " stopped"));
                const auto goods = m_Lists.m_Goods;
                const auto places = m_Lists.m_Places;
                EXPECT_EQ(CBuildingCommands::SetGoodStored(Storage(), c.m_iGood, on), c.m_bAccepted);
                if (!c.m_bAccepted)
                {
                    EXPECT_EQ(m_Lists.m_Goods, goods);
                    EXPECT_EQ(m_Lists.m_Places, places);
                    EXPECT_FALSE(Role().IsGoodStored(c.m_iGood));
                    continue;
                }
                EXPECT_EQ(Role().IsGoodStored(c.m_iGood), on);
                EXPECT_EQ(m_Lists.m_Goods.count({SectorOfStorage(), m_iStorage, c.m_iGood}), on && working ? 1u : 0u);
                ExpectRegistered();
            }
        }
    }
}

TEST_F(StorageBuildingRoleTest, PlacesAndSpaceForAGood)
{
    AddStorage();
    CStorageBuildingRole& role = Role();
    // Piles 0 and 1 hold stone; pile 2 boards, 5 lying and 1 announced.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(AssignPlace(i < 2 ? STONE : BOARD), role.GetPiles()[size_t(i)]);
    Pile(0).AddGoods(8);
    Pile(2).AddGoods(5);
    Pile(2).AddAnnouncement();
    EXPECT_EQ(role.GetFreeSpaceForGood(BOARD), 3 * 8 + 2);
    EXPECT_EQ(role.GetFreeSpaceForGood(STONE), 3 * 8 + 8);
    EXPECT_EQ(role.GetFreePileId(), role.GetPiles()[3]);
    // A free place has good 0 and no goods, yet is never an empty pile of good 0.
    EXPECT_EQ(role.FindEmptyPileOfGood(0), 0);

    // The first pile of the good with room for one more; a free place or a
    // good outside the flags never.
    EXPECT_EQ(role.GetPileForGood(STONE), role.GetPiles()[1]);
    EXPECT_EQ(role.GetPileForGood(BOARD), role.GetPiles()[2]);
    Pile(2).AddGoods(2);  // 7 lying, 1 announced: full
    EXPECT_EQ(role.GetPileForGood(BOARD), 0);
    EXPECT_EQ(role.GetPileForGood(0), 0);
    EXPECT_EQ(role.GetPileForGood(38), 0);
    EXPECT_EQ(role.GetPileForGood(-1), 0);

    // Only the storage's own piles can be reserved.
    EXPECT_FALSE(role.ReservePileForGood(BOARD, 9999));
    EXPECT_FALSE(role.ReleaseEmptyPile(role.GetPiles()[0]));  // goods lie on it
    EXPECT_EQ(State(Pile(0)), CTradePileRole::STORAGE_RESERVED);
}

namespace
{
// The role's stream split into the tokens of the text stream.
std::vector<std::string> Tokens(const CStorageBuildingRole& role)
{
    CPersistOutStream out;
    role.Store(out);
    std::istringstream in(out.str());
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

// A stream of the tokens without the class id, with the role's own part
// (version, next good, the constant, flags, piles) replaced.
std::string WithOwnPart(const std::vector<std::string>& tokens, size_t ownTokens, const std::string& own)
{
    std::string text;
    for (size_t i = 1; i + ownTokens < tokens.size(); ++i)
        text += tokens[i] + " ";
    return text + own;
}
}  // namespace

// Every field of a storage's stream comes back from a load or its changed
// value is refused.
TEST_F(StorageBuildingRoleTest, EveryStoredFieldComesBackOrIsRefused)
{
    AddStorage();
    CBuildingCommands::SetGoodStored(Storage(), BOARD, true);
    // The own part: its version, the next good, a constant read and dropped,
    // the flags, the piles.
    const size_t own = Tokens(Role()).size() - (4 + 38 + 1 + STORAGE_PILES);
    EXPECT_EQ(RoleStreamFields::FieldsThatDoNotComeBack(Role(), HouseKind::STORAGE, Storage(), {0, own, own + 2}),
              std::vector<std::string>{});
}

TEST_F(StorageBuildingRoleTest, TheStreamKeepsThirtyEightFlagsAndRefusesOtherVersions)
{
    AddStorage();
    CBuildingCommands::SetGoodStored(Storage(), BOARD, true);
    const std::vector<std::string> tokens = Tokens(Role());
    const size_t own = 4 + 38 + 1 + STORAGE_PILES;
    ASSERT_GT(tokens.size(), own);
    EXPECT_EQ(tokens[tokens.size() - own], "1");
    EXPECT_EQ(tokens[tokens.size() - own + 3], "38");

    const auto load = [&](const std::string& part) {
        CPersistInStream in(WithOwnPart(tokens, own, part));
        return CStorageBuildingRole(in);
    };
    // Forty flags: the first 38 count, the two beyond are read and dropped.
    std::string forty = "1 5 1 40 ";
    for (int i = 0; i < 40; ++i)
        forty += (i == 3 || i == 39 ? "1 " : "0 ");
    const CStorageBuildingRole many = load(forty + "2 11 12 ");
    EXPECT_EQ(many.GetNextGood(), 5);
    EXPECT_TRUE(many.IsGoodStored(3));
    EXPECT_FALSE(many.IsGoodStored(37));
    EXPECT_EQ(many.GetPiles(), (std::vector<uint16_t>{11, 12}));
    // Ten flags: the rest stay 0.
    const CStorageBuildingRole few = load("1 0 1 10 0 0 0 0 0 0 0 1 0 1 0 ");
    EXPECT_TRUE(few.IsGoodStored(7));
    EXPECT_TRUE(few.IsGoodStored(9));
    EXPECT_FALSE(few.IsGoodStored(BOARD + 1));
    EXPECT_TRUE(few.GetPiles().empty());
    // Another version, more piles than a building has, or a cut stream.
    EXPECT_THROW(load("2 0 1 0 0 "), CKZInvalidMapException);
    EXPECT_THROW(load("0 0 1 0 0 "), CKZInvalidMapException);
    EXPECT_THROW(load("1 0 1 0 11 1 2 3 4 5 6 7 8 9 10 11 "), CKZInvalidMapException);
    EXPECT_ANY_THROW(load("1 0 1 38 0 0 "));

    // The stored text loads back to the same text.
    std::string stored;
    for (size_t i = tokens.size() - own; i < tokens.size(); ++i)
        stored += tokens[i] + " ";
    CPersistOutStream again;
    load(stored).Store(again);
    CPersistOutStream first;
    Role().Store(first);
    EXPECT_EQ(again.str(), first.str());
}

// The dialog shows the piles' goods; the side bar every good's flag.
TEST_F(StorageBuildingRoleTest, DialogAndSideBarRecords)
{
    AddStorage();
    CBuildingCommands::SetGoodStored(Storage(), BOARD, true);
    AssignPlace(BOARD);
    Pile(0).AddGoods(4);
    Role().FillDialogInfo(Storage(), true);
    ASSERT_EQ(m_Dialogs.m_Storages.size(), 1u);
    const auto& [info, refresh] = m_Dialogs.m_Storages[0];
    EXPECT_TRUE(refresh);
    EXPECT_EQ(info.m_iKind, 6);
    EXPECT_EQ(info.m_byBuildingType, STORAGEAREA);
    EXPECT_EQ(info.m_byOccupied, 0);
    EXPECT_EQ(info.m_byStopButton, 1);
    EXPECT_EQ(info.m_byWorking, 1);
    EXPECT_EQ(info.m_byFinished, 1);
    EXPECT_EQ(info.m_aPiles[0], (SInfoPair{BOARD, 4}));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(info.m_aPiles[i], (SInfoPair{0, 0}));

    // The local player's selected storage shows its side bar again on a change.
    Storage().SetStateFlags(BuildingFlag::SELECTED);
    CBuildingCommands::SetGoodStored(Storage(), STONE, true);
    ASSERT_EQ(m_Dialogs.m_StorageBars.size(), 1u);
    const CStorageSideBarInfo& bar = m_Dialogs.m_StorageBars[0].first;
    EXPECT_EQ(bar.m_iKind, 15);
    for (int good = 0; good < 38; ++good)
        EXPECT_EQ(bar.m_aGoods[good], (SInfoPair{uint8_t(good), uint8_t(good == BOARD || good == STONE)}));
    // Another player's storage is not shown.
    LocalPlayer = 2;
    CBuildingCommands::SetGoodStored(Storage(), STONE, false);
    EXPECT_EQ(m_Dialogs.m_StorageBars.size(), 1u);
}

// Drawing a selected storage and its piles changes nothing that is saved.
TEST_F(StorageBuildingRoleTest, DrawingChangesNothingSaved)
{
    AddStorage();
    CBuildingCommands::SetGoodStored(Storage(), BOARD, true);
    AssignPlace(BOARD);
    Pile(0).AddGoods(3);
    Storage().SetStateFlags(BuildingFlag::SELECTED);
    const std::string buildings = GetBuildingMgr().StoreBuildingsText();
    const std::string piles = g_cPileMgr.StoreText();
    const size_t dialogs = m_Dialogs.m_Storages.size();
    for (int pass = 0; pass < 2; ++pass)
    {
        ++m_pClock->m_uTick;
        Storage().GetDrawInfo();
        Storage().UpdateAnimationSlots();
        for (uint16_t id : Role().GetPiles())
            PileMgr::GetPile(id)->GetDrawInfo();
    }
    m_pClock->m_uTick -= 2;
    EXPECT_EQ(GetBuildingMgr().StoreBuildingsText(), buildings);
    EXPECT_EQ(g_cPileMgr.StoreText(), piles);
    EXPECT_EQ(m_Dialogs.m_Storages.size(), dialogs) << "drawing filled the dialog";
}
