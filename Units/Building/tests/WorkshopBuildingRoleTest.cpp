#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "WorldCore/IVehicleService.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Building/tests/MilitaryFixture.h"
#include "Units/Building/tests/RoleStreamFields.h"
#include "WorldObjects/Pile/Pile.h"

namespace
{
constexpr int VEHICLE_HALL = 23;
constexpr int CARRIER = 1;

// The vehicles the workshop starts: each one stands where it was made,
// needs what the test says, and can be replaced by another under its id.
class CTestVehicles final : public CNullVehicleService
{
public:
    bool CanPlaceVehicle(int, int, int) override { return m_bFree; }
    int StartVehicle(int x, int y, int player, int type, int direction) override
    {
        const int id = m_iNextId++;
        m_Vehicles[id] = {player, type, int32_t(PackMapPos(x, y)), true};
        m_Started.push_back(type);
        m_Directions.push_back(direction);
        return id;
    }
    void DeleteVehicle(int id) override
    {
        m_Deleted.push_back(id);
        m_Vehicles.erase(id);
    }
    bool GetVehicle(int id, SVehicle& vehicle) override
    {
        const auto it = m_Vehicles.find(id);
        if (it == m_Vehicles.end())
            return false;
        vehicle = it->second;
        return true;
    }
    bool NeedsConstructionGood(int id, int good) override { return m_Vehicles.count(id) && m_Needs.count(good); }
    int GetConstructionPercent(int) override { return 40; }
    void GetCosts(int, int type, int& boards, int& ironBars) override
    {
        boards = type + 1;
        ironBars = type;
    }

    std::map<int, SVehicle> m_Vehicles;
    std::vector<int> m_Started;
    std::vector<int> m_Directions;
    std::vector<int> m_Deleted;
    std::map<int, bool> m_Needs;
    bool m_bFree = true;
    int m_iNextId = 3000;
};

class WorkshopBuildingRoleTest : public MilitaryFixture
{
protected:
    int AddHall()
    {
        const int id = GetBuildingMgr().AddBuilding(CX + 8, CY + 2, 1, VEHICLE_HALL, false);
        EXPECT_NE(id, 0);
        m_iWorker = Settlers().CreateSettler(CX - 6, CY - 6, 1, CARRIER, 0);
        Role(id).OnWorkerArrived(B(id), m_iWorker);
        // Past the production delay: the hall works from here on.
        for (int i = 0; i < 40; ++i)
            Role(id).LogicUpdate(B(id));
        m_Vehicles.m_Started.clear();
        return id;
    }
    static CWorkshopBuildingRole& Role(int id) { return *dynamic_cast<CWorkshopBuildingRole*>(B(id).GetRole()); }
    // The hall's vehicle is complete: it leaves the workshop's hands.
    void Complete(int id)
    {
        m_Vehicles.m_Vehicles[Role(id).GetVehicle()].m_bUnderConstruction = false;
        Role(id).LogicUpdate(B(id));
    }

    // The worker's material jobs posted to it: (list, vehicle).
    std::vector<std::pair<int, int>> Jobs() const
    {
        std::vector<std::pair<int, int>> jobs;
        for (const CEntityEvent& e : S(m_iWorker)->GetEvents())
            if (e.m_iType == SettlerEvent::RUN_LIST_FOR_TARGET)
                jobs.push_back({e.m_aiArgs[2], e.m_aiArgs[3]});
        return jobs;
    }

    CTestVehicles m_Vehicles;
    TScopedService<IVehicleService> m_VehicleSlot{&m_Vehicles};
    int m_iWorker = 0;
};
}  // namespace

// Orders change by the amount up to 99; 100 is endless and stays so; 0
// clears; types the building does not build change nothing.
TEST_F(WorkshopBuildingRoleTest, OrdersSaturateAndKeepToTheBuildingsTypes)
{
    const int id = AddHall();
    CWorkshopBuildingRole& role = Role(id);
    struct SStep
    {
        int m_iType;
        int m_iAmount;
        int m_iOrder;  // the type's order after the step
    };
    const SStep steps[] = {
        {4, 97, 97}, {4, 5, 99}, {4, -200, 0}, {4, 3, 3}, {4, 100, 100}, {4, -5, 100}, {4, 0, 0},
        {5, INT32_MAX, 99}, {5, INT32_MIN, 0}, {1, 3, 0}, {3, 3, 0}, {0, 3, 0}, {6, 3, 0},
    };
    for (const SStep& s : steps)
    {
        role.ChangeVehicleOrder(B(id), s.m_iType, s.m_iAmount);
        EXPECT_EQ(role.GetOrder(s.m_iType), s.m_iOrder) << s.m_iType << " " << s.m_iAmount;
    }
    EXPECT_TRUE(CWorkshopBuildingRole::BuildsVehicleType(31, 1));
    EXPECT_FALSE(CWorkshopBuildingRole::BuildsVehicleType(31, 4));
}

