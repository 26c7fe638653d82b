/*
 * Exercises the decoration manager from the world build down to single cells: creating and sharing
 * instances, reading object data, testing and marking cells for placement, and removing or
 * replacing objects. A cell holds just an entity id in the static-object layer, so many cells can
 * point to one shared instance, while an own instance belongs to a single cell. The removal tests
 * rest on that difference, since a shared entity has to outlive any one of its cells. The last two
 * tests need no world and check the functions that draw plant types and pair normal types with
 * dark ones.
 */
#include <gtest/gtest.h>

#include "DecoTestFixture.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/Plant.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"
#include "WorldCore/IDecoObjectCreator.h"
#include "libs/support/VHFileException.h"

namespace
{
class DecoObjMgrTest : public DecoTestFixture
{
protected:
    DecoObjMgr& Mgr() { return DecoObjMgr::Get(); }

    // A world whose object chunk holds the given (x, y, type, resource) cells.
    struct SMapObject
    {
        int m_iX, m_iY, m_iType, m_iResource;
    };
    void BuildWithObjects(std::initializer_list<SMapObject> objects, int size = SIZE)
    {
        // Four bytes per cell, row by row; the first is the type and the fourth the resource. With
        // a size of 32, cell (3, 3) starts at (3 * 32 + 3) * 4 = 396 and has its resource at 399.
        // The type is cut to a byte, so types above 255 cannot be given here.
        std::vector<uint8_t> chunk(size_t(size * size * 4), 0);
        for (const SMapObject& o : objects)
        {
            const size_t cell = size_t(o.m_iY * size + o.m_iX) * 4;
            chunk[cell] = uint8_t(o.m_iType);
            chunk[cell + 3] = uint8_t(o.m_iResource);
        }
        BuildWorld(chunk, size);
    }
    // An id of 0 means that nothing stands on the cell.
    uint16_t IdAt(int x, int y) const { return g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)); }
};

// A pile on the static-object layer, for the cases that must leave it alone.
class CTestPile final : public IAnimatedEntity
{
public:
    // The kind is what marks this entity as a pile and not a decoration.
    explicit CTestPile(int id) : IAnimatedEntity(id) { m_byKind = EntityKind::PILE; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
};

TEST_F(DecoObjMgrTest, AThousandCellsOfAPlainTypeShareOneEntityPerFrame)
{
    // Frame counts are looked up by sprite, and a type's first sprite here is ten times the type:
    // 560 for type 56.
    m_Frames.m_Frames[56 * 10] = 4;
    m_Frames.m_Frames[57 * 10] = 1;
    std::vector<uint16_t> ids;
    // Cells 992 to 999 fall on the first eight columns of row 31.
    for (int i = 0; i < 1000; ++i)
        ids.push_back(uint16_t(Mgr().CreateObject(i % 32, i / 32, 56, 0, true)));
    // The first eight of these cells already carry type 56 and now take type 57. Cell 990, checked
    // below, lies on row 30 and is not touched.
    for (int i = 0; i < 24; ++i)
        Mgr().CreateObject(i, 31, 57, 0, true);
    // Four instances of type 56 and one of type 57.
    EXPECT_EQ(CountDecorations(), 5);
    const SSharedInstances& shared = Mgr().GetSharedInstances(56);
    EXPECT_EQ(shared.m_cCount, 4);
    EXPECT_EQ(shared.m_cCapacity, 4);
    // 0, 1, 2, 3 for the first four cells, then 1, 2, 3, 0, 1 ...
    const int order[] = {0, 1, 2, 3, 1, 2, 3, 0, 1, 2};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ids[size_t(i)], shared.m_auIds[order[i]]) << i;
    // Each instance starts on the frame of its own slot, so neighbouring cells do not move in
    // step.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_pMgr->GetEntity(int(shared.m_auIds[i]))->AsAnimatedEntity()->m_byFrame, i);
    // After the first four cells the slot is (i - 3) % 4: cell 4 gets slot 1, cell 7 gets slot 0,
    // and cell 990 gets 987 % 4 = 3.
    EXPECT_EQ(IdAt(990 % 32, 990 / 32), shared.m_auIds[(990 - 3) % 4]);
    EXPECT_EQ(Mgr().GetSharedInstances(57).m_cCount, 1);
    EXPECT_EQ(IdAt(0, 31), IdAt(23, 31));
}

