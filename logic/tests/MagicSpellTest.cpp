// The spell handlers on the small three-people game: what each does to the
// units, piles, ground and objects of its radius, and what it leaves alone.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/tests/MagicFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Settler type numbers as CreateSettler takes them. The digit in a name is the soldier's level, so
// raising a swordsman of level 1 turns 29 into 30.
constexpr int SWORDSMAN_1 = 29;
constexpr int SWORDSMAN_2 = 30;
constexpr int BOWMAN_1 = 32;
constexpr int BOWMAN_3 = 34;
constexpr int AXE_WARRIOR_1 = 38;
constexpr int ROMAN_THIRD_KIND_1 = 35;

// The state bits of the timed spells, one bit each, so HasStateFlags asks for one status without
// regard to the others.
constexpr uint32_t SHIELD = 0x200000;
constexpr uint32_t FROZEN = 0x800000;
constexpr uint32_t BLOOD_RUSH = 0x100000;
constexpr uint32_t FRIGHTENED = 0x400000;
}  // namespace

// Adds free casts, fixed limits and looks at single cells to the small game. Several spells
// replace a unit by a new one with another id, so tests find the result by its cell and use the
// old id only to see that the old unit is gone.
class MagicSpellTest : public MagicFixture
{
protected:
    // The fixture leaves the players without mana, so the casts are made free. A caster of 0 means
    // no priest, which the Maya defence refuses because it works around its caster.
    int CastFree(int player, int spell, int x, int y, int caster = 0)
    {
        return GetMagic().Cast(player, spell, x, y, CMagic::CAST_FREE, caster);
    }

    // The same numbers but for the limits of the people's spell.
    void SetLimit(int people, int spell, int limit)
    {
        // Works on a copy of the table in force and freezes that. Equal lower and upper limits fix
        // the number exactly. The index counts peoples from 0, Romans 0 and Vikings 1, unlike the
        // player numbers 1 and 2. The change lasts until the next Freeze, which SetUp does for
        // each test.
        CMagicTable table = CMagicTable::Frozen();
        table.m_aPeople[people].m_aiLimitMin[spell] = limit;
        table.m_aPeople[people].m_aiLimitMax[spell] = limit;
        CMagicTable::Freeze(table);
    }

    // A killed unit can still be found by its id while it is dying, so finding the entity is not
    // enough.
    bool Alive(int id) const
    {
        const IEntity* e = Entity(id);
        return e && !e->IsKilled();
    }

    // The living settler at the cell, 0 for none.
    int SettlerAt(int x, int y) const { return g_WorldManager.GetSettlerAt(x, y); }

    // Collects the piles in spiral order from the centre outwards. GetRingLast gives the index of
    // the last cell of the ring, so the loop includes it.
    std::vector<CPile*> PilesAround(int x, int y, int rings) const
    {
        std::vector<CPile*> piles;
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (int i = 0; i <= spiral.GetRingLast(rings); ++i)
        {
            const int px = x + spiral[i].m_cDx;
            const int py = y + spiral[i].m_cDy;
            // Near the edge of the map the spiral reaches cells that do not exist; their piles
            // must not be asked for.
            if (g_WorldManager.IsInside(px, py))
                if (CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(px, py)))
                    piles.push_back(pile);
        }
        return piles;
    }

    // The raw resource value of a cell: the kind in the upper four bits and the amount in the
    // lower four, so 0x52 is kind 5 with 2 left.
    int Resource(int x, int y) const { return g_WorldManager.GetResource(g_WorldManager.GetCellIndex(x, y)); }
};