// The types take turns from the one after the last started; an endless
// order is never spent; nothing starts while the working place is taken.
TEST_F(WorkshopBuildingRoleTest, VehiclesStartRoundRobin)
{
    const int id = AddHall();
    CWorkshopBuildingRole& role = Role(id);
    role.ChangeVehicleOrder(B(id), 4, 2);
    role.ChangeVehicleOrder(B(id), 5, 100);
    m_Vehicles.m_bFree = false;
    role.LogicUpdate(B(id));
    EXPECT_TRUE(m_Vehicles.m_Started.empty());
    EXPECT_EQ(role.GetOrder(4), 2) << "no order is spent on a taken place";
    m_Vehicles.m_bFree = true;
    for (int i = 0; i < 5; ++i)
    {
        role.LogicUpdate(B(id));
        ASSERT_NE(role.GetVehicle(), 0);
        Complete(id);
        EXPECT_EQ(role.GetVehicle(), 0);
    }
    // The carts' turn passed while the place was taken.
    EXPECT_EQ(m_Vehicles.m_Started, (std::vector<int>{5, 4, 5, 4, 5}));
    EXPECT_EQ(role.GetOrder(4), 0);
    EXPECT_EQ(role.GetOrder(5), 100);
    EXPECT_EQ(m_Vehicles.m_Directions[0], 2);
}

// The worker is sent with a material while the vehicle needs one that lies
// unreserved on its pile; without it the vehicle waits.
TEST_F(WorkshopBuildingRoleTest, TheWorkerCarriesOnlyWhatTheVehicleNeeds)
{
    const int id = AddHall();
    CWorkshopBuildingRole& role = Role(id);
    role.ChangeVehicleOrder(B(id), 4, 1);
    role.LogicUpdate(B(id));
    const int vehicle = role.GetVehicle();
    ASSERT_NE(vehicle, 0);
    const int good = B(id).GetInfo().m_aPile[0].m_byGood;
    m_Vehicles.m_Needs[good] = true;
    role.LogicUpdate(B(id));
    EXPECT_TRUE(Jobs().empty()) << "nothing lies on the pile: the vehicle waits";
    PileMgr::GetPile(role.GetPileForGood(good))->AddGoods(1);
    role.LogicUpdate(B(id));
    const int list = B(id).GetInfo().m_AnimLists.empty() ? 0 : B(id).GetInfo().m_AnimLists[0];
    EXPECT_EQ(Jobs(), (std::vector<std::pair<int, int>>{{list, vehicle}}));
    EXPECT_EQ(role.GetVehicle(), vehicle);
}

// Cancelling deletes the workshop's own vehicle; once its id names another
// vehicle (a reused id) nothing is deleted and the workshop forgets it.
TEST_F(WorkshopBuildingRoleTest, CancelDeletesOnlyTheWorkshopsOwnVehicle)
{
    const int id = AddHall();
    CWorkshopBuildingRole& role = Role(id);
    role.ChangeVehicleOrder(B(id), 4, 2);
    role.LogicUpdate(B(id));
    const int first = role.GetVehicle();
    ASSERT_NE(first, 0);
    role.CancelVehicle(B(id));
    EXPECT_EQ(m_Vehicles.m_Deleted, std::vector<int>{first});
    EXPECT_EQ(role.GetVehicle(), 0);
    EXPECT_EQ(role.GetOrder(4), 1) << "the spent order is not given back";
    ASSERT_EQ(m_Game.m_Effects.size(), 1u);
    EXPECT_EQ(m_Game.m_Effects[0], EBuildingEffect::CRUSH_SMALL);

    // The vehicle was lost and its id went to another vehicle: the owner's
    // own elsewhere, or another player's on the working place.
    const int32_t place = B(id).GetWorkAreaPos();
    for (const IVehicleService::SVehicle reused :
         {IVehicleService::SVehicle{1, 4, int32_t(PackMapPos(5, 5)), true}, IVehicleService::SVehicle{2, 4, place, true}})
    {
        role.ChangeVehicleOrder(B(id), 4, 1);
        role.LogicUpdate(B(id));
        const int second = role.GetVehicle();
        ASSERT_NE(second, 0);
        m_Vehicles.m_Vehicles[second] = reused;
        CVehicleProductionInfo record;
        role.FillVehicleProductionInfo(B(id), record);
        EXPECT_EQ(record.m_iVehicleType, 0);
        role.CancelVehicle(B(id));
        EXPECT_EQ(m_Vehicles.m_Deleted, std::vector<int>{first});
        EXPECT_EQ(role.GetVehicle(), 0);
        m_Vehicles.m_Vehicles.erase(second);
    }
}

