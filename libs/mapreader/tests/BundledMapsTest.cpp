// The maps we ship, read as a game reads them before it sets up players.
#include "libs/mapreader/Chartkeep.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One shipped map and the answers expected for it. The preview edge is listed apart because it
// does not follow from the map size: 64 and 128 both go with an edge of 128, and 512 with 256.
struct SBundledMap
{
    const char* name;
    int32_t size;
    int32_t players;
    int32_t setups;
    int32_t previewEdge;
};

std::u16string GamePath(const char* name)
{
    // KS_GAME_DIR is a macro the build must define as a string. The widening copies char by char,
    // which is right for ASCII paths.
    const std::string path = std::string(KS_GAME_DIR) + "/Map/" + name + ".map";
    return std::u16string(path.begin(), path.end());
}
}  // namespace

TEST(BundledMapsTest, EveryMapOpensFullyWithPlayersSetupsTextsAndChecksums)
{
    for (const SBundledMap m : {SBundledMap{"TestSmall", 64, 2, 2, 128}, SBundledMap{"TwoIslands", 128, 2, 2, 128},
                                SBundledMap{"Varied512", 512, 8, 3, 256}})
    {
        SCOPED_TRACE(m.name);
        uint32_t checksum = 0;
        // Starts at -1, so an open that never writes the code fails the assertion instead of
        // passing as 0.
        int32_t error = -1;
        // The last argument asks for a full open. A plain open would leave the preview query below
        // with nothing to answer.
        CK_OpenMapFile(GamePath(m.name).c_str(), &checksum, &error, 1);
        ASSERT_EQ(error, 0);
        int32_t size = 0, players = 0, setups = 0, unmarked = 0;
        CK_GetMapData(&size, nullptr, nullptr, nullptr, &unmarked);
        CK_GetNumberOfPlayers(&players);
        CK_GetNumberOfSetups(&setups);
        EXPECT_EQ(size, m.size);
        EXPECT_EQ(players, m.players);
        EXPECT_EQ(setups, m.setups);
        for (int32_t p = 1; p <= players; ++p)
        {
            int32_t people = -1, x = -1, y = -1, kind = -1, noTeam = -1, team = -1;
            ksos::BSTR name = nullptr, setupName = nullptr;
            CK_GetPlayerData(p, 0, &people, &x, &y, &name, &setupName, &kind, &noTeam, &team);
            // A people value is 0 to 3, or 255.
            EXPECT_TRUE(people <= 3 || people == 255) << p;
            EXPECT_LT(x, size);
            EXPECT_LT(y, size);
            EXPECT_GT(ksos::SysStringLen(name), 0u) << p;
            EXPECT_GT(ksos::SysStringLen(setupName), 0u);
            // Player 1 must be of kind 1 and the others of kind 2.
            EXPECT_EQ(kind, p == 1 ? 1 : 2) << "setup 0 seats the first player as the human";
            ksos::SysFreeString(name);
            ksos::SysFreeString(setupName);
        }
        ksos::BSTR text = nullptr;
        CK_GetDescriptionText(0, &text);
        EXPECT_NE(std::u16string(text, ksos::SysStringLen(text)).find(u'@'), std::u16string::npos);
        ksos::SysFreeString(text);
        int32_t object = 0, building = 0;
        CK_GetDataChecksums(&object, &building);
        EXPECT_EQ(object, 0x4B31);
        EXPECT_EQ(building, 0x4B32);
        int32_t width = 0, height = 0;
        ksos::VARIANT pixels;
        // Asked before the close, since closing the map empties the answers.
        CK_GetPreviewMapRawData(&width, &height, &pixels);
        EXPECT_EQ(width, m.previewEdge);
        EXPECT_EQ(pixels.vt, ksos::VT_BYREF | ksos::VT_UI2);
        CK_CloseMapFile();
    }
}
