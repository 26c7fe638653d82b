#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "DecoTestFixture.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/Plant.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/MovingEntity.h"
#include "WorldObjects/Search/SearchRoutines.h"

namespace
{
// A unit on a free list: kind, type, position, whether it waits for work,
// and the next id of its list in the second animation word.
class CFreeUnit final : public IMovingEntity
{
public:
    // Objects are made with a bare new and later looked up by id through the manager, so
    // constructing one is what enters it in the entity table.
    CFreeUnit(int id, uint8_t kind, int x, int y, int next, bool awaiting = true)
        : IMovingEntity(id), m_bAwaiting(awaiting)
    {
        m_byKind = kind;
        // Both coordinates share one integer, x in the low and y in the high 16 bits: x 10 and y
        // 12 give 10 + 12 * 65536 = 786442.
        m_iPosition = x | y << 16;
        // A next id of 0 ends the list.
        m_awAnimWords[1] = uint16_t(next);
        // The nearest-unit search skips a unit without this bit, so it is set here and a case that
        // wants an unready unit clears it again.
        SetStateFlags(0x1000);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
    bool IsAwaitingWork() const override { return m_bAwaiting; }
    bool m_bAwaiting;
};

// Answers with one list head per kind of unit, whatever type or player is asked for, and remembers
// the settler question so that a case can check which list was wanted.
class CTestFreeLists final : public CNullGameSession
{
public:
    int GetFirstFreeSettler(int type, int player) const override
    {
        m_iAskedType = type;
        m_iAskedPlayer = player;
        return m_iSettlers;
    }
    int GetFirstFreeVehicle(int, int) const override { return m_iVehicles; }
    int m_iSettlers = 0;
    int m_iVehicles = 0;
    // Mutable because the overridden query is const; -1 shows that no settler list has been asked
    // for yet.
    mutable int m_iAskedType = -1;
    mutable int m_iAskedPlayer = -1;
};

// Gives a preset id as the nearest settler and keeps apart the two ways an id can leave the free
// list: taken for work, or thrown out as unusable.
class CTestSectorSettlers final : public CQuietEcoSectors
{
public:
    int FindNearestFreeSettler(int sector, int type, int, int) override
    {
        m_iSector = sector;
        m_iType = type;
        return m_iAnswer;
    }
    void RemoveFreeSettler(int, int id) override { m_Removed.push_back(id); }
    void DiscardFreeSettlerId(int, int id) override { m_Discarded.push_back(id); }
    int m_iAnswer = 0;
    // Still -1 after a search means the sector service was not asked at all, which the trip test
    // relies on.
    int m_iSector = -1;
    int m_iType = -1;
    std::vector<int> m_Removed;
    std::vector<int> m_Discarded;
};

class SearchRoutinesTest : public DecoTestFixture
{
protected:
    // Runs the row's test directly. The type must lie in 1 to 24, since other types get a row with
    // a null test pointer.
    int32_t Search(int type, int x, int y, int argument = 0)
    {
        return GetSearchTypeInfo(type).m_pTest(x, y, argument);
    }
    int Cell(int x, int y) const { return g_WorldManager.GetCellIndex(x, y); }
    // Writes the render layer directly, so a case can vary the ground of one cell without building
    // a new map.
    void SetGround(int x, int y, uint8_t ground) { (*g_WorldManager.GetRenderLayer())[size_t(Cell(x, y))].m_byGroundType = ground; }
    void SetHeight(int x, int y, uint8_t height) { (*g_WorldManager.GetRenderLayer())[size_t(Cell(x, y))].m_byHeight = height; }
    // Takes every free entity id, so that nothing more can be created.
    void FillEntityTable()
    {
        // Ends only because each new unit occupies the id just handed out; without the allocation
        // the same id would come back for ever.
        for (int id = m_pMgr->GetFreeEntityId(); id > 0; id = m_pMgr->GetFreeEntityId())
            new CFreeUnit(id, EntityKind::SETTLER, 0, 0, 0);
    }
};

// Pins the table row by row, so a shifted or swapped row shows up by its name as well as by its
// numbers.
TEST_F(SearchRoutinesTest, TheTableHasItsRowsAndAnEmptyRowOutsideOneTo24)
{
    struct SRow
    {
        int m_iType;
        const char* m_pszName;
        int m_iFlag, m_iFirst, m_iSecond;
    };
    const SRow rows[] = {
        {1, "SEARCH_FISH", 0, 0, 0},           {2, "SEARCH_GRAIN_SEED_POS", 1, 0, 0},
        {3, "SEARCH_GRAIN", 1, 0, 0},          {4, "SEARCH_AGAVE_SEED_POS", 1, 0, -1},
        {5, "SEARCH_AGAVE", 1, 0, -1},         {6, "SEARCH_TREE_SEED_POS", 1, -1, -1},
        {7, "SEARCH_TREE_SEED_POS_MAYA", 1, -1, -1}, {8, "SEARCH_TREE", 1, 1, 1},
        {9, "SEARCH_VINE_SEED_POS", 1, -1, -1}, {10, "SEARCH_VINE", 1, 1, 1},
        {11, "SEARCH_BEEHIVE_SEED_POS", 1, 0, -1}, {12, "SEARCH_BEEHIVE", 1, 0, 1},
        {13, "SEARCH_MUSHROOM_SEED_POS", 1, 0, -1}, {14, "SEARCH_MUSHROOM", 1, 0, -1},
        {15, "SEARCH_STONE", 1, 2, 2},         {16, "SEARCH_VENISON", 1, 0, 0},
        {17, "SEARCH_WATER", 1, 0, 0},         {18, "SEARCH_GOLD", 0, 0, 0},
        {19, "SEARCH_IRON", 0, 0, 0},          {20, "SEARCH_COAL", 0, 0, 0},
        {21, "SEARCH_GRANITE", 0, 0, 0},       {22, "SEARCH_SULFUR", 0, 0, 0},
        {23, "SEARCH_DARK_LAND", 0, 0, 0},     {24, "SEARCH_GREEN_LAND", 0, 0, 0},
    };
    for (const SRow& row : rows)
    {
        const SSearchTypeInfo& info = GetSearchTypeInfo(row.m_iType);
        EXPECT_STREQ(info.m_pszName, row.m_pszName);
        EXPECT_NE(info.m_pTest, nullptr) << row.m_iType;
        EXPECT_EQ(info.m_byFlag, row.m_iFlag) << row.m_iType;
        EXPECT_EQ(info.m_cFirst, row.m_iFirst) << row.m_iType;
        EXPECT_EQ(info.m_cSecond, row.m_iSecond) << row.m_iType;
    }
    // Types on both sides of the range, near and far, must share the empty row rather than index
    // past the table.
    for (int type : {0, 25, -1, 1000})
    {
        EXPECT_EQ(GetSearchTypeInfo(type).m_pTest, nullptr) << type;
        EXPECT_STREQ(GetSearchTypeInfo(type).m_pszName, "SEARCH_NO_SEARCH") << type;
    }
}

// Shared instances stand for many identical trees, so a worker needs one of its own. The search
// swaps the instance on the cell and returns the new id; the neighbour's shared tree must stay as
// it was.
TEST_F(SearchRoutinesTest, AGrownTreeFoundThroughItsSharedInstanceGetsAFreshId)
{
    const int shared = DecoObjMgr::Get().CreateObject(8, 8, 3, 0, true);
    const int other = DecoObjMgr::Get().CreateObject(9, 8, 3, 0, true);
    const int32_t found = Search(SearchType::TREE, 8, 8);
    ASSERT_GT(found, 0);
    EXPECT_NE(found, shared);
    const auto* tree = dynamic_cast<const CTree*>(m_pMgr->GetEntity(found));
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->IsStatic());
    EXPECT_EQ(tree->GetStage(), CTree::GROWN);
    EXPECT_EQ(tree->GetX(), 8);
    // The cell has to point at the copy, otherwise the worker would hold an id that the map does
    // not know.
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(Cell(8, 8)), found);
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(Cell(9, 8)), other);
    // The same cell again: already an own instance.
    EXPECT_EQ(Search(SearchType::TREE, 8, 8), 0);
    // Reserved, dark, or no tree resource: no tree.
    for (uint8_t flag : {CellFlag::RESERVED, CellFlag::DARK_LAND})
    {
        g_WorldManager.SetFlag(Cell(9, 8), flag);
        EXPECT_EQ(Search(SearchType::TREE, 9, 8), 0) << int(flag);
        // Cleared again so that the two flags are tried one at a time and the last search below
        // can still succeed.
        g_WorldManager.ClearFlag(Cell(9, 8), flag);
    }
    // The tree range is probed at its borders: 0x6F lies just below it, 0x80 just above, and 0x7F
    // is the last value accepted.
    g_WorldManager.SetResource(Cell(9, 8), 0x6F);
    EXPECT_EQ(Search(SearchType::TREE, 9, 8), 0);
    g_WorldManager.SetResource(Cell(9, 8), 0x80);
    EXPECT_EQ(Search(SearchType::TREE, 9, 8), 0);
    g_WorldManager.SetResource(Cell(9, 8), 0x7F);
    EXPECT_GT(Search(SearchType::TREE, 9, 8), 0);
}