TEST_F(DecoObjMgrTest, SharedCapacityIsClampedToTheRecordsTwentyFiveSlots)
{
    struct SCase
    {
        int m_iFrames;
        int m_iCapacity;
    };
    int type = 60;
    // A frame count of 0 still gives one slot, as a type without any could not be placed.
    for (const SCase c : {SCase{25, 25}, SCase{26, 25}, SCase{200, 25}, SCase{1, 1}, SCase{0, 1}})
    {
        m_Frames.m_Frames[type * 10] = c.m_iFrames;
        // Forty cells are more than the 25 slots, so every type fills up and its count meets its
        // capacity. Each case uses a new type and starts with no instances.
        for (int i = 0; i < 40; ++i)
            Mgr().CreateObject(i % 32, 5 + i / 32, type, 0, true);
        EXPECT_EQ(Mgr().GetSharedInstances(type).m_cCapacity, c.m_iCapacity) << c.m_iFrames;
        EXPECT_EQ(Mgr().GetSharedInstances(type).m_cCount, c.m_iCapacity) << c.m_iFrames;
        ++type;
    }
    // A grown tree's capacity comes from its grown sprite.
    m_Frames.m_Frames[5 * 10 + 3] = 30;
    // The grown sprite of type 5 is its first sprite plus 3, here 53. Its 30 frames are cut to 25
    // as well.
    for (int i = 0; i < 30; ++i)
        Mgr().CreateObject(i, 20, 5, 0, true);
    EXPECT_EQ(Mgr().GetSharedInstances(5).m_cCount, 25);
}

TEST_F(DecoObjMgrTest, MapStonesBecomeSharedStonesOfTheirAmount)
{
    // For these types the amount is the type less 123: 124 gives 1, 130 gives 7 and 136 gives 13.
    BuildWithObjects({{3, 3, 130, 0}, {9, 4, 130, 0}, {5, 5, 124, 0}, {6, 6, 136, 0}});
    const IDecoObject* stone = At(3, 3);
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->GetType(), 41);
    EXPECT_EQ(stone->GetHealth(), 7);
    EXPECT_TRUE(stone->IsStatic());
    // The stone's own byte, 0x60 with the amount in the low nibble. The map gave 0 for this cell,
    // and that does not overwrite it.
    EXPECT_EQ(Resource(3, 3), 0x67);
    // Stones are shared by amount and not in turns, so two cells of amount 7 hold the same id.
    EXPECT_EQ(IdAt(9, 4), IdAt(3, 3));
    EXPECT_EQ(At(5, 5)->GetHealth(), 1);
    EXPECT_EQ(At(6, 6)->GetHealth(), 13);
    // Amount 7 lies in slot 6, one below the amount.
    EXPECT_EQ(Mgr().GetSharedInstances(41).m_auIds[6], IdAt(3, 3));
    // The capacity does not limit a stone's amount: the stone of 13 above is placed all the same.
    EXPECT_EQ(Mgr().GetSharedInstances(41).m_cCapacity, 12);
    // Four cells but three different amounts.
    EXPECT_EQ(CountDecorations(), 3);
}

TEST_F(DecoObjMgrTest, MapStonesOfTypes41And253TakeTheirAmountFromTheResourceByte)
{
    // Amount 0 would index slot -1: it is raised to 1; the low nibble is 1..15.
    BuildWithObjects({{1, 1, 41, 0x60}, {2, 2, 41, 0x6F}, {3, 3, 41, 0x65}, {4, 4, 253, 0x00}, {5, 5, 253, 0x0F}});
    // The low nibble of 0x60 is 0, so the stone gets amount 1 while the cell keeps 0x60. Byte and
    // amount can therefore disagree.
    EXPECT_EQ(At(1, 1)->GetHealth(), 1);
    EXPECT_EQ(At(2, 2)->GetHealth(), 15);
    EXPECT_EQ(At(3, 3)->GetHealth(), 5);
    EXPECT_EQ(At(4, 4)->GetHealth(), 1);
    EXPECT_EQ(At(5, 5)->GetHealth(), 15);
    EXPECT_EQ(Mgr().GetSharedInstances(41).m_auIds[0], IdAt(1, 1));
    EXPECT_EQ(Mgr().GetSharedInstances(253).m_auIds[14], IdAt(5, 5));
    // The map's resource byte is what the cell keeps.
    EXPECT_EQ(Resource(1, 1), 0x60);
    EXPECT_EQ(Resource(4, 4), 0x00);
}

TEST_F(DecoObjMgrTest, StonesAreCreatedWithAmountsOneToFifteen)
{
    struct SCase
    {
        int m_iAmount;
        int m_iStored;
    };
    // Amounts are forced into 1 to 15 at both ends, which keeps the slot, amount less 1, within 0
    // to 14 and lets the amount fit the low nibble of the resource byte.
    for (const SCase c : {SCase{0, 1}, SCase{1, 1}, SCase{15, 15}, SCase{16, 15}, SCase{255, 15}, SCase{-4, 1}})
    {
        // The same cell is used for each case, so every creation also overwrites the resource byte
        // of the one before.
        const int id = Mgr().CreateObject(2, 2, 41, c.m_iAmount, true);
        EXPECT_EQ(m_pMgr->GetEntity(id)->GetHealth(), c.m_iStored) << c.m_iAmount;
        EXPECT_EQ(Resource(2, 2), 0x60 | c.m_iStored) << c.m_iAmount;
    }
}

