// The vehicles' chunk in a running game of the small test map: saved and
// loaded, the carts come back with their lists, counters and cells, and
// the chunk reads back byte for byte; damaged chunks leave no vehicle.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/tests/StreamFields.h"
#include "Units/Vehicle/Catapult.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
constexpr uint16_t VEHICLE_CHUNK[] = {166};

class VehicleChunkTest : public RoundTripFixture
{
protected:
    static CVehicleMgr& Manager() { return CVehicleMgr::GetInstance(); }
    static std::vector<int> Carts(int player)
    {
        std::vector<int> ids;
        for (int id = Manager().GetListHead(player, VEHICLE_CART); id != 0;)
        {
            ids.push_back(id);
            const auto* cart = dynamic_cast<const CCart*>(g_pMapObjectMgr->GetEntity(id));
            if (!cart)
                break;
            id = cart->GetListNext();
        }
        return ids;
    }
    static std::string StoredVehicles()
    {
        std::ostringstream text;
        Manager().Store(text);
        return text.str();
    }
};

TEST_F(VehicleChunkTest, CartsComeBackFromTheSavedGame)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
    const int first = Manager().AddVehicle(30, 20, 1, VEHICLE_CART, 1, false);
    const int second = Manager().AddVehicle(36, 20, 1, VEHICLE_CART, 4, false);
    const int site = Manager().AddVehicle(30, 28, 1, VEHICLE_CART, 0, true);
    const int killed = Manager().AddVehicle(36, 28, 1, VEHICLE_CART, 0, false);
    ASSERT_TRUE(first && second && site && killed);
    Manager().DeleteVehicle(killed);
    for (int i = 0; i < 40; ++i)
        Tick();
    const std::vector<int> carts = Carts(1);
    ASSERT_EQ(carts.size(), 3u);
    const int complete = Manager().GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_COMPLETE);
    const int building = Manager().GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_UNDER_CONSTRUCTION);
    const SChunkBytes before = StoredChunks(VEHICLE_CHUNK);

    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    EXPECT_EQ(Carts(1), carts);
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_COMPLETE), complete);
    EXPECT_EQ(Manager().GetCount(1, VEHICLE_CART, CVehicleMgr::MADE_UNDER_CONSTRUCTION), building);
    const auto* cart = dynamic_cast<const CCart*>(g_pMapObjectMgr->GetEntity(second));
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetX(), 36);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(36, 20)), second);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(killed), nullptr);
    EXPECT_EQ(StoredChunks(VEHICLE_CHUNK), before);
    // The loaded cart knows its marks: they go with it when it moves.
    auto* moving = dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(second));
    moving->ReleaseCells(moving->GetPosition());
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(36 + g_acDirDx[d], 20 + g_acDirDy[d])), 0);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(36, 20)), 0);
}

