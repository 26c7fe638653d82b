// What the world publishes to the other parts after a load: the players'
// peoples and colours and the local player come from the saved game, not
// from the process that loads it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "WorldCore/PlayerTables.h"
#include "logic/PlayerManager.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
class LoadRepublishTest : public RoundTripFixture
{
};
}  // namespace

// Homestead saved with its player a Maya of map slot 0, loaded by a game
// whose description makes it a Roman, while the process's tables name other
// peoples, colours and no local player.
TEST_F(LoadRepublishTest, TheLoadedGamesPlayersArePublishedAgain)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/Homestead.txt");
    std::stringstream source;
    for (std::string line; std::getline(in, line);)
        source << (line.rfind("player 1 roman", 0) == 0 ? "player 1 maya" + line.substr(14) : line) << "\n";
    StartGame(WriteTestMap("homestead_maya_saved", source.str()));
    ASSERT_EQ(g_aPlayerRecords[1].m_iRace, 2);
    const int colour = g_aPlayerRecords[1].m_iColour;
    const int local = LocalPlayer;
    ASSERT_EQ(local, 1);
    for (int i = 0; i < 5; ++i)
        Tick();
    StoreWorld((m_Folder / "Save" / "Maya.exe").string());
    EndGame();

    for (int player = 0; player < PLAYER_TABLE_SIZE; ++player)
        g_aPlayerRecords[player] = SPlayerRecord{3, 7};
    LocalPlayer = 0;
    m_LoadSavedGame = "Maya.exe";
    m_uLoadStartingTick = 5;
    StartGame(BundledMapPath("Homestead"));
    m_LoadSavedGame.clear();
    ASSERT_TRUE(m_bCreated);
    EXPECT_EQ(g_cPlayerManager.GetInfo(1).m_iPeople, 2);
    EXPECT_EQ(g_aPlayerRecords[1].m_iRace, 2);
    EXPECT_EQ(g_aPlayerRecords[1].m_iColour, colour);
    EXPECT_EQ(LocalPlayer, local);
    for (int player = 2; player < PLAYER_TABLE_SIZE; ++player)
    {
        EXPECT_EQ(g_aPlayerRecords[player].m_iRace, 0) << player << ": no player of the saved game";
        EXPECT_EQ(g_aPlayerRecords[player].m_iColour, 0) << player;
    }
}