TEST_F(DecoObjMgrTest, TheWorldBuildSkipsFieldPlantsAndPlacesEveryOtherObject)
{
    // The first four are field plants; the last cell has no object but does have a resource.
    BuildWithObjects({{1, 1, 162, 0}, {2, 1, 209, 0}, {3, 1, 210, 0}, {4, 1, 211, 0}, {5, 1, 3, 0x05},
                      {6, 1, 184, 0}, {7, 1, 217, 0}, {8, 1, 0, 0x23}});
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(IdAt(x, 1), 0) << x;
    ASSERT_TRUE(At(5, 1));
    EXPECT_EQ(At(5, 1)->GetType(), 3);
    // The map's resource byte is written after the tree's own 0x71.
    EXPECT_EQ(Resource(5, 1), 0x05);
    EXPECT_EQ(At(6, 1)->GetType(), 184);
    // Type 217 becomes an own instance even when it comes from the map.
    EXPECT_FALSE(At(7, 1)->IsStatic());
    // A cell's resource byte is taken over even when its type is 0.
    EXPECT_EQ(Resource(8, 1), 0x23);
}

TEST_F(DecoObjMgrTest, WithoutTheCreatorServiceTheWorldBuildPlacesNoObjects)
{
    // The world build reaches the manager through this service. With the slot empty, the null
    // creator answers and returns 0 for every object.
    DecoWorldRows::Destroy();
    EXPECT_FALSE(TServiceSlot<IDecoObjectCreator>::IsInstalled());
    BuildWithObjects({{5, 1, 3, 0}, {6, 1, 41, 0x64}});
    EXPECT_EQ(IdAt(5, 1), 0);
    EXPECT_EQ(CountDecorations(), 0);
    // Resource bytes do not pass through the creator, so they arrive without it.
    EXPECT_EQ(Resource(6, 1), 0x64);
    EXPECT_EQ(IDecoObjectCreator::Null().CreateObject(1, 1, 3, 0, true), 0);
    // Put back before the test ends, as the slot is left empty otherwise.
    DecoWorldRows::Create();
}

TEST_F(DecoObjMgrTest, ObjectTypesOutsideOneTo290CreateNothing)
{
    // Both ways of placing an object refuse the type with 0 and leave the cell empty; 1 and 290
    // are the outermost types that work.
    for (int type : {0, -1, 291, 1000})
    {
        EXPECT_EQ(Mgr().CreateObject(4, 4, type, 0, true), 0) << type;
        EXPECT_EQ(Mgr().AddObject(4, 4, type, 0, true), 0) << type;
    }
    EXPECT_EQ(CountDecorations(), 0);
    EXPECT_EQ(IdAt(4, 4), 0);
    EXPECT_GT(Mgr().CreateObject(4, 4, 290, 0, true), 0);
    EXPECT_GT(Mgr().CreateObject(5, 4, 1, 0, true), 0);
}