// The same exchange as for trees, with the state that the copy must carry over: a stone's
// remaining amount, a plant's good, ripeness and stage.
TEST_F(SearchRoutinesTest, StonesAndRipePlantsGetOwnCopiesForTheWorker)
{
    // The fourth argument, 6, is the amount of stone, and it comes back as the health of the copy.
    DecoObjMgr::Get().CreateObject(4, 4, 41, 6, true);
    const int32_t stone = Search(SearchType::STONE, 4, 4);
    ASSERT_GT(stone, 0);
    EXPECT_EQ(m_pMgr->GetEntity(stone)->GetHealth(), 6);
    EXPECT_FALSE(static_cast<IDecoObject*>(m_pMgr->GetEntity(stone))->IsStatic());
    // The cell now holds a copy of its own, so a second worker is turned away.
    EXPECT_EQ(Search(SearchType::STONE, 4, 4), 0);
    g_WorldManager.SetResource(Cell(4, 5), 0x65);
    EXPECT_EQ(Search(SearchType::STONE, 4, 5), 0);  // a stone resource without a stone

    struct SCase
    {
        int m_iSearch, m_iType, m_iGood;
    };
    // Each plant gets a column of its own, 10, 12, 14 and 16, so no case meets the copy left by
    // the one before.
    int x = 10;
    for (const SCase c : {SCase{SearchType::GRAIN, 209, 16}, SCase{SearchType::GRAIN, 210, 16},
                          SCase{SearchType::AGAVE, 211, 1}, SCase{SearchType::VINE, 162, 37}})
    {
        DecoObjMgr::Get().CreateObject(x, 10, c.m_iType, 0, true);
        const int32_t plant = Search(c.m_iSearch, x, 10);
        ASSERT_GT(plant, 0) << c.m_iType;
        const auto* copy = dynamic_cast<const CPlant*>(m_pMgr->GetEntity(plant));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetGoodType(), c.m_iGood);
        EXPECT_TRUE(copy->HasStateFlags(DecoFlag::RIPE));
        EXPECT_EQ(copy->GetStage(), CPlant::GROWN);
        x += 2;
    }
    // A ripe grain plant must not satisfy the searches for the other crops, although it would pass
    // their ripeness check.
    DecoObjMgr::Get().CreateObject(20, 10, 209, 0, true);
    EXPECT_EQ(Search(SearchType::AGAVE, 20, 10), 0);
    EXPECT_EQ(Search(SearchType::VINE, 20, 10), 0);
}

