// The graphics-set loader and look-ups on tiny hand-made sets.

#include <gtest/gtest.h>

#include <cstring>

#include "Main/Gfx/GfxManager.h"
#include "Main/tests/GfxSetFixture.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "platform/os/Sinks.h"

namespace
{
// Six directions of n frames each.
std::vector<int> Six(int n) { return std::vector<int>(6, n); }
// The same for sets with sixteen directions, such as the effects and the waves.
std::vector<int> Sixteen(int n) { return std::vector<int>(16, n); }

// Each test writes small files into the folder of m_Files and loads them with m_Manager. The
// member order matters: m_Manager is built from m_Files.GetFolder(), so m_Files has to stand
// before it. The manager is destroyed after TearDown, when both global pointers are already null.
class GfxManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pLumenforge = &m_Lumenforge;
        CGfxManager::ClearLoadErrorShown();
        ksos::ClearMessageBoxRecord();
    }
    void TearDown() override
    {
        g_pLumenforge = nullptr;
        g_pGfxManager = nullptr;
    }

    // The frame-table entry a sprite of the fixture stands for.
    int FrameOf(int set, const uint8_t* sprite) const
    {
        // Fixture sprites are 8 bytes each behind a 20-byte header, so a pointer 28 bytes into the
        // graphics is sprite 1. -1 stands for no sprite.
        const SGfxFileSet& s = m_Manager.GetSet(set);
        return sprite ? int((sprite - s.m_pGraphics - 20) / 8) : -1;
    }
    int PaletteOf(int set, const uint8_t* palette) const
    {
        // Fixture palettes are 32 bytes each, also behind a 20-byte header.
        const SGfxFileSet& s = m_Manager.GetSet(set);
        return palette ? int((palette - s.m_pPalette - 20) / 32) : -1;
    }

    CHeadlessLumenforge m_Lumenforge;
    CGfxSetFixture m_Files;
    CGfxManager m_Manager{false, m_Files.GetFolder()};
};

// A count is the distance from the start of a direction to the next start in the frame table.
// Direction 5 of animation 1 starts at 16 and the next used start is 19, which gives 3; direction
// 5 of animation 3 starts at 44 and the table ends at 49, which gives 5.
TEST_F(GfxManagerTest, FrameCountWalksDirectionsAndSkipsEmptyAnimations)
{
    // Frame entries: 0 the first sprite, animation 1 at 1..18, animation 3 at 19..48.
    m_Files.WriteSet(8, 12, {{}, Six(3), {}, Six(5)});
    ASSERT_TRUE(m_Manager.LoadFileSet(8, 5, true, 12));
    const struct
    {
        int m_iAnimation, m_iDirection, m_iExpected;
    } cases[] = {
        {1, 0, 3}, {1, 5, 3},  // the walk passes the empty animation 2
        {3, 0, 5}, {3, 5, 5},  // the last direction counts to the end of the frame table
        {0, 0, 1}, {2, 0, 1},  // empty animations
        {4, 0, 1}, {-1, 0, 1}, // outside the table: animation 0
        {3, 9, 5}, {3, -1, 5}, // directions clamped to the set's six
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_Manager.GetFrameCount(8, c.m_iAnimation, c.m_iDirection), c.m_iExpected)
            << c.m_iAnimation << "/" << c.m_iDirection;
    EXPECT_EQ(m_Manager.GetAnimalFrameCount(3), 5);
}

