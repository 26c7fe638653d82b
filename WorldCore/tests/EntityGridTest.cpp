/*
 * Checks the grid that files entities by 16 by 16 map blocks, each cell holding a linked list and
 * a count per group of kinds. The tests place probes, call an update function after each
 * SetPosition, then read back the cell's head and count, the entity's own prev and next ids and
 * the position table. Military units feed the block influence counters through the same calls, so
 * one test reads those as well.
 */
#include "EntityTestFixture.h"

#include "WorldCore/BlockInfluence.h"

namespace
{
class EntityGridTest : public EntityTestFixture
{
protected:
    void SetUp() override
    {
        EntityTestFixture::SetUp();
        // Entry i gets team i, so no two players are allied. The base class has to build the game
        // before this is set.
        const int32_t teams[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(teams);
    }

    // Sets kind and position only. The probe is in no grid list until a test passes it to an
    // update function.
    CProbeEntity* At(int x, int y, uint8_t kind = EntityKind::SETTLER)
    {
        CProbeEntity* e = NewProbe();
        e->SetKind(kind);
        e->SetPosition(int32_t(PackMapPos(x, y)));
        return e;
    }
};

TEST_F(EntityGridTest, SecondSettlerInABlockBecomesTheHead)
{
    // Both positions fall in block (0, 0), since 3, 4, 9 and 12 all give 0 when divided by 16.
    CProbeEntity* first = At(3, 4);
    CProbeEntity* second = At(9, 12);
    UpdateEntityGridPos(first);
    UpdateEntityGridPos(second);
    const SEntityGridCell& cell = GetEntityGridCell(0, 0);
    EXPECT_EQ(cell.m_awHead[GridList::SETTLERS], second->GetId());
    EXPECT_EQ(cell.m_awCount[GridList::SETTLERS], 2);
    // Prev 0 marks the head of a list. It differs from GRID_NOT_LINKED, which marks an entity that
    // is in no list.
    EXPECT_EQ(second->GetGridPrev(), 0);
    EXPECT_EQ(second->GetGridNext(), first->GetId());
    EXPECT_EQ(first->GetGridPrev(), second->GetId());

    RemoveEntityFromGrid(second);
    EXPECT_EQ(cell.m_awHead[GridList::SETTLERS], first->GetId());
    EXPECT_EQ(cell.m_awCount[GridList::SETTLERS], 1);
    EXPECT_EQ(first->GetGridPrev(), 0);
    EXPECT_EQ(second->GetGridPrev(), GRID_NOT_LINKED);
    EXPECT_EQ(second->GetGridNext(), 0);
}

TEST_F(EntityGridTest, UnlinkingFromTheMiddleKeepsTheListWhole)
{
    CProbeEntity* a = At(1, 1);
    CProbeEntity* b = At(2, 1);
    CProbeEntity* c = At(3, 1);
    for (CProbeEntity* e : {a, b, c})
        UpdateEntityGridPos(e);
    RemoveEntityFromGrid(b);  // list was c, b, a
    EXPECT_EQ(c->GetGridNext(), a->GetId());
    EXPECT_EQ(a->GetGridPrev(), c->GetId());
    EXPECT_EQ(GetEntityGridCell(0, 0).m_awCount[GridList::SETTLERS], 2);
}

TEST_F(EntityGridTest, KindsGoToTheirOwnListsAndDecorationsNowhere)
{
    struct SCase { uint8_t kind; int list; };
    const SCase cases[] = {{EntityKind::SETTLER, GridList::SETTLERS}, {EntityKind::VEHICLE, GridList::VEHICLES},
                           {EntityKind::SHIP, GridList::VEHICLES},     {EntityKind::BUILDING, GridList::BUILDINGS},
                           {EntityKind::ANIMAL, GridList::ANIMALS},    {EntityKind::PILE, GridList::PILES}};
    // 40 / 16 is 2, so all six land in cell (2, 2). Ships share the vehicle list, hence the count
    // of 2 there.
    for (const SCase& c : cases)
        UpdateEntityGridPos(At(40, 40, c.kind));
    const SEntityGridCell& cell = GetEntityGridCell(2, 2);
    EXPECT_EQ(cell.m_awCount[GridList::SETTLERS], 1);
    EXPECT_EQ(cell.m_awCount[GridList::VEHICLES], 2);
    EXPECT_EQ(cell.m_awCount[GridList::BUILDINGS], 1);
    EXPECT_EQ(cell.m_awCount[GridList::ANIMALS], 1);
    EXPECT_EQ(cell.m_awCount[GridList::PILES], 1);

    CProbeEntity* deco = At(40, 40, EntityKind::DECORATION);
    UpdateEntityGridPos(deco);
    EXPECT_FALSE(deco->IsGridLinked());
    EXPECT_EQ(GetEntityGridPosition(deco->GetId()), -1);
}

TEST_F(EntityGridTest, MovingAcrossABlockBorderChangesTheGridColumn)
{
    CProbeEntity* e = At(14, 5);
    UpdateEntityGridPos(e);
    // Column 15 is the last of block 0 and 16 the first of block 1, so only the second move
    // changes the cell. The count staying at 1 after the first move shows that a repeated update
    // does not file the entity twice.
    e->SetPosition(int32_t(PackMapPos(15, 5)));
    UpdateEntityGridPos(e);
    EXPECT_EQ(GetEntityGridCell(0, 0).m_awCount[GridList::SETTLERS], 1);
    e->SetPosition(int32_t(PackMapPos(16, 5)));
    UpdateEntityGridPos(e);
    EXPECT_EQ(GetEntityGridCell(0, 0).m_awCount[GridList::SETTLERS], 0);
    EXPECT_EQ(GetEntityGridCell(1, 0).m_awCount[GridList::SETTLERS], 1);
    EXPECT_EQ(GetEntityGridCell(1, 0).m_awHead[GridList::SETTLERS], e->GetId());
}

TEST_F(EntityGridTest, MilitaryUnitsCountInTheBlockInfluence)
{
    CProbeEntity* swordsman = At(40, 40);
    swordsman->SetType(31);  // swordsman level 3
    swordsman->SetPlayerAndRace(2, 0);
    swordsman->SetStateFlags(3);  // a military category
    UpdateEntityGridPos(swordsman);
    // Type 31 has strength 4, which counts as 32 in the unit's own block and as 4 in the diagonal
    // neighbour (1, 3). Index 0 and the player's index 2 rise alike.
    EXPECT_EQ(GetBlockInfluence(2, 2).m_asCounter[0], 32);
    EXPECT_EQ(GetBlockInfluence(2, 2).m_asCounter[2], 32);
    EXPECT_EQ(GetBlockInfluence(1, 3).m_asCounter[2], 4);

    // 100 / 16 is 6. The update has to take the unit's share out of the old block, or strength
    // would pile up along its path.
    swordsman->SetPosition(int32_t(PackMapPos(100, 40)));
    UpdateEntityGridPos(swordsman);
    EXPECT_EQ(GetBlockInfluence(2, 2).m_asCounter[0], 0);
    EXPECT_EQ(GetBlockInfluence(6, 2).m_asCounter[0], 32);
    RemoveEntityFromGrid(swordsman);
    EXPECT_EQ(GetBlockInfluence(6, 2).m_asCounter[0], 0);

    // A civilian of a soldier type (category 0) does not count.
    CProbeEntity* civilian = At(40, 40);
    civilian->SetType(31);
    UpdateEntityGridPos(civilian);
    EXPECT_EQ(GetBlockInfluence(2, 2).m_asCounter[0], 0);
}

TEST_F(EntityGridTest, StrengthTables)
{
    struct SCase { int type; int strength; };
    const SCase settlers[] = {{29, 2}, {32, 2}, {41, 2}, {30, 3}, {42, 3}, {31, 4}, {43, 4}, {44, 7},
                              {45, 1}, {50, 1}, {51, 0}, {52, 1}, {53, 0}, {54, 1}, {60, 1}, {63, 1},
                              {1, 0},  {62, 0}, {64, 0}, {-1, 0}};
    for (const SCase& c : settlers)
        EXPECT_EQ(GetSettlerStrength(c.type), c.strength) << c.type;
    for (int type = 0; type < 7; ++type)
        EXPECT_EQ(GetVehicleStrength(type), type >= 1 && type <= 5 ? 1 : 0) << type;
}

TEST_F(EntityGridTest, VehicleRelinksOnlyWhenItLeavesItsGridCell)
{
    CProbeEntity* cart = At(20, 20, EntityKind::VEHICLE);
    CProbeEntity* other = At(21, 20, EntityKind::VEHICLE);
    UpdateEntityGridPos(cart);
    UpdateEntityGridPos(other);  // head: other, then cart
    cart->SetPosition(int32_t(PackMapPos(25, 22)));
    UpdateVehicleGridPos(cart);
    // (25, 22) is still in block (1, 1), so the stored position changes but the links do not. A
    // relink would have put the cart back at the head.
    EXPECT_EQ(GetEntityGridPosition(cart->GetId()), int32_t(PackMapPos(25, 22)));
    EXPECT_EQ(GetEntityGridCell(1, 1).m_awHead[GridList::VEHICLES], other->GetId());
    cart->SetPosition(int32_t(PackMapPos(33, 22)));
    UpdateVehicleGridPos(cart);
    EXPECT_EQ(GetEntityGridCell(2, 1).m_awHead[GridList::VEHICLES], cart->GetId());
    EXPECT_EQ(GetEntityGridCell(1, 1).m_awCount[GridList::VEHICLES], 1);
}

TEST_F(EntityGridTest, ResetForgetsEverythingAndShutdownStopsTheInfluence)
{
    CProbeEntity* e = At(5, 5);
    UpdateEntityGridPos(e);
    ResetEntityGrid();
    EXPECT_EQ(GetEntityGridPosition(e->GetId()), -1);
    EXPECT_EQ(GetEntityGridCell(0, 0).m_awCount[GridList::SETTLERS], 0);
    // Reset empties the lists and the position table but leaves grid and influence switched on.
    // Shutdown is what clears both active flags.
    EXPECT_TRUE(IsEntityGridActive());
    EXPECT_EQ(g_iBlockInfluenceActive, 1);
    ShutdownEntityGrid();
    EXPECT_FALSE(IsEntityGridActive());
    EXPECT_EQ(g_iBlockInfluenceActive, 0);
}

TEST_F(EntityGridTest, PositionsOffTheLargestMapAreNotFiled)
{
    // A column of 1024 or a position of -1 leaves the entity unlinked instead of addressing a cell
    // outside the grid.
    CProbeEntity* e = At(1024, 3);
    UpdateEntityGridPos(e);
    EXPECT_FALSE(e->IsGridLinked());
    e->SetPosition(-1);
    UpdateEntityGridPos(e);
    EXPECT_FALSE(e->IsGridLinked());
}
}  // namespace