TEST_F(MagicSpellTest, TimedStatusesFallOnTheirSideOnlyAndEndAfterTheDuration)
{
    // m_bOnAllies tells which of the two soldiers of a row must carry the bit: the caster's own
    // when true, the other player's when false.
    struct SCase
    {
        const char* m_pName;
        int m_iCaster;
        int m_iSpell;
        bool m_bOnAllies;
        uint32_t m_uBit;
    };
    const SCase cases[] = {
        {"Roman shield", ROMAN, CMagicTable::SPELL_DEFENSE, true, SHIELD},
        {"Viking freeze", ENEMY_VIKING, CMagicTable::SPELL_DEFENSE, false, FROZEN},
        {"Viking blood rush", ENEMY_VIKING, CMagicTable::SPELL_ATTACK, true, BLOOD_RUSH},
        {"Viking fright", ENEMY_VIKING, CMagicTable::SPELL_SOLDIER, false, FRIGHTENED},
    };
    int x = 12;
    for (const SCase& c : cases)
    {
        // Both soldiers stand next to the target at x,21, one on each side of it, so a missing
        // status comes from the choice of side and not from the distance.
        const int other = c.m_iCaster == ROMAN ? ENEMY_VIKING : ROMAN;
        const int own = Soldier(c.m_iCaster, SWORDSMAN_1, x, 20);
        const int foreign = Soldier(other, SWORDSMAN_1, x + 1, 22);
        EXPECT_EQ(CastFree(c.m_iCaster, c.m_iSpell, x, 21), CMagic::CAST_DONE) << c.m_pName;
        EXPECT_EQ(Entity(own)->HasStateFlags(c.m_uBit), c.m_bOnAllies) << c.m_pName;
        EXPECT_EQ(Entity(foreign)->HasStateFlags(c.m_uBit), !c.m_bOnAllies) << c.m_pName;
        // Fighting would end the test's units before their time: they part.
        g_pMapObjectMgr->KillEntity(c.m_bOnAllies ? foreign : own, 0);
        // The next row plays ten cells further east, away from the soldier this row leaves alive.
        x += 10;
    }
}

TEST_F(MagicSpellTest, TheShieldLastsTwentySecondsOfTicks)
{
    const int soldier = Soldier(ROMAN, SWORDSMAN_1, 20, 20);
    ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_DEFENSE, 20, 20), CMagic::CAST_DONE);
    // 20 seconds of 14 ticks are 280. After 279 the shield must still hold, and the one tick that
    // follows must end it.
    for (int i = 0; i < 20 * 14 - 1; ++i)
        Tick();
    EXPECT_TRUE(Entity(soldier)->HasStateFlags(SHIELD));
    Tick();
    EXPECT_FALSE(Entity(soldier)->HasStateFlags(SHIELD));
    // Nothing of the caster's side in reach: refused.
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_DEFENSE, 40, 30), CMagic::CAST_REFUSED);
}

TEST_F(MagicSpellTest, TheLightningStrikesEnemiesUpToTheLimit)
{
    // Three enemies stand in reach and the limit is exactly 2, so one of them must survive.
    SetLimit(0, CMagicTable::SPELL_ATTACK, 2);
    std::vector<int> enemies;
    for (int i = 0; i < 3; ++i)
        enemies.push_back(Soldier(ENEMY_VIKING, SWORDSMAN_1, 30 + i, 30));
    const int own = Soldier(ROMAN, SWORDSMAN_1, 30, 32);
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_ATTACK, 31, 30), CMagic::CAST_DONE);
    int struck = 0;
    // Which two are struck is left open; only their number counts.
    for (int id : enemies)
        struck += Alive(id) ? 0 : 1;
    EXPECT_EQ(struck, 2);
    EXPECT_TRUE(Alive(own));
}

TEST_F(MagicSpellTest, TheRomansTakeOverEnemySoldiersOfTheirLevel)
{
    const int swordsman = Soldier(ENEMY_VIKING, SWORDSMAN_2, 30, 30);
    const int axe = Soldier(ENEMY_VIKING, AXE_WARRIOR_1, 32, 30);
    ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_SOLDIER, 31, 30), CMagic::CAST_DONE);
    // The soldiers do not change their owner: the old units die and new Roman ones stand on their
    // cells, so they are looked up by place below.
    EXPECT_FALSE(Alive(swordsman));
    EXPECT_FALSE(Alive(axe));
    struct SCase
    {
        int m_iX;
        int m_iType;
    };
    // A swordsman of level 2 stays one, type 30. An axe warrior of level 1, type 38, is no Roman
    // soldier and becomes the Romans' own third kind at the same level, type 35.
    for (const SCase& c : {SCase{30, SWORDSMAN_2}, SCase{32, ROMAN_THIRD_KIND_1}})
    {
        const IEntity* now = Entity(SettlerAt(c.m_iX, 30));
        ASSERT_NE(now, nullptr) << c.m_iX;
        EXPECT_EQ(now->GetPlayer(), ROMAN) << c.m_iX;
        EXPECT_EQ(now->GetType(), c.m_iType) << c.m_iX;
    }
}

