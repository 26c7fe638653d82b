// Map data that a game must not take as it stands: the map's objects are
// placed one kind after another (buildings, settlers, piles), and a later
// kind never takes a cell an earlier one holds.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/tests/GameFixture.h"

namespace
{
class HostileMapDataTest : public GameFixture
{
};
}  // namespace

// A pile record on the cell of a map settler is skipped; on the next cell
// it is placed. The settler keeps its cell.
TEST_F(HostileMapDataTest, MapPilesDoNotGoWhereASettlerStands)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/data/Map/Homestead.txt");
    std::stringstream source;
    source << in.rdbuf() << "settler 30 30 1 1\npile 30 30 7 3 anywhere\npile 31 30 7 3 anywhere\n";
    StartGame(WriteTestMap("homestead_pile_on_settler", source.str()));
    const int settler = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(30, 30));
    ASSERT_NE(settler, 0);
    EXPECT_EQ(g_WorldManager.GetPileAt(30, 30), 0);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(30, 30)), settler);
    const int beside = g_WorldManager.GetPileAt(31, 30);
    ASSERT_NE(beside, 0);
    ASSERT_NE(PileMgr::GetPile(beside), nullptr);
    EXPECT_EQ(PileMgr::GetPile(beside)->GetAmount(), 3);
}
