/*
 * Runs decorations through growth, drawing, harvest and decay on a small grass world and compares
 * stages, sprites and map cells after exact numbers of ticks. A test creates an object through the
 * manager, takes an own instance where the object must change, calls Damage or ApplyWork on it and
 * lets Ticks drive the logic. Many expected times share one rhythm: updates lie 31 ticks apart and
 * the first may come one tick later, hence the recurring 32 + n x 31, which is n + 1 updates.
 * Calls that leave the decorations, such as sounds and dark land, are caught by recording services
 * installed for one test's scope.
 */
#include <gtest/gtest.h>

#include <array>

#include "DecoTestFixture.h"
#include "WorldCore/IGameSession.h"
#include "WorldObjects/Deco/DecoObject.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/Hive.h"
#include "WorldObjects/Deco/Mushroom.h"
#include "WorldObjects/Deco/Plant.h"
#include "WorldObjects/Deco/ShadowHerb.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IDarkTribe.h"
#include "Pathing/Fogging.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
class DecoObjectTest : public DecoTestFixture
{
protected:
    DecoObjMgr& Mgr() { return DecoObjMgr::Get(); }

    // Ticks until the cell's own instance has become the shared one.
    int TicksUntilShared(int x, int y, int limit)
    {
        // Counts from 1, so the result is the number of ticks run, including the one that made the
        // swap. An empty cell counts as not yet shared, and the -1 after limit ticks makes the
        // caller's equality check fail instead of waiting forever.
        for (int tick = 1; tick <= limit; ++tick)
        {
            Ticks(1);
            if (At(x, y) && At(x, y)->IsStatic())
                return tick;
        }
        return -1;
    }
};

TEST_F(DecoObjectTest, GrowingObjectsBecomeTheSharedGrownInstanceAfterTheirGrowthTime)
{
    struct SCase
    {
        int m_iType;
        int m_iTicks;
    };
    // Growth takes 3 x 40 x 31 ticks for trees, 3 x 30 x 31 for plants,
    // 3 x 5 x 31 for mushrooms; the ring reaches an entity created before
    // the current bucket's turn one call later.
    int sharedSoFar = 0;
    for (const SCase c : {SCase{3, 3720}, SCase{209, 2790}, SCase{162, 2790}, SCase{212, 465}})
    {
        SCOPED_TRACE(c.m_iType);
        const int id = Mgr().AddObject(5, 5, c.m_iType, 0, false);
        ASSERT_GT(id, 0);
        EXPECT_FALSE(At(5, 5)->IsStatic());
        // For the mushroom, type 212, this is 1 + 465 = 466 ticks: 15 updates of 31 ticks and the
        // one call of lag.
        EXPECT_EQ(TicksUntilShared(5, 5, 5000), 1 + c.m_iTicks);
        // The growing entity is gone; only the shared instances are left.
        EXPECT_EQ(CountDecorations(), ++sharedSoFar);
        const IDecoObject* grown = At(5, 5);
        EXPECT_EQ(grown->GetType(), c.m_iType);
        // Stage 3 is the grown stage, and its number is the offset from the type's first sprite:
        // the tree of type 3 shows 3 x 10 + 3 = 33.
        EXPECT_EQ(grown->GetSprite(), c.m_iType * 10 + 3);
        EXPECT_EQ(Mgr().GetSharedInstances(c.m_iType).m_cCount, 1);
        // A grown tree is recognised by the resource value in its cell, the other three types by
        // the RIPE flag on the shared instance.
        if (DecoType::IsTree(c.m_iType))
            EXPECT_EQ(Resource(5, 5), 0x71);
        else
            EXPECT_TRUE(grown->HasStateFlags(DecoFlag::RIPE));
        // Frees the cell for the next type. The shared instance outlives the removal, which is why
        // the count above climbs from 1 to 4 over the four cases.
        EXPECT_EQ(Mgr().RemoveObjectAt(5, 5), 1);
    }
}

