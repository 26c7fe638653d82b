// The links of the full tiling build against a plain count of the maps it
// leaves: every pair of different tiles that are neighbours in the land map
// or in the clearance map is linked both ways, each list in id order, on
// the bundled maps, on a generated 1024 by 1024 map and on territory cut
// into single cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Pathing/tests/WorldFixture.h"

namespace
{
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(KS_SOURCE_DIR "/data/Map/") + name + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// 1024 by 1024 cells of grass with lakes, rock, dark land and the
// territories of eight players, all placed at random.
std::string GeneratedSource()
{
    std::mt19937 random(1024);
    const auto at = [&](int limit) { return std::to_string(random() % uint32_t(limit)); };
    std::string source = "size 1024\nfill ground 16\n";
    for (int i = 0; i < 60; ++i)
        source += "disc owner " + at(1024) + " " + at(1024) + " " + std::to_string(20 + random() % 60) + " " +
                  std::to_string(1 + random() % 8) + "\n";
    for (int i = 0; i < 150; ++i)
        source += "disc ground " + at(1024) + " " + at(1024) + " " + std::to_string(2 + random() % 30) + " " +
                  (random() % 3 ? "5" : "0") + "\n";
    for (int i = 0; i < 400; ++i)
    {
        const int x = int(random() % 1000), y = int(random() % 1000);
        source += "rect cellflags " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + int(random() % 20)) +
                  " " + std::to_string(y + int(random() % 3)) + " 1\n";
    }
    return source;
}

// Owners (x + y) % 3 make every cell a tile of its own with six links.
std::string SingleCellTerritorySource()
{
    std::string source = "size 64\nfill ground 16\nlegend owner a 1\nlegend owner b 2\nlegend owner c 3\ngrid owner 0 0\n";
    for (int y = 0; y < 64; ++y)
    {
        std::string row;
        for (int x = 0; x < 64; ++x)
            row += char('a' + (x + y) % 3);
        source += row + "\n";
    }
    return source + "end\n";
}

// Each tile's partners, sorted, from every cell's neighbours to the right,
// the lower right and below in both maps.
std::vector<std::vector<uint16_t>> CountedLinks()
{
    const int width = g_WorldManager.GetWidth();
    const int highest = g_Tiling.GetHighestId();
    std::vector<std::vector<uint16_t>> links(size_t(highest) + 1);
    const auto isTile = [highest](uint16_t id) { return id >= 10 && id <= highest; };
    for (const bool land : {true, false})
        for (int y = 0; y + 1 < width; ++y)
            for (int x = 0; x + 1 < width; ++x)
            {
                const int cell = Cell(x, y);
                const auto tileAt = [land](int c) { return land ? g_Tiling.GetLandTile(c) : g_Tiling.GetClearanceTile(c); };
                const uint16_t here = tileAt(cell);
                for (const int there : {cell + 1, cell + width + 1, cell + width})
                {
                    const uint16_t other = tileAt(there);
                    if (!isTile(here) || !isTile(other) || here == other)
                        continue;
                    links[here].push_back(other);
                    links[other].push_back(here);
                }
            }
    for (std::vector<uint16_t>& partners : links)
    {
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    }
    return links;
}

class TilingLinksBuildTest : public testing::TestWithParam<const char*>
{
protected:
    void TearDown() override { TearDownWorld(); }
};

TEST_P(TilingLinksBuildTest, EveryNeighbourPairIsLinkedInIdOrder)
{
    const std::string name = GetParam();
    BuildWorld(name == "Generated1024" ? GeneratedSource()
               : name == "SingleCellTerritory" ? SingleCellTerritorySource()
                                               : ReadSource(name.c_str()));
    // A new build over the world as it stands: every id up to the highest
    // is a tile, which the count relies on.
    g_Tiling.Rebuild();
    ASSERT_TRUE(g_Tiling.IsInitialised());
    const std::vector<std::vector<uint16_t>> expected = CountedLinks();
    int linked = 0;
    for (int id = 10; id <= g_Tiling.GetHighestId(); ++id)
    {
        ASSERT_TRUE(g_Tiling.IsTile(uint32_t(id))) << id;
        const uint32_t list = g_Tiling.GetLinkList(uint16_t(id));
        std::vector<uint16_t> actual;
        for (int i = 0; i < g_Tiling.GetLinkCount(list); ++i)
            actual.push_back(g_Tiling.GetLink(list, i));
        ASSERT_EQ(actual, expected[size_t(id)]) << "tile " << id;
        linked += actual.empty() ? 0 : 1;
    }
    EXPECT_GT(linked, 1);
    EXPECT_TRUE(g_Tiling.CheckArena());
}

INSTANTIATE_TEST_SUITE_P(Maps, TilingLinksBuildTest,
                         testing::Values("TestSmall", "TwoIslands", "Homestead", "Varied512", "Generated1024",
                                         "SingleCellTerritory"));
}  // namespace
