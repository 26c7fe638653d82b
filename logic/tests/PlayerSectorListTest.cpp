// The players' sector lists as the economy feeds them: the sector manager
// enters each sector it creates in its player's game data and takes out
// each one it deletes, through the list service the world installs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "BaseLib/tests/TraceCapture.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "economy/IPlayerSectorList.h"
#include "logic/GameWorld.h"
#include "logic/PersistentClassList.h"
#include "logic/PlayerManager.h"
#include "logic/PlayerSectorList.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
std::vector<int> Walk(CPlayerGameData& data)
{
    std::vector<int> ids;
    data.BeginSectors();
    for (int id = data.NextSector(); id != 0; id = data.NextSector())
        ids.push_back(id);
    return ids;
}

std::vector<int> Listed(int player)
{
    const std::vector<uint16_t>& list = g_cPlayerManager.GetGameData(player).GetSectors();
    return std::vector<int>(list.begin(), list.end());
}

class PlayerSectorListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_cPlayerManager.Reset();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        g_cPlayerManager.Reset();
    }
};
}  // namespace

TEST_F(PlayerSectorListTest, SectorsJoinTheirPlayersListInCreationOrderAndLeaveIt)
{
    ASSERT_EQ(&Service<IPlayerSectorList>(), static_cast<IPlayerSectorList*>(&g_PlayerSectorList));
    ASSERT_EQ(g_ESMgr.CreateSectorFor(2), 1);
    ASSERT_EQ(g_ESMgr.CreateSectorFor(2), 2);
    ASSERT_EQ(g_ESMgr.CreateSectorFor(1), 3);
    ASSERT_EQ(g_ESMgr.CreateSectorFor(2), 4);
    g_ESMgr.DeleteSectorById(1);
    ASSERT_EQ(g_ESMgr.CreateSectorFor(2), 1) << "the lowest free id again";

    EXPECT_EQ(Listed(2), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(Listed(1), (std::vector<int>{3}));
    EXPECT_EQ(Service<IPlayerSectorList>().GetSectors(2), (std::vector<int>{2, 4, 1}));
    CPlayerGameData& data = g_cPlayerManager.GetGameData(2);
    EXPECT_EQ(Walk(data), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(data.NextSector(), 2) << "after the end the walk starts again";

    g_ESMgr.DeleteSectorById(4);
    EXPECT_EQ(Service<IPlayerSectorList>().GetSectors(2), (std::vector<int>{2, 1}));
    g_ESMgr.DeleteSectorById(4);
    EXPECT_EQ(Listed(2), (std::vector<int>{2, 1}));
}

// The lists of one world must not name the sectors of the next: a world
// torn down (or given a new map) empties them with the sector table.
TEST_F(PlayerSectorListTest, ANewWorldStartsWithEmptyLists)
{
    g_ESMgr.CreateSectorFor(2);
    g_ESMgr.CreateSectorFor(3);
    CGameWorld::BuildNewWorld(SWorldMap::Blank(32));
    EXPECT_TRUE(Listed(2).empty());
    g_ESMgr.CreateSectorFor(2);
    CGameWorld::Destroy();
    EXPECT_TRUE(Listed(2).empty());
    EXPECT_TRUE(Listed(3).empty());
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    ASSERT_EQ(g_ESMgr.CreateSectorFor(2), 1);
    EXPECT_EQ(Listed(2), (std::vector<int>{1}));
}

// A loaded chunk 180 puts its sectors on the lists in id order, as the
// players' own load rebuilds them; nothing is listed twice.
TEST_F(PlayerSectorListTest, ALoadedTableListsItsSectorsInIdOrder)
{
    RegisterPersistentClasses();
    const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/TestSmall.txt"));
    const auto land = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    CGameWorld::BuildNewWorld(
        SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
    ASSERT_EQ(g_ESMgr.GetSectorCount(), 2);
    const std::vector<int> first = Listed(1);
    const std::vector<int> second = Listed(2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    g_ESMgr.LoadText(g_ESMgr.StoreText());
    EXPECT_EQ(Listed(1), first);
    EXPECT_EQ(Listed(2), second);
}

TEST(PlayerSectorListBoundsTest, OnlyPlayersOneToEightAndSectorIdsOfTheTable)
{
    CPlayerManager players;
    CPlayerSectorList lists(players);
    struct SCase
    {
        int m_iPlayer;
        int m_iSector;
        bool m_bListed;
    };
    const SCase cases[] = {{1, 1, true},     {8, 16383, true}, {0, 5, false},
                           {9, 5, false},    {1, 0, false},    {1, 16384, false}};
    for (const SCase& c : cases)
    {
        lists.AddSector(c.m_iPlayer, c.m_iSector);
        const std::vector<int> listed = lists.GetSectors(c.m_iPlayer);
        const bool found = !listed.empty() && listed.back() == c.m_iSector;
        EXPECT_EQ(found, c.m_bListed) << c.m_iPlayer << " " << c.m_iSector;
    }
    EXPECT_TRUE(players.GetGameData(0).GetSectors().empty());
    EXPECT_EQ(players.GetGameData(1).GetSectors(), (std::vector<uint16_t>{1}));
    lists.RemoveSector(1, 1);
    EXPECT_TRUE(lists.GetSectors(1).empty());
    EXPECT_TRUE(lists.GetSectors(-1).empty());
}

// Without a world no player keeps a list: the null list answers with
// none and the trace says so once.
TEST(PlayerSectorListNullTest, WithoutAWorldNothingIsListedAndTheTraceSaysSoOnce)
{
    ASSERT_FALSE(CGameWorld::Exists());
    ASSERT_EQ(&Service<IPlayerSectorList>(), &IPlayerSectorList::Null());
    CTraceOnce::RearmAll();
    CTraceCapture capture;
    Service<IPlayerSectorList>().AddSector(1, 5);
    EXPECT_TRUE(Service<IPlayerSectorList>().GetSectors(1).empty());
    Service<IPlayerSectorList>().RemoveSector(1, 5);
    EXPECT_TRUE(g_cPlayerManager.GetGameData(1).GetSectors().empty());
    const std::string text = capture.GetText();
    const std::string line = "no players' sector lists installed: nothing there";
    const size_t first = text.find(line);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "once";
}