// The table is filled after the three objects are made, since they need ids too. A search that
// cannot get an id has to answer 0 and leave the shared instance on its cell.
TEST_F(SearchRoutinesTest, WithoutAFreeIdTheCopyingTestsCreateNothing)
{
    DecoObjMgr::Get().CreateObject(8, 8, 3, 0, true);
    DecoObjMgr::Get().CreateObject(9, 9, 41, 3, true);
    DecoObjMgr::Get().CreateObject(10, 10, 209, 0, true);
    FillEntityTable();
    EXPECT_EQ(Search(SearchType::TREE, 8, 8), 0);
    EXPECT_EQ(Search(SearchType::STONE, 9, 9), 0);
    EXPECT_EQ(Search(SearchType::GRAIN, 10, 10), 0);
    EXPECT_TRUE(At(8, 8)->IsStatic());
    EXPECT_TRUE(At(9, 9)->IsStatic());
    EXPECT_TRUE(At(10, 10)->IsStatic());
}

// Separates three outcomes: 1 for a catch, which uses up a fish, -1 for fish present but not
// caught, and 0 for no fish within reach.
TEST_F(SearchRoutinesTest, AFishCellThatYieldsACatchLosesOneFish)
{
    SetGround(10, 10, 5);
    g_WorldManager.SetResource(Cell(10, 10), 1);
    // The two draws sit on either side of the limit: 21626 gives a catch, 21625 does not.
    NextDrawIs(21626);
    EXPECT_EQ(Search(SearchType::FISH, 11, 10), 1);  // found within distance 2
    // The stock falls from 1 to 0 on the cell of the fish, not on the cell the search started
    // from, so the next search finds nothing.
    EXPECT_EQ(g_WorldManager.GetResource(Cell(10, 10)), 0);
    EXPECT_EQ(Search(SearchType::FISH, 11, 10), 0);
    g_WorldManager.SetResource(Cell(10, 10), 9);
    NextDrawIs(21625);
    EXPECT_EQ(Search(SearchType::FISH, 10, 10), -1);  // no catch this time
    EXPECT_EQ(g_WorldManager.GetResource(Cell(10, 10)), 9);
    // Three cells away, on dark land or on land, no fish is found.
    EXPECT_EQ(Search(SearchType::FISH, 13, 10), 0);
    g_WorldManager.SetFlag(Cell(10, 10), CellFlag::DARK_LAND);
    EXPECT_EQ(Search(SearchType::FISH, 10, 10), 0);
    g_WorldManager.ClearFlag(Cell(10, 10), CellFlag::DARK_LAND);
    SetGround(10, 10, 16);
    EXPECT_EQ(Search(SearchType::FISH, 10, 10), 0);
    // Ground 100 counts as fishing water just as ground 5 does, while 16 is land.
    SetGround(10, 10, 100);
    NextDrawIs(40000);
    EXPECT_EQ(Search(SearchType::FISH, 10, 10), 1);
    // Cells near the map's edge are not searched.
    SetGround(1, 10, 5);
    g_WorldManager.SetResource(Cell(1, 10), 5);
    // It is the starting cell that must keep its distance: from column 1 a reach of two cells
    // would leave the map, whereas from column 2 the same fish in column 1 is found.
    EXPECT_EQ(Search(SearchType::FISH, 1, 10), 0);
    EXPECT_EQ(Search(SearchType::FISH, 2, 10), 1);
}