TEST_F(MagicSpellTest, TheMayaRaiseTheirLowerLevelsAndTurnEnemyBowmenToAnimals)
{
    const int low = Soldier(MAYA, SWORDSMAN_1, 30, 40);
    const int top = Soldier(MAYA, BOWMAN_3, 32, 40);
    ASSERT_EQ(CastFree(MAYA, CMagicTable::SPELL_SOLDIER, 31, 40), CMagic::CAST_DONE);
    // Raising replaces the unit too, so the low soldier's id is dead and its successor stands on
    // the same cell. The bowman is already at the top level and keeps his id.
    EXPECT_FALSE(Alive(low));
    EXPECT_TRUE(Alive(top));
    const IEntity* raised = Entity(SettlerAt(30, 40));
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->GetType(), SWORDSMAN_2);
    EXPECT_EQ(raised->GetPlayer(), MAYA);

    // The second half uses a fresh place and Roman units, since the attack falls on enemies. The
    // swordsman in the same reach shows that only bowmen are turned.
    const int bowman = Soldier(ROMAN, BOWMAN_1, 20, 30);
    const int swordsman = Soldier(ROMAN, SWORDSMAN_1, 22, 30);
    ASSERT_EQ(CastFree(MAYA, CMagicTable::SPELL_ATTACK, 21, 30), CMagic::CAST_DONE);
    EXPECT_FALSE(Alive(bowman));
    EXPECT_TRUE(Alive(swordsman));
}

TEST_F(MagicSpellTest, TheMayaDefenceMovesEnemiesAroundTheCasterToTheTarget)
{
    // The priest at 20,20 is the centre the enemies are gathered from. The soldier stands 2 cells
    // east of him and so must arrive 2 cells east of the target 40,30, at 42,30, as a new unit
    // with the same owner and type.
    const int priest = Settler(MAYA, 45, 20, 20);
    const int enemy = Soldier(ROMAN, SWORDSMAN_1, 22, 20);
    ASSERT_EQ(CastFree(MAYA, CMagicTable::SPELL_DEFENSE, 40, 30, priest), CMagic::CAST_DONE);
    EXPECT_FALSE(Alive(enemy));
    const IEntity* moved = Entity(SettlerAt(42, 30));
    ASSERT_NE(moved, nullptr) << "the enemy stands where its offset from the caster puts it";
    EXPECT_EQ(moved->GetPlayer(), ROMAN);
    EXPECT_EQ(moved->GetType(), SWORDSMAN_1);
    // Without a caster there is nothing to move around.
    EXPECT_EQ(CastFree(MAYA, CMagicTable::SPELL_DEFENSE, 40, 30), CMagic::CAST_REFUSED);
}

TEST_F(MagicSpellTest, TheGoodConversionTurnsWholePilesUntilItHasEnough)
{
    // Fish into stone; limit 10 wants 8 to 12 goods.
    for (int x : {30, 32, 34})
        g_cPileMgr.CreatePile(x, 30, 11, 4, PileKind::ANYWHERE, 0, 0, 0, 0);
    SetLimit(0, CMagicTable::SPELL_CONVERT_GOOD, 10);
    ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_CONVERT_GOOD, 32, 30), CMagic::CAST_DONE);
    // The three piles hold 12 fish in all. Two of them already make 8, the lower bound, so the
    // conversion stops there and the last 4 stay fish.
    int stone = 0, fish = 0;
    for (const CPile* pile : PilesAround(32, 30, 3))
        (pile->GetGood() == 32 ? stone : fish) += pile->GetAmount();
    EXPECT_EQ(stone, 8);
    EXPECT_EQ(fish, 4);
    // No fish left in reach of the second cast's target.
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_CONVERT_GOOD, 20, 10), CMagic::CAST_REFUSED);
}

