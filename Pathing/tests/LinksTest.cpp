/*
 * Checks the arena that holds the link lists of the tiles, where a tile refers to its list and
 * tiles without links share an empty one. A fresh arena is set up for each test; the tests then
 * make tiles or bare lists, link or free them, and look at the raw words as well as at the links.
 * They drive the arena through growth in place, moves, the count's limit, compaction and
 * exhaustion.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Pathing/TilesAndLinks.h"
#include "Pathing/tests/ReportRecorder.h"

namespace
{
// Tiles and links without a map: tiles are created at block (0, 0).
class CLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pArena = std::make_unique<CTilesAndLinks>();
        m_pArena->ResetTiles(CLinks::EMPTY_LIST);
        m_pArena->FinishTileBuild();
        m_pArena->ResetLinks();
        m_pArena->EndBulkLinks();
    }

    uint16_t NewTile() { return m_pArena->CreateTile(0x10000000u | 0x10, 0x00050005); }

    std::unique_ptr<CTilesAndLinks> m_pArena;
    // Built before SetUp runs and cleared as it is built, so the count of reports in a test starts
    // at zero.
    CReportRecorder m_Reports;
};
}  // namespace

TEST_F(CLinksTest, LinksAreSymmetricAndWithoutDuplicates)
{
    const uint16_t a = NewTile();
    const uint16_t b = NewTile();
    ASSERT_TRUE(m_pArena->LinkBoth(a, b));
    // Linking a linked pair again succeeds without adding anything.
    ASSERT_TRUE(m_pArena->LinkBoth(a, b));
    EXPECT_EQ(m_pArena->GetLinkCount(m_pArena->GetLinkList(a)), 1);
    EXPECT_EQ(m_pArena->GetLinkCount(m_pArena->GetLinkList(b)), 1);
    EXPECT_EQ(m_pArena->GetLinkOwner(m_pArena->GetLinkList(a)), a);
    EXPECT_FALSE(m_pArena->RemoveLinkFromTile(a, uint16_t(b + 100)));
    m_pArena->UnlinkBoth(a, b);
    EXPECT_FALSE(m_pArena->AreLinked(a, b));
    EXPECT_FALSE(m_pArena->AreLinked(b, a));
    EXPECT_TRUE(m_pArena->CheckArena());
}

TEST_F(CLinksTest, OddListGrowsInPlaceEvenListMovesWhenBlocked)
{
    const uint16_t a = NewTile();
    const uint16_t b = NewTile();
    const uint16_t c = NewTile();
    const uint16_t d = NewTile();
    ASSERT_TRUE(m_pArena->AddLink(a, b));          // a: 1 link, 4 words
    const uint32_t listA = m_pArena->GetLinkList(a);
    // AddLink writes one side only, so b has no list that could lie between these two.
    ASSERT_TRUE(m_pArena->AddLink(c, d));          // c's list right after a's
    ASSERT_TRUE(m_pArena->AddLink(a, c));          // the spare word: in place
    EXPECT_EQ(m_pArena->GetLinkList(a), listA);
    // A list takes two words plus one per link, rounded up to a pair: 4 words for 2 links, 6 for
    // 3.
    ASSERT_TRUE(m_pArena->AddLink(a, d));          // next pair is c's: moves
    EXPECT_NE(m_pArena->GetLinkList(a), listA);
    EXPECT_EQ(m_pArena->GetLinkCount(m_pArena->GetLinkList(a)), 3);
    EXPECT_TRUE(m_pArena->HasLink(m_pArena->GetLinkList(a), d));
    // The old place is free again and first-free points at it.
    EXPECT_EQ(m_pArena->GetMarker(listA), CLinks::MARK_FREE);
    EXPECT_LE(m_pArena->GetFirstFree(), listA);
}

TEST_F(CLinksTest, CountNeverOverflowsItsByte)
{
    const uint16_t hub = NewTile();
    // More tiles than a byte can count, so the last calls are refused.
    uint16_t others[300];
    for (uint16_t& t : others)
        t = NewTile();
    int added = 0;
    for (uint16_t t : others)
        added += m_pArena->LinkBoth(hub, t) ? 1 : 0;
    EXPECT_EQ(added, CLinks::MAX_LINKS);
    EXPECT_EQ(m_pArena->GetLinkCount(m_pArena->GetLinkList(hub)), CLinks::MAX_LINKS);
    // A refused link is refused both ways.
    EXPECT_FALSE(m_pArena->AreLinked(others[299], hub));
    EXPECT_TRUE(m_pArena->CheckArena());
}

TEST_F(CLinksTest, CompactionFillsHolesAndKeepsReferences)
{
    uint16_t tiles[40];
    for (uint16_t& t : tiles)
        t = NewTile();
    for (int i = 0; i + 1 < 40; ++i)
        ASSERT_TRUE(m_pArena->LinkBoth(tiles[i], tiles[i + 1]));
    // Deletes 0, 3 and so on to 39 from the chain, which leaves the pairs 1-2, 4-5 up to 37-38,
    // each tile with one link.
    for (int i = 0; i < 40; i += 3)
        m_pArena->DeleteTile(tiles[i]);
    const uint32_t before = m_pArena->GetHighWater();
    m_pArena->CompactLinks(CLinks::UNLIMITED);
    EXPECT_LT(m_pArena->GetHighWater(), before);
    EXPECT_TRUE(m_pArena->CheckArena());
    for (int i = 0; i < 40; ++i)
    {
        if (i % 3 == 0)
            continue;
        const uint32_t list = m_pArena->GetLinkList(tiles[i]);
        if (list != CLinks::EMPTY_LIST)
        {
            // Compaction moves lists, so the tile's reference and the owner word in the list must
            // still name each other.
            EXPECT_EQ(m_pArena->GetLinkOwner(list), tiles[i]);
        }
        for (int j : {i - 1, i + 1})
        {
            if (j >= 0 && j < 40 && j % 3 != 0)
            {
                EXPECT_TRUE(m_pArena->AreLinked(tiles[i], tiles[j]));
            }
        }
    }
    // No hole is left below the high-water mark.
    for (uint32_t w = 2; w < m_pArena->GetHighWater(); w += 2)
        EXPECT_NE(m_pArena->GetMarker(w), CLinks::MARK_FREE) << w;
}

TEST_F(CLinksTest, FullArenaHandsOutTheEmptyListUntouched)
{
    // Fill the arena with one-link lists of a fixed pair of tiles.
    CLinks::STempList temp;
    temp.m_iCount = 1;
    temp.m_wOwner = 10;
    temp.m_awIds[0] = 11;
    // Probes with FindLinkSpace because a failed AllocLinks files a report, and the check below
    // expects exactly one.
    while (m_pArena->FindLinkSpace(4) != 0)
        ASSERT_NE(m_pArena->CreateLinkList(temp), CLinks::EMPTY_LIST);
    EXPECT_EQ(m_pArena->AllocLinks(1), CLinks::EMPTY_LIST);
    ASSERT_EQ(CReportRecorder::Reports().size(), 1u);
    EXPECT_EQ(CReportRecorder::Reports()[0].m_strText, "Tiling: Out of links!");
    EXPECT_EQ(CReportRecorder::Reports()[0].m_strSource, "Pathing\\TilesAndLinks");
    EXPECT_EQ(CReportRecorder::Reports()[0].m_iLine, 1367);
    // Adding a link to a tile with the shared empty list fails without
    // writing into that list.
    const uint16_t a = NewTile();
    const uint16_t b = NewTile();
    EXPECT_FALSE(m_pArena->AddLink(a, b));
    // Tiles without links share this list, so a count or owner written into it would show up in
    // each of them.
    EXPECT_EQ(m_pArena->GetLinkList(a), CLinks::EMPTY_LIST);
    EXPECT_EQ(m_pArena->GetLinkCount(CLinks::EMPTY_LIST), 0);
    EXPECT_EQ(m_pArena->GetMarker(CLinks::EMPTY_LIST), CLinks::MARK_EMPTY);
    EXPECT_EQ(m_pArena->GetLinkOwner(CLinks::EMPTY_LIST), 0);
}

TEST_F(CLinksTest, AllocationCompactsAFragmentedArena)
{
    CLinks::STempList temp;
    temp.m_iCount = 1;
    temp.m_wOwner = 10;
    temp.m_awIds[0] = 11;
    std::vector<uint32_t> lists;
    while (m_pArena->FindLinkSpace(4) != 0)
        lists.push_back(m_pArena->CreateLinkList(temp));
    // Free every other list: plenty of room, but no hole of 8 words.
    for (size_t i = 0; i < lists.size(); i += 2)
        m_pArena->FreeLinkList(lists[i]);
    // Five links need 7 words, rounded up to 8, while the holes have 4. Success means that the
    // allocation joined free space by compacting first.
    EXPECT_NE(m_pArena->AllocLinks(5), CLinks::EMPTY_LIST);
}