TEST_F(DecoObjectTest, FasterCropsShortenThePlantsUpdates)
{
    EXPECT_EQ(CPlant::GetFasterCropsDelay(), 15);
    const int id = Mgr().AddObject(5, 5, 211, 0, false);
    auto* plant = static_cast<CPlant*>(m_pMgr->GetEntity(id));
    // The flag is set after creation, when the first update is already due at the normal distance,
    // so the shorter delay takes effect from the second update on.
    plant->SetStateFlags(DecoFlag::FASTER_CROPS);
    const int ticks = TicksUntilShared(5, 5, 5000);
    // The first update is still 31 ticks away; the other 89 come every 15.
    EXPECT_EQ(ticks, 1 + 31 + 89 * 15);
}

TEST_F(DecoObjectTest, PingPongFramesTurnOnlyOnTheLastFrameAndAtZero)
{
    struct SCase
    {
        uint8_t m_byFrame;
        bool m_bForward;
        uint32_t m_uSteps;
        uint8_t m_byExpectedFrame;
        bool m_bExpectedForward;
    };
    // With 5 frames the last one is 4. Forward steps wrap modulo 5: 3 + 3 = 6 gives frame 1, and 1
    // + 13 = 14 gives 4, which is the last frame and so turns the direction. Backward steps do not
    // wrap, they stop at 0. Zero steps change neither value.
    const SCase cases[] = {
        {2, true, 2, 4, false},  // lands on the last frame: turns
        {3, true, 3, 1, true},   // passes it: keeps going forward
        {4, false, 6, 0, true},  // runs back past 0: stops there and turns
        {4, false, 2, 2, false},
        {0, true, 0, 0, true},
        {1, true, 13, 4, false},
    };
    for (const SCase& c : cases)
    {
        // The call changes frame and direction in place, so it works on copies and the case stays
        // intact for the messages below.
        uint8_t frame = c.m_byFrame;
        bool forward = c.m_bForward;
        AdvancePingPongFrame(frame, forward, c.m_uSteps, 5);
        EXPECT_EQ(frame, c.m_byExpectedFrame) << int(c.m_byFrame) << " +" << c.m_uSteps;
        EXPECT_EQ(forward, c.m_bExpectedForward) << int(c.m_byFrame) << " +" << c.m_uSteps;
    }
}

TEST_F(DecoObjectTest, PlainObjectsAnimateWhileDrawnAsTheirPingPongValueSays)
{
    m_Frames.m_iDefault = 5;
    // Type 89 (reeds) runs back and forth, type 41's neighbour 43 (a bush) too;
    // a tree-like plain type 56 simply loops.
    const int reed = Mgr().CreateObject(1, 1, 89, 0, true);
    const int rock = Mgr().CreateObject(2, 2, 56, 0, true);
    auto* back = static_cast<IDecoObject*>(m_pMgr->GetEntity(reed));
    auto* loop = static_cast<IDecoObject*>(m_pMgr->GetEntity(rock));
    // IsLooping is true for the object that runs back and forth and false for the one that wraps
    // round to frame 0.
    ASSERT_TRUE(static_cast<CDecoObject*>(back)->IsLooping());
    ASSERT_FALSE(static_cast<CDecoObject*>(loop)->IsLooping());
    // This first draw fixes the tick from which the later frames are counted, so it has to come
    // before the clock moves.
    back->GetDrawInfo();
    loop->GetDrawInfo();
    m_pClock->m_uTick += 4;
    EXPECT_EQ(back->GetDrawInfo()->m_byFrame, 4);  // lands on the last frame and turns
    EXPECT_EQ(loop->GetDrawInfo()->m_byFrame, 4);
    m_pClock->m_uTick += 3;
    // The reed turned on frame 4 and now runs backwards: 4 - 3 = 1.
    EXPECT_EQ(back->GetDrawInfo()->m_byFrame, 1);
    EXPECT_EQ(loop->GetDrawInfo()->m_byFrame, 2);  // (4 + 3) mod 5
}