// Tries each range at both ends and one step outside. For gold, 15 gives 0, 16 and 31 give -1, and
// 32 gives 0 again, being already iron.
TEST_F(SearchRoutinesTest, ResourceAndLandSearchesAnswerOnTheirRanges)
{
    struct SCase
    {
        int m_iSearch, m_iLow, m_iHigh;
    };
    // Coal answers on the range of gold.
    for (const SCase c : {SCase{SearchType::GOLD, 16, 31}, SCase{SearchType::COAL, 16, 31}, SCase{SearchType::IRON, 32, 47},
                          SCase{SearchType::GRANITE, 80, 95}, SCase{SearchType::SULFUR, 64, 79}})
    {
        for (int value : {c.m_iLow - 1, c.m_iLow, c.m_iHigh, c.m_iHigh + 1})
        {
            g_WorldManager.SetResource(Cell(5, 5), uint8_t(value));
            EXPECT_EQ(Search(c.m_iSearch, 5, 5), value >= c.m_iLow && value <= c.m_iHigh ? -1 : 0)
                << c.m_iSearch << " " << value;
        }
    }
    for (int ground : {95, 96, 111, 112})
    {
        SetGround(6, 6, uint8_t(ground));
        // Water answers 1 where the mineral searches answer -1.
        EXPECT_EQ(Search(SearchType::WATER, 6, 6), ground >= 96 && ground <= 111 ? 1 : 0) << ground;
    }
    // The two land searches are exact opposites, so setting the one flag turns both answers round.
    EXPECT_EQ(Search(SearchType::DARK_LAND, 7, 7), 0);
    EXPECT_EQ(Search(SearchType::GREEN_LAND, 7, 7), -1);
    g_WorldManager.SetFlag(Cell(7, 7), CellFlag::DARK_LAND);
    EXPECT_EQ(Search(SearchType::DARK_LAND, 7, 7), -1);
    EXPECT_EQ(Search(SearchType::GREEN_LAND, 7, 7), 0);
}

// The slope is the largest height difference between two cells facing each other across the given
// one: here the pairs give 12, 15 and 20, so the result is 20.
TEST_F(SearchRoutinesTest, SlopeComparesOppositeNeighboursInsideTheMapOnly)
{
    SetHeight(10, 10, 20);
    SetHeight(9, 10, 10);
    SetHeight(11, 10, 22);   // axis x: 12
    SetHeight(10, 9, 30);
    SetHeight(10, 11, 15);   // axis y: 15
    SetHeight(9, 9, 20);
    SetHeight(11, 11, 40);   // diagonal: 20
    EXPECT_EQ(GetTerrainSlope(Cell(10, 10)), 20);
    // On the corner only the pairs with both cells on the map count: none.
    SetHeight(1, 0, 90);
    SetHeight(0, 1, 90);
    EXPECT_EQ(GetTerrainSlope(Cell(0, 0)), 0);
    // On the right edge the vertical pair is complete, and its difference of 9 is the result.
    SetHeight(SIZE - 1, 4, 0);
    SetHeight(SIZE - 1, 6, 9);
    EXPECT_EQ(GetTerrainSlope(Cell(SIZE - 1, 5)), 9);
}

