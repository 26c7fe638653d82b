// Two buildings of a map on one cell: refused at the later line, naming the
// earlier, with the footprints of the game's building data or, without
// them, by position.
#include <gtest/gtest.h>

#include <string>

#include "Units/Building/BuildingInfo.h"
#include "tools/mapmaker/MapBuildingFootprints.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
std::string Overlap(const std::string& buildings)
{
    try
    {
        CMapBuildingFootprints::CheckOverlaps(
            CMapSource::Parse("size 32\nplayers 2\nplayer 2 random 1 1 \"b\"\n" + buildings));
    }
    catch (const CMapSourceError& e)
    {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(MapBuildingFootprintsTest, FootprintsOfTheBuildingDataMayNotShareACell)
{
    CMapBuildingFootprints::LoadBuildingData(KS_SOURCE_DIR "/data");
    // Type 3 stands on the hexagon of radius 2 around its position: its row
    // reaches two cells to either side.
    const struct
    {
        const char* m_pszBuildings;
        const char* m_pszSaid;
    } cases[] = {
        {"building 8 8 3 1\nbuilding 13 8 3 1\n", ""},
        {"building 8 8 3 1\nbuilding 12 8 3 1\n", "line 5: the building overlaps the building of line 4 at cell (10, 8)"},
        {"building 8 8 3 1\nbuilding 8 13 3 1\n", ""},
        {"building 8 8 3 1\nbuilding 8 12 3 1\n", "line 5: the building overlaps the building of line 4 at cell (8, 10)"},
        {"building 8 8 3 1\nbuilding 20 20 3 1\nbuilding 8 8 3 2\n",
         "line 6: the building overlaps the building of line 4 at cell (6, 6)"},
        // The building of a player of random people is checked as well.
        {"building 20 20 3 2\nbuilding 16 20 3 1\n",
         "line 5: the building overlaps the building of line 4 at cell (18, 20)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Overlap(c.m_pszBuildings), c.m_pszSaid) << c.m_pszBuildings;
    try
    {
        CMapBuildingFootprints::LoadBuildingData("/nowhere");
        ADD_FAILURE() << "building data of a missing folder";
    }
    catch (const CMapSourceError& e)
    {
        EXPECT_STREQ(e.what(), "the building data /nowhere/GameData/BuildingInfo.xml cannot be read");
    }
}

TEST(MapBuildingFootprintsTest, WithoutBuildingDataTwoBuildingsMayNotShareAPosition)
{
    BuildingInfoTable::Get().Clear();
    EXPECT_EQ(Overlap("building 8 8 3 1\nbuilding 9 8 3 1\n"), "");
    EXPECT_EQ(Overlap("building 8 8 3 1\nbuilding 8 8 48 2\n"),
              "line 5: the building overlaps the building of line 4 at cell (8, 8)");
}