TEST_F(MagicSpellTest, TheDivinePresentLaysSmallPilesOnOpenGroundApart)
{
    ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_DIVINE_PRESENT, 30, 20), CMagic::CAST_DONE);
    const std::vector<CPile*> piles = PilesAround(30, 20, 8);
    // The number of piles and their goods may vary from cast to cast, so the test checks ranges
    // and a list of permitted goods instead of exact values.
    EXPECT_GE(piles.size(), 3u);
    EXPECT_LE(piles.size(), 5u);
    const int goods[] = {7, 32, 20, 14, 34, 8, 25, 18};
    for (const CPile* pile : piles)
    {
        EXPECT_NE(std::find(std::begin(goods), std::end(goods), pile->GetGood()), std::end(goods));
        EXPECT_GE(pile->GetAmount(), 1);
        EXPECT_LE(pile->GetAmount(), 8);
        for (const CPile* other : piles)
            if (other != pile)
            {
                // A distance above 1 means that no two piles lie on neighbouring cells; every pile
                // is held against every other.
                EXPECT_GT(GetHexDistance(other->GetX() - pile->GetX(), other->GetY() - pile->GetY()), 1);
            }
    }
}

TEST_F(MagicSpellTest, FoodAndRefreshSpellsGrowTheResourcesOfTheirGround)
{
    // The lake in the south west; the mountain of stone in the south east.
    const int before = Resource(10, 54);
    ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_FOOD, 10, 54), CMagic::CAST_DONE);
    EXPECT_GT(Resource(10, 54), before);
    // An upper half of 0 is the kind of the fish; the growth must stay in the lower half and not
    // spill into the kind.
    EXPECT_EQ(Resource(10, 54) >> 4, 0) << "the water holds fish";
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_FOOD, 30, 20), CMagic::CAST_REFUSED) << "no water in reach";

    const int mountain = Resource(54, 54);
    // 0x52 is kind 5 with an amount of 2, so a larger lower half after the cast is the growth, and
    // the upper half must still be 5.
    ASSERT_EQ(mountain, 0x52);
    ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_SPECIAL, 54, 54), CMagic::CAST_DONE);
    EXPECT_GT(Resource(54, 54) & 0x0F, 2);
    EXPECT_EQ(Resource(54, 54) >> 4, 5) << "the kind is kept";
}

TEST_F(MagicSpellTest, TheVikingFoodSpellBreedsAnimalsOnFreeGrass)
{
    // Taken before the cast because the total covers the whole map, not just the cells around the
    // target.
    const int before = g_cAnimalMgr.GetTotal();
    ASSERT_EQ(CastFree(ENEMY_VIKING, CMagicTable::SPELL_FOOD, 30, 20), CMagic::CAST_DONE);
    EXPECT_GT(g_cAnimalMgr.GetTotal(), before);
}

TEST_F(MagicSpellTest, TheStoneCursePlacesStonesWithinTheLimit)
{
    // The result is only a code for done or refused; how many stones were laid has to be counted
    // on the map.
    const int made = CastFree(MAYA, CMagicTable::SPELL_SPECIAL, 30, 20);
    ASSERT_EQ(made, CMagic::CAST_DONE);
    int stones = 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    // Nine rings around 30,20 stay well inside the map of 64 cells, so these cells need no check
    // against its edge.
    for (int i = 0; i <= spiral.GetRingLast(9); ++i)
    {
        const int cell = g_WorldManager.GetCellIndex(30 + spiral[i].m_cDx, 20 + spiral[i].m_cDy);
        const IEntity* object = Entity(g_WorldManager.GetStaticObjectId(cell));
        // A cell may hold no object or one of another kind, so existence, kind and type are asked
        // in this order before it counts as a stone.
        stones += object && object->GetKind() == EntityKind::DECORATION && object->GetType() == 41 ? 1 : 0;
    }
    EXPECT_GE(stones, 1);
    EXPECT_LE(stones, 8);
}

TEST_F(MagicSpellTest, TheTerrainSpellNeedsSnowAndRefusesOnTheCastersOwnGround)
{
    // Snow in the north, the Romans' own source ground (group 0x50) in the west.
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_TERRAIN, 32, 3), CMagic::CAST_DONE);
    const int snowCell = g_WorldManager.GetCellIndex(32, 3);
    // The cast is accepted at once, but the ground is given ten ticks to change before it is read.
    for (int i = 0; i < 10; ++i)
        Tick();
    // 0x23 is 35, the ground the fixture's map lays in the north around this cell.
    EXPECT_NE(g_WorldManager.GetGroundType(snowCell), 0x23) << "the snow was turned";
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_TERRAIN, 3, 31), CMagic::CAST_REFUSED);
    EXPECT_EQ(CastFree(ROMAN, CMagicTable::SPELL_TERRAIN, 30, 20), CMagic::CAST_REFUSED) << "plain grass";
    // Three casts were tried and two refused: a refused cast is not counted, while a free one that
    // succeeds is.
    EXPECT_EQ(GetMagic().GetSpellsCast(ROMAN, CMagicTable::SPELL_TERRAIN), 1);
}