// Changes one condition at a time around a cell that is good for grain, so each changed answer has
// a single cause.
TEST_F(SearchRoutinesTest, SeedPositionsNeedGroundSlopeAndFreeNeighbours)
{
    EXPECT_EQ(Search(SearchType::GRAIN_SEED_POS, 10, 10), -1);
    EXPECT_EQ(Search(SearchType::AGAVE_SEED_POS, 10, 10), 0);
    g_WorldManager.SetFlag(Cell(11, 11), CellFlag::LEVELLING);  // a neighbour
    EXPECT_EQ(Search(SearchType::GRAIN_SEED_POS, 10, 10), 0);
    // The outer cell is marked before the inner mark goes, which leaves a mark two cells away as
    // the only one; grain must accept that.
    g_WorldManager.SetFlag(Cell(12, 10), CellFlag::LEVELLING);  // not a neighbour
    g_WorldManager.ClearFlag(Cell(11, 11), CellFlag::LEVELLING);
    EXPECT_EQ(Search(SearchType::GRAIN_SEED_POS, 10, 10), -1);
    // The facing cell has height 20, so 12 gives a slope of 8, the first value too steep for
    // grain; 13 gives 7, which still passes.
    SetHeight(9, 10, 12);  // slope 8
    EXPECT_EQ(Search(SearchType::GRAIN_SEED_POS, 10, 10), 0);
    // A vine wants the steep slope and landscape bit 0x08.
    EXPECT_EQ(Search(SearchType::VINE_SEED_POS, 10, 10), 0);
    (*g_WorldManager.GetRenderLayer())[size_t(Cell(10, 10))].m_byLandscapeFlags = 0x08;
    // Grain and vine split the slopes between them: 8 suits the vine and not the grain, 7 the
    // grain and not the vine.
    EXPECT_EQ(Search(SearchType::VINE_SEED_POS, 10, 10), -1);
    SetHeight(9, 10, 13);  // slope 7
    EXPECT_EQ(Search(SearchType::VINE_SEED_POS, 10, 10), 0);
    EXPECT_EQ(Search(SearchType::GRAIN_SEED_POS, 10, 10), -1);
    // Agave needs its own ground on the cell and its eight neighbours, hence the block of three by
    // three.
    for (int x = 4; x <= 6; ++x)
        for (int y = 4; y <= 6; ++y)
            SetGround(x, y, 70);
    EXPECT_EQ(Search(SearchType::AGAVE_SEED_POS, 5, 5), -1);
}

// A corner has just three neighbours on the map, so these calls exercise the bounds checks of the
// seed tests in all four corners.
TEST_F(SearchRoutinesTest, NeighbourTestsOnCornerCellsLookOnlyAtCellsOfTheMap)
{
    // The tiling blocks the border, so no corner answers; what matters is
    // that no test reads a neighbour outside the map.
    for (int type : {SearchType::GRAIN_SEED_POS, SearchType::AGAVE_SEED_POS, SearchType::TREE_SEED_POS,
                     SearchType::TREE_SEED_POS_MAYA, SearchType::VINE_SEED_POS})
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{SIZE - 1, 0}, std::pair{0, SIZE - 1}, std::pair{SIZE - 1, SIZE - 1}})
            EXPECT_EQ(Search(type, x, y), 0) << type << " at " << x << ", " << y;
    // A cleared corner with grass around answers.
    for (int cell : {g_WorldManager.GetCellIndex(0, 0), g_WorldManager.GetCellIndex(1, 0), g_WorldManager.GetCellIndex(0, 1),
                     g_WorldManager.GetCellIndex(1, 1)})
        g_WorldManager.ClearFlag(cell, 0xFF);
    // Shows that the earlier zeros came from the blocked cells and not from a general refusal of
    // corners: with the corner and its three neighbours cleared, grain may be sown.
    EXPECT_EQ(Search(SearchType::GRAIN_SEED_POS, 0, 0), -1);
}

