/*
 * Checks the tile table's bookkeeping without a world around it: handing out and freeing ids, the
 * highest id in use, the owner masks of the blocks and the report of a full table. Each test gets
 * a fresh table that has been reset and finished, so the first id handed out is 10.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Pathing/Tiles.h"
#include "Pathing/tests/ReportRecorder.h"

namespace
{
class CTilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pTiles = std::make_unique<CTilesEx>();
        m_pTiles->ResetTiles(0);
        m_pTiles->FinishTileBuild();
    }
    std::unique_ptr<CTilesEx> m_pTiles;
};

constexpr uint32_t LAND_OF(int owner)
{
    // The shift binds tighter than the or: owner 4 gives the low bits 4 plus the territory base
    // moved left by 4.
    return 0x10000000u | uint32_t(owner) | TileKind::TERRITORY_BASE << owner;
}
}  // namespace

TEST_F(CTilesTest, FreeListHandsOutIdsInOrderAndReusesTheLastFreed)
{
    EXPECT_EQ(m_pTiles->PushTileUndef(), 10);
    EXPECT_EQ(m_pTiles->PushTileUndef(), 11);
    m_pTiles->FreeTile(10);
    EXPECT_EQ(m_pTiles->PushTileUndef(), 10);
    EXPECT_EQ(m_pTiles->GetTilesInUse(), 2);
}

TEST_F(CTilesTest, FreeingTheHighestLowersItPastFreeRecords)
{
    for (int i = 0; i < 5; ++i)
        m_pTiles->CreateTile(LAND_OF(0), 0x00010001);
    // The loop made ids 10 to 14. With 12 and 13 free, releasing 14 drops the highest past both
    // holes to 11.
    m_pTiles->FreeTile(12);
    m_pTiles->FreeTile(13);
    EXPECT_EQ(m_pTiles->GetHighestId(), 14);
    m_pTiles->FreeTile(14);
    EXPECT_EQ(m_pTiles->GetHighestId(), 11);
}

TEST_F(CTilesTest, FreeingNonTilesChangesNothing)
{
    m_pTiles->CreateTile(LAND_OF(0), 0x00010001);
    // 5 lies below the first id, and 20 and 32767 were never handed out here.
    for (uint16_t id : {uint16_t(5), uint16_t(32767), uint16_t(20)})
    {
        m_pTiles->FreeTile(id);
        EXPECT_EQ(m_pTiles->GetTilesInUse(), 1) << id;
        EXPECT_EQ(m_pTiles->GetHighestId(), 10) << id;
    }
    EXPECT_EQ(m_pTiles->GetTile(5).m_uKind, 5u | TileKind::TERRITORY_BASE << 5);
    EXPECT_EQ(m_pTiles->PushTileUndef(), 11);
}

TEST_F(CTilesTest, OwnerMasksFollowTilesOfTheBlock)
{
    // Block (2, 3); its neighbours see the owner in byte 1.
    const uint32_t pos = uint32_t(2 * 16 + 5) | uint32_t(3 * 16 + 5) << 16;
    const uint16_t a = m_pTiles->CreateTile(LAND_OF(4), pos);
    const uint16_t b = m_pTiles->CreateTile(LAND_OF(4), pos);
    const int block = CTilesEx::BlockIndex(2, 3);
    // Owner 4 is bit 3 of the mask: 1 << (4 - 1) = 0x08.
    EXPECT_EQ(m_pTiles->GetBlockOwners(block), 0x08);
    // Block (3, 4) touches (2, 3) at a corner; (4, 3) is two columns away and sees nothing.
    EXPECT_EQ(m_pTiles->GetBlockOwnersAround(CTilesEx::BlockIndex(3, 4)), 0x08);
    EXPECT_EQ(m_pTiles->GetBlockOwnersAround(CTilesEx::BlockIndex(4, 3)), 0x00);
    m_pTiles->FreeTile(a);
    EXPECT_EQ(m_pTiles->GetBlockOwners(block), 0x08);  // b still holds it
    m_pTiles->FreeTile(b);
    EXPECT_EQ(m_pTiles->GetBlockOwners(block), 0x00);
    EXPECT_EQ(m_pTiles->GetBlockOwnersAround(CTilesEx::BlockIndex(1, 2)), 0x00);
}

TEST_F(CTilesTest, FullTableReportsAndHandsOutZero)
{
    for (int i = 0; i < CTiles::MAX_TILES; ++i)
        ASSERT_NE(m_pTiles->PushTileUndef(), 0);
    // Created after the table is full, so the single report counted below comes from the push that
    // fails.
    CReportRecorder reports;
    EXPECT_EQ(m_pTiles->PushTileUndef(), 0);
    ASSERT_EQ(CReportRecorder::Reports().size(), 1u);
    EXPECT_EQ(CReportRecorder::Reports()[0].m_strText, "Tiling: Out of tiles!");
    EXPECT_EQ(CReportRecorder::Reports()[0].m_iLine, 358);
}