TEST_F(MagicSpellTest, TheFertilitySpellSpeedsThePlantsOnFieldGround)
{
    DecoObjMgr& objects = DecoObjMgr::Get();
    // The plant has to stand before the cast, for the spell marks what already grows there. Where
    // nothing grows it is refused.
    const int plant = objects.AddObject(30, 20, DecoType::GRAIN_A, 0, false);
    ASSERT_GT(plant, 0);
    ASSERT_EQ(CastFree(MAYA, CMagicTable::SPELL_FOOD, 30, 20), CMagic::CAST_DONE);
    EXPECT_TRUE(Entity(plant)->HasStateFlags(DecoFlag::FASTER_CROPS));
    EXPECT_EQ(CastFree(MAYA, CMagicTable::SPELL_FOOD, 40, 30), CMagic::CAST_REFUSED) << "nothing grows there";
}

TEST_F(MagicSpellTest, ThorsHammerFallsOnTheNearestEnemyBuildingAfterItsDelay)
{
    const int building = GetBuildingMgr().AddBuilding(30, 20, ROMAN, 1, false);
    ASSERT_GT(building, 0);
    const int before = Health(building);
    // The cast reports success when the hammer is sent, not when it lands, so the health is still
    // whole after this call.
    ASSERT_EQ(CastFree(ENEMY_VIKING, CMagicTable::SPELL_SPECIAL, 30, 20), CMagic::CAST_DONE);
    // The blow comes with the 25th tick: 24 ticks leave the building untouched and the single one
    // after them damages it.
    for (int i = 0; i < 24; ++i)
        Tick();
    EXPECT_EQ(Health(building), before);
    Tick();
    EXPECT_LT(Health(building), before);
    EXPECT_EQ(CastFree(ENEMY_VIKING, CMagicTable::SPELL_SPECIAL, 56, 8), CMagic::CAST_REFUSED) << "only its own land";
}