// The draw picks a tree variant, and the variant decides how much free space is required. Draws
// are therefore set before each search whose result could depend on them.
TEST_F(SearchRoutinesTest, TreePlantingDrawsItsVariantAndWantsGrassAround)
{
    // Rows 2..3 of the border are blocked by the tiling; plant well inside.
    NextDrawIs(0);
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS, 15, 15), -1);
    SetGround(16, 15, 29);  // a worn path next to it
    NextDrawIs(0);
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS, 15, 15), 0);
    // Ground 70 beside the cell rules out the ordinary tree but is accepted for the other kind, as
    // the next search shows.
    SetGround(16, 15, 70);
    NextDrawIs(0);
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS, 15, 15), 0);
    NextDrawIs(0);
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS_MAYA, 15, 15), -1);
    // The variant widens the building-free ring: a ring mark three cells away
    // matters for variant 2 only (draw's low bits 7) or with the argument.
    g_WorldManager.SetFlag(Cell(18, 15), CellFlag::DECO_RING);
    // The generator steps by state * 1812433253 + 1, so a state of 0 is followed by 1.
    m_pClock->m_uRandomState = 0;  // next state 1: low bits 1, variant 0
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS_MAYA, 15, 15), -1);
    // Finds the inverse of the multiplier modulo 2^32 by Newton's method. An odd number is its own
    // inverse in the lowest 3 bits and each round doubles the correct bits, 3, 6, 12, 24, 48, so
    // five rounds cover all 32.
    uint32_t inverse = 1812433253u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1812433253u * inverse;
    // Runs the generator backwards: 6 * inverse * 1812433253 is 6 modulo 2^32, and adding 1 makes
    // the next state 7.
    m_pClock->m_uRandomState = (7u - 1u) * inverse;  // next state 7: variant 2
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS_MAYA, 15, 15), 0);
    g_WorldManager.ClearFlag(Cell(18, 15), CellFlag::DECO_RING);
    // The mark moves to two cells away, where with the argument set variant 1 is refused and
    // variant 0 still passes.
    g_WorldManager.SetFlag(Cell(17, 15), CellFlag::DECO_RING);
    m_pClock->m_uRandomState = (0x00010000u - 1u) * inverse;  // bits 16-17 not 0: variant 0
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS_MAYA, 15, 15, 1), -1);
    // 0x40000 shifted right by 16 is 4, whose two lowest bits are 0; the earlier 0x10000 gives 1,
    // which is not.
    m_pClock->m_uRandomState = (0x00040000u - 1u) * inverse;  // bits 16-17 are 0: variant 1
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS_MAYA, 15, 15, 1), 0);
    // Something standing on the cell: no draw at all.
    g_WorldManager.SetMovingEntityId(Cell(15, 15), 3);
    // An unchanged state proves that occupancy is tested before the draw. Drawing first would
    // shift the random numbers of everything that follows.
    const uint32_t state = m_pClock->m_uRandomState;
    EXPECT_EQ(Search(SearchType::TREE_SEED_POS, 15, 15), 0);
    EXPECT_EQ(m_pClock->m_uRandomState, state);
}

// These searches return the id of the object already on the cell and make no copy of it. A hive
// must be ripe and its cell unreserved; a mushroom must be a shared instance.
TEST_F(SearchRoutinesTest, HivesAndMushroomsAnswerWithTheirIds)
{
    const int hive = DecoObjMgr::Get().CreateObject(6, 6, 217, 0, false);
    EXPECT_EQ(Search(SearchType::BEEHIVE, 6, 6), 0);
    m_pMgr->GetEntity(hive)->SetStateFlags(DecoFlag::RIPE);
    EXPECT_EQ(Search(SearchType::BEEHIVE, 6, 6), hive);
    g_WorldManager.SetFlag(Cell(6, 6), CellFlag::RESERVED);
    EXPECT_EQ(Search(SearchType::BEEHIVE, 6, 6), 0);

    const int mushroom = DecoObjMgr::Get().CreateObject(8, 8, 214, 0, true);
    EXPECT_EQ(Search(SearchType::MUSHROOM, 8, 8), mushroom);
    const int growing = DecoObjMgr::Get().CreateObject(9, 8, 214, 0, false);
    // Ripe on purpose, so that being no shared instance is what is left to turn it down.
    m_pMgr->GetEntity(growing)->SetStateFlags(DecoFlag::RIPE);
    EXPECT_EQ(Search(SearchType::MUSHROOM, 9, 8), 0);  // not a shared instance

    EXPECT_EQ(Search(SearchType::MUSHROOM_SEED_POS, 14, 14), 0);
    // Mushrooms are the one crop here that wants dark land for sowing.
    g_WorldManager.SetFlag(Cell(14, 14), CellFlag::DARK_LAND);
    EXPECT_EQ(Search(SearchType::MUSHROOM_SEED_POS, 14, 14), -1);
}

