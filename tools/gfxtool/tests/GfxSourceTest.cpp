// The graphics-set build: layout and the rules the loader relies on.

#include <gtest/gtest.h>

#include "tools/gfxtool/GfxSource.h"

namespace
{
// Animations 0 and 2 are left out to give empty entries. SMOKE gives one count for both directions
// and SPARK one per direction, so both spellings are covered: 3 + 3 + 2 + 2 = 10 frames.
const char* const EFFECTS = "set 36 37\nkind 7\nheader 33\ndirections 2\nanimations 4\n"
                            "anim 1 SMOKE 3\nanim 3 SPARK 2 2\n";

// Reads the little-endian word at an index counted from the end of the 20-byte header. An index of
// size_t(-1) wraps around to offset 16, the last word of the header.
uint32_t Word(const SGfxFile& file, size_t index)
{
    const size_t at = 20 + 4 * index;
    return uint32_t(file.m_Bytes[at]) | uint32_t(file.m_Bytes[at + 1]) << 8 | uint32_t(file.m_Bytes[at + 2]) << 16 |
           uint32_t(file.m_Bytes[at + 3]) << 24;
}

// Throws on a missing name, so the test fails there instead of reading another file. The reference
// points into the caller's vector and must not outlive it.
const SGfxFile& File(const std::vector<SGfxFile>& files, const std::string& name)
{
    for (const SGfxFile& f : files)
        if (f.m_Name == name)
            return f;
    throw CGfxSourceError("no " + name);
}

// Takes a text through parser, build and check and returns the first error, or an empty string
// when all three accept it. The given set replaces the list from the source's set line.
std::string BuildError(const std::string& text, int set)
{
    try
    {
        SGfxSource source = ParseGfxSource(text);
        source.m_Sets = {set};
        CheckGfxSet(set, source, BuildGfxSet(source));
    }
    catch (const CGfxSourceError& error)
    {
        return error.GetText();
    }
    return "";
}
}  // namespace

// Follows the pointers from animations to direction entries to frames. A pointer is the byte
// offset of its target in the next table, 20 + 4 * entry, and 0 marks an empty entry.
TEST(GfxSource, LaysOutTablesInAnimationDirectionOrder)
{
    SGfxSource source = ParseGfxSource(EFFECTS);
    source.m_Sets = {36};
    const std::vector<SGfxFile> files = BuildGfxSet(source);
    const SGfxFile& jil = File(files, "36.jil");
    const SGfxFile& dil = File(files, "36.dil");
    ASSERT_EQ(jil.m_Bytes.size(), 20u + 4 * 4);
    // Animation 0 and the gap 2 are empty; 1 starts at direction entry 1, 3 at 3.
    EXPECT_EQ(Word(jil, 0), 0u);
    // Animation 1 points at direction entry 1, byte 24 of the direction table; animation 3 follows
    // after two directions, at entry 3, byte 32.
    EXPECT_EQ(Word(jil, 1), 20u + 4 * 1);
    EXPECT_EQ(Word(jil, 2), 0u);
    EXPECT_EQ(Word(jil, 3), 20u + 4 * 3);
    // Direction entries: frames 1..3, 4..6 (smoke), 7..8, 9..10 (spark).
    const uint32_t expected[] = {0, 1, 4, 7, 9};
    // Each start is the previous one plus its frame count: 1 + 3 = 4, 4 + 3 = 7, 7 + 2 = 9. Word 3
    // therefore holds 20 + 4 * 7 = 48.
    for (size_t d = 0; d < 5; ++d)
        EXPECT_EQ(Word(dil, d), d == 0 ? 0u : 20u + 4 * expected[d]) << d;
    // Ten frames plus the empty entry 0 make 11 words, 64 bytes in all.
    EXPECT_EQ(File(files, "36.sil").m_Bytes.size(), 20u + 4 * 11);
    EXPECT_NO_THROW(CheckGfxSet(36, source, files));
    for (const SGfxFile& f : files)
        EXPECT_EQ(Word(f, size_t(-1)), 33u) << f.m_Name;  // header word at offset 16
}

