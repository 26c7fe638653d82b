/*
 * Covers the drawing lines of a map source, the line number reported for a bad one, and the
 * command-line tool from source text to map file. The first two tests work on the parser in
 * memory. The last writes a source to the temporary folder, builds it with RunMapTool and reads
 * the chunks back through KZ::CMapFile, then repeats the build with a broken source to check the
 * refusal.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BaseLib/MapFile.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"
#include "tools/mapmaker/tests/MapSourceRefusal.h"

namespace
{
std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}
}  // namespace

// Drawing lines apply in order and later ones overwrite earlier ones: the disc replaces the 5 that
// fill put there. Rect corners are inclusive, so 0 0 1 1 reaches (1, 1) but not (2, 1).
TEST(MapSourceTest, FillsRectsDiscsCellsAndGrids)
{
    const CMapSource map = CMapSource::Parse(R"(
# a small island
size 16
players 2
fill ground 5
disc ground 8 8 3 16      # grid distance 3 around (8, 8)
rect height 0 0 1 1 7
cell owner 8 8 2
legend resource . 0
legend resource f 0x13
grid resource 2 12
.f.
ff
end
)");
    EXPECT_EQ(map.GetSize(), 16);
    EXPECT_EQ(map.Get(CMapSource::GROUND, 8, 8), 16);
    EXPECT_EQ(map.Get(CMapSource::GROUND, 11, 11), 16);  // (3, 3): distance 3
    EXPECT_EQ(map.Get(CMapSource::GROUND, 11, 5), 5);    // (3, -3): distance 6
    EXPECT_EQ(map.Get(CMapSource::HEIGHT, 1, 1), 7);
    EXPECT_EQ(map.Get(CMapSource::HEIGHT, 2, 1), 0);
    EXPECT_EQ(map.Get(CMapSource::OWNER, 8, 8), 2);
    // The first grid row starts at (2, 12), so the f of .f. falls on x 3. The next row is y 13 and
    // may be shorter than the first.
    EXPECT_EQ(map.Get(CMapSource::RESOURCE, 3, 12), 0x13);
    EXPECT_EQ(map.Get(CMapSource::RESOURCE, 2, 12), 0);
    EXPECT_EQ(map.Get(CMapSource::RESOURCE, 2, 13), 0x13);

    const auto info = map.GetInfoChunk();
    ASSERT_EQ(info.size(), 24u);
    EXPECT_EQ(info[4], 2);    // players
    EXPECT_EQ(info[12], 16);  // map size, word 3
    const auto land = map.GetLandscapeChunk();
    ASSERT_EQ(land.size(), 16u * 16 * 4);
    // A cell's four bytes start at (x + y * size) * 4, and the ground value is byte 1 of them: (8,
    // 8) is cell 136, so its ground is at byte 545.
    EXPECT_EQ(land[(8 + 8 * 16) * 4 + 1], 16);
    const auto objects = map.GetObjectChunk();
    EXPECT_EQ(objects[(8 + 8 * 16) * 4 + 1], 2);
    EXPECT_EQ(objects[(3 + 12 * 16) * 4 + 3], 0x13);
}

TEST(MapSourceTest, BadSourcesNameTheirLine)
{
    const struct
    {
        const char* m_pszText;
        // An error that belongs to no line carries 0, as for the empty source.
        int m_iLine;
    } cases[] = {
        {"fill ground 5\n", 1},                     // no size yet
        {"size 20\n", 1},                           // not a multiple of 16
        {"size 2048\n", 1},                         // too large
        {"size 16\nfill grass 5\n", 2},             // unknown layer
        {"size 16\nrect ground 0 0 16 3 5\n", 2},   // past the map
        {"size 16\nfill ground 256\n", 2},          // value too large
        {"size 16\ncell ground 1 1\n", 2},          // missing value
        {"size 16\ncell ground 1 1 4 9\n", 2},      // extra text
        {"size 16\ngrid ground 0 0\nxy\nend\n", 3}, // no legend for x
        {"size 16\ngrid ground 0 0\n", 2},          // no end
        {"size 16\nsize 16\n", 2},
        {"size 16\nfrobnicate\n", 2},
        {"", 0},
    };
    for (const auto& c : cases)
        ExpectRefusedAtLine(c.m_pszText, c.m_iLine);
}

TEST(MapSourceTest, ToolBuildsAMapFileThatReadsBack)
{
    const std::string source = TempPath("kzmap_test_source.txt");
    const std::string mapPath = TempPath("kzmap_test.map");
    {
        // The enclosing block closes the stream, so the whole text is written out before the tool
        // opens the file.
        std::ofstream out(source);
        out << "size 32\nplayers 2\nfill ground 16\nrect ground 0 0 31 3 5\ncell object 5 5 12\n";
    }
    std::ostringstream out;
    std::ostringstream err;
    const char* build[] = {"kzmap", "build", source.c_str(), mapPath.c_str()};
    ASSERT_EQ(RunMapTool(4, build, out, err), 0) << err.str();

    KZ::CMapFile file;
    file.Open(mapPath, KZ::CMapFile::OPEN_READ, true);
    uint32_t length = 0;
    const uint8_t* land = file.LoadChunk(CMapSource::LANDSCAPE_CHUNK, 0, nullptr, &length);
    ASSERT_NE(land, nullptr);
    // Checked here because the next LoadChunk call reuses the same length variable.
    EXPECT_EQ(length, 32u * 32 * 4);
    EXPECT_EQ(land[1], 5);
    // The rect covers rows 0 to 3, so the first cell of row 4 must still have the fill value.
    EXPECT_EQ(land[(4 * 32) * 4 + 1], 16);
    const uint8_t* objects = file.LoadChunk(CMapSource::OBJECT_CHUNK, 0, nullptr, &length);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects[(5 + 5 * 32) * 4], 12);
    const uint8_t* info = file.LoadChunk(CMapSource::INFO_CHUNK, 0, nullptr, &length);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info[12] | info[13] << 8, 32);
    file.Close();

    std::ostringstream listed;
    const char* list[] = {"kzmap", "list", mapPath.c_str()};
    EXPECT_EQ(RunMapTool(3, list, listed, err), 0) << err.str();
    EXPECT_NE(listed.str().find("13"), std::string::npos);

    // A bad source is refused with its line and nothing is written.
    {
        std::ofstream out2(source);
        out2 << "size 32\nfill ground x\n";
    }
    // The map of the first build has to go, or the existence check below would find it and could
    // not show that the refused build wrote nothing.
    std::remove(mapPath.c_str());
    std::ostringstream err2;
    EXPECT_EQ(RunMapTool(4, build, out, err2), 2);
    EXPECT_NE(err2.str().find("line 2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mapPath));
    const char* usage[] = {"kzmap", "frob", "x"};
    EXPECT_EQ(RunMapTool(3, usage, out, err), 2);
    std::remove(source.c_str());
}