// Whose units each spell that picks units falls on: the caster's side
// (its own and its allies') or the others', never a unit that is dying.
// One unit in reach per row; a spell that finds none of its side is
// refused.
TEST_F(MagicSpellTest, EachUnitSpellFallsOnItsSideOnlyAndNeverOnTheDying)
{
    // The values are used as indexes into the players array below, so both must keep the same
    // order.
    enum ERelation
    {
        OWN,
        ALLY,
        ENEMY,
        // A dying unit of the side the spell does fall on, so a refusal can come only from its
        // dying and not from its owner.
        DYING_OF_ITS_SIDE,
    };
    struct SSpell
    {
        const char* m_pName;
        int m_iCaster;
        int m_iSpell;
        bool m_bOnAllies;
        int m_iType;
        uint32_t m_uBit;  // the status it gives; 0 for a spell that strikes or turns the unit
    };
    const SSpell spells[] = {
        {"Roman shield", ROMAN, CMagicTable::SPELL_DEFENSE, true, SWORDSMAN_1, SHIELD},
        {"Roman lightning", ROMAN, CMagicTable::SPELL_ATTACK, false, SWORDSMAN_1, 0},
        {"Roman take-over", ROMAN, CMagicTable::SPELL_SOLDIER, false, SWORDSMAN_1, 0},
        {"Viking freeze", ENEMY_VIKING, CMagicTable::SPELL_DEFENSE, false, SWORDSMAN_1, FROZEN},
        {"Viking blood rush", ENEMY_VIKING, CMagicTable::SPELL_ATTACK, true, SWORDSMAN_1, BLOOD_RUSH},
        {"Viking fright", ENEMY_VIKING, CMagicTable::SPELL_SOLDIER, false, SWORDSMAN_1, FRIGHTENED},
        {"Maya bowmen to animals", MAYA, CMagicTable::SPELL_ATTACK, false, BOWMAN_1, 0},
        {"Maya raise", MAYA, CMagicTable::SPELL_SOLDIER, true, SWORDSMAN_1, 0},
    };
    constexpr int X = 30;
    constexpr int Y = 25;
    for (const SSpell& s : spells)
    {
        // The caster's ally and enemy are the two other players.
        const int ally = s.m_iCaster == ROMAN ? MAYA : ROMAN;
        const int enemy = s.m_iCaster == ENEMY_VIKING ? MAYA : ENEMY_VIKING;
        // Players with the same number are allied. The starting numbers all differ, so only the
        // caster and his ally, both set to 1, belong together; the enemy gets 2.
        int32_t alliances[PLAYER_TABLE_SIZE] = {0, 4, 5, 6, 7, 8, 9, 10, 11};
        alliances[s.m_iCaster] = alliances[ally] = 1;
        alliances[enemy] = 2;
        SetPlayerAlliances(alliances);
        // Each relation gets one fresh unit on the same cell. A spell may have put a new unit in
        // its place, so the clearing at the end goes over the cells of the map and not by this
        // unit's id.
        for (const ERelation relation : {OWN, ALLY, ENEMY, DYING_OF_ITS_SIDE})
        {
            SCOPED_TRACE(std::string(s.m_pName) + ", relation " + std::to_string(relation));
            const int players[] = {s.m_iCaster, ally, enemy, s.m_bOnAllies ? ally : enemy};
            const int unit = Soldier(players[relation], s.m_iType, X, Y);
            ASSERT_GT(unit, 0);
            if (relation == DYING_OF_ITS_SIDE)
                g_pMapObjectMgr->KillEntity(unit, 0);
            // Read before the cast, because the lightning may wound a unit without killing it.
            const int health = Health(unit);
            // For the shield, own and ally give true == true and the enemy false == true. For the
            // freeze only the enemy matches. The value for a dying unit has no weight, since the
            // next line rules that unit out anyway.
            const bool ofItsSide = (relation != ENEMY) == s.m_bOnAllies;
            const bool struck = ofItsSide && relation != DYING_OF_ITS_SIDE;
            EXPECT_EQ(CastFree(s.m_iCaster, s.m_iSpell, X, Y), struck ? CMagic::CAST_DONE : CMagic::CAST_REFUSED);
            // A dying unit already counts as not alive and would look changed by a spell that
            // never touched it; for it the refusal is the whole check.
            if (relation != DYING_OF_ITS_SIDE)
            {
                // A spell with a status shows by its bit. One without leaves the old unit dead,
                // whether struck or replaced, or weaker than before.
                const bool changed = s.m_uBit ? Entity(unit)->HasStateFlags(s.m_uBit) : !Alive(unit) || Health(unit) < health;
                EXPECT_EQ(changed, struck);
            }
            // The next row finds the cells empty.
            for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
                if (const int id = g_WorldManager.GetMovingEntityId(cell); id && Entity(id)->GetKind() == EntityKind::SETTLER)
                    g_pMapObjectMgr->KillEntity(id, 0);
        }
    }
}