TEST_F(DecoObjMgrTest, ObjectDataRecordsFollowTheAttributes)
{
    // The records cover a radius with and without blocking, a missing and a zero pingPong, values
    // far out of range, a name without a symbol, the symbol for type 0 and an element without an
    // id.
    const char* xml = R"(<ObjectInfo>
        <object id="OBJECT_TREE01" blocking="2" building="3" pingPong="1"/>
        <object id="OBJECT_GRAIN1" blocking="0" building="2"/>
        <object id="OBJECT_VINE" blocking="1" building="2" pingPong="0"/>
        <object id="OBJECT_SHADOWHERB" blocking="1" building="7"/>
        <object id="OBJECT_ROCK56" blocking="-3" building="500" repellent="1"/>
        <object id="OBJECT_UNKNOWN" blocking="4" building="4"/>
        <object id="OBJECT_NONE" blocking="4" building="4"/>
        <!-- a comment is no record -->
        <object blocking="5"/>
    </ObjectInfo>)";
    Mgr().LoadObjectInfoText(xml, strlen(xml), ObjectSymbols());
    struct SCase
    {
        int m_iType;
        int m_iSingle, m_iBlocking, m_iRadius, m_iOuter, m_iPingPong;
    };
    // The outer radius is the blocking radius plus the building value: 2 + 3 = 5 for type 1. A
    // blocking of 0 marks a single-cell object and still counts as radius 1, so type 209 reaches 1
    // + 2 = 3. For type 56, -3 is raised to 0 and 500 is cut to 81.
    const SCase cases[] = {
        {1, 0, 2, 2, 5, 1},   {209, 1, 0, 1, 3, 0},  {162, 0, 1, 1, 3, 0},
        {216, 0, 1, 1, 2, 0},  // the shadow herb's building counts as 1
        {56, 0, 0, 0, 81, 0},  // radii kept within the spiral table
        {0, 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        const SObjectInfo& info = Mgr().GetInfo(c.m_iType);
        EXPECT_EQ(info.m_bySingleCell, c.m_iSingle) << c.m_iType;
        EXPECT_EQ(info.m_bySingleCellCopy, c.m_iSingle) << c.m_iType;
        EXPECT_EQ(info.m_byBlocking, c.m_iBlocking) << c.m_iType;
        EXPECT_EQ(info.m_byBlockingRadius, c.m_iRadius) << c.m_iType;
        EXPECT_EQ(info.m_byOuterRadius, c.m_iOuter) << c.m_iType;
        EXPECT_EQ(info.m_byPingPong, c.m_iPingPong) << c.m_iType;
    }
    // A type the file does not name has an empty record.
    EXPECT_EQ(Mgr().GetInfo(41).m_byOuterRadius, 0);
    // Started at -1, which none of the expected results equals, so a value that was not written
    // would show.
    int single = -1, radius = -1, outer = -1;
    Mgr().GetObjectInfo(1, single, radius, outer);
    EXPECT_EQ(single, 0);
    EXPECT_EQ(radius, 2);
    EXPECT_EQ(outer, 5);
}

TEST_F(DecoObjMgrTest, ObjectDataIdsOutsideOneTo290AreSkipped)
{
    // A symbol table of its own puts names on the ids at both edges of the range.
    CConfigManager symbols;
    const SDefinePair pairs[] = {{0, "LOW"}, {1, "FIRST"}, {290, "LAST"}, {291, "HIGH"}};
    symbols.AddDefines(pairs, 4);
    // The element names differ from those in the test above, and the records are read all the
    // same.
    const char* xml = R"(<r><o id="LOW" building="9"/><o id="FIRST" building="1"/><o id="LAST" building="2"/>
                         <o id="HIGH" building="9"/></r>)";
    Mgr().LoadObjectInfoText(xml, strlen(xml), symbols);
    // Without a blocking attribute nothing is added, so the outer radius is the building value
    // alone. That differs from a written blocking of 0, which adds 1.
    EXPECT_EQ(Mgr().GetInfo(0).m_byOuterRadius, 0);
    EXPECT_EQ(Mgr().GetInfo(1).m_byOuterRadius, 1);
    EXPECT_EQ(Mgr().GetInfo(290).m_byOuterRadius, 2);
}

TEST_F(DecoObjMgrTest, AnObjectDataParseErrorNamesTheFile)
{
    // The inner element is not closed before the outer one ends.
    const char* xml = "<ObjectInfo><object id=\"OBJECT_TREE01\"></ObjectInfo>";
    try
    {
        Mgr().LoadObjectInfoText(xml, strlen(xml), ObjectSymbols());
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no exception";
    }
    catch (const CVHFileException& error)
    {
        EXPECT_EQ(error.Cause(), 3);
        // The text comes from memory here, yet the error carries the name of the data file.
        EXPECT_STREQ(error.FileName(), "GameData\\ObjectInfo.xml");
    }
}