// Each unit on the list fails or passes for a different reason, so a search that drops one of its
// checks finds a different id.
TEST_F(SearchRoutinesTest, TheNearestFreeUnitInTheSectorWinsAndTiesKeepTheEarlierOne)
{
    // List: 100 -> 101 -> 102 -> 103 -> 104.
    new CFreeUnit(100, EntityKind::SETTLER, 10, 10, 101);  // distance 3
    new CFreeUnit(101, EntityKind::SETTLER, 12, 12, 102);  // distance 1, not waiting
    static_cast<CFreeUnit*>(m_pMgr->GetEntity(101))->m_bAwaiting = false;
    // Stands on the very cell searched from, at distance 0, and would win if the kind were not
    // checked.
    new CFreeUnit(102, EntityKind::VEHICLE, 13, 13, 103);  // not a settler
    new CFreeUnit(103, EntityKind::SETTLER, 16, 13, 104);  // distance 3, later
    new CFreeUnit(104, EntityKind::SETTLER, 13, 14, 0);    // distance 1 but not ready
    m_pMgr->GetEntity(104)->ClearStateFlags(0x1000);
    CTestFreeLists lists;
    lists.m_iSettlers = 100;
    TScopedService<IGameSession> scoped(&lists);
    IEntity* found = FindNearestFreeEntityInSector(1, 7, 2, 13, 13);
    ASSERT_NE(found, nullptr);
    // Units 100 and 103 are both at distance 3. The earlier one stays because a later unit must be
    // strictly nearer to replace it.
    EXPECT_EQ(found->GetId(), 100);
    EXPECT_EQ(lists.m_iAskedType, 7);
    EXPECT_EQ(lists.m_iAskedPlayer, 2);
    m_pMgr->GetEntity(104)->SetStateFlags(0x1000);
    EXPECT_EQ(FindNearestFreeEntityInSector(1, 7, 2, 13, 13)->GetId(), 104);
    // Vehicles and ships only on the vehicle lists.
    lists.m_iVehicles = 100;
    // The list begins with settlers here, yet a search for kind 2 has to pass over them and return
    // the vehicle.
    EXPECT_EQ(FindNearestFreeEntityInSector(2, 1, 2, 13, 13)->GetId(), 102);
    lists.m_iSettlers = 0;
    EXPECT_EQ(FindNearestFreeEntityInSector(1, 7, 2, 13, 13), nullptr);
}

// Follows the trip search through its gates: a sector at the source, the destination in the same
// sector, and an id that really is a settler. A settler that passes is taken off the free list.
TEST_F(SearchRoutinesTest, TheTripSearchDropsANonSettlerIdWithoutTouchingIt)
{
    CTestSectorSettlers sectors;
    TScopedService<IEcoSectorService> scoped(&sectors);
    int code = 0;
    // Without an economy sector at the source there is no carrier.
    EXPECT_EQ(FindTransportSettlerForTrip(1, 1, 10, 10, 12, 12, code), nullptr);
    // Without a sector the search has to give up before it asks the service.
    EXPECT_EQ(sectors.m_iSector, -1);
    // Player 1 owns the west half: one economy sector there.
    std::vector<uint8_t> objects(size_t(SIZE * SIZE * 4), 0);
    // The object chunk has four bytes per cell, and the second is the owner: columns 0 to 15 go to
    // player 1, the rest to nobody.
    for (int cell = 0; cell < SIZE * SIZE; ++cell)
        objects[size_t(cell) * 4 + 1] = cell % SIZE < 16 ? 1 : 0;
    BuildWorld(objects);
    EXPECT_EQ(FindTransportSettlerForTrip(1, 1, 10, 10, 20, 12, code), nullptr);  // destination elsewhere
    EXPECT_EQ(sectors.m_iSector, -1);

    auto* carrier = new CFreeUnit(100, EntityKind::SETTLER, 10, 10, 0);
    auto* cart = new CFreeUnit(101, EntityKind::VEHICLE, 11, 10, 0);
    // Kept to show that an entity of the wrong kind is not altered, even though its id came off
    // the settler list.
    const uint32_t cartFlags = cart->GetStateFlags();
    ASSERT_NE(g_Tiling.GetEcoSector(Cell(10, 10)), 0);
    sectors.m_iAnswer = 101;
    EXPECT_EQ(FindTransportSettlerForTrip(1, 1, 10, 10, 12, 12, code), nullptr);
    // The wrong id is thrown out by number alone, and the ordinary removal is not used for it.
    EXPECT_EQ(sectors.m_Discarded, std::vector<int>{101});
    EXPECT_TRUE(sectors.m_Removed.empty());
    EXPECT_EQ(cart->GetStateFlags(), cartFlags);
    sectors.m_iAnswer = 100;
    // Reset so that the 1 checked below must come from this call.
    code = 0;
    EXPECT_EQ(FindTransportSettlerForTrip(1, 1, 10, 10, 12, 12, code), carrier);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sectors.m_iType, 1);
    EXPECT_EQ(sectors.m_Removed, std::vector<int>{100});
}