// The side bar of the hall: carts and catapults with their orders and
// costs, then type 0; the dialog the piles and the vehicle's progress.
TEST_F(WorkshopBuildingRoleTest, SideBarAndDialogRecords)
{
    const int id = AddHall();
    CWorkshopBuildingRole& role = Role(id);
    role.ChangeVehicleOrder(B(id), 5, 7);
    CAddVehicleBarInfo bar;
    role.FillSideBarInfo(B(id), bar);
    EXPECT_EQ(bar.m_iKind, 17);
    const int expected[3][4] = {{4, 0, 5, 4}, {5, 7, 6, 5}, {0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(bar.m_aEntries[i].m_cVehicleType, expected[i][0]) << i;
        EXPECT_EQ(bar.m_aEntries[i].m_cOrders, expected[i][1]) << i;
        EXPECT_EQ(bar.m_aEntries[i].m_cBoards, expected[i][2]) << i;
        EXPECT_EQ(bar.m_aEntries[i].m_cIronBars, expected[i][3]) << i;
    }
    role.LogicUpdate(B(id));
    CVehicleProductionInfo record;
    role.FillVehicleProductionInfo(B(id), record);
    EXPECT_EQ(record.m_iKind, 9);
    EXPECT_EQ(record.m_iVehicleType, 5);
    EXPECT_EQ(record.m_iProgress, 40);
    EXPECT_EQ(record.m_byOccupied, 1);
    EXPECT_EQ(record.m_aPiles[0].m_byGood, B(id).GetInfo().m_aPile[0].m_byGood);
}

// The stream keeps orders, cursor, type, vehicle and piles; another
// version and damaged values are refused.
// Every field of a hall's stream, with an order and a vehicle begun,
// comes back from a load or its changed value is refused.
TEST_F(WorkshopBuildingRoleTest, EveryStoredFieldComesBackOrIsRefused)
{
    const int id = AddHall();
    Role(id).ChangeVehicleOrder(B(id), 4, 3);
    Role(id).LogicUpdate(B(id));
    EXPECT_EQ(RoleStreamFields::FieldsThatDoNotComeBack(Role(id), 5, B(id), {0}), std::vector<std::string>{});
}

TEST_F(WorkshopBuildingRoleTest, StreamRoundTripAndDamage)
{
    const int id = AddHall();
    Role(id).ChangeVehicleOrder(B(id), 4, 3);
    Role(id).LogicUpdate(B(id));
    std::ostringstream out;
    Role(id).Store(out);
    const std::string text = out.str();
    auto load = [](const std::string& s) {
        std::istringstream in(s);
        return GetBuildingMgr().LoadBuildingRole(in, 5);
    };
    {
        const auto loaded = load(text);
        std::ostringstream again;
        loaded->Store(again);
        EXPECT_EQ(again.str(), text);
        EXPECT_NO_THROW(loaded->CheckLoaded(B(id)));
        EXPECT_EQ(dynamic_cast<CWorkshopBuildingRole&>(*loaded).GetOrder(4), 2);
    }
    std::vector<std::string> tokens;
    std::istringstream split(text);
    for (std::string t; split >> t;)
        tokens.push_back(t);
    const size_t piles = B(id).GetInfo().m_byPileNumber;
    const size_t own = tokens.size() - (5 + 1 + piles + 1 + 5);
    ASSERT_EQ(tokens[own], "1");
    auto join = [](const std::vector<std::string>& t) {
        std::string s;
        for (const std::string& x : t)
            s += x + " ";
        return s;
    };
    struct SDamage
    {
        size_t m_uToken;
        const char* m_pValue;
    };
    for (const SDamage& d : {SDamage{own, "0"}, SDamage{own, "2"}, SDamage{own + 1, "5"}, SDamage{own + 2, "6"},
                             SDamage{tokens.size() - 1, "101"}})
    {
        std::vector<std::string> t = tokens;
        t[d.m_uToken] = d.m_pValue;
        EXPECT_THROW(load(join(t)), CKZInvalidMapException) << d.m_uToken << " " << d.m_pValue;
    }
    // A ship type in a hall does not fit the building.
    std::vector<std::string> t = tokens;
    t[own + 2] = "1";
    EXPECT_THROW(load(join(t))->CheckLoaded(B(id)), CKZInvalidMapException);
    // Orders beyond the fifth are read and left.
    t = tokens;
    t[tokens.size() - 6] = "6";
    t.push_back("7");
    EXPECT_EQ(dynamic_cast<CWorkshopBuildingRole&>(*load(join(t))).GetOrder(4), 2);
}