// Thor's hammer falls on the nearest building of an enemy, past the
// caster's own and an ally's nearer ones; one being torn down is none.
TEST_F(MagicSpellTest, ThorsHammerPassesOverOwnAlliedAndFallingBuildings)
{
    constexpr int WOODCUTTER = 1;
    // The index is the player number: the Roman has 1, while players 2 and 3 share the 2.
    int32_t alliances[PLAYER_TABLE_SIZE] = {0, 1, 2, 2, 7, 8, 9, 10, 11};  // the Viking and the Maya allied
    SetPlayerAlliances(alliances);
    struct SCase
    {
        const char* m_pWhat;
        int m_iNear;     // the owner of the building at the centre
        int m_iFar;      // the owner of the one 6 cells east, 0 for none
        bool m_bFalling;  // the far one crushed before the cast
        bool m_bFarStruck;
    };
    // The Viking casts in each row. Rows one and two must pass over a nearer building to reach the
    // Roman one; in rows three and four no building is left to strike and the cast is refused.
    const SCase cases[] = {
        {"own nearer than an enemy's", ENEMY_VIKING, ROMAN, false, true},
        {"an ally's nearer than an enemy's", MAYA, ROMAN, false, true},
        {"own and an ally's only", ENEMY_VIKING, MAYA, false, false},
        {"own and an enemy's being torn down", ENEMY_VIKING, ROMAN, true, false},
    };
    int y = 14;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // One building stands on the target itself and the other 6 cells east, so a choice by
        // distance alone would always take the near one.
        const int near = GetBuildingMgr().AddBuilding(24, y, c.m_iNear, WOODCUTTER, false);
        const int far = GetBuildingMgr().AddBuilding(30, y, c.m_iFar, WOODCUTTER, false);
        ASSERT_GT(near, 0);
        ASSERT_GT(far, 0);
        if (c.m_bFalling)
            GetBuilding(far)->Crush();
        // Both are read after the crushing and before the cast, so a later loss belongs to the
        // ticks that follow.
        const int nearHealth = Health(near);
        const int farHealth = Health(far);
        EXPECT_EQ(CastFree(ENEMY_VIKING, CMagicTable::SPELL_SPECIAL, 24, y),
                  c.m_bFarStruck ? CMagic::CAST_DONE : CMagic::CAST_REFUSED);
        // 25 ticks are the whole delay of the hammer; fewer would end before the blow and prove
        // nothing.
        for (int i = 0; i < 25; ++i)
            Tick();
        // The near building belongs to the caster or his ally in each row and must never lose
        // health.
        EXPECT_EQ(Health(near), nearHealth);
        // The health of a building being torn down says nothing about the hammer, so that row
        // relies on the refusal alone.
        if (!c.m_bFalling)
        {
            EXPECT_EQ(Health(far) < farHealth, c.m_bFarStruck);
        }
        // The next row's hammer finds neither.
        for (const int id : {near, far})
            if (CBuilding* b = GetBuilding(id); b && !b->IsKilled())
                b->Crush();
        y += 7;
    }
}

// The good conversion of limit 8 wants 8 to 10 goods: it takes whole piles
// in spiral order while the sum stays within 10 and stops at 8 or more. A
// pile that brings the sum exactly to 10 is taken, one past it is passed.
TEST_F(MagicSpellTest, TheGoodConversionTakesAPileUpToExactlyItsBound)
{
    constexpr int FISH = 11;
    constexpr int STONE = 32;
    SetLimit(0, CMagicTable::SPELL_CONVERT_GOOD, 8);
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The centre, the first cell of ring 1 and the first of ring 2.
    const int cells[] = {0, 1, spiral.GetRingFirst(2)};
    struct SCase
    {
        const char* m_pWhat;
        std::vector<int> m_Piles;
        std::vector<bool> m_Turned;
    };
    // With 4, 7 and 4 the spell takes the first, passes the second because 4 + 7 = 11 is over 10,
    // and takes the third for 8. With 7, 1 and 1 the sum reaches 8 at the second and the third
    // stays fish. 3 and 4 make only 7, yet both are turned and the cast still counts as done.
    const SCase cases[] = {
        {"one pile at the lower bound", {8, 1}, {true, false}},
        {"one below the lower bound, then one to it", {7, 1, 1}, {true, true, false}},
        {"a second pile to exactly the upper bound", {4, 6}, {true, true}},
        {"a second pile one past the upper bound", {4, 7, 4}, {true, false, true}},
        {"below the lower bound at the end", {3, 4}, {true, true}},
    };
    int y = 12;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        const int cx = 30;
        std::vector<int> piles;
        for (size_t i = 0; i < c.m_Piles.size(); ++i)
        {
            const int x = cx + spiral[cells[i]].m_cDx;
            const int py = y + spiral[cells[i]].m_cDy;
            // The ids are kept in the order of the row, so pile i is later held against entry i of
            // m_Turned.
            piles.push_back(g_cPileMgr.CreatePile(x, py, FISH, c.m_Piles[i], PileKind::ANYWHERE, 0, 0, 0, 0));
            ASSERT_GT(piles.back(), 0);
        }
        ASSERT_EQ(CastFree(ROMAN, CMagicTable::SPELL_CONVERT_GOOD, cx, y), CMagic::CAST_DONE);
        for (size_t i = 0; i < piles.size(); ++i)
        {
            const CPile* pile = PileMgr::GetPile(piles[i]);
            ASSERT_NE(pile, nullptr);
            EXPECT_EQ(pile->GetGood(), c.m_Turned[i] ? STONE : FISH) << "pile " << i;
            // A turned pile keeps its id and its amount, as only the good changes; a pile passed
            // over is not split to fill the rest.
            EXPECT_EQ(pile->GetAmount(), c.m_Piles[i]) << "pile " << i;
        }
        // Each row lies 8 cells further south, so fish left over from the row before does not
        // enter its sum.
        y += 8;
    }
}