TEST_F(DecoObjMgrTest, PlacementLooksTwoRingsBeyondTheBuildingRingWithExtraRadius)
{
    // Trees: blocking 1, building 1, so the building-free ring is ring 1.
    ASSERT_EQ(Mgr().GetInfo(1).m_byOuterRadius, 2);
    const int cell = g_WorldManager.GetCellIndex(13, 10);  // ring 3 of (10, 10)
    // One flagged cell at distance 3 shows how far the search goes.
    g_WorldManager.SetFlag(cell, CellFlag::DECO_RING);
    // An extra radius of 0 looks as far as ring 1, 1 as far as ring 2, and 2 as far as ring 3,
    // where the flag is.
    EXPECT_TRUE(Mgr().CanPlaceObject(10, 10, 1, false, 0));
    EXPECT_TRUE(Mgr().CanPlaceObject(10, 10, 1, false, 1));
    EXPECT_FALSE(Mgr().CanPlaceObject(10, 10, 1, false, 2));
    // Cleared so that the checks below depend on their own flag alone.
    g_WorldManager.ClearFlag(cell, CellFlag::DECO_RING);
    // Dark land and military influence do not stand in the way; every other bit does.
    for (uint8_t flag : {CellFlag::DARK_LAND, CellFlag::MILITARY})
    {
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(10, 10), flag);
        EXPECT_TRUE(Mgr().CanPlaceObject(10, 10, 1, false, 0)) << int(flag);
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(10, 10), flag);
    }
    for (uint8_t flag : {CellFlag::BLOCKED, CellFlag::SINGLE_OBJECT, CellFlag::BUILDING, CellFlag::LEVELLING,
                         CellFlag::RESERVED, CellFlag::DECO_RING})
    {
        // Set on a neighbour and not on the centre, so the whole of ring 1 is shown to count.
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(11, 10), flag);
        EXPECT_FALSE(Mgr().CanPlaceObject(10, 10, 1, false, 0)) << int(flag);
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(11, 10), flag);
    }
    // The object layer, unless ignored; the map's edge.
    Mgr().CreateObject(10, 10, 184, 0, true);
    EXPECT_FALSE(Mgr().CanPlaceObject(10, 10, 1, false, 0));
    // The fourth argument leaves out the object layer; the flags are still looked at.
    EXPECT_TRUE(Mgr().CanPlaceObject(10, 10, 1, true, 0));
    // The centre is on the map here, but part of its ring is not, and that is enough to refuse.
    EXPECT_FALSE(Mgr().CanPlaceObject(0, 10, 1, false, 0));
    EXPECT_FALSE(Mgr().CanPlaceObject(-1, 10, 1, false, 0));
}

TEST_F(DecoObjMgrTest, BlockingMarksTheBlockingCellsAndTheRingAndUnblockingClearsThem)
{
    // Stones: blocking 2 (the centre and its six neighbours), ring up to 3.
    Mgr().BlockObjectCells(10, 10, 41);
    // Both radii are exclusive ends. Blocking 2 covers rings 0 and 1, and the outer radius 3
    // covers rings 0 to 2: (11, 10) gets both flags, (12, 10) just the ring flag, and (13, 10)
    // none.
    EXPECT_EQ(Flags(10, 10) & (CellFlag::BLOCKED | CellFlag::DECO_RING), CellFlag::BLOCKED | CellFlag::DECO_RING);
    EXPECT_EQ(Flags(11, 10) & (CellFlag::BLOCKED | CellFlag::DECO_RING), CellFlag::BLOCKED | CellFlag::DECO_RING);
    EXPECT_EQ(Flags(12, 10) & (CellFlag::BLOCKED | CellFlag::DECO_RING), CellFlag::DECO_RING);
    EXPECT_EQ(Flags(13, 10) & CellFlag::DECO_RING, 0);
    Mgr().UnblockObjectCells(10, 10, 41);
    for (int x = 9; x <= 13; ++x)
        EXPECT_EQ(Flags(x, 10) & (CellFlag::BLOCKED | CellFlag::DECO_RING), 0) << x;
    // A single-cell plant marks its cell alone.
    Mgr().BlockObjectCells(5, 5, 209);
    // A single-cell object gets SINGLE_OBJECT in place of BLOCKED, and its neighbours stay
    // unmarked.
    EXPECT_EQ(Flags(5, 5) & (CellFlag::SINGLE_OBJECT | CellFlag::DECO_RING | CellFlag::BLOCKED),
              CellFlag::SINGLE_OBJECT | CellFlag::DECO_RING);
    EXPECT_EQ(Flags(6, 5), 0);
    Mgr().UnblockObjectCells(5, 5, 209);
    EXPECT_EQ(Flags(5, 5), 0);
    // At the map's edge the cells outside are left out.
    Mgr().BlockObjectCells(0, 0, 41);
    EXPECT_NE(Flags(0, 0) & CellFlag::BLOCKED, 0);
    Mgr().UnblockObjectCells(0, 0, 41);
    EXPECT_EQ(Flags(1, 0) & CellFlag::DECO_RING, 0);
}

TEST_F(DecoObjMgrTest, RemovingFromAPileCellReturnsMinusOneAndChangesNothing)
{
    // Constructing the entity enters it in the entity table, which finds it again under its id at
    // the end of the test.
    auto* pile = new CTestPile(m_pMgr->GetFreeEntityId());
    const int cell = g_WorldManager.GetCellIndex(4, 4);
    g_WorldManager.SetStaticObjectId(cell, pile->GetId());
    g_WorldManager.SetResource(cell, 0x33);
    // The result tells three cases apart: -1 for a cell held by something that is no decoration, 0
    // for an empty cell and 1 for a removed object.
    EXPECT_EQ(Mgr().RemoveObjectAt(4, 4), -1);
    EXPECT_EQ(IdAt(4, 4), pile->GetId());
    EXPECT_EQ(Resource(4, 4), 0x33);
    EXPECT_EQ(Mgr().RemoveObjectAt(5, 5), 0);
    EXPECT_EQ(Mgr().DeleteObject(pile->GetId()), 0);
    EXPECT_EQ(m_pMgr->GetEntity(pile->GetId()), pile);
}