TEST_F(VehicleChunkTest, DamagedChunkIsRefusedAndLeavesNoVehicle)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
    const int a = Manager().AddVehicle(30, 20, 1, VEHICLE_CART, 1, false);
    const int b = Manager().AddVehicle(36, 20, 1, VEHICLE_CART, 4, false);
    ASSERT_TRUE(a && b);
    const std::string whole = StoredVehicles();
    std::ostringstream cartB;
    g_pMapObjectMgr->GetEntity(b)->Store(cartB);
    Manager().DeleteVehicle(a);
    Manager().DeleteVehicle(b);
    for (int i = 0; i < 40; ++i)
        Tick();
    ASSERT_EQ(StoredVehicles(), " 1  0 ");
    // A settler's class where a vehicle stands.
    std::string settlerClass = whole;
    const std::string cartClass = " " + std::to_string(CCart::s_uClassID) + " ";
    const size_t secondClass = whole.find(cartB.str().substr(0, 40));
    ASSERT_NE(secondClass, std::string::npos);
    settlerClass.replace(secondClass, cartClass.size(), " " + std::to_string(CSettler::s_uClassID) + " ");
    struct SCase
    {
        const char* pszName;
        std::string text;
    };
    const SCase cases[] = {
        {"version 2", " 2 " + whole.substr(3)},
        {"a count beyond the vehicles", " 1  3 " + whole.substr(6)},
        {"truncated in the second cart", whole.substr(0, whole.size() - 20)},
        {"a settler's class", settlerClass},
    };
    for (const SCase& c : cases)
    {
        std::istringstream in(c.text);
        EXPECT_THROW(Manager().Load(in), CKZInvalidMapException) << c.pszName;
        EXPECT_EQ(g_pMapObjectMgr->GetEntity(a), nullptr) << c.pszName;
        EXPECT_EQ(g_pMapObjectMgr->GetEntity(b), nullptr) << c.pszName;
        EXPECT_EQ(StoredVehicles(), " 1  0 ") << c.pszName;
    }
    std::istringstream in(whole);
    Manager().Load(in);
    EXPECT_EQ(Carts(1).size(), 2u);
}
// Every stored field of a cart with goods aboard and of a war machine with
// ammunition comes back from a load or its changed value is refused. Each
// changed stream is read as the chunk reads its vehicles, through the
// class registry, into a world without vehicles.
TEST_F(VehicleChunkTest, EveryStoredFieldOfEachVehicleComesBackOrIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TestSmall")));
    const int cart = Manager().AddVehicle(30, 20, 1, VEHICLE_CART, 1, false);
    const int machine = Manager().AddVehicle(36, 28, 1, VEHICLE_WARMACHINE, 0, false);
    ASSERT_TRUE(cart && machine);
    auto* catapult = dynamic_cast<CCatapult*>(g_pMapObjectMgr->GetEntity(machine));
    ASSERT_NE(catapult, nullptr);
    catapult->AddAmmunition(5);
    for (int i = 0; i < 5; ++i)
        Tick();
    // The format stores a few fields twice or as constants. In the vehicle
    // part (from token 45): the command flag (59) is the program's shared
    // one, written 0; the sub-step is the moving entity's (21) once more
    // (70), the later one read wins; the cart keeps a copy of the
    // construction counts, values and percent divisor (60-69) at 87-96,
    // read and dropped, and its record count (107) is a constant.
    std::map<size_t, size_t> copies = {{70, 21}};
    std::map<size_t, size_t> cartCopies = copies;
    for (size_t k = 0; k < 10; ++k)
        cartCopies[60 + k] = 87 + k;
    struct SStored
    {
        const char* m_pWhat;
        int m_iId;
        std::set<size_t> m_Skip;
        std::map<size_t, size_t> m_Copies;
        std::vector<std::pair<size_t, std::string>> m_Anchors;  // where the layout puts known values
        std::string m_Text;
    };
    std::vector<SStored> stored = {
        {"cart", cart, {0, 59, 107}, cartCopies, {{47, "2"}, {53, "8"}, {107, "12"}, {108, "6"}}, {}},
        {"war machine", machine, {0, 59}, copies, {{47, "2"}, {53, "8"}, {55, "5"}}, {}},
    };
    for (SStored& s : stored)
    {
        std::ostringstream text;
        g_pMapObjectMgr->GetEntity(s.m_iId)->Store(text);
        s.m_Text = text.str();
        const std::vector<std::string> tokens = StreamFields::Split(s.m_Text);
        for (const auto& [index, value] : s.m_Anchors)
            ASSERT_TRUE(index < tokens.size() && tokens[index] == value) << s.m_pWhat << ": the layout moved at " << index;
    }
    Manager().DeleteVehicle(cart);
    Manager().DeleteVehicle(machine);
    for (int i = 0; i < 40; ++i)
        Tick();
    ASSERT_EQ(g_pMapObjectMgr->GetEntity(cart), nullptr);
    for (const SStored& s : stored)
    {
        SCOPED_TRACE(s.m_pWhat);
        const auto loadAndStore = [](std::istream& in) {
            const std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
            if (!dynamic_cast<const CVehicle*>(loaded.get()))
                throw CKZInvalidMapException();
            std::ostringstream again;
            loaded->Store(again);
            return again.str();
        };
        EXPECT_EQ(StreamFields::FieldsThatDoNotComeBack(s.m_Text, s.m_Skip, loadAndStore, s.m_Copies),
                  std::vector<std::string>{});
    }
}
}  // namespace