// A building sprite number is an index into the direction table, counted over all buildings of the
// set. Entry 4 starts at frame entry 4 and entry 5 at 8, so entry 4 has 4 frames.
TEST_F(GfxManagerTest, BuildingFrameCountsOnTheDirectionTable)
{
    // Direction entries 1..4 of building 1 (1, 1, 1, 4 frames) and 5..6 of
    // building 2 (1 and 6 frames); 15 frame entries in all.
    m_Files.WriteSet(10, 40, {{}, {1, 1, 1, 4}, {1, 6}});
    ASSERT_TRUE(m_Manager.LoadFileSet(10, 1, true, 40));
    EXPECT_EQ(m_Manager.GetBuildingFrameCount(0, 4), 4);
    // The last entry starts at frame entry k = 9 of n = 15.
    EXPECT_EQ(m_Manager.GetBuildingFrameCount(0, 6), 15 - 9);
    EXPECT_EQ(m_Manager.GetBuildingFrameCount(0, 7), 1);  // outside: entry 0
    int first = 0, last = 0;
    // Building 2 is the last one, so its range ends with the direction table.
    EXPECT_TRUE(m_Manager.GetEntryRange(10, 2, first, last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 6);
    EXPECT_EQ(m_Manager.GetBuildingFirstSprite(0, 1), 1);
}

// A file shorter than the 20-byte header is refused. Sizes 20 and 23 load as a table without
// entries, since three bytes do not make one, and a look-up in the empty table still answers one
// frame.
TEST_F(GfxManagerTest, IndexFileSizesAndEntriesOutsideTheirTarget)
{
    m_Files.WriteSet(8, 12, {{}, Six(3)});
    const struct
    {
        size_t m_uSize;
        bool m_bLoads;
    } cases[] = {{0, false}, {1, false}, {19, false}, {20, true}, {23, true}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = CGfxSetFixture::Header(12);
        bytes.resize(c.m_uSize, 0);
        m_Files.WriteBytes("8.jil", bytes);
        EXPECT_EQ(m_Manager.LoadFileSet(8, 5, true, 12), c.m_bLoads) << c.m_uSize;
        EXPECT_EQ(m_Manager.GetSet(8).m_Animations.GetCount(), 0u);
        EXPECT_EQ(m_Manager.GetFrameCount(8, 1, 0), 1);
    }
    // Direction entry 3 points one entry past the frame table (19 entries),
    // entry 4 between two entries: both are empty.
    m_Files.WriteSet(8, 12, {{}, Six(3)});
    // Entries 1 and 2 are good and point to frame entries 1 and 4, which gives direction 0 three
    // frames. Direction 2 uses entry 3, which becomes empty and so counts one.
    std::vector<uint32_t> dirs = {0, 20 + 4, 20 + 16, 20 + 4 * 19, 20 + 4 * 10 + 2, 20 + 52, 20 + 64};
    m_Files.WriteTable("8.dil", 12, dirs);
    ASSERT_TRUE(m_Manager.LoadFileSet(8, 5, true, 12));
    EXPECT_EQ(m_Manager.GetSet(8).m_Directions.m_Entries[3], 0u);
    EXPECT_EQ(m_Manager.GetSet(8).m_Directions.m_Entries[4], 0u);
    // Direction entries are turned from byte offsets into indices: (20 + 16 - 20) / 4 = 4.
    EXPECT_EQ(m_Manager.GetSet(8).m_Directions.m_Entries[2], 4u);
    EXPECT_EQ(m_Manager.GetFrameCount(8, 1, 2), 1);
    EXPECT_EQ(m_Manager.GetFrameCount(8, 1, 0), 3);
    // Entry 0 of any table resolves to the first entry behind the header.
    EXPECT_EQ(m_Manager.GetSet(8).m_Frames.m_Entries[0], 20u);
}

TEST_F(GfxManagerTest, FrameCountIsNeverBelowOne)
{
    // Direction 1 of animation 1 starts before direction 0: a negative
    // distance counts one frame; so does a last direction at the frame
    // table's end.
    m_Files.WriteSet(8, 12, {{}, Six(3)});
    // Counted in entries, the starts are 0, 10, 2, 12, 13, 14 and 18 in a table of 19. Direction 0
    // gives 2 - 10 = -8, raised to 1; direction 1 gives 12 - 2 = 10; direction 5 gives 19 - 18 =
    // 1.
    m_Files.WriteTable("8.dil", 12, {0, 20 + 4 * 10, 20 + 4 * 2, 20 + 4 * 12, 20 + 4 * 13, 20 + 4 * 14, 20 + 4 * 18});
    ASSERT_TRUE(m_Manager.LoadFileSet(8, 5, true, 12));
    EXPECT_EQ(m_Manager.GetFrameCount(8, 1, 0), 1);
    EXPECT_EQ(m_Manager.GetFrameCount(8, 1, 1), 10);
    EXPECT_EQ(m_Manager.GetFrameCount(8, 1, 5), 1);
    // The same for a building: entry 1 starts at 3 and entry 2 at 1, so entry 1 gives -2, raised
    // to 1. Entry 2 is the last and runs to the end of the four frames, 4 - 1 = 3.
    m_Files.WriteTable("10.dil", 40, {0, 20 + 4 * 3, 20 + 4 * 1});
    m_Files.WriteGraphics("10.gfx", 40, 4);
    m_Files.WriteTable("10.sil", 40, {20, 28, 36, 44});
    m_Files.WriteTable("10.jil", 40, {0, 24});
    m_Files.WriteTable("10.gil", 40, {});
    m_Files.WritePalettes(10, 40, 4, false);
    ASSERT_TRUE(m_Manager.LoadFileSet(10, 1, true, 40));
    EXPECT_EQ(m_Manager.GetBuildingFrameCount(0, 1), 1);
    EXPECT_EQ(m_Manager.GetBuildingFrameCount(0, 2), 3);
}

// Set 1 holds its sprites in pairs counted from 1, so entry n starts at sprite 2 * (n - 1): entry
// 3 at sprite 4 and entry 4 at sprite 6. With eight sprites, entry 0 would lead to -2 and entry 5
// to 8, both outside.
TEST_F(GfxManagerTest, DialogSpritesOfTheIconAndSpecialSets)
{
    m_Files.WriteGraphics("1.gfx", 0, 8);
    m_Files.WriteTable("1.sil", 0, {0, 28, 36, 44, 52, 60, 68, 76});
    m_Files.WritePalettes(1, 0, 8, false);
    ASSERT_TRUE(m_Manager.LoadFileSet(1, 8, true, CGfxManager::NO_HEADER_CHECK));
    SDialogSprite record;
    m_Manager.GetGuiSetSprite(record, 3, 0);
    EXPECT_EQ(FrameOf(1, record.m_pSprite), 4);
    EXPECT_EQ(PaletteOf(1, record.m_pPalette), 4);
    for (int entry : {0, 5})  // before the first pair, past the last
    {
        // The record is filled with a pattern first, so the zero in its last byte shows that a
        // miss clears the record to its end and leaves nothing from an earlier call.
        std::memset(&record, 0xAB, sizeof(record));
        m_Manager.GetGuiSetSprite(record, entry, 0);
        EXPECT_EQ(record.m_pSprite, nullptr) << entry;
        EXPECT_EQ(record.m_abyRest[sizeof(record.m_abyRest) - 1], 0) << entry;
    }
    m_Manager.GetGuiSetSprite(record, 4, 0);
    EXPECT_EQ(FrameOf(1, record.m_pSprite), 6);

    // Set 0 as the special set, in its second name variant.
    m_Files.WriteGraphics("0.gfx", 0, 4);
    m_Files.WriteTable("0.sil", 0, {0, 28, 36, 44});
    m_Files.WritePalettes(0, 0, 4, true);
    ASSERT_TRUE(m_Manager.LoadFileSet(0, 9, true, CGfxManager::NO_HEADER_CHECK));
    // Loading a set as kind 9 makes it the special one, here 0 and in the next test 9. Its sprites
    // are numbered singly from 0, not in pairs.
    EXPECT_EQ(m_Manager.GetSpecialSet(), 0);
    m_Manager.GetSpecialSetSprite(record, 3);
    EXPECT_EQ(FrameOf(0, record.m_pSprite), 3);
    m_Manager.GetSpecialSetSprite(record, 4);
    EXPECT_EQ(record.m_pSprite, nullptr);
    // This set has no animation table, so the count falls back to 1.
    EXPECT_EQ(m_Manager.GetFrameCount(0, 1, 0), 1);
}

TEST_F(GfxManagerTest, UnloadingTheSpecialSet)
{
    m_Files.WriteGraphics("9.gfx", 0, 2);
    m_Files.WriteTable("9.sil", 0, {0, 28});
    m_Files.WritePalettes(9, 0, 2, true);
    ASSERT_TRUE(m_Manager.LoadFileSet(9, 9, false, CGfxManager::NO_HEADER_CHECK));
    // Unloading another set, even one that was not loaded, succeeds and leaves the special set
    // alone.
    EXPECT_TRUE(m_Manager.UnloadFileSet(3));
    EXPECT_EQ(m_Manager.GetSpecialSet(), 9);
    EXPECT_TRUE(m_Manager.UnloadFileSet(9));
    EXPECT_EQ(m_Manager.GetSpecialSet(), -1);
    ASSERT_TRUE(m_Manager.LoadFileSet(9, 9, true, CGfxManager::NO_HEADER_CHECK));
    // -1 releases the data of set 9 too, but unlike unloading it by its number this keeps 9 as the
    // special set.
    EXPECT_TRUE(m_Manager.UnloadFileSet(-1));
    EXPECT_EQ(m_Manager.GetSpecialSet(), 9);
    EXPECT_EQ(m_Manager.GetSet(9).m_pGraphics, nullptr);
    EXPECT_FALSE(m_Manager.GetSet(9).m_Frames.m_bLoaded);
}

// A wrong header value does not stop a set from loading. Sets 20 and 21 both carry 99 where 43 is
// expected, but the box opens only for the first of them, and the second can still be used. The
// memory of the box outlives one manager, which is why SetUp clears it.
TEST_F(GfxManagerTest, HeaderMismatchIsShownOncePerRunAndTolerated)
{
    m_Files.WriteSet(20, 99, {{}, Six(2)});
    m_Files.WriteSet(21, 99, {{}, Six(2)});
    m_Files.WriteSet(22, 43, {{}, Six(2)});
    EXPECT_TRUE(m_Manager.LoadFileSet(22, 0, true, 43));
    EXPECT_TRUE(ksos::MessageBoxRecord().empty());
    EXPECT_TRUE(m_Manager.LoadFileSet(20, 0, true, 43));
    EXPECT_TRUE(m_Manager.LoadFileSet(21, 0, false, 43));
    ASSERT_EQ(ksos::MessageBoxRecord().size(), 1u);
    EXPECT_EQ(m_Manager.GetSettlerFrameCount(1, 1), 2);
}

// The rows follow the loading order, so the true columns grow from row to row. A failed load keeps
// the parts read before the missing file: without 8.pi2 even the palette is there, yet the load
// reports false. Each row expects at least what the row before left loaded, so leftovers cannot
// disturb it.
TEST_F(GfxManagerTest, KindsLoadTheirFilesInOrderAndStopAtTheFirstMissing)
{
    m_Files.WriteSet(8, 12, {{}, Six(3)}, {0, 1});
    const struct
    {
        const char* m_pszMissing;
        bool m_bGraphics, m_bFrames, m_bAnimations, m_bGroups, m_bPalette;
    } cases[] = {
        {"8.gfx", false, false, false, false, false}, {"8.dil", true, true, false, false, false},
        {"8.gil", true, true, true, false, false},    {"8.p16", true, true, true, true, false},
        {"8.pi2", true, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        // Brings back the file that the round before removed.
        m_Files.WriteSet(8, 12, {{}, Six(3)}, {0, 1});
        m_Files.Remove(c.m_pszMissing);
        EXPECT_FALSE(m_Manager.LoadFileSet(8, 5, true, 12)) << c.m_pszMissing;
        const SGfxFileSet& s = m_Manager.GetSet(8);
        EXPECT_EQ(s.m_pGraphics != nullptr, c.m_bGraphics) << c.m_pszMissing;
        EXPECT_EQ(s.m_Frames.m_bLoaded, c.m_bFrames) << c.m_pszMissing;
        EXPECT_EQ(s.m_Animations.m_bLoaded, c.m_bAnimations) << c.m_pszMissing;
        EXPECT_EQ(s.m_Groups.m_bLoaded, c.m_bGroups) << c.m_pszMissing;
        EXPECT_EQ(s.m_pPalette != nullptr, c.m_bPalette) << c.m_pszMissing;
    }
    EXPECT_FALSE(m_Manager.LoadFileSet(8, 11, true, 12));
    EXPECT_FALSE(m_Manager.LoadFileSet(40, 5, true, 12));
}

TEST_F(GfxManagerTest, AGameNeedsEveryStandardSetComplete)
{
    // Nothing is loaded yet, and the search starts with set 20.
    EXPECT_EQ(m_Manager.FindIncompleteStandardSet(), 20);
    // A machine with the tables but without a graphics data file.
    // Settler sets with as many jobs and groups as the game reads.
    std::vector<std::vector<int>> jobs(CGfxManager::SETTLER_JOBS);
    // Two frames for job 1 tell a loaded set from the fallback count of 1.
    jobs[1] = Six(2);
    const std::vector<uint32_t> groups(61, 1);
    for (int set : {20, 21, 22, 23})
        m_Files.WriteSet(set, 43, jobs, groups);
    m_Files.Remove("22.gfx");
    m_Files.WriteGraphics("2b.gfx", 0, 1);  // the interface graphics must load
    // The result is not checked, because most standard sets have no files here. Set 22 is still
    // the one reported, since the search reaches it before them.
    m_Manager.LoadStandardSets();
    EXPECT_EQ(m_Manager.FindIncompleteStandardSet(), 22);
    // The graphics are the first file of a load, so without them set 22 never gets its tables and
    // answers with the fallback.
    EXPECT_EQ(m_Manager.GetSettlerFrameCount(2, 1), 1);
    EXPECT_EQ(m_Manager.GetSettlerFrameCount(1, 1), 2);
}

// Damage of these kinds leaves LoadFileSet returning true and is kept in m_Fault, with the path of
// the file in front. Unloading clears the text, so no row sees the fault of the row before.
TEST_F(GfxManagerTest, LoadingKeepsTheFirstDamageOfASetInWords)
{
    // Frame entries 0..6, direction entries 0..6, animation 1 at direction entry 1.
    const std::vector<uint32_t> frames = {20, 28, 36, 44, 52, 60, 68};
    const std::vector<uint32_t> dirs = {0, 24, 28, 32, 36, 40, 44};
    const struct
    {
        const char* m_pName;
        const char* m_pFile;
        // Empty in the rows for 8.sil and 8.dil, whose bytes are built in the loop from the two
        // lists above.
        std::vector<uint8_t> m_Bytes;
        const char* m_pFault;
    } cases[] = {
        {"intact", nullptr, {}, ""},
        {"palette index of another version", "8.pi2", CGfxSetFixture::Header(11),
         "8.pi2 has the header value 11 where this version reads 12"},
        {"frames ending inside an entry", "8.sil", {}, "8.sil is cut short: it ends inside an entry"},
        {"a direction one past the frames", "8.dil", {}, "8.dil has 1 entries that point past their target"},
    };
    for (const auto& c : cases)
    {
        m_Files.WriteSet(8, 12, {{}, Six(1)}, {0, 1});
        std::vector<uint8_t> bytes = c.m_Bytes;
        if (c.m_pFile && std::string(c.m_pFile) == "8.sil")
        {
            bytes = CGfxSetFixture::Header(12);
            for (uint32_t f : frames)
                CGfxSetFixture::Put(bytes, f);
            // One byte behind the seven whole entries makes the file end inside an eighth.
            bytes.push_back(0);
        }
        if (c.m_pFile && std::string(c.m_pFile) == "8.dil")
        {
            bytes = CGfxSetFixture::Header(12);
            for (uint32_t d : dirs)
                CGfxSetFixture::Put(bytes, d);
            // The frame table has indices 0 to 6, and 20 + 4 * 7 = 48 leads to index 7.
            CGfxSetFixture::Put(bytes, 20 + 4 * uint32_t(frames.size()));  // the entry one past the last
        }
        if (c.m_pFile)
            m_Files.WriteBytes(c.m_pFile, bytes);
        EXPECT_TRUE(m_Manager.LoadFileSet(8, 5, true, 12)) << c.m_pName;
        const std::string expected = *c.m_pFault ? m_Files.GetFolder() + c.m_pFault : "";
        EXPECT_EQ(m_Manager.GetSet(8).m_Fault, expected) << c.m_pName;
        m_Manager.UnloadFileSet(8);
        EXPECT_EQ(m_Manager.GetSet(8).m_Fault, "") << c.m_pName;
    }
}

TEST_F(GfxManagerTest, SettlerLookupsClampJobAndFrame)
{
    std::vector<std::vector<int>> anims(317);
    anims[315] = Six(2);
    anims[316] = Six(3);
    m_Files.WriteSet(20, 43, anims, {0, 315, 316});
    ASSERT_TRUE(m_Manager.LoadFileSet(20, 0, true, 43));
    // Frame entries: 0 first sprite, job 315 at 1..12, job 316 at 13..30.
    const struct
    {
        // The expected entry is start + direction * frames + frame: job 315 with direction 5 and
        // frame 1 gives 1 + 5 * 2 + 1 = 12. Job 316 has frames in the files and is drawn as job 0
        // all the same, so the limit does not come from the size of the table.
        int m_iJob, m_iFrame, m_iDirection, m_iExpected;
    } cases[] = {
        {315, 0, 0, 1}, {315, 1, 0, 2}, {315, 2, 0, 1},  // frame = count draws frame 0
        {315, 1, 5, 12}, {315, 1, 6, 12},              // direction clamped
        {316, 1, 0, 0}, {-1, 0, 0, 0},                  // job 316 draws job 0
    };
    for (const auto& c : cases)
    {
        const SGfxSprite sprite = m_Manager.GetSettlerSprite(0, c.m_iJob, c.m_iFrame, c.m_iDirection);
        EXPECT_EQ(FrameOf(20, sprite.m_pSprite), c.m_iExpected) << c.m_iJob << " " << c.m_iFrame;
    }
    // The palette goes by the job number, not by the frame entry, which would be 1 here.
    EXPECT_EQ(PaletteOf(20, m_Manager.GetSettlerSprite(0, 315, 0, 0).m_pPalette), 315);
    // The checked form does not clamp the frame.
    EXPECT_EQ(FrameOf(20, m_Manager.GetSettlerSpriteChecked(0, 315, 2, 0).m_pSprite), 3);
    // Above, frame 2 ran on into the first frame of direction 1, at 1 + 2 = 3. The job is still
    // limited in this form, so 316 gives sprite 0.
    EXPECT_EQ(FrameOf(20, m_Manager.GetSettlerSpriteChecked(0, 316, 0, 0).m_pSprite), 0);
    // Groups: entry 1 leads to job 315, group 0 to the empty animation 0.
    EXPECT_EQ(m_Manager.GetFirstSpriteIndex(0, 1), 315);
    EXPECT_EQ(m_Manager.GetFirstSpriteIndex(0, 0), 0);
    EXPECT_EQ(m_Manager.GetFirstSpriteIndex(0, 3), 0);  // clamped to group 0
    EXPECT_EQ(m_Manager.GetFirstSpriteIndex(1, 1), 1);  // no set: 1
}

TEST_F(GfxManagerTest, EffectSetFollowsThePaletteFormatForDrawingOnly)
{
    m_Files.WriteSet(4, 33, {{}, Sixteen(2)});
    m_Files.WriteSet(6, 33, {{}, Sixteen(3)});
    // Loading set 4 has to bring set 6 with it, since the counts of 3 below can only come from set
    // 6.
    ASSERT_TRUE(m_Manager.LoadFileSet(4, 7, true, 33));
    IGfxFrameCounts& simulation = m_Manager.GetFrameCounts();
    for (bool uses4444 : {true, false})
    {
        // Drawing follows the display while the simulation keeps to set 6. A simulated count that
        // changed with the palette format would make the game depend on the display it runs on.
        m_Lumenforge.Set4444Palettes(uses4444);
        EXPECT_EQ(m_Manager.GetEffectFrameCount(1), uses4444 ? 2 : 3) << uses4444;
        EXPECT_EQ(simulation.GetEffectFrameCount(1), 3) << uses4444;
        // Frame 1 of direction 0 is entry 1 + 1 = 2 in both sets; what tells them apart is whose
        // graphics the pointer is measured from.
        const SGfxSprite sprite = m_Manager.GetEffectSprite(1, 0, 1);
        EXPECT_EQ(FrameOf(uses4444 ? 4 : 6, sprite.m_pSprite), 2) << uses4444;
    }
    EXPECT_EQ(simulation.GetEffectFrameCount(86), 1);  // id 86: effect 0
}

TEST_F(GfxManagerTest, BuildingSpritesAndAccessories)
{
    m_Files.WriteSet(10, 40, {{}, {1, 1, 1, 4}, {1, 6}});
    ASSERT_TRUE(m_Manager.LoadFileSet(10, 1, true, 40));
    SBuildingDrawRecord record;
    SAccessoryList accessories;
    // Accessory i goes to word 8 + i of the record. Entry 6 starts at frame entry 9, so its frame
    // 5 is 14.
    accessories.m_aiEntry[0] = 4;
    accessories.m_aiFrame[0] = 4;  // = the entry's frame count: frame 0
    accessories.m_aiEntry[1] = 6;
    accessories.m_aiFrame[1] = 5;
    accessories.m_aiEntry[2] = 99;  // outside the direction table: entry 0
    accessories.m_aiFrame[2] = 1;
    // Bits 1 and 2 ask for the two main images and bit 8 for the third, which goes to word 13.
    // With both main images, word 0 takes the second and word 22 the first; with bit 2 alone, the
    // first image takes word 0, as the second record shows.
    const uint8_t* palette = m_Manager.GetBuildingSprites(record, 0, 1, 3 | 8, &accessories);
    EXPECT_EQ(FrameOf(10, record.m_apWords[0]), 2);
    EXPECT_EQ(FrameOf(10, record.m_apWords[22]), 1);
    EXPECT_EQ(FrameOf(10, record.m_apWords[13]), 3);
    EXPECT_EQ(FrameOf(10, record.m_apWords[8]), 4);
    EXPECT_EQ(FrameOf(10, record.m_apWords[9]), 14);
    EXPECT_EQ(FrameOf(10, record.m_apWords[10]), 0);
    EXPECT_EQ(record.m_apWords[11], nullptr);
    // Values out of range are corrected in the caller's list as well as in the record.
    EXPECT_EQ(accessories.m_aiFrame[0], 0);
    EXPECT_EQ(accessories.m_aiFrame[1], 5);
    EXPECT_EQ(accessories.m_aiEntry[2], 0);
    EXPECT_EQ(accessories.m_aiFrame[2], 0);
    EXPECT_EQ(PaletteOf(10, palette), 1);
    // The palette, chosen by the building type, is both returned and stored in word 1.
    EXPECT_EQ(record.m_apWords[1], palette);

    SBuildingDrawRecord single;
    m_Manager.GetBuildingSprites(single, 0, 1, 2, nullptr);
    EXPECT_EQ(FrameOf(10, single.m_apWords[0]), 1);
    EXPECT_EQ(single.m_apWords[22], nullptr);
    EXPECT_EQ(single.m_apWords[13], nullptr);
}

TEST_F(GfxManagerTest, TheThirdImageShowsTheFrameAskedForInsideItsStrip)
{
    m_Files.WriteSet(10, 40, {{}, {1, 1, 3}});
    ASSERT_TRUE(m_Manager.LoadFileSet(10, 1, true, 40));
    // The third image is the type's third entry, frames 3 to 5.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 3}, {-1, 3}};
    for (const auto& [frame, drawn] : cases)
    {
        SBuildingDrawRecord record;
        // Bit 8 alone asks for just the third image. Frames 3 and -1 lie outside the strip of
        // three and show its first frame.
        m_Manager.GetBuildingSprites(record, 0, 1, 8, nullptr, frame);
        EXPECT_EQ(FrameOf(10, record.m_apWords[13]), drawn) << frame;
    }
}

TEST_F(GfxManagerTest, ScreenBoxesFollowTheZoom)
{
    m_Files.WriteSet(20, 43, {{}, Six(2)});
    m_Files.WriteSet(10, 40, {{}, {1, 1, 1}});
    ASSERT_TRUE(m_Manager.LoadFileSet(20, 0, true, 43));
    ASSERT_TRUE(m_Manager.LoadFileSet(10, 1, true, 40));
    m_Lumenforge.SetZoomFactor(2.0f);
    SScreenRect box;
    ASSERT_TRUE(m_Manager.GetObjectScreenBox(box, 1, 0, 1));
    // The offset is half of the scaled width.
    EXPECT_EQ(box.m_iWidth, 50);
    EXPECT_EQ(box.m_iOffsetX, 25);
    // A building's main sprite: frame entry 2 holds (2, 12, -2, -4).
    m_Lumenforge.SetZoomFactor(1.5f);
    ASSERT_TRUE(m_Manager.GetObjectScreenBox(box, 8, 0, 1));
    // Each value of the sprite is multiplied by 1.5: 2, 12, -2 and -4 become 3, 18, -3 and -6.
    EXPECT_EQ(box.m_iWidth, 3);
    EXPECT_EQ(box.m_iHeight, 18);
    EXPECT_EQ(box.m_iOffsetX, -3);
    EXPECT_EQ(box.m_iOffsetY, -6);
    EXPECT_FALSE(m_Manager.GetObjectScreenBox(box, 16, 0, 1));
}

TEST_F(GfxManagerTest, WaveRangesFollowEachOtherWithoutGap)
{
    // The highest type used is 528, so the table needs 529 animations.
    std::vector<std::vector<int>> anims(529);
    // Types 515 and 516 have other lengths than the rest, so that a fixed step of two numbers per
    // wave would be noticed.
    for (int type = 512; type <= 528; ++type)
        anims[size_t(type)] = Sixteen(type == 515 ? 3 : type == 516 ? 5 : 2);
    m_Files.WriteSet(5, 61, anims);
    ASSERT_TRUE(m_Manager.LoadFileSet(5, 3, true, 61));
    m_Manager.SetWaveIndexRanges();
    // Waves 1..12 hold two numbers each from 4096; 13 (type 515) three, 14 (516) five.
    EXPECT_EQ(m_Lumenforge.GetWaveRange(1).m_iFirst, 4096);
    // The first twelve waves take 12 * 2 = 24 numbers. Three more put wave 14 at 27, and its five
    // put wave 15 at 32.
    EXPECT_EQ(m_Lumenforge.GetWaveRange(13).m_iFirst, 4096 + 24);
    EXPECT_EQ(m_Lumenforge.GetWaveRange(13).m_iCount, 3);
    EXPECT_EQ(m_Lumenforge.GetWaveRange(14).m_iFirst, 4096 + 27);
    EXPECT_EQ(m_Lumenforge.GetWaveRange(14).m_iCount, 5);
    EXPECT_EQ(m_Lumenforge.GetWaveRange(15).m_iFirst, 4096 + 32);
    EXPECT_EQ(m_Lumenforge.GetWaveRange(16).m_iFirst, 4096 + 34);
    EXPECT_EQ(m_Lumenforge.GetBorderstoneRange().m_iFirst, 4096 + 36);
    EXPECT_EQ(m_Lumenforge.GetBorderstoneRange().m_iCount, 2);
    // 24 + 3 + 5 + 2 + 2 for the waves and 2 for the borderstones make 38.
    ASSERT_EQ(m_Lumenforge.GetLandscapeObjects().size(), 38u);
    // The list is in the order of the numbers from 4096, so wave 14 lies at indices 27 to 31.
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(m_Lumenforge.GetLandscapeObjects()[size_t(27 + f)].m_pSprite,
                  m_Manager.GetObjectSprite(516, f, 1).m_pSprite);
}

TEST_F(GfxManagerTest, PileDirectionsCountFromOne)
{
    std::vector<std::vector<int>> anims = {{}, std::vector<int>(8, 2)};
    m_Files.WriteSet(3, 7, anims);
    // Direction d of good 1 starts at 1 + 2 * (d - 1), so direction 1 with frame 1 is entry 2 and
    // direction 8 with frame 0 is entry 15.
    ASSERT_TRUE(m_Manager.LoadFileSet(3, 2, true, 7));
    // Good 1: directions at frame entries 1, 3, ..., 15.
    EXPECT_EQ(FrameOf(3, m_Manager.GetSpriteB(1, 1, 1).m_pSprite), 2);
    EXPECT_EQ(FrameOf(3, m_Manager.GetSpriteB(1, 8, 0).m_pSprite), 15);
    // Direction 0 wraps to the last, not to the entry before the first.
    EXPECT_EQ(FrameOf(3, m_Manager.GetSpriteB(1, 0, 0).m_pSprite), 15);
    // With the same zeros GetSpriteC gives the first entry of the good, where GetSpriteB wraps to
    // the last direction.
    EXPECT_EQ(FrameOf(3, m_Manager.GetSpriteC(1, 0, 0).m_pSprite), 1);
    EXPECT_EQ(FrameOf(3, m_Manager.GetSpriteB(1, 2, 2).m_pSprite), 3);  // frame clamp
}

TEST_F(GfxManagerTest, ReloadCallbackSwitchesTheInterfaceGraphics)
{
    m_Files.WriteGraphics("2b.gfx", 0, 1);
    // The callback is handed over without an object and finds the manager through g_pGfxManager,
    // so the pointer is set before the library can call it.
    g_pGfxManager = &m_Manager;
    m_Lumenforge.SetReloadCallback(&CGfxManager::ReloadCallback);
    const uint8_t* data = m_Lumenforge.Rebuild(1, 1, 1);
    EXPECT_FALSE(m_Manager.GetNameFlagA());
    EXPECT_TRUE(m_Manager.GetNameFlagB());
    ASSERT_NE(data, nullptr);
    // The library gets a pointer into the manager's own buffer, just behind the 20-byte header. It
    // holds only as long as set 2 stays loaded.
    EXPECT_EQ(data, m_Manager.GetSet(2).m_pGraphics + 20);
    // A first argument of 0 releases the interface graphics, so the pointer from the call before
    // must not be used any more.
    EXPECT_EQ(m_Lumenforge.Rebuild(0, 1, 1), nullptr);
    EXPECT_EQ(m_Manager.GetSet(2).m_pGraphics, nullptr);
}
}  // namespace
