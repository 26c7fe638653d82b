/*
 * Checks how darkening a cell and making it green again changes the decoration objects on the map.
 * The tests place objects through DecoObjMgr, call g_DarkTribe, and then read back the object's
 * type, its health and the cell's flag. The later tests prepare a ring of dark cells around a
 * blocking object and let one final call decide whether it converts. Cells in those rings are
 * flagged directly in the world manager, so that the conversion rule runs only in the calls under
 * test.
 */
#include <gtest/gtest.h>

#include "WorldObjects/tests/DecoTestFixture.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/SpiralTable.h"
#include "economy/DarkTribe.h"

namespace
{
class DarkTribeConversionTest : public DecoTestFixture
{
protected:
    bool Dark(int x, int y) const { return g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND); }
};

TEST_F(DarkTribeConversionTest, TheRuleObjectServesTheMapObjects)
{
    // Compares addresses: the registered service must be this very object and not merely one of
    // the same type.
    EXPECT_EQ(&Service<IDarkTribe>(), static_cast<IDarkTribe*>(&g_DarkTribe));
}

TEST_F(DarkTribeConversionTest, DecorationsTurnIntoTheirDarkCounterpartAndBack)
{
    struct SCase
    {
        int m_iType, m_iAmount, m_iDark;
    };
    int x = 4;
    // Each case is the green type, its amount and the dark type. Only type 41 carries an amount,
    // so only it checks that 9 survives both conversions.
    for (const SCase c : {SCase{3, 0, 23}, SCase{43, 0, 114}, SCase{41, 9, 253}, SCase{89, 0, 150}})
    {
        SCOPED_TRACE(c.m_iType);
        DecoObjMgr::Get().AddObject(x, 10, c.m_iType, c.m_iAmount, true);
        g_DarkTribe.SetDarkLandCell(x, 10, true, 0);
        EXPECT_TRUE(Dark(x, 10));
        ASSERT_TRUE(At(x, 10));
        EXPECT_EQ(At(x, 10)->GetType(), c.m_iDark);
        EXPECT_TRUE(At(x, 10)->IsStatic());
        if (c.m_iAmount)
        {
            EXPECT_EQ(At(x, 10)->GetHealth(), c.m_iAmount);
        }
        g_DarkTribe.MakeLandGreen(x, 10, 1);
        EXPECT_FALSE(Dark(x, 10));
        ASSERT_TRUE(At(x, 10));
        EXPECT_EQ(At(x, 10)->GetType(), c.m_iType);
        if (c.m_iAmount)
        {
            EXPECT_EQ(At(x, 10)->GetHealth(), c.m_iAmount);
            // For amount 9 the expected resource value is 0x60 | 9, which is 0x69.
            EXPECT_EQ(Resource(x, 10), 0x60 | c.m_iAmount);
        }
        // Six columns between the cases keep each object clear of the previous one.
        x += 6;
    }
}

TEST_F(DarkTribeConversionTest, ShadowHerbsStayAndTypesWithoutCounterpartGo)
{
    const int herb = DecoObjMgr::Get().AddObject(5, 5, 216, 0, true);
    g_DarkTribe.SetDarkLandCell(5, 5, true, 0);
    // Comparing with the entity of the original id proves that the same object stayed, which a
    // type check alone would not show.
    EXPECT_EQ(At(5, 5), m_pMgr->GetEntity(herb));
    DecoObjMgr::Get().AddObject(12, 12, 184, 0, true);
    // The effects must exist before the cell is darkened, or there would be no records to search
    // for the smoke.
    CEffects& effects = CEffects::CreateEffects(SIZE, SIZE);
    g_DarkTribe.SetDarkLandCell(12, 12, true, 0);
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(12, 12)), 0);
    EXPECT_TRUE(Dark(12, 12));
    // Smoke with its sound rises where the flower was.
    int smoke = 0;
    for (int record = CEffects::FIRST_RECORD; record < CEffects::RECORDS; ++record)
    {
        const SEffectRecord& r = effects.GetRecord(record);
        if (r.m_byDrawKind != 1 && r.m_byEffectId == 64 && r.m_bySound == 69 && r.m_iX == 12 && r.m_iY == 12)
            ++smoke;
    }
    EXPECT_EQ(smoke, 1);
    CEffects::DestroyEffects();
    // A cell already of the state is left alone.
    DecoObjMgr::Get().AddObject(20, 20, 3, 0, true);
    // Setting the flag directly skips the conversion, so the call below finds a dark cell and must
    // leave type 3 instead of turning it into 23.
    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(20, 20), CellFlag::DARK_LAND);
    g_DarkTribe.SetDarkLandCell(20, 20, true, 0);
    EXPECT_EQ(At(20, 20)->GetType(), 3);
}
}  // namespace

namespace
{
TEST_F(DarkTribeConversionTest, ClosingADarkRingAroundABlockingObjectConvertsIt)
{
    // A stone blocks its cell and six neighbours; ring 2 is its building-free ring.
    DecoObjMgr::Get().AddObject(10, 10, 41, 5, true);
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int first = spiral.GetRingFirst(2);
    const int last = spiral.GetRingLast(2);
    // GetRingLast names a cell that is still in the ring, so stopping before it leaves exactly one
    // green cell.
    for (int i = first; i < last; ++i)
    {
        const int cell = g_WorldManager.GetCellIndex(10 + spiral[i].m_cDx, 10 + spiral[i].m_cDy);
        ASSERT_FALSE(g_WorldManager.HasFlag(cell, CellFlag::BLOCKED));
        g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
    }
    // One ring cell still green: darkening a cell outside the ring changes nothing.
    g_DarkTribe.SetDarkLandCell(14, 10, true, 0);
    EXPECT_EQ(At(10, 10)->GetType(), 41);
    // Darkens the one missing cell. The object in the middle must convert with its amount kept,
    // and its own cell turns dark although no call named it.
    g_DarkTribe.SetDarkLandCell(10 + spiral[last].m_cDx, 10 + spiral[last].m_cDy, true, 0);
    ASSERT_TRUE(At(10, 10));
    EXPECT_EQ(At(10, 10)->GetType(), 253);
    EXPECT_EQ(At(10, 10)->GetHealth(), 5);
    EXPECT_TRUE(Dark(10, 10));
}

TEST_F(DarkTribeConversionTest, AnOpenRingConvertsNothing)
{
    DecoObjMgr::Get().AddObject(10, 10, 41, 5, true);
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int first = spiral.GetRingFirst(2);
    const int last = spiral.GetRingLast(2);
    // Two ring cells stay green; the second darkening does not close it.
    for (int i = first + 1; i < last; ++i)
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(10 + spiral[i].m_cDx, 10 + spiral[i].m_cDy),
                               CellFlag::DARK_LAND);
    // The loop started at first + 1, so after this call the ring's first cell is still green and
    // the stone must stay as it was.
    g_DarkTribe.SetDarkLandCell(10 + spiral[last].m_cDx, 10 + spiral[last].m_cDy, true, 0);
    EXPECT_EQ(At(10, 10)->GetType(), 41);
    EXPECT_FALSE(Dark(10, 10));
}
}  // namespace