TEST_F(DecoObjectTest, DrawRecordCarriesSpriteVariantClassAndHighlight)
{
    const int stone = Mgr().CreateObject(3, 3, 41, 9, true);
    const int grass = Mgr().CreateObject(4, 4, 123, 0, true);
    const int rock = Mgr().CreateObject(5, 5, 56, 0, true);
    // The draw record is copied by value, so the checks below do not depend on what later draws do
    // to the object's own record.
    const SGfxObjectInfo stoneInfo = *m_pMgr->GetEntity(stone)->GetDrawInfo();
    EXPECT_EQ(stoneInfo.m_wSprite, 410);
    EXPECT_EQ(stoneInfo.m_byDirection, 9);  // the variant: the stone's amount
    EXPECT_EQ(stoneInfo.m_byKind, IDecoObject::DRAW_CLASS_DECO);
    EXPECT_EQ(stoneInfo.m_byHighlight, 1);
    EXPECT_EQ(m_pMgr->GetEntity(grass)->GetDrawInfo()->m_byKind, IDecoObject::DRAW_CLASS_DECO);
    // HIDDEN takes away the highlight but not the record: the object is still drawn, with
    // highlight 0.
    m_pMgr->GetEntity(rock)->SetStateFlags(DecoFlag::HIDDEN);
    const SGfxObjectInfo rockInfo = *m_pMgr->GetEntity(rock)->GetDrawInfo();
    EXPECT_EQ(rockInfo.m_byKind, IDecoObject::DRAW_CLASS_ENTITY);
    EXPECT_EQ(rockInfo.m_byHighlight, 0);
    // An object without health yields no draw record at all, so callers of GetDrawInfo must be
    // ready for null.
    m_pMgr->GetEntity(stone)->SetHealth(0);
    EXPECT_EQ(m_pMgr->GetEntity(stone)->GetDrawInfo(), nullptr);
}

TEST_F(DecoObjectTest, TakingStonesLowersTheAmountAndTheLastOneDeletesTheStone)
{
    // Sets the blocked cells explicitly, so that the last check of this test has a flag to see
    // cleared.
    Mgr().BlockObjectCells(6, 6, 41);
    Mgr().CreateObject(6, 6, 41, 5, true);
    // A shared stone stands for all stones of that type and amount, so work must go to an own
    // instance; otherwise one worker would shrink stones elsewhere too.
    const int own = Mgr().MakeOwnInstance(6, 6);
    ASSERT_GT(own, 0);
    m_pMgr->GetEntity(own)->Damage(200);  // damage takes no stone
    EXPECT_EQ(m_pMgr->GetEntity(own)->GetHealth(), 5);
    EXPECT_FALSE(m_pMgr->GetEntity(own)->IsKilled());
    // Taking a stone drops the own instance again: the cell goes back to a shared stone, now the
    // one with amount 4. The id in own must not be used after this call.
    m_pMgr->GetEntity(own)->ApplyWork(1);
    EXPECT_EQ(CountDecorations(), 2);  // the shared stones of 5 and of 4
    ASSERT_TRUE(At(6, 6));
    EXPECT_TRUE(At(6, 6)->IsStatic());
    EXPECT_EQ(At(6, 6)->GetHealth(), 4);
    EXPECT_EQ(Resource(6, 6), 0x64);

    // Replaces the object in the same cell with a stone of amount 1, the edge case in which no
    // smaller stone is left to switch to.
    Mgr().CreateObject(6, 6, 41, 1, true);
    const int last = Mgr().MakeOwnInstance(6, 6);
    // Checked before the work as well, since the zero at the end would prove nothing if the ring
    // flag had never been set.
    EXPECT_NE(Flags(6, 6) & CellFlag::DECO_RING, 0);
    m_pMgr->GetEntity(last)->ApplyWork(1);
    EXPECT_EQ(m_pMgr->GetEntity(last), nullptr);
    // Deleting the entity has to clean the cell too: object id, resource and both flags. A
    // leftover id would point at a deleted entity, and a leftover BLOCKED would close an empty
    // cell.
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(6, 6)), 0);
    EXPECT_EQ(Resource(6, 6), 0);
    EXPECT_EQ(Flags(6, 6) & (CellFlag::DECO_RING | CellFlag::BLOCKED), 0);
}

