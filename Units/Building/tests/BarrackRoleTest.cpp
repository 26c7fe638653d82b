#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "Units/Building/BarrackRole.h"
#include "Units/Building/tests/MilitaryFixture.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldObjects/Pile/Pile.h"

namespace
{
constexpr int BARRACKS = 24;
constexpr int CARRIER = 1;
// Goods of the barracks' piles.
constexpr int ARMOR = 3;
constexpr int BATTLEAXE = 5;
constexpr int BOW = 8;
constexpr int GOLDBAR = 14;
constexpr int SWORD = 34;
// Order slots: swordsmen 0..2, bowmen 3..5, third kind 6..8, squad leader 9.
constexpr int SWORD_1 = 0;
constexpr int BOW_1 = 3;
constexpr int BOW_2 = 4;
constexpr int THIRD_1 = 6;
constexpr int SQUAD = 9;

class BarrackRoleTest : public MilitaryFixture
{
protected:
    int AddBarracks(int player = 1)
    {
        const int id = GetBuildingMgr().AddBuilding(CX + 8, CY + 2, player, BARRACKS, false);
        EXPECT_NE(id, 0);
        return id;
    }
    static CBarrackRole& Role(int id) { return *dynamic_cast<CBarrackRole*>(B(id).GetRole()); }
    void Supply(int id, int good, int amount)
    {
        CPile* pile = PileMgr::GetPile(Role(id).GetPileForGood(good));
        ASSERT_NE(pile, nullptr) << good;
        pile->AddGoods(amount);
    }
    // A free carrier for each recruit the sector is asked for.
    void AddCarriers(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Sector.m_FreeCarriers.push_back(Settlers().CreateSettler(CX - 6 + i, CY - 6, 1, CARRIER, 0));
        m_Sector.m_iCarriersAboveReserve = count;
    }
    std::vector<int> Recruited() const
    {
        std::vector<int> types;
        for (const auto& c : m_Sector.m_Conversions)
            types.push_back(c.second);
        return types;
    }
};
}  // namespace

TEST_F(BarrackRoleTest, InitMakesOnePilePerDataEntry)
{
    struct SPeople
    {
        int m_iPlayer;
        std::vector<int> m_Goods;
    };
    const SPeople peoples[] = {{1, {SWORD, BOW, ARMOR, GOLDBAR}}, {2, {SWORD, BOW, BATTLEAXE, ARMOR, GOLDBAR}}};
    for (const SPeople& p : peoples)
    {
        const int id = GetBuildingMgr().AddBuilding(CX + 8, CY + 2 + 12 * (p.m_iPlayer - 1), p.m_iPlayer, BARRACKS, false);
        ASSERT_NE(id, 0);
        const CBarrackRole& role = Role(id);
        EXPECT_EQ(role.GetRoleKind(), 11);
        EXPECT_EQ(role.GetKindRotation(), 2);
        std::vector<int> goods;
        for (uint16_t pile : role.GetPiles())
        {
            ASSERT_NE(PileMgr::GetPile(pile), nullptr);
            goods.push_back(PileMgr::GetPile(pile)->GetGood());
            EXPECT_EQ(PileMgr::GetPile(pile)->GetBuilding(), id);
        }
        EXPECT_EQ(goods, p.m_Goods);
    }
}