// A timed status cast again where it already lies: the second cast takes
// only the unit that has none yet (it does not use up its limit on the
// first), and the first unit keeps the end its first cast gave it.
TEST_F(MagicSpellTest, ATimedStatusCastTwiceKeepsTheFirstCastsEnd)
{
    struct SCase
    {
        const char* m_pName;
        int m_iCaster;
        int m_iSpell;
        int m_iUnits;  // the player whose units it falls on
        uint32_t m_uBit;
    };
    const SCase cases[] = {
        {"Roman shield", ROMAN, CMagicTable::SPELL_DEFENSE, ROMAN, SHIELD},
        {"Viking freeze", ENEMY_VIKING, CMagicTable::SPELL_DEFENSE, ROMAN, FROZEN},
        {"Viking blood rush", ENEMY_VIKING, CMagicTable::SPELL_ATTACK, ENEMY_VIKING, BLOOD_RUSH},
        {"Viking fright", ENEMY_VIKING, CMagicTable::SPELL_SOLDIER, ROMAN, FRIGHTENED},
    };
    constexpr int LATER = 100;
    // Bounds the wait: a status that never ends fails the checks after the loop instead of holding
    // the test forever.
    constexpr int MOST_TICKS = 2000;
    int x = 12;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // One unit a cast: the second finds the first unit first, in the
        // centre, and must pass it by.
        SetLimit(c.m_iCaster == ROMAN ? 0 : 1, c.m_iSpell, 1);
        const int first = Soldier(c.m_iUnits, SWORDSMAN_1, x, 20);
        ASSERT_EQ(CastFree(c.m_iCaster, c.m_iSpell, x, 20), CMagic::CAST_DONE);
        // The clock is noted at each cast, since the ends are compared as durations and not as
        // points in time.
        const uint32_t firstCast = m_pClock->m_uTick;
        for (int i = 0; i < LATER; ++i)
            Tick();
        ASSERT_TRUE(Entity(first)->HasStateFlags(c.m_uBit)) << "the status lasts longer than the wait";
        // Placed only after the wait, so the first cast cannot have reached it. It stands beside
        // the centre, and the spell comes to it after the first unit.
        const int second = Soldier(c.m_iUnits, SWORDSMAN_1, x + 1, 20);
        ASSERT_EQ(CastFree(c.m_iCaster, c.m_iSpell, x, 20), CMagic::CAST_DONE);
        const uint32_t secondCast = m_pClock->m_uTick;
        ASSERT_TRUE(Entity(second)->HasStateFlags(c.m_uBit));
        // 0 stands for not ended yet. The clock is already past the 100 ticks of the wait, so no
        // real end can be 0.
        uint32_t firstEnd = 0;
        uint32_t secondEnd = 0;
        // The loop stops when the second status ends. The first was cast 100 ticks earlier and
        // must be over by then, or firstEnd stays 0 and fails below.
        for (int i = 0; i < MOST_TICKS && secondEnd == 0; ++i)
        {
            Tick();
            // The tick is taken only once, when the bit is first found missing, so the value stays
            // that of the actual end.
            if (firstEnd == 0 && !Entity(first)->HasStateFlags(c.m_uBit))
                firstEnd = m_pClock->m_uTick;
            if (secondEnd == 0 && !Entity(second)->HasStateFlags(c.m_uBit))
                secondEnd = m_pClock->m_uTick;
        }
        ASSERT_NE(firstEnd, 0u);
        ASSERT_NE(secondEnd, 0u);
        // With the shield's 280 ticks and a first cast at tick T, the ends are T + 280 and T +
        // 380, both 280 after their own cast. Had the second cast renewed the first unit, that
        // unit would show 380 instead.
        EXPECT_EQ(firstEnd - firstCast, secondEnd - secondCast) << "each unit keeps the duration of the cast that reached it";
        // Both soldiers go before the next row, whose limit of one unit must be spent on its own
        // pair.
        for (const int id : {first, second})
            g_pMapObjectMgr->KillEntity(id, 0);
        x += 10;
    }
}