// Keeps the sound number and cell of every effect sound and ignores the fourth argument. The
// remaining overrides answer with neutral zeros.
class CRecordingSounds final : public CNullGameSession
{
public:
    uint32_t GetCurrentTick() override { return 0; }
    int GetPlayerRace(int) override { return 0; }
    int GetPlayerColour(int) override { return 0; }
    int PlayEffectSound(int sound, int x, int y, int) override
    {
        m_Played.push_back({sound, x, y});
        return 1;
    }
    std::vector<std::array<int, 3>> m_Played;
};

TEST_F(DecoObjectTest, AFallingTreeIsHeardOnlyWhereTheFogShowsIt)
{
    CRecordingSounds sounds;
    // Declared after sounds, so it is destroyed first and the service never refers to a dead
    // recorder.
    TScopedService<IGameSession> scoped(&sounds);
    Mgr().CreateObject(7, 7, 3, 0, true);
    Mgr().CreateObject(9, 7, 3, 0, true);
    auto* seen = static_cast<CTree*>(m_pMgr->GetEntity(Mgr().MakeOwnInstance(7, 7)));
    // Both own instances are made before the fog changes, so the two trees differ in nothing but
    // visibility when they fall.
    auto* hidden = static_cast<CTree*>(m_pMgr->GetEntity(Mgr().MakeOwnInstance(9, 7)));
    // While the fog does not run, everything is in view.
    ASSERT_TRUE(g_Fogging.IsVisible(7, 7));
    seen->Damage(1);
    Ticks(6);
    EXPECT_EQ(seen->GetStage(), CTree::FELLED);
    ASSERT_EQ(sounds.m_Played.size(), 1u);
    EXPECT_EQ(sounds.m_Played[0], (std::array<int, 3>{96, 7, 7}));
    // A fog cycle with nobody to see: the land is unexplored.
    g_Fogging.Rebuild();
    // Runs at least 40 tiling ticks and then on until the fading step has reached 15; stopping
    // earlier could leave the cell still counted as visible.
    for (int i = 0; i < 40 || g_Fogging.GetFadingStep() < 15; ++i)
        g_Tiling.Tick();
    ASSERT_FALSE(g_Fogging.IsVisible(9, 7));
    hidden->Damage(1);
    Ticks(6);
    EXPECT_EQ(hidden->GetStage(), CTree::FELLED);
    // The hidden tree went through the same stages, yet the list still holds just the first tree's
    // sound: fog silences the fall without changing the logic.
    EXPECT_EQ(sounds.m_Played.size(), 1u);
}

TEST_F(DecoObjectTest, AnOwnCopyShowsTheSharedFrameAndItsNextStageOnThatStagesSprite)
{
    // A tree falls, a mushroom is harvested, a plant starts withering: each
    // goes from the grown stage 3 to stage 4.
    const struct
    {
        int m_iType;
        bool m_bWork;
    } cases[] = {{3, true}, {213, false}, {209, true}};
    int x = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_iType);
        // The objects stand at x = 5, 8 and 11, so no case touches the cell of another.
        x += 3;
        // Fixes the random draw at 3. With 4 frames a sprite that is a valid frame other than 0,
        // so both the copied frame and the later reset to 0 can be told apart.
        NextDrawIs(3);
        Mgr().CreateObject(x, 7, c.m_iType, 0, true);
        auto* own = static_cast<IDecoObject*>(m_pMgr->GetEntity(Mgr().MakeOwnInstance(x, 7)));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetSprite(), c.m_iType * 10 + 3);
        EXPECT_EQ(own->m_byFrame, 3);
        if (c.m_bWork)
            own->ApplyWork(1);
        else
            own->Damage(1);
        EXPECT_EQ(own->GetSprite(), c.m_iType * 10 + 4);
        // The frame restarts with the new stage. Keeping 3 would start the new animation near its
        // end, or past it where the new sprite has fewer frames.
        EXPECT_EQ(own->m_byFrame, 0);
    }
}