TEST(GfxSource, RefusesLayoutsTheLoaderCannotRead)
{
    const std::string base = "set 36\nkind 7\nheader 33\ndirections 2\nanimations 4\n";
    // An empty expected error means the text must pass; otherwise the error must contain the given
    // part. Counts at the limit stand beside counts just past it, as 255 and 256.
    const struct
    {
        const char* m_pszText;
        const char* m_pszError;
    } cases[] = {
        {"anim 1 SMOKE 3 4\n", "unequal frame counts"},
        {"anim 1 SMOKE 255\n", ""},
        {"anim 1 SMOKE 256\n", "outside 1..255"},
        {"anim 1 SMOKE 0\n", "outside 1..255"},
        {"anim 1 SMOKE 3 3 3\n", "line 6: 3 frame counts for 2 directions"},
        {"anim 1 SMOKE 3 3\n", ""},
        {"group 0 3\n", "group or animation number outside its table"},
        {"anim 0 SMOKE 3\n", "outside 1..3"},
        {"anim 4 SMOKE 3\n", "outside 1..3"},
        {"anim 1 SMOKE 3\nanim 1 SPARK 3\n", "given twice"},
        {"frames 3\n", "unknown word"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildError(base + c.m_pszText, 36);
        if (*c.m_pszError == 0)
            EXPECT_EQ(error, "") << c.m_pszText;
        else
            EXPECT_NE(error.find(c.m_pszError), std::string::npos) << c.m_pszText << " -> " << error;
    }
}

TEST(GfxSource, LandscapeCapacitiesAndRequiredSizes)
{
    // These table sizes are accepted for set 5, as the passing cases below show, so a refusal
    // there comes from the capacity alone.
    std::string set5 = "set 5\nkind 3\nheader 61\ndirections 1\nanimations 547\ngroups 291\n";
    // Tree 1: stages 1..4, the grown stage (first + 3) is the capacity.
    const std::string tree = "anim 1 T0 1\nanim 2 T1 1\nanim 3 T2 1\nanim 4 T3 %d\ngroup 1 1\n";
    char text[256];
    // The tree text serves as the format, with the frame count of animation 4 as its only
    // argument. Group 1 starts at animation 1, so its grown stage is 1 + 3 = 4, and 25 frames
    // there are the most accepted.
    std::snprintf(text, sizeof(text), tree.c_str(), 25);
    EXPECT_EQ(BuildError(set5 + text, 5), "");
    std::snprintf(text, sizeof(text), tree.c_str(), 26);
    EXPECT_NE(BuildError(set5 + text, 5).find("more than 25"), std::string::npos);
    // A plain type counts its first sprite.
    EXPECT_NE(BuildError(set5 + "anim 100 ROCK 26\ngroup 30 100\n", 5).find("more than 25"), std::string::npos);
    EXPECT_EQ(BuildError(set5 + "anim 100 ROCK 25\ngroup 30 100\n", 5), "");
    // Settler sets must hold every job and settler type.
    EXPECT_NE(BuildError("set 20\nkind 0\nheader 43\ndirections 6\nanimations 315\ngroups 61\n", 20)
                  .find("fewer animations"),
              std::string::npos);
    // One animation more than the refused 315 is enough, even though no animation is filled in.
    EXPECT_EQ(BuildError("set 20\nkind 0\nheader 43\ndirections 6\nanimations 316\ngroups 61\n", 20), "");
}

// The two file lists differ in their set numbers, 36 and 37, and must still compare as equal until
// a table byte changes.
TEST(GfxSource, TwinSetsMustCarryIdenticalTables)
{
    SGfxSource a = ParseGfxSource(EFFECTS);
    SGfxSource b = a;
    a.m_Sets = {36};
    b.m_Sets = {37};
    std::vector<SGfxFile> filesA = BuildGfxSet(a);
    std::vector<SGfxFile> filesB = BuildGfxSet(b);
    EXPECT_NO_THROW(CheckIdenticalTables(filesA, filesB));
    // Flips one bit in the last direction entry. The table keeps its size, so only a comparison of
    // contents can notice the change.
    for (SGfxFile& f : filesB)
        if (f.m_Name == "37.dil")
            f.m_Bytes.back() ^= 1;
    EXPECT_THROW(CheckIdenticalTables(filesA, filesB), CGfxSourceError);
}

// Every count stays within what the tables can number and the loader can
// read, refused with its line before anything is built.
TEST(GfxSource, CountsAreLimitedByWhatTheFormatStores)
{
    // Most cases come in pairs, the last value accepted and the first one refused. Offsets depend
    // on the set, and their error names the sprite line, 4 in these texts, not the anim line after
    // it that uses them.
    const struct
    {
        const char* m_pszText;
        const char* m_pszError;
    } cases[] = {
        {"set 36\nkind 7\ndirections 16\n", ""},
        {"set 36\nkind 7\ndirections 17\n", "line 3: direction count outside 0..16"},
        {"set 36\nkind 7\ndirections 100000\n", "line 3: direction count outside 0..16"},
        {"set 36\nkind 7\ndirections -1\n", "line 3: direction count outside 0..16"},
        {"set 36\nkind 7\nanimations 65535\n", ""},
        {"set 36\nkind 7\nanimations 65536\n", "line 3: animation count outside 0..65535"},
        {"set 36\nkind 7\nanimations 2000000000\n", "line 3: animation count outside 0..65535"},
        {"set 36\nkind 7\ngroups 65535\n", ""},
        {"set 36\nkind 7\ngroups 65536\n", "line 3: group count outside 0..65535"},
        {"set 36\nkind 8\nicons 65535\n", ""},
        {"set 36\nkind 8\nicons 65536\n", "line 3: icon count outside 0..65535"},
        {"set 36\nkind 7\nanimations 4\nanimations 2\n", "line 4: animations given twice (first on line 3)"},
        {"set 36\nkind 7\nkind 7\n", "line 3: kind given twice"},
        // A group names an animation of the table: the last one, not one past it.
        {"set 36\nkind 7\nanimations 4\ngroups 2\ngroup 1 3\n", ""},
        {"set 36\nkind 7\nanimations 4\ngroups 2\ngroup 1 4\n", "line 5: group or animation number outside"},
        {"set 36\nkind 7\nanimations 4\ngroups 2\ngroup 2 1\n", "line 5: group or animation number outside"},
        // Picture sizes are bytes; offsets bytes in the settler sets, signed
        // 16-bit words elsewhere.
        {"set 36\nkind 7\nsprite 255 255 0 0\n", ""},
        {"set 36\nkind 7\nsprite 8 256 0 0\n", "line 3: picture size outside 1..255"},
        {"set 36\nkind 7\nsprite 256 8 0 0\n", "line 3: picture size outside 1..255"},
        {"set 36\nkind 7\nsprite 8 0 0 0\n", "line 3: picture size outside 1..255"},
        {"set 36\nkind 7\nanimations 2\nsprite 8 8 -32768 32767\nanim 1 A 1\n", ""},
        {"set 36\nkind 7\nanimations 2\nsprite 8 8 0 32768\nanim 1 A 1\n",
         "line 4: picture offsets outside -32768..32767 for set 36"},
        {"set 36\nkind 7\nanimations 2\nsprite 8 8 -32769 0\nanim 1 A 1\n", "line 4: picture offsets outside"},
        {"set 20\nkind 0\nanimations 2\nsprite 8 8 255 255\nanim 1 A 1\n", ""},
        {"set 20\nkind 0\nanimations 2\nsprite 8 8 256 0\nanim 1 A 1\n",
         "line 4: picture offsets outside 0..255 for set 20"},
        {"set 20\nkind 0\nanimations 2\nsprite 8 8 0 -1\nanim 1 A 1\n", "line 4: picture offsets outside 0..255"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        try
        {
            // Only the parser runs, so each error is shown to arise before the build. An accepted
            // case says nothing about whether the set would also build or pass the loader's check.
            ParseGfxSource(c.m_pszText);
        }
        catch (const CGfxSourceError& e)
        {
            error = e.GetText();
        }
        if (*c.m_pszError == 0)
            EXPECT_EQ(error, "") << c.m_pszText;
        else
            EXPECT_NE(error.find(c.m_pszError), std::string::npos) << c.m_pszText << " -> " << error;
    }
}

// A building set takes any number of direction entries, but its frame
// table must stay a file the loader can read.
TEST(GfxSource, FrameTableWithinWhatTheLoaderReads)
{
    std::string text = "set 10\nkind 1\nanimations 3\nanim 1 A";
    // With entry 0, animation 1 fills the frame table to 536870906 entries,
    // 20 + 4 * 536870906 bytes, the most a signed 32-bit size holds; one
    // frame more is refused.
    for (int i = 0; i < 2105376; ++i)
        text += " 255";
    text += " 25\nanim 2 B 1\n";
    try
    {
        // The refusal has to come while parsing, before a table of about 2 GB would be laid out in
        // memory.
        ParseGfxSource(text);
        FAIL() << "a frame table past 2 GB was accepted";
    }
    catch (const CGfxSourceError& e)
    {
        EXPECT_EQ(e.GetText(), "line 5: the frame table would grow past the 2147483647 bytes the loader reads");
    }
}