// The default services must be callable without any set-up and report nothing found, and their
// land-changing calls must leave the map alone.
TEST_F(SearchRoutinesTest, TheNamedNullsAnswerNothingThere)
{
    // A settler that could serve is put into the world, so finding nobody is due to the empty
    // lists and not to an empty world.
    new CFreeUnit(100, EntityKind::SETTLER, 10, 10, 0);
    EXPECT_EQ(IGameSession::Null().GetFirstFreeSettler(1, 1), 0);
    EXPECT_EQ(IGameSession::Null().GetFirstFreeVehicle(1, 1), 0);
    EXPECT_EQ(IEcoSectorService::Null().FindNearestFreeSettler(1, 1, 10, 10), 0);
    // Without the services installed the searches find nobody.
    EXPECT_EQ(FindNearestFreeEntityInSector(1, 1, 1, 10, 10), nullptr);
    int code = 0;
    EXPECT_EQ(FindTransportSettlerForTrip(4, 1, 10, 10, 12, 12, code), nullptr);
    EXPECT_EQ(code, 0);
    // The cell's flags are compared before and after, since these calls return nothing to check.
    const uint8_t before = g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(10, 10));
    IDarkTribe::Null().SpreadDarkLand(10, 10, true);
    IDarkTribe::Null().MakeLandGreen(10, 10, 1);
    EXPECT_EQ(g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(10, 10)), before);
}

// Trip kind 4 does not need an economy sector: it asks the session's free list for type 60 of the
// given player and reports code 8.
TEST_F(SearchRoutinesTest, ADonkeyTripTakesTheNearestFreeDonkey)
{
    CTestFreeLists lists;
    TScopedService<IGameSession> scoped(&lists);
    new CFreeUnit(100, EntityKind::SETTLER, 10, 12, 0);
    lists.m_iSettlers = 100;
    int code = 0;
    EXPECT_EQ(FindTransportSettlerForTrip(4, 3, 10, 10, 12, 12, code)->GetId(), 100);
    EXPECT_EQ(code, 8);
    EXPECT_EQ(lists.m_iAskedType, 60);
    EXPECT_EQ(lists.m_iAskedPlayer, 3);
}
}  // namespace

// Water down column 16 splits the land into two walk sectors: a unit across
// it is never the one found, however near, and the far side finds its own.
TEST_F(SearchRoutinesTest, TheFreeUnitSearchStaysOnItsSideOfTheWater)
{
    // Four bytes per cell; the second is the ground, 5 for the water column and 16 for land.
    std::vector<uint8_t> land(size_t(SIZE * SIZE * 4), 0);
    for (int cell = 0; cell < SIZE * SIZE; ++cell)
    {
        land[size_t(cell) * 4] = 20;
        land[size_t(cell) * 4 + 1] = cell % SIZE == 16 ? 5 : 16;
    }
    const std::vector<uint8_t> objects(land.size(), 0);
    CGameWorld::BuildNewWorld(SWorldMap::FromChunks(SIZE, land.data(), land.size(), objects.data(), objects.size()));
    // Read again after the build, so the lookups below go to the manager that is in place then.
    m_pMgr = g_pMapObjectMgr;
    const int west = g_Tiling.GetWalkSector(Cell(15, 10));
    const int east = g_Tiling.GetWalkSector(Cell(17, 10));
    ASSERT_NE(west, 0);
    ASSERT_NE(east, 0);
    // The rest of the test means nothing unless the water really separates the banks.
    ASSERT_NE(west, east);
    // List: 100 (east bank, next to the search) -> 101 (west, far) -> 102 (east, far).
    new CFreeUnit(100, EntityKind::SETTLER, 17, 10, 101);
    new CFreeUnit(101, EntityKind::SETTLER, 2, 10, 102);
    new CFreeUnit(102, EntityKind::SETTLER, 30, 20, 0);
    CTestFreeLists lists;
    lists.m_iSettlers = 100;
    TScopedService<IGameSession> scoped(&lists);
    IEntity* found = FindNearestFreeEntityInSector(1, 7, 1, 15, 10);
    ASSERT_NE(found, nullptr);
    // Unit 100 is two columns away but across the water; 101 wins at a distance of 13.
    EXPECT_EQ(found->GetId(), 101);
    found = FindNearestFreeEntityInSector(1, 7, 1, 18, 10);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetId(), 100);
    // With the only western unit busy, the two waiting in the east must not be offered instead.
    static_cast<CFreeUnit*>(m_pMgr->GetEntity(101))->m_bAwaiting = false;
    EXPECT_EQ(FindNearestFreeEntityInSector(1, 7, 1, 15, 10), nullptr) << "only units across the water wait";
}