TEST_F(DecoObjectTest, AFelledTreeIsCutUpDecaysAsAStumpAndVanishes)
{
    // The falling and the decaying sprite get different frame counts, 6 and 3, so the two
    // durations below cannot be mixed up.
    m_Frames.m_Frames[3 * 10 + 4] = 6;   // falling
    m_Frames.m_Frames[3 * 10 + 10] = 3;  // decaying stump
    Mgr().CreateObject(7, 7, 3, 0, true);
    const int id = Mgr().MakeOwnInstance(7, 7);
    auto* tree = static_cast<CTree*>(m_pMgr->GetEntity(id));
    ASSERT_EQ(tree->GetStage(), CTree::GROWN);
    tree->Damage(1);
    EXPECT_EQ(tree->GetStage(), CTree::FALLING);
    // The resource goes as soon as the tree starts to fall, not when it lies on the ground.
    EXPECT_EQ(Resource(7, 7), 0);
    Ticks(6);  // the falling animation's 6 frames
    EXPECT_EQ(tree->GetStage(), CTree::FELLED);
    Ticks(100);
    EXPECT_EQ(tree->GetStage(), CTree::FELLED);  // no update until work comes
    // Four units of work turn the felled trunk into a stump, and that starts the updates again.
    for (int step = 0; step < 4; ++step)
        tree->ApplyWork(1);
    EXPECT_EQ(tree->GetStage(), CTree::STUMP);
    // Two stump updates, then two updates per frame of the decaying stump.
    Ticks(32 + 31);
    EXPECT_EQ(tree->GetStage(), CTree::DECAYING);
    // 3 frames x 2 updates x 31 ticks = 186 ticks. The check one tick before the end and the one
    // after it pin the deletion to the exact tick.
    Ticks(3 * 2 * 31 - 1);
    EXPECT_EQ(m_pMgr->GetEntity(id), tree);
    Ticks(1);
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(7, 7)), 0);
}

TEST_F(DecoObjectTest, AGrowingTreeTurnsDarkOnlyInStageOne)
{
    const int id = Mgr().CreateObject(8, 8, 3, 0, false);
    auto* tree = static_cast<CTree*>(m_pMgr->GetEntity(id));
    // Zero means that no conversion is possible in this stage.
    EXPECT_EQ(tree->GetConvertedType(true), 0);
    // 32 + 39 x 31 = 1241 ticks hold exactly 40 updates, one growth stage of a tree.
    Ticks(32 + 39 * 31);
    ASSERT_EQ(tree->GetStage(), 1);
    EXPECT_EQ(tree->GetConvertedType(true), 3);
    Ticks(40 * 31);
    ASSERT_EQ(tree->GetStage(), 2);
    EXPECT_EQ(tree->GetConvertedType(true), 0);
    const int shared = Mgr().CreateObject(9, 9, 3, 0, true);
    // The shared grown tree converts to another type, 23, while a growing one in stage 1 keeps
    // type 3 and the herb below keeps 216.
    EXPECT_EQ(static_cast<IDecoObject*>(m_pMgr->GetEntity(shared))->GetConvertedType(true), 23);
    const int herb = Mgr().CreateObject(10, 10, 216, 0, true);
    EXPECT_EQ(static_cast<IDecoObject*>(m_pMgr->GetEntity(herb))->GetConvertedType(true), 216);
}