TEST_F(DecoObjMgrTest, RemovingASharedCellLeavesTheSharedEntityForItsOtherCells)
{
    // AddObject also marks the cells around the object, so this test can follow the flags as well
    // as the ids. Equal amounts make both cells share one entity.
    const int id = Mgr().AddObject(4, 4, 41, 3, true);
    Mgr().AddObject(8, 8, 41, 3, true);
    ASSERT_EQ(IdAt(8, 8), id);
    EXPECT_EQ(Mgr().RemoveObjectAt(4, 4), 1);
    EXPECT_EQ(IdAt(4, 4), 0);
    EXPECT_EQ(Resource(4, 4), 0);
    EXPECT_EQ(Flags(4, 4) & (CellFlag::BLOCKED | CellFlag::DECO_RING), 0);
    // The other cell still names this id, so deleting the entity along with the first cell would
    // leave it pointing at nothing.
    EXPECT_EQ(IdAt(8, 8), id);
    EXPECT_NE(m_pMgr->GetEntity(id), nullptr);
    EXPECT_NE(Flags(8, 8) & CellFlag::BLOCKED, 0);
}

TEST_F(DecoObjMgrTest, ReplaceOnASharedCellKeepsTheSharedEntityAndDeleteRefusesIt)
{
    const int oak = Mgr().CreateObject(4, 4, 3, 0, true);
    Mgr().CreateObject(5, 4, 3, 0, true);
    // Just the cell changes hands: the shared tree stays because (5, 4) still uses it.
    Mgr().ReplaceObject(4, 4, 41, 2);
    EXPECT_NE(m_pMgr->GetEntity(oak), nullptr);
    EXPECT_EQ(At(4, 4)->GetType(), 41);
    // Deleting by id is refused for a shared instance, since the id alone does not tell which
    // cells still hold it.
    EXPECT_EQ(Mgr().DeleteObject(oak), 0);
    EXPECT_NE(m_pMgr->GetEntity(oak), nullptr);
    EXPECT_EQ(Mgr().DeleteObject(0), 0);
    // An own instance is replaced and deleted.
    const int growing = Mgr().CreateObject(6, 6, 3, 0, false);
    Mgr().ReplaceObject(6, 6, 184, 0);
    EXPECT_EQ(At(6, 6)->GetType(), 184);
    // The replacement may be given the id that was just freed, so either the id is unused or it
    // now belongs to the new object.
    EXPECT_TRUE(m_pMgr->GetEntity(growing) == nullptr || m_pMgr->GetEntity(growing)->GetType() == 184);
}

TEST_F(DecoObjMgrTest, AnObjectDeletedAtOnceCannotWakeTheEntityThatTakesItsId)
{
    // Counts its updates through a pointer into the test, so the counter has to live longer than
    // the entity.
    class CWakeCounter final : public IAnimatedEntity
    {
    public:
        explicit CWakeCounter(int id, int* wakes) : IAnimatedEntity(id), m_piWakes(wakes) {}
        SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
        void LogicUpdate() override { ++*m_piWakes; }
        int* m_piWakes;
    };
    // Both ways of removing are tried, by id and by cell.
    for (int removal = 0; removal < 2; ++removal)
    {
        const int id = Mgr().AddObject(7, 7, 3, 0, false);
        // The test needs a tree that is waiting for a wake-up; otherwise no leftover entry could
        // exist.
        ASSERT_TRUE(m_pMgr->GetEntity(id)->HasStateFlags(EntityFlag::SCHEDULED));
        if (removal == 0)
            EXPECT_EQ(Mgr().DeleteObject(id), 1);
        else
            EXPECT_EQ(Mgr().RemoveObjectAt(7, 7), 1);
        int wakes = 0;
        // Takes the freed id on purpose. A wake-up still queued under that id would now reach this
        // entity.
        new CWakeCounter(id, &wakes);
        Ticks(40);
        EXPECT_EQ(wakes, 0) << removal;
        // Deleted inside the loop, before wakes goes out of scope and before the next pass adds a
        // tree.
        m_pMgr->DeleteEntity(id);
    }
}

