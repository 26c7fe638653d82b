// The shipyards of the bundled data keep boards and iron bars for the ships
// they build and, for the Romans and the Maya, a pile of their war ships'
// ammunition; a war ship near a real yard refills from that pile.

#include <gtest/gtest.h>

#include <set>

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Vehicle/WarShip.h"
#include "Units/Vehicle/tests/LakeGameFixture.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int SHIPYARD_VARIANT = 58;
constexpr int GOOD_AMMO = 2;
constexpr int GOOD_BOARD = 7;
constexpr int GOOD_IRONBAR = 20;
constexpr int GOOD_GUNPOWDER = 17;

class ShipyardRefillTest : public LakeGameFixture
{
protected:
    // A finished shipyard of the player on the west shore, with the role and
    // the piles its data gives it.
    static CBuilding* AddYard(int player)
    {
        const int id = GetBuildingMgr().AddBuilding(8, 32, player, SHIPYARD_VARIANT, false);
        CBuilding* yard = GetBuilding(id);
        EXPECT_NE(yard, nullptr);
        if (yard)
        {
            EXPECT_NE(dynamic_cast<CWorkshopBuildingRole*>(yard->GetRole()), nullptr);
        }
        return yard;
    }
    static CWorkshopBuildingRole& Role(CBuilding& yard) { return *dynamic_cast<CWorkshopBuildingRole*>(yard.GetRole()); }
    static std::set<int> PileGoods(CBuilding& yard)
    {
        std::set<int> goods;
        for (const uint16_t id : Role(yard).GetPiles())
            if (const CPile* pile = PileMgr::GetPile(id))
                goods.insert(pile->GetGood());
        return goods;
    }
};

TEST_F(ShipyardRefillTest, EachPeoplesYardKeepsItsShipsGoods)
{
    struct SCase
    {
        int iPlayer;
        std::set<int> goods;
    };
    const SCase cases[] = {
        {ROMANS, {GOOD_BOARD, GOOD_IRONBAR, GOOD_AMMO}},
        {VIKINGS, {GOOD_BOARD, GOOD_IRONBAR}},
        {MAYA, {GOOD_BOARD, GOOD_IRONBAR, GOOD_GUNPOWDER}},
    };
    for (const SCase& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(StartLake());
        CBuilding* yard = AddYard(c.iPlayer);
        ASSERT_NE(yard, nullptr);
        EXPECT_EQ(Role(*yard).GetPiles().size(), c.goods.size()) << "player " << c.iPlayer;
        EXPECT_EQ(PileGoods(*yard), c.goods) << "player " << c.iPlayer;
        for (const int good : c.goods)
        {
            const int pile = Role(*yard).GetDeliveryPile(good);
            EXPECT_NE(pile, 0) << "player " << c.iPlayer << " good " << good;
            EXPECT_EQ(Role(*yard).GetPileForGood(good), pile);
        }
    }
}

// The running game refills a war ship every twenty ticks from the yard's
// ammunition pile: the free goods' shots up to the capacity, the goods taken
// in whole units; a ship short of less than a unit is filled up for nothing.
TEST_F(ShipyardRefillTest, WarShipRefillsAtItsYardsAmmunitionPile)
{
    struct SCase
    {
        const char* pszName;
        int iPlayer, iGood, iGoods, iReserved, iAmmo, iExpectedAmmo, iExpectedGoods;
    };
    const SCase cases[] = {
        {"roman, empty ship", ROMANS, GOOD_AMMO, 5, 0, 0, 20, 0},
        {"roman, up to full", ROMANS, GOOD_AMMO, 8, 0, 10, 40, 1},
        {"roman, short of 3 shots", ROMANS, GOOD_AMMO, 5, 0, 37, 40, 5},
        {"roman, reserved goods stay", ROMANS, GOOD_AMMO, 8, 6, 30, 38, 6},
        {"maya gunpowder, 8 shots a unit", MAYA, GOOD_GUNPOWDER, 2, 0, 0, 16, 0},
        {"maya, 7 short", MAYA, GOOD_GUNPOWDER, 3, 0, 33, 40, 3},
    };
    for (const SCase& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(StartLake());
        CBuilding* yard = AddYard(c.iPlayer);
        ASSERT_NE(yard, nullptr);
        CPile* pile = PileMgr::GetPile(Role(*yard).GetPileForGood(c.iGood));
        ASSERT_NE(pile, nullptr) << c.pszName;
        pile->AddGoods(c.iGoods);
        pile->AddReservations(c.iReserved);
        CWarShip* ship = AddShip<CWarShip>(24, 32, c.iPlayer, VEHICLE_WARSHIP);
        ASSERT_NE(ship, nullptr);
        ship->AddAmmunition(c.iAmmo);
        RunTicks(25);
        EXPECT_EQ(ship->GetAmmunition(), c.iExpectedAmmo) << c.pszName;
        EXPECT_EQ(pile->GetAmount(), c.iExpectedGoods) << c.pszName;
    }
}
}  // namespace