TEST_F(DecoObjectTest, HiveFillsFasterWithFlowersAndHoneyIsTakenAsTheDrawSays)
{
    const int slow = Mgr().CreateObject(3, 3, 217, 0, false);
    Mgr().CreateObject(25, 25, 184, 0, true);
    // The flower two cells away is placed first, so this hive starts in stage 1 at once, while the
    // other one starts in stage 0.
    const int fast = Mgr().CreateObject(25, 27, 217, 0, false);
    auto* slowHive = static_cast<CHive*>(m_pMgr->GetEntity(slow));
    auto* fastHive = static_cast<CHive*>(m_pMgr->GetEntity(fast));
    ASSERT_TRUE(fastHive->HasFlowerNear());
    ASSERT_FALSE(slowHive->HasFlowerNear());
    EXPECT_EQ(fastHive->GetStage(), 1);
    EXPECT_EQ(fastHive->GetSprite(), 2170);
    EXPECT_EQ(slowHive->GetStage(), 0);
    // For hives the sprite does not follow the stage number: stages 0 and 3 both show 2171, stage
    // 1 shows 2170.
    EXPECT_EQ(slowHive->GetSprite(), 2171);
    // Step 3 needs 7 updates a stage, step 1 needs 20: the flowered hive is
    // ripe after 2 x 7 updates, the other after 3 x 20.
    Ticks(32 + 13 * 31);
    EXPECT_EQ(fastHive->GetStage(), 3);
    EXPECT_TRUE(fastHive->HasStateFlags(DecoFlag::RIPE));
    EXPECT_EQ(fastHive->GetSprite(), 2171);
    // With the 14 updates already run this makes 74, more than the 60 the slow hive needs. The
    // other hive stays full meanwhile.
    Ticks(60 * 31);
    EXPECT_EQ(slowHive->GetStage(), 3);

    // The limit is inclusive: a draw equal to KEEP_FULL_DRAW leaves the hive full, the next higher
    // value empties it back to stage 1 and clears RIPE.
    NextDrawIs(CHive::KEEP_FULL_DRAW);
    fastHive->Damage(1);
    EXPECT_EQ(fastHive->GetStage(), 3);
    EXPECT_TRUE(fastHive->HasStateFlags(DecoFlag::RIPE));
    NextDrawIs(CHive::KEEP_FULL_DRAW + 1);
    fastHive->Damage(1);
    EXPECT_EQ(fastHive->GetStage(), 1);
    EXPECT_FALSE(fastHive->HasStateFlags(DecoFlag::RIPE));
}

TEST_F(DecoObjectTest, AnUnharvestedHiveEmptiesAfterItsHoneyTimeAndDecays)
{
    const int id = Mgr().CreateObject(3, 3, 217, 0, false);
    auto* hive = static_cast<CHive*>(m_pMgr->GetEntity(id));
    Ticks(32 + 59 * 31);
    ASSERT_EQ(hive->GetStage(), 3);
    // The full stage lasts 406 updates. After 405 of them the honey time stands at 1, and the next
    // update ends the stage.
    Ticks(405 * 31);
    EXPECT_EQ(hive->GetStage(), 3);
    EXPECT_EQ(hive->GetHoneyTime(), 1);
    Ticks(31);
    EXPECT_EQ(hive->GetStage(), 4);
    EXPECT_FALSE(hive->HasStateFlags(DecoFlag::RIPE));
    Ticks(20 * 31);
    EXPECT_EQ(hive->GetStage(), 5);
    // Four frames, 20 updates each, then it is gone.
    Ticks(4 * 20 * 31 - 1);
    EXPECT_EQ(m_pMgr->GetEntity(id), hive);
    Ticks(1);
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
}

TEST_F(DecoObjectTest, AHarvestedMushroomFadesFrameByFrameAndDeletesItself)
{
    Mgr().CreateObject(4, 4, 213, 0, true);
    const int id = Mgr().MakeOwnInstance(4, 4);
    auto* mushroom = static_cast<CMushroom*>(m_pMgr->GetEntity(id));
    mushroom->Damage(1);
    EXPECT_EQ(mushroom->GetStage(), CMushroom::HARVESTED);
    EXPECT_FALSE(mushroom->HasStateFlags(DecoFlag::RIPE));
    // This is 620 ticks, at most 19 updates after the harvest, while 4 frames of 5 updates need
    // 20. The deletion then falls somewhere in the next 31 ticks; the test does not fix the exact
    // one.
    Ticks(32 + 4 * 5 * 31 - 1 - 31);
    EXPECT_EQ(m_pMgr->GetEntity(id), mushroom);
    Ticks(31);
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
}

// Records where dark land is spread or withdrawn. The other calls do nothing, and those with a
// result return -1.
class CRecordingDarkTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int x, int y, bool spread) override { m_Calls.push_back({x, y, spread}); }
    void MakeLandGreen(int, int, int) override {}
    void AssignSlavedSettler(int) override {}
    int CreateFarmWorker(int) override { return -1; }
    int SendToDarkTemple(int, int) override { return -1; }
    void ReleaseHelper(int, int) override {}
    struct SCall
    {
        int m_iX, m_iY;
        bool m_bSpread;
    };
    std::vector<SCall> m_Calls;
};

