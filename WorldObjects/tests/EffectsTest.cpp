// The effects pool: creation, projectiles, drawing, cleanup and chunk 143.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "BaseLib/KZInvalidMapException.h"
#include "WorldObjects/Effects/EffectDirection.h"
#include "WorldObjects/tests/EffectsTestFixture.h"

namespace
{
// Layout of the saved chunk: 20 bytes of header, one 16-bit list head for each block, then the
// records of 60 bytes. With 4224 blocks the records begin at 20 + 8448 = 8468, so record 2 lies at
// 8588.
constexpr size_t HEADS_AT = 20;
constexpr size_t RECORDS_AT = HEADS_AT + CEffects::BLOCKS * 2;
size_t RecordAt(int record) { return RECORDS_AT + 60 * size_t(record); }

// The type of value decides how many bytes are overwritten, so callers cast to the field's width.
// The copy works at unaligned offsets too; at + sizeof(T) must not pass the end of bytes.
template <class T>
void Patch(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Each test gets a world of its own, with an empty pool and the clock at tick 100. Records 0 and 1
// are never handed out, so the first effect created is record 2, and the tests count on from
// there.
class EffectsTest : public ::testing::Test, public CEffectsWorld
{
protected:
    CEffects& Effects() { return *m_pEffects; }
    // Draws the whole map once and counts the entries of that draw. Drawing is also what plays an
    // effect's sound, so calling this has a side effect on the recorder.
    int DrawnCount(int effectId)
    {
        m_Lumenforge.DrawEffectRows(0, MAP_SIZE - 1, 0, 4096, 1023);
        int count = 0;
        for (const SGfxEffectDraw& d : m_Lumenforge.GetDrawnEffects())
            count += d.m_iEntry == effectId ? 1 : 0;
        return count;
    }
};

TEST_F(EffectsTest, ProjectileFlightThroughTheHeadlessProjection)
{
    // From cell (10, 10), world screen point (160, 160), to n cells east:
    // the screen distance is 32 n.
    const struct
    {
        int m_iType, m_iCells, m_iLifetime;
        float m_fStartX, m_fStartY, m_fStepX;
        int m_iDirection;
    } cases[] = {
        {0, 3, 1, 160.0f, 118.0f, 0.0f, 10},    // shorter than twice the edge: no flight
        {0, 4, 2, 210.0f, 118.0f, 28.0f, 10},   // 28 pixels: one tick
        {0, 10, 12, 210.0f, 118.0f, 20.0f, 10}, // 220 pixels: 11 ticks
        {1, 10, 14, 190.0f, 128.0f, 20.0f, 10}, // the darts' edge and height
        {2, 10, 6, 250.0f, 130.0f, 28.0f, 0},   // 140 pixels at 0.04: 5 ticks; stones have no direction
        {6, 10, 2, 160.0f, 160.0f, 320.0f, 0},  // no time factor: at least one tick
    };
    for (const auto& c : cases)
    {
        // Empties the pool so that the projectile of this case is record 2 again.
        Effects().Reset();
        const int end = Effects().CreateProjectile(c.m_iType, 10, 10, 10 + c.m_iCells, 10, 3, 0.0f, 0.0f);
        // The return value is the delay, here 3, plus the lifetime. The lifetime is one more than
        // the flight: 10 cells are 320 pixels, less 50 at either end leaves 220, which at 20
        // pixels a tick is 11 ticks and a lifetime of 12.
        EXPECT_EQ(end, 3 + c.m_iLifetime) << c.m_iType << "/" << c.m_iCells;
        const SEffectRecord& r = Effects().GetRecord(2);
        EXPECT_EQ(r.m_iLifetime, c.m_iLifetime) << c.m_iType << "/" << c.m_iCells;
        EXPECT_FLOAT_EQ(r.m_fScreenX, c.m_fStartX) << c.m_iType << "/" << c.m_iCells;
        // The flight starts above the cell's point at 160, by 42 pixels for type 0 and 32 for type
        // 1. Without a flight the raise stays, but the 50 pixels along the way are not added.
        EXPECT_FLOAT_EQ(r.m_fScreenY, c.m_fStartY) << c.m_iType << "/" << c.m_iCells;
        EXPECT_FLOAT_EQ(r.m_fStepX, c.m_fStepX) << c.m_iType << "/" << c.m_iCells;
        EXPECT_EQ(r.m_byVariant, c.m_iDirection) << c.m_iType << "/" << c.m_iCells;
    }
    // The arc of the 11-tick arrow ends on the straight line and peaks 22
    // pixels (220 x 0.1) above it half-way.
    Effects().Reset();
    Effects().CreateProjectile(0, 10, 10, 20, 10, 0, 0.0f, 0.0f);
    const SEffectRecord& r = Effects().GetRecord(2);
    // Position after t ticks, with a linear and a quadratic part. Screen y grows downwards, so the
    // arc first needs a negative step: here -8 a tick and 8/11 a tick squared, which gives -44 +
    // 22 = -22 at 5.5 ticks and 0 at 11.
    auto y = [&r](float t) { return r.m_fScreenY + t * r.m_fStepY + t * t * r.m_fStepY2; };
    EXPECT_NEAR(y(11.0f), 118.0f, 1e-3f);
    EXPECT_NEAR(y(5.5f), 118.0f - 22.0f, 1e-3f);
    // Start offsets move the start point before the flight is measured:
    // 280 pixels, 180 of flight, 9 ticks.
    Effects().Reset();
    EXPECT_EQ(Effects().CreateProjectile(0, 10, 10, 20, 10, 0, 40.0f, 0.0f), 10);
    // 160 for the cell, 40 for the offset and 50 for the edge. The returned 10 is the 9 ticks of
    // flight plus one.
    EXPECT_FLOAT_EQ(Effects().GetRecord(2).m_fScreenX, 250.0f);
}

TEST_F(EffectsTest, FlightTimesDoNotDependOnViewOrZoom)
{
    std::vector<uint8_t> first;
    for (int pass = 0; pass < 2; ++pass)
    {
        // The second pass looks at another part of the map at another zoom. Lifetimes and steps
        // are part of the saved bytes, so a value measured on the visible screen would show up as
        // a difference between the passes.
        m_Lumenforge.SetView(pass * 700, pass * 300);
        m_Lumenforge.SetZoomFactor(pass == 0 ? 1.0f : 2.5f);
        Effects().Reset();
        // Goes through the eight projectile types, 0 to 7, with a different start and target for
        // each.
        for (int i = 0; i < 8; ++i)
            Effects().CreateProjectile(i, 30 + i, 40, 90 - 3 * i, 70 + 5 * i, 0, 2.0f, -7.0f);
        const std::vector<uint8_t> bytes = SaveBytes();
        if (pass == 0)
            first = bytes;
        else
            EXPECT_EQ(bytes, first);
    }
}

TEST_F(EffectsTest, SixteenDirections)
{
    // The directions lie 22.5 degrees apart, with 10 at positive x and rising towards positive y.
    // For (-3, 1) the angle is about 161.6 degrees, 7.2 steps, which rounds to 7; 10 + 7 = 17
    // wraps round to 1. The pair (1, 0.6681786) lies on the border between 11 and 12 and counts as
    // 11. A zero vector gives 1.
    const struct
    {
        float m_fX, m_fY;
        int m_iDirection;
    } cases[] = {
        {0.0f, 1.0f, 14}, {0.0f, -1.0f, 6},  {1.0f, 0.0f, 10},  {-1.0f, 0.0f, 2}, {1.0f, 1.0f, 12},
        {-1.0f, -1.0f, 4}, {0.0f, 0.0f, 1}, {1.0f, 0.6681786f, 11}, {-3.0f, 1.0f, 1}, {3.0f, -1.0f, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetEffectDirection16(c.m_fX, c.m_fY), c.m_iDirection) << c.m_fX << "," << c.m_fY;
}

TEST_F(EffectsTest, RefusesPositionsIdsAndTypesOutsideTheirTables)
{
    // Compared again after the refusals: a refused call must not use up a record.
    const int free = Effects().GetFreeCount();
    const int outside[][2] = {{-1, 5}, {256, 5}, {5, -1}, {5, 256}};
    for (const auto& p : outside)
    {
        // Creators that return an end tick hand back the delay, 7, when they refuse, so a caller
        // that chains effects simply goes on without this one. CreateEffect returns a record
        // number instead, and 0 stands for none.
        EXPECT_EQ(Effects().CreateSimpleEffect(64, 0, p[0], p[1], 7, 0, false), 7);
        EXPECT_EQ(Effects().CreateSettlerAnimation(1, 0, p[0], p[1], 1, 7), 7);
        EXPECT_EQ(Effects().CreateProjectile(0, p[0], p[1], 10, 10, 7, 0.0f, 0.0f), 7);
        EXPECT_EQ(Effects().CreateBeam(p[0], p[1], 10, 10, 7), 7);
        EXPECT_EQ(Effects().CreateVariantEffect(64, 0, p[0], p[1], 3, 7), 7);
        EXPECT_EQ(Effects().CreateEffect(11, p[0], p[1]), 0);
    }
    // Valid projectile types are 0 to 7, so 8 and -1 are the nearest values outside. Below, 86
    // does the same for effect ids and 4 for settler animations.
    EXPECT_EQ(Effects().CreateProjectile(8, 10, 10, 20, 10, 7, 0.0f, 0.0f), 7);
    EXPECT_EQ(Effects().CreateProjectile(-1, 10, 10, 20, 10, 7, 0.0f, 0.0f), 7);
    EXPECT_EQ(Effects().CreateEffect(86, 10, 10), 0);
    EXPECT_EQ(Effects().CreateSettlerAnimation(4, 0, 10, 10, 1, 7), 7);
    EXPECT_EQ(Effects().GetFreeCount(), free);
    // Just inside.
    EXPECT_EQ(Effects().CreateEffect(85, 255, 255), 2);
    EXPECT_EQ(Effects().CreateProjectile(7, 0, 0, 20, 10, 0, 0.0f, 0.0f), Effects().GetRecord(3).m_iLifetime);
    EXPECT_EQ(Effects().GetFreeCount(), free - 2);
}

TEST_F(EffectsTest, CreatorsFillTheirRecords)
{
    // A simple effect lasts its frame count unless given a lifetime.
    EXPECT_EQ(Effects().CreateSimpleEffect(64, 69, 20, 30, 5, 0, false), 5 + 16);
    // Given a lifetime of 9, the effect ends after 9 ticks instead of its 16 frames. The last
    // argument selects draw kind 9 instead of 2.
    EXPECT_EQ(Effects().CreateSimpleEffect(64, 0, 20, 30, 0, 9, true), 9);
    EXPECT_EQ(Effects().GetRecord(2).m_byDrawKind, 2);
    // Start tick = current tick 100 + delay 5.
    EXPECT_EQ(Effects().GetRecord(2).m_uStartTick, 105u);
    EXPECT_EQ(Effects().GetRecord(3).m_byDrawKind, 9);
    // A dying settler of player 6: people 2, colour 16, animation 309 of that people.
    EXPECT_EQ(Effects().CreateSettlerAnimation(2, 41, 20, 30, 6, 1), 1 + 20 + 9);
    const SEffectRecord& dying = Effects().GetRecord(4);
    EXPECT_EQ(dying.m_byDrawKind, 3);
    EXPECT_EQ(dying.m_byDrawParameter, 2);
    EXPECT_EQ(dying.m_byVariant, 16);
    // The beam: the growing cloud (4 frames), then the cloud flying for
    // distance x 0.2 ticks from the source raised by 18 to the target
    // shifted by (-48, -90).
    const int end = Effects().CreateBeam(10, 10, 30, 10, 2);
    const SEffectRecord& cloud = Effects().GetRecord(6);
    const float dx = 640.0f - 48.0f, dy = -90.0f + 18.0f;
    // dx = 592 and dy = -72 give a distance of about 596.4, and 0.2 of that cut down to whole
    // ticks is 119. So the beam ends at 2 + 4 + 119 = 125.
    const int travel = int(std::sqrt(dx * dx + dy * dy) * 0.2f);
    EXPECT_EQ(cloud.m_byTravelTicks, travel);
    EXPECT_EQ(cloud.m_uStartTick, 100u + 2 + 4);
    EXPECT_EQ(end, 2 + 4 + travel);
    // The steps on the map use the plain distance of 20 cells; the shift of the target counts for
    // the picture and the time alone.
    EXPECT_FLOAT_EQ(cloud.m_fMapStepX, 20.0f / float(travel));
    EXPECT_EQ(Effects().GetRecord(5).m_byEffectId, 20);
}

TEST_F(EffectsTest, LastingEffectsCountMoveAndClampTheirTravel)
{
    const int a = Effects().CreateEffect(11, 0, 0);
    const int b = Effects().CreateEffect(11, 5, 5);
    EXPECT_EQ(Effects().GetEffectCount(11), 2);
    // Changing the id moves the effect from one counter to the other, so the sum of the counters
    // stays the same.
    Effects().ChangeEffectId(b, 12);
    EXPECT_EQ(Effects().GetEffectCount(11), 1);
    EXPECT_EQ(Effects().GetEffectCount(12), 1);
    // A target outside the map is taken at its edge, on each side.
    const struct
    {
        int m_iX, m_iY, m_iEdgeX, m_iEdgeY;
    } outside[] = {{256, 256, 255, 255}, {-1, 30, 0, 30}, {30, -1, 30, 0}, {30, 256, 30, 255}};
    for (const auto& o : outside)
    {
        // The clock stands still in this loop, so the effect never leaves (0, 0) and both moves
        // start from the same cell. Otherwise ticks and steps could not be compared.
        Effects().MoveEffect(a, 0, 0, true);
        const int ticks = Effects().MoveEffect(a, o.m_iX, o.m_iY, false);
        // Copied by value, because the next moves overwrite the record.
        const SEffectRecord past = Effects().GetRecord(a);
        Effects().MoveEffect(a, 0, 0, true);
        EXPECT_EQ(Effects().MoveEffect(a, o.m_iEdgeX, o.m_iEdgeY, false), ticks) << o.m_iX << "," << o.m_iY;
        EXPECT_EQ(Effects().GetRecord(a).m_fMapStepX, past.m_fMapStepX) << o.m_iX << "," << o.m_iY;
        EXPECT_EQ(Effects().GetRecord(a).m_fMapStepY, past.m_fMapStepY) << o.m_iX << "," << o.m_iY;
    }
    // Travel ticks are screen distance x 0.2 in 8 bits: 39 cells east is
    // 249 ticks, 40 cells would be 256 and takes 255.
    const struct
    {
        int m_iX, m_iTicks;
    } cases[] = {{39, 249}, {40, 255}, {255, 255}};
    for (const auto& c : cases)
    {
        Effects().MoveEffect(a, 0, 0, true);
        // For 39 cells: 39 x 32 = 1248 pixels, and 1248 x 0.2 = 249.6 is cut to 249. From 40 cells
        // on the time stays at 255, so longer ways are covered faster instead of the count
        // wrapping round to a small number.
        EXPECT_EQ(Effects().MoveEffect(a, c.m_iX, 0, false), c.m_iTicks) << c.m_iX;
        EXPECT_FLOAT_EQ(Effects().GetRecord(a).m_fMapStepX, float(c.m_iX) / float(c.m_iTicks)) << c.m_iX;
        // One cell is 32 pixels wide, so the screen step is 32 times the map step.
        EXPECT_FLOAT_EQ(Effects().GetRecord(a).m_fStepX, 32.0f * float(c.m_iX) / float(c.m_iTicks)) << c.m_iX;
    }
    // After 51 of 255 ticks to (255, 0) it is at cell 51 and filed there.
    m_Recorder.m_uTick += 51;
    int id = 0, x = 0, y = 0, parameter = 0;
    ASSERT_TRUE(Effects().GetEffectInfo(a, id, x, y, parameter));
    EXPECT_EQ(x, 51);
    EXPECT_EQ(parameter, 16);
    // With true as the last argument the move takes a single tick whatever the distance. The
    // record first takes over the cell reached so far, 51, and is filed under block 51 / 16 = 3
    // before the new travel begins.
    EXPECT_EQ(Effects().MoveEffect(a, 0, 0, true), 1);
    EXPECT_EQ(Effects().GetRecord(a).m_iX, 51);
    EXPECT_EQ(Effects().GetBlockHead(3), a);
    // Only lasting effects are removed; counts never fall below 0.
    Effects().CreateSimpleEffect(64, 0, 9, 9, 0, 0, false);
    // Records 2 and 3 belong to a and b, so the simple effect got number 4.
    const int simple = 4;
    Effects().RemoveEffect(simple);
    EXPECT_EQ(Effects().GetRecord(simple).m_byDrawKind, 2);
    Effects().RemoveEffect(a);
    // The second removal meets a record that is already free and must neither lower the counter
    // again nor free the record twice.
    Effects().RemoveEffect(a);
    EXPECT_EQ(Effects().GetEffectCount(11), 0);
    EXPECT_EQ(Effects().GetRecord(a).m_byDrawKind, 1);
}

TEST_F(EffectsTest, DelayedEffectWaitsAndPlaysItsSoundOnItsFirstTick)
{
    // Delay 5 puts the start at tick 105, and sound 38 is due then.
    Effects().CreateSimpleEffect(64, 38, 20, 20, 5, 0, false);
    Effects().CreateSimpleEffect(30, 44, 40, 40, 0, 0, false);
    // The second effect is first drawn a tick after its start: no sound.
    for (uint32_t tick = 101; tick < 108; ++tick)
    {
        m_Recorder.m_uTick = tick;
        EXPECT_EQ(DrawnCount(64), tick >= 105 ? 1 : 0) << tick;
        // It starts at tick 100 and has 4 frames, so 103 is the last tick on which it is drawn.
        EXPECT_EQ(DrawnCount(30), tick < 104 ? 1 : 0) << tick;
    }
    // Effect 64 is drawn on ticks 105, 106 and 107 but heard once: the sound depends on the draw
    // falling on the start tick, not on a mark left in the record.
    ASSERT_EQ(m_Recorder.m_Sounds.size(), 1u);
    EXPECT_EQ(m_Recorder.m_Sounds[0].m_uTick, 105u);
    EXPECT_EQ(m_Recorder.m_Sounds[0].m_iSound, 38);
    EXPECT_EQ(Effects().GetRecord(2).m_bySound, 38);  // the saved record is left alone
}

TEST_F(EffectsTest, NoFreeRecordCreatesNothing)
{
    // Two records are reserved, so RECORDS - 2 effects fill the pool. They are laid out row by
    // row, 256 to a row, which keeps the positions on the map.
    for (int i = 0; i < CEffects::RECORDS - 2; ++i)
        ASSERT_NE(Effects().CreateEffect(11, i % 256, i / 256), 0);
    EXPECT_EQ(Effects().GetFreeCount(), 0);
    EXPECT_EQ(Effects().CreateEffect(11, 1, 1), 0);
    // A full pool is answered like a refused position: the delay comes back unchanged.
    EXPECT_EQ(Effects().CreateSimpleEffect(64, 0, 1, 1, 4, 0, false), 4);
    EXPECT_EQ(Effects().GetEffectCount(11), CEffects::RECORDS - 2);
}

TEST_F(EffectsTest, CleanupVisitsTheWholeMapEvery32Calls)
{
    // Cell (255, 255) is block 975, visited by the eighth call (132 blocks each).
    Effects().CreateSimpleEffect(64, 0, 255, 255, 0, 1, false);
    m_Recorder.m_uTick = 101;
    for (int call = 1; call <= 7; ++call)
        Effects().Cleanup();
    // Expired but not yet freed: the record stays in use until the cleanup reaches its block.
    EXPECT_EQ(Effects().GetRecord(2).m_byDrawKind, 2);
    Effects().Cleanup();
    EXPECT_EQ(Effects().GetRecord(2).m_byDrawKind, 1);
    EXPECT_EQ(Effects().GetBlockHead(975), 0);
    // Block 0 was visited by the first call; it comes round again with the 33rd.
    Effects().CreateSimpleEffect(64, 0, 1, 1, 0, 1, false);
    m_Recorder.m_uTick = 102;
    for (int call = 9; call <= 32; ++call)
        Effects().Cleanup();
    EXPECT_NE(Effects().GetBlockHead(0), 0);
    Effects().Cleanup();
    EXPECT_EQ(Effects().GetBlockHead(0), 0);
}

// A game's worth of effects over 60 ticks; with drawing at two views every
// tick, or without drawing.
std::vector<uint8_t> RunEffects(bool draw)
{
    // A world of its own for each run, so the two runs share no pool, clock or recorder. What is
    // created depends on the tick alone, which leaves drawing as the single difference.
    CEffectsWorld world;
    CEffects& effects = *world.m_pEffects;
    const int lasting = effects.CreateEffect(11, 50, 50);
    for (uint32_t tick = 100; tick < 160; ++tick)
    {
        world.m_Recorder.m_uTick = tick;
        // The delay runs through 0 to 3 and the last argument alternates, so the draws also meet
        // effects that are still waiting and both draw kinds.
        if (tick % 3 == 0)
            effects.CreateSimpleEffect(64, 69, int(tick % 200), 30, int(tick % 4), 0, tick % 2 == 0);
        if (tick % 5 == 0)
            effects.CreateProjectile(int(tick % 8), 20, 20, 60, int(tick % 90), 1, 0.0f, 0.0f);
        if (tick == 110)
            effects.MoveEffect(lasting, 120, 80, false);
        if (tick == 120)
            effects.CreateSettlerAnimation(1, 41, 70, 70, 3, 0);
        if (draw)
        {
            world.m_Lumenforge.DrawEffectRows(0, 255, 0, 4096, 1023);
            // A second, smaller view in the same tick: anything that drawing advanced or used up
            // in the pool would now happen twice.
            world.m_Lumenforge.DrawEffectRows(16, 60, 20, 40, 40);
        }
        // Cleaning up goes on in both runs and must not depend on drawing, or the lists in the
        // saved bytes would differ.
        if (tick % 2 == 0)
            effects.Cleanup();
    }
    return world.SaveBytes();
}

TEST(EffectsDrawing, DrawingLeavesThePoolListsAndChunkUnchanged)
{
    EXPECT_EQ(RunEffects(true), RunEffects(false));
}

TEST_F(EffectsTest, DrawRecordsFollowTheDrawKind)
{
    Effects().CreateProjectile(0, 10, 10, 20, 10, 0, 0.0f, 0.0f);
    Effects().CreateSettlerAnimation(3, 0, 11, 10, 5, 0);
    // Four ticks after the start, so t = 4 in the flight formula and frame 4 in the settler's
    // animation.
    m_Recorder.m_uTick = 104;
    m_Lumenforge.DrawEffectRows(10, 10, 0, 4096, 1023);
    ASSERT_EQ(m_Lumenforge.GetDrawnEffects().size(), 2u);
    // The settler animation was created second but comes first in the list of drawn effects, so
    // the indices here are the reverse of the record order.
    const SGfxEffectDraw& dying = m_Lumenforge.GetDrawnEffects()[0];
    EXPECT_EQ(dying.m_eSource, SGfxEffectDraw::SOURCE_SETTLER);
    EXPECT_EQ(dying.m_iEntry, 310);
    EXPECT_EQ(dying.m_iPeople, 1);
    EXPECT_EQ(dying.m_iColour, 15);
    EXPECT_EQ(dying.m_iFrame, 4);
    const SGfxEffectDraw& arrow = m_Lumenforge.GetDrawnEffects()[1];
    const SEffectRecord& r = Effects().GetRecord(2);
    EXPECT_FLOAT_EQ(arrow.m_fScreenX, r.m_fScreenX + 4.0f * r.m_fStepX);
    // The same curve as in the flight test at t = 4: the quadratic step counts 4 x 4 = 16 times.
    EXPECT_FLOAT_EQ(arrow.m_fScreenY, r.m_fScreenY + 4.0f * r.m_fStepY + 16.0f * r.m_fStepY2);
    EXPECT_EQ(arrow.m_uDrawFlags, 64u);
    EXPECT_EQ(arrow.m_iDirection, 10);
}

// Starts from a pool with one lasting effect, one simple effect and one projectile, saved at tick
// 100 while the three are still alive. The tests below damage or reload copies of m_Saved and rely
// on these record and block numbers.
class EffectsChunkTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        Effects().CreateEffect(11, 20, 20);                          // record 2, block 65
        Effects().CreateSimpleEffect(64, 0, 40, 40, 0, 0, false);     // record 3, block 130
        Effects().CreateProjectile(0, 10, 10, 30, 12, 2, 1.0f, 2.0f); // record 4
        m_Saved = SaveBytes();
    }
    std::vector<uint8_t> m_Saved;
};

TEST_F(EffectsChunkTest, RoundTripGivesTheSameBytes)
{
    // Header, 4224 heads of 2 bytes, 4096 records of 60 bytes and the end tag of 4 bytes.
    ASSERT_EQ(m_Saved.size(), 20u + 8448u + 245760u + 4u);
    CEffectsWorld other;
    other.LoadBytes(m_Saved);
    EXPECT_EQ(other.m_pEffects->GetEffectCount(11), 1);
    EXPECT_EQ(other.m_pEffects->GetBlockHead(65), 2);
    // The two reserved records and the three in use are missing from the free count.
    EXPECT_EQ(other.m_pEffects->GetFreeCount(), CEffects::RECORDS - 5);
    EXPECT_EQ(other.SaveBytes(), m_Saved);
    // The next record handed out is the same one.
    EXPECT_EQ(other.m_pEffects->CreateEffect(12, 1, 1), Effects().CreateEffect(12, 1, 1));
}

TEST_F(EffectsChunkTest, SavingFreesExpiredRecordsAndRebuildsTheFreeList)
{
    // By tick 200 the simple effect and the projectile have run out, while the lasting effect has
    // no end. So 3 records are not free: the two reserved ones and record 2.
    m_Recorder.m_uTick = 200;
    const std::vector<uint8_t> bytes = SaveBytes();
    CEffectsWorld other;
    other.LoadBytes(bytes);
    EXPECT_EQ(other.m_pEffects->GetFreeCount(), CEffects::RECORDS - 3);
    EXPECT_EQ(other.m_pEffects->GetBlockHead(130), 0);
    // In record order: 3, 4, 5 ...
    EXPECT_EQ(other.m_pEffects->GetRecord(0).m_wNext, 3);
    EXPECT_EQ(other.m_pEffects->GetRecord(3).m_wNext, 4);
}

TEST_F(EffectsChunkTest, DamagedChunksAreRefusedBeforeAnythingChanges)
{
    struct SDamage
    {
        const char* m_pszName;
        size_t m_uAt;
        uint32_t m_uValue;
        int m_iWidth;
    };
    // One damaged field per case. Block 65 holds record 2 and block 130 holds record 3, so a head
    // for block 66 that points at record 3 contradicts where that record is filed, and clearing
    // the head of block 130 leaves record 3 in use but unreachable. In a record the previous link
    // lies at byte 56 and the next link at 58.
    const SDamage damages[] = {
        {"start tag", 0, 0x93465694, 4},
        {"version 0", 4, 0, 4},
        {"version 2", 4, 2, 4},
        {"4095 records", 8, 4095, 4},
        {"4097 records", 8, 4097, 4},
        {"record size 59", 12, 59, 4},
        {"record size 64", 12, 64, 4},
        {"end tag", m_Saved.size() - 4, 0x56939347, 4},
        {"head at record 1", HEADS_AT + 2 * 65, 1, 2},
        {"head past the pool", HEADS_AT + 2 * 65, 4096, 2},
        {"head at a record of another block", HEADS_AT + 2 * 66, 3, 2},
        {"cycle", RecordAt(2) + 58, 2, 2},
        {"next past the pool", RecordAt(2) + 58, 5000, 2},
        {"wrong previous", RecordAt(2) + 56, 5, 2},
        {"filed under another block", RecordAt(2) + 16, 100, 4},
        {"position past the table", RecordAt(2) + 20, 2000, 4},
        {"free list into a block list", RecordAt(0) + 58, 3, 2},
        {"free record in use", RecordAt(5) + 0, 8, 1},
        {"record in use in no list", HEADS_AT + 2 * 130, 0, 2},
        {"no frames", RecordAt(3) + 6, 0, 1},
    };
    for (const SDamage& d : damages)
    {
        std::vector<uint8_t> bytes = m_Saved;
        // Writes just the field's own bytes; a wider value would also change the neighbouring
        // field, and the chunk might be refused for that instead.
        if (d.m_iWidth == 1)
            Patch(bytes, d.m_uAt, uint8_t(d.m_uValue));
        else if (d.m_iWidth == 2)
            Patch(bytes, d.m_uAt, uint16_t(d.m_uValue));
        else
            Patch(bytes, d.m_uAt, d.m_uValue);
        CEffectsWorld other;
        // Gives the target something to lose: a load that changed the pool before it had checked
        // the whole chunk would be noticed here.
        other.m_pEffects->CreateEffect(40, 3, 3);
        const std::vector<uint8_t> before = other.SaveBytes();
        EXPECT_THROW(other.LoadBytes(bytes), CKZInvalidMapException) << d.m_pszName;
        EXPECT_EQ(other.SaveBytes(), before) << d.m_pszName;
        // The counters are checked on their own, since equal saved bytes alone do not show that
        // they were left untouched.
        EXPECT_EQ(other.m_pEffects->GetEffectCount(40), 1) << d.m_pszName;
    }
    std::vector<uint8_t> shortChunk(m_Saved.begin(), m_Saved.end() - 1);
    EXPECT_THROW(LoadBytes(shortChunk), CKZInvalidMapException);
}

TEST_F(EffectsChunkTest, DrawKindsOutsideTheirRangeBecomeFree)
{
    // Kinds 0, 11 and 255 are loaded as 1, the value of a free record, and the chunk is accepted;
    // 8 and 10 are kept.
    const struct
    {
        uint8_t m_byKind, m_byLoaded;
    } cases[] = {{0, 1}, {10, 10}, {11, 1}, {255, 1}, {8, 8}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = m_Saved;
        Patch(bytes, RecordAt(2), c.m_byKind);
        CEffectsWorld other;
        other.LoadBytes(bytes);
        EXPECT_EQ(other.m_pEffects->GetRecord(2).m_byDrawKind, c.m_byLoaded) << int(c.m_byKind);
        // The draw function must match the kind after loading, so it too has to follow the
        // corrected value and not the one in the chunk.
        EXPECT_EQ(other.m_pEffects->GetRecord(2).m_uDrawFunction, c.m_byLoaded) << int(c.m_byKind);
        // The counters are rebuilt on loading from the lasting effects, which have kind 8. With
        // kind 10 the record is still in use but no longer counts for id 11.
        EXPECT_EQ(other.m_pEffects->GetEffectCount(11), c.m_byLoaded == 8 ? 1 : 0) << int(c.m_byKind);
    }
}
}  // namespace