TEST_F(DecoObjMgrTest, MakeDynamicInstanceWithersACopyOrRemovesTheLastSprite)
{
    // The cell first points to a shared, ripe plant; afterwards it has an own instance at a later
    // stage that is no longer ripe.
    Mgr().CreateObject(3, 3, 209, 0, true);
    Mgr().MakeDynamicInstance(g_WorldManager.GetCellIndex(3, 3));
    const auto* grain = dynamic_cast<const CPlant*>(At(3, 3));
    ASSERT_TRUE(grain);
    EXPECT_FALSE(grain->IsStatic());
    EXPECT_EQ(grain->GetStage(), 5);
    EXPECT_FALSE(grain->HasStateFlags(DecoFlag::RIPE));
    Mgr().CreateObject(4, 3, 162, 0, true);
    Mgr().MakeDynamicInstance(g_WorldManager.GetCellIndex(4, 3));
    EXPECT_EQ(static_cast<const CPlant*>(At(4, 3))->GetStage(), 4);
    // Grain whose grown sprite is 438 is simply taken off its cell.
    m_Frames.m_iDefault = 4;
    // Moves the first sprite of type 209 to 435, so that its grown sprite, three further on, is
    // 438. The other types keep ten times their number.
    class CShiftedSprites final : public IGfxFrameCounts
    {
    public:
        int GetSettlerFrameCount(int, int) override { return 1; }
        int GetVehicleFrameCount(int, int) override { return 1; }
        int GetAnimalFrameCount(int) override { return 1; }
        int GetBuildingFrameCount(int, int) override { return 1; }
        int GetDecoFirstSprite(int type) override { return type == 209 ? 435 : type * 10; }
        int GetDecoFrameCount(int) override { return 2; }
        int GetSet3FrameCount(int) override { return 1; }
        int GetEffectFrameCount(int) override { return 1; }
    } shifted;
    TScopedService<IGfxFrameCounts> scoped(&shifted);
    // Type 209 already has a shared instance made with the old sprite numbers. Without the reset,
    // the next cell would be given that one.
    Mgr().Reset();
    const int shared = Mgr().CreateObject(5, 3, 209, 0, true);
    // Makes sure the special sprite is really in play before the removal is tested.
    ASSERT_EQ(static_cast<const IDecoObject*>(m_pMgr->GetEntity(shared))->GetSprite(), 438);
    Mgr().MakeDynamicInstance(g_WorldManager.GetCellIndex(5, 3));
    EXPECT_EQ(IdAt(5, 3), 0);
    // Nothing but a shared field plant is touched.
    Mgr().CreateObject(6, 3, 3, 0, true);
    // A shared tree and an empty cell are tried; neither may add or remove an entity.
    const int before = CountDecorations();
    Mgr().MakeDynamicInstance(g_WorldManager.GetCellIndex(6, 3));
    Mgr().MakeDynamicInstance(g_WorldManager.GetCellIndex(7, 3));
    EXPECT_EQ(CountDecorations(), before);
}

TEST_F(DecoObjMgrTest, FindObjectInRadiusFindsTheObjectWhoseRingCoversTheCell)
{
    Mgr().AddObject(10, 10, 41, 4, true);  // ring up to 3 around (10, 10)
    int x = -1, y = -1;
    // The stone's centre is two rings away from (12, 10), so a search radius of 1 does not reach
    // it and 2 does.
    EXPECT_EQ(Mgr().FindObjectInRadius(12, 10, 1, x, y), 0);
    EXPECT_EQ(Mgr().FindObjectInRadius(12, 10, 2, x, y), IdAt(10, 10));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    // The centre itself is not looked at, nor shadow herbs.
    EXPECT_EQ(Mgr().FindObjectInRadius(10, 10, 0, x, y), 0);
    Mgr().AddObject(20, 20, 216, 0, true);
    // The herb stands right next to this cell, so distance is not the reason that nothing is
    // found.
    EXPECT_EQ(Mgr().FindObjectInRadius(21, 20, 1, x, y), 0);
}

TEST_F(DecoObjMgrTest, IsObjectType193To208AtAnswersForThatRangeOnly)
{
    // The two ends of the range and the types just outside them. Taking 190 off gives each its own
    // column: 2, 3, 18 and 19.
    for (int type : {192, 193, 208, 209})
    {
        Mgr().CreateObject(type - 190, 2, type, 0, true);
        EXPECT_EQ(Mgr().IsObjectType193To208At(g_WorldManager.GetCellIndex(type - 190, 2)), type >= 193 && type <= 208)
            << type;
    }
}

TEST_F(DecoObjMgrTest, ABlockLargerThanThePoolsIsRefused)
{
    // A block the size of a tree fits a pool and can be returned without naming its size.
    void* block = Mgr().AllocBlock(sizeof(CTree));
    EXPECT_NE(block, nullptr);
    Mgr().FreeBlock(block);
    try
    {
        Mgr().AllocBlock(4096);
        FAIL() << "no exception";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "Sizes mismatch.");
    }
}