TEST_F(DecoObjectTest, AShadowHerbSpreadsDarkLandTwiceAndThenDeletesItself)
{
    CRecordingDarkTribe tribe;
    TScopedService<IDarkTribe> scoped(&tribe);
    const int id = Mgr().AddObject(12, 13, 216, 0, true);
    auto* herb = static_cast<CShadowHerb*>(m_pMgr->GetEntity(id));
    // The herb gets an entity of its own even with the last argument true, since it has stages to
    // run through.
    ASSERT_FALSE(herb->IsStatic());
    Ticks(5);  // one ring turn of 4 frames: stage 1
    EXPECT_EQ(herb->GetStage(), 1);
    Ticks(4);
    EXPECT_EQ(herb->GetStage(), 2);
    ASSERT_EQ(tribe.m_Calls.size(), 1u);
    EXPECT_EQ(tribe.m_Calls[0].m_iX, 12);
    EXPECT_EQ(tribe.m_Calls[0].m_iY, 13);
    EXPECT_TRUE(tribe.m_Calls[0].m_bSpread);
    // Stage 2 lasts a full 31 ticks instead of 4. The second spread comes with the change to stage
    // 3, at tick 40, and the herb is gone at tick 44.
    Ticks(31);
    EXPECT_EQ(herb->GetStage(), 3);
    EXPECT_EQ(tribe.m_Calls.size(), 2u);
    Ticks(4);
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
}

// Drawing is presentation: what it animates never reaches the stored
// objects or the logic's own frames.
TEST_F(DecoObjectTest, DrawingAtTwoViewsLeavesTheStoredDecorationsByteIdentical)
{
    // Mixes shared objects, a growing plant, a hive and a harvested mushroom, so that both kinds
    // of instance and several kinds of animation are drawn.
    const auto build = [this] {
        Mgr().CreateObject(2, 2, 3, 0, true);
        Mgr().CreateObject(3, 2, 89, 0, true);
        Mgr().CreateObject(4, 2, 56, 0, true);
        Mgr().CreateObject(5, 2, 41, 4, true);
        Mgr().CreateObject(6, 2, 217, 0, false);
        Mgr().CreateObject(7, 2, 212, 0, true);
        const int mushroom = Mgr().MakeOwnInstance(7, 2);
        m_pMgr->GetEntity(mushroom)->Damage(1);
        Mgr().CreateObject(8, 2, 209, 0, false);
    };
    const auto run = [this](int drawEvery, int views) {
        std::vector<std::string> texts;
        for (int tick = 0; tick < 800; ++tick)
        {
            Ticks(1);
            // A drawEvery of 0 means no drawing, and testing it first also keeps the modulo from
            // dividing by zero.
            if (drawEvery && tick % drawEvery == 0)
                for (int view = 0; view < views; ++view)
                    for (int id = 1; id <= m_pMgr->GetUpperMark(); ++id)
                        if (IEntity* entity = m_pMgr->GetEntity(id); entity && entity->GetKind() == EntityKind::DECORATION)
                            entity->GetDrawInfo();
            // Stores after ticks 100, 200 and so on up to 800, eight texts a run, so a difference
            // can be placed within 100 ticks.
            if (tick % 100 == 99)
                texts.push_back(Mgr().StoreText());
        }
        return texts;
    };
    build();
    const std::vector<std::string> drawn = run(3, 2);
    *m_pClock = CGameInfoRecord();
    ResetWorld();
    Mgr().Reset();
    BuildWorld(std::vector<uint8_t>(size_t(SIZE * SIZE * 4), 0));
    build();
    const std::vector<std::string> undrawn = run(0, 0);
    ASSERT_EQ(drawn.size(), undrawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], undrawn[i]) << "after " << (i + 1) * 100 << " ticks";
}
}  // namespace