// The recruit with the highest level comes first; among equal levels the
// kind after the one recruited last; an entry without its goods is passed.
TEST_F(BarrackRoleTest, RecruitOrderLevelFirstThenKindRotation)
{
    struct SCase
    {
        const char* m_pName;
        std::map<int, int> m_Orders;
        std::map<int, int> m_Goods;
        int m_iUpdates;
        std::vector<int> m_Expected;
    };
    const SCase cases[] = {
        {"a level 2 bowman before a level 1 swordsman", {{SWORD_1, 1}, {BOW_2, 1}}, {{SWORD, 1}, {BOW, 1}, {GOLDBAR, 1}}, 2,
         {33, 29}},
        {"without its gold bar the bowman waits", {{SWORD_1, 1}, {BOW_2, 1}}, {{SWORD, 1}, {BOW, 1}}, 2, {29}},
        {"swordsman, bowman, medic, swordsman", {{SWORD_1, 3}, {BOW_1, 3}, {THIRD_1, 3}}, {{SWORD, 6}, {BOW, 3}}, 4,
         {29, 32, 35, 29}},
        {"the squad leader takes armour and three gold bars", {{SQUAD, 1}, {SWORD_1, 1}},
         {{SWORD, 2}, {ARMOR, 1}, {GOLDBAR, 3}}, 2, {44, 29}},
        {"two gold bars are too few for the squad leader", {{SQUAD, 1}, {SWORD_1, 1}},
         {{SWORD, 2}, {ARMOR, 1}, {GOLDBAR, 2}}, 2, {29}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        Restart();
        const int id = AddBarracks();
        for (const auto& [good, amount] : c.m_Goods)
            Supply(id, good, amount);
        m_Sector.m_SoldierOrders = c.m_Orders;
        AddCarriers(c.m_iUpdates);
        for (int i = 0; i < c.m_iUpdates; ++i)
            Role(id).LogicUpdate(B(id));
        EXPECT_EQ(Recruited(), c.m_Expected);
    }
}

// Each recruit reserves its goods for its carrier, posts the carrier its
// walk to the barracks and lowers the order; 100 stays 100.
TEST_F(BarrackRoleTest, ARecruitBooksItsGoodsAndLowersTheOrder)
{
    const int id = AddBarracks();
    Supply(id, BOW, 2);
    Supply(id, GOLDBAR, 1);
    m_Sector.m_SoldierOrders = {{BOW_2, 2}, {BOW_1, 100}};
    AddCarriers(2);
    const int carrier = m_Sector.m_FreeCarriers.front();
    Role(id).LogicUpdate(B(id));
    EXPECT_EQ(m_Sector.m_SoldierOrders[BOW_2], 1);
    const CPile* bows = PileMgr::GetPile(Role(id).GetPileForGood(BOW));
    const CPile* gold = PileMgr::GetPile(Role(id).GetPileForGood(GOLDBAR));
    EXPECT_EQ(bows->GetReserved(), 1);
    EXPECT_EQ(gold->GetReserved(), 1);
    EXPECT_TRUE(B(id).GetInhabitants().Contains(carrier));
    EXPECT_EQ(Role(id).GetKindRotation(), 1);
    // No gold left: the next recruit is the endless level-1 order.
    Role(id).LogicUpdate(B(id));
    EXPECT_EQ(Recruited(), (std::vector<int>{33, 32}));
    EXPECT_EQ(m_Sector.m_SoldierOrders[BOW_1], 100);
    EXPECT_EQ(bows->GetReserved(), 2);
}

// Without carriers above the reserve the owner is warned and nothing is
// booked; without any order the rotation starts over; a stopped barracks
// and one whose flag has no sector recruit nothing.
TEST_F(BarrackRoleTest, NothingIsBookedWithoutCarriersWorkOrSector)
{
    const int id = AddBarracks();
    Supply(id, SWORD, 3);
    m_Sector.m_SoldierOrders = {{SWORD_1, 3}};
    Role(id).LogicUpdate(B(id));
    EXPECT_TRUE(m_Sector.m_Conversions.empty());
    EXPECT_EQ(std::count(m_Game.m_Warnings.begin(), m_Game.m_Warnings.end(), 1796), 1);
    EXPECT_EQ(PileMgr::GetPile(Role(id).GetPileForGood(SWORD))->GetReserved(), 0);

    AddCarriers(1);
    B(id).ClearStateFlags(BuildingFlag::WORK);
    Role(id).LogicUpdate(B(id));
    EXPECT_TRUE(m_Sector.m_Conversions.empty());
    B(id).SetStateFlags(BuildingFlag::WORK);
    Role(id).LogicUpdate(B(id));
    EXPECT_EQ(Recruited(), std::vector<int>{29});
    EXPECT_EQ(Role(id).GetKindRotation(), 0);
    m_Sector.m_SoldierOrders.clear();
    Role(id).LogicUpdate(B(id));
    EXPECT_EQ(Role(id).GetKindRotation(), 2);
}

// The stream keeps the rotation and the piles; another version, a
// rotation past the third kind, or a pile list that does not fit the
// building (more piles than its record, one pile twice) is refused.
TEST_F(BarrackRoleTest, StreamRoundTripAndDamage)
{
    const int id = AddBarracks();
    std::ostringstream out;
    Role(id).Store(out);
    const std::string text = out.str();
    {
        std::istringstream in(text);
        const auto loaded = GetBuildingMgr().LoadBuildingRole(in, 11);
        std::ostringstream again;
        loaded->Store(again);
        EXPECT_EQ(again.str(), text);
        EXPECT_NO_THROW(loaded->CheckLoaded(B(id)));
    }
    std::vector<std::string> tokens;
    std::istringstream split(text);
    for (std::string t; split >> t;)
        tokens.push_back(t);
    const size_t own = tokens.size() - 7;  // version, rotation, count, four piles
    ASSERT_EQ(tokens[own], "3");
    auto load = [&](const std::vector<std::string>& t) {
        std::string s;
        for (const std::string& x : t)
            s += x + " ";
        std::istringstream in(s);
        return GetBuildingMgr().LoadBuildingRole(in, 11);
    };
    for (const char* version : {"2", "4"})
    {
        std::vector<std::string> t = tokens;
        t[own] = version;
        EXPECT_THROW(load(t), CKZInvalidMapException) << version;
    }
    std::vector<std::string> t = tokens;
    t[own + 1] = "3";
    EXPECT_THROW(load(t), CKZInvalidMapException);
    // A pile more than the building's record has.
    t = tokens;
    t[own + 2] = "5";
    t.push_back("4000");
    EXPECT_THROW(load(t)->CheckLoaded(B(id)), CKZInvalidMapException);
    t = tokens;
    t[own + 4] = t[own + 3];
    EXPECT_THROW(load(t)->CheckLoaded(B(id)), CKZInvalidMapException);
}

// The dialog shows each pile's good and goods; the side bar the sector's
// orders by kind and level and the carriers that can be recruited.
TEST_F(BarrackRoleTest, DialogAndSideBarRecords)
{
    const int id = AddBarracks();
    Supply(id, BOW, 5);
    CBarracksInfo record;
    Role(id).FillBarracksInfo(B(id), record);
    EXPECT_EQ(record.m_iKind, 7);
    EXPECT_EQ(record.m_byBuildingType, BARRACKS);
    EXPECT_EQ(record.m_aPiles[0], (SInfoPair{SWORD, 0}));
    EXPECT_EQ(record.m_aPiles[1], (SInfoPair{BOW, 5}));
    EXPECT_EQ(record.m_aPiles[3], (SInfoPair{GOLDBAR, 0}));
    EXPECT_EQ(record.m_aPiles[4], (SInfoPair{0, 0}));

    m_Sector.m_SoldierOrders = {{SWORD_1, 2}, {BOW_2, 100}, {THIRD_1, 1}, {SQUAD, 4}};
    m_Sector.m_iCarriersAboveReserve = 7;
    CBarrackRole::ShowAddSoldierSideBar(B(id), true);
    ASSERT_EQ(m_Dialogs.m_SideBars.size(), 1u);
    const CAddSoldierSideBarInfo& bar = m_Dialogs.m_SideBars[0].first;
    EXPECT_TRUE(m_Dialogs.m_SideBars[0].second);
    EXPECT_EQ(bar.m_iKind, 16);
    EXPECT_EQ(bar.m_aabyOrders[0][0], 2);
    EXPECT_EQ(bar.m_aabyOrders[1][1], 100);
    EXPECT_EQ(bar.m_aabyOrders[2][0], 1);
    EXPECT_EQ(bar.m_bySquadLeaders, 4);
    EXPECT_EQ(bar.m_iRecruitable, 7);
}