TEST(DecoObjectTypesTest, RandomPlantTypesFollowTheDraw)
{
    // The draw reads its state through the global pointer, so a local record is enough and no
    // world is built.
    CGameInfoRecord clock;
    g_pGameInfoRecord = &clock;
    uint32_t inverse = 1812433253u;
    // Finds the inverse of the odd multiplier modulo 2 to the 32nd. The number itself is right in
    // the lowest 3 bits, and each pass doubles that: 6, 12, 24, 48, so five passes are more than
    // enough for 32 bits.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1812433253u * inverse;
    // Runs the generator backwards. A step multiplies the state by 1812433253 and adds 1, so
    // taking off 1 and multiplying by the inverse gives the state from which the next step lands
    // on the wanted one. For 0 the subtraction wraps around, as unsigned arithmetic allows.
    const auto nextStateIs = [&](uint32_t state) { clock.m_uRandomState = (state - 1u) * inverse; };
    struct SCase
    {
        int m_iKind, m_iRace, m_iGround;
        uint32_t m_uState;
        int m_iType;
    };
    // The upper 16 bits of the state decide. Kind 2 takes the second type of a pair when they are
    // odd: 0 gives 13 and 3 gives 14. Kind 3 changes from 209 to 210 at 0x8000, the half. Kind 4
    // changes at 19660 and 45875, about 30 and 70 percent of 65536. Kinds outside the table's
    // range, -1 and 7, give 0.
    const SCase cases[] = {
        {0, 0, 16, 0, 162},           {1, 0, 16, 0, 211},          {2, 0, 16, 0x00000000, 9},
        {2, 1, 16, 0x00010000, 10},   {2, 2, 64, 0x00000000, 11},  {2, 2, 79, 0x00010000, 12},
        {2, 2, 16, 0x00000000, 13},   {2, 2, 16, 0x00030000, 14},  {3, 0, 16, 0x7FFFFFFF, 209},
        {3, 0, 16, 0x80000000, 210},  {4, 0, 16, 19659u << 16, 212}, {4, 0, 16, 19660u << 16, 213},
        {4, 0, 16, 45874u << 16, 213}, {4, 0, 16, 45875u << 16, 214}, {5, 0, 16, 0, 216},
        {6, 0, 16, 0, 217},           {7, 0, 16, 0, 0},            {-1, 0, 16, 0, 0},
    };
    for (const SCase& c : cases)
    {
        // Set anew for every case, because a draw moves the state on.
        nextStateIs(c.m_uState);
        EXPECT_EQ(GetRandomPlantType(c.m_iKind, c.m_iRace, c.m_iGround), c.m_iType)
            << c.m_iKind << " " << c.m_iRace << " " << std::hex << c.m_uState;
    }
    // The record is a local variable, so the global pointer must not keep its address after the
    // test.
    g_pGameInfoRecord = nullptr;
}

TEST(DecoObjectTypesTest, DarkTypesMapBothWaysFirstMatchWinning)
{
    // Types 43 and 160 share the dark type 114, so the way back cannot restore both. Type 51 is
    // its own dark type.
    const int pairs[][2] = {{1, 27}, {2, 28}, {3, 23}, {10, 29}, {14, 24}, {43, 114}, {49, 111}, {160, 114},
                            {56, 233}, {75, 252}, {41, 253}, {89, 150}, {215, 151}, {51, 51}};
    for (const auto& p : pairs)
        EXPECT_EQ(GetDarkObjectType(p[0]), p[1]) << p[0];
    // Back to the first normal type that has the dark one.
    const int back[][2] = {{27, 1}, {28, 2}, {23, 3}, {29, 9}, {31, 11}, {114, 43}, {113, 46}, {253, 41},
                           {150, 89}, {151, 215}, {51, 51}, {233, 56}, {252, 75}};
    // Where several normal types lead to one dark type, the first is returned: 114 gives 43 and
    // not 160, and 29 gives 9 although 10 leads there too.
    for (const auto& p : back)
        EXPECT_EQ(GetNormalObjectType(p[0]), p[1]) << p[0];
    // Types without a dark partner give 0, which is no object type.
    for (int type : {0, 15, 22, 42, 184, 216, 290})
        EXPECT_EQ(GetDarkObjectType(type), 0) << type;
    // The way back also gives 0 for a type that is not the dark form of another.
    EXPECT_EQ(GetNormalObjectType(1), 0);
    // Flowers are the types 184 to 188, checked at both ends and one step outside.
    EXPECT_TRUE(IsFlowerObjectType(184));
    EXPECT_TRUE(IsFlowerObjectType(188));
    EXPECT_FALSE(IsFlowerObjectType(183));
    EXPECT_FALSE(IsFlowerObjectType(189));
}
}  // namespace
