/*
 * Opens small maps written for each case and checks the fields that CGameType fills from them:
 * texts, slots, teams, mode flags and preview. Request builds the order for OpenMap, and a
 * registered settings service answers the questions about language and default names. Several
 * tests open one map after another in the same object, so they also check that nothing of the map
 * before stays behind. The last test gives the local slot search a session with an address of its
 * own.
 */
#include "WorldCore/GameType.h"

#include "BaseLib/ServiceSlot.h"
#include "logic/IGameSettingsQuery.h"
#include "WorldCore/INetSessionQuery.h"
#include "libs/mapreader/tests/RawMapWriter.h"
#include "logic/tests/MapFixture.h"

#include <gtest/gtest.h>

namespace
{
// Answers for the player's settings. Only the language changes during a test; the rest are fixed
// values.
class CTestSettings final : public IGameSettingsQuery
{
public:
    bool m_bFirst = true;
    bool IsFirstLanguage() const override { return m_bFirst; }
    std::u16string GetDefaultComputerName(int slot) const override
    {
        // Adds the slot to the character 0, which gives a digit for slots 0 to 9.
        return u"Computer " + std::u16string(1, char16_t(u'0' + slot));
    }
    bool UsesOwnMusicFolder() const override { return false; }
    uint32_t GetMessageSettings() const override { return 0; }
    bool IsMessagesOptionOn() const override { return false; }
};

// By default asks for the first set-up of a local game, with -1 to leave the computer players as
// the set-up has them.
CGameType::SOpenMapRequest Request(const std::string& path, int setup = 0, int computerKind = -1, bool local = true)
{
    CGameType::SOpenMapRequest r;
    r.m_MapPath = path;
    r.m_iSetup = setup;
    r.m_iComputerKind = computerKind;
    r.m_byLocalGame = local ? 1 : 0;
    return r;
}

// Two set-ups for the same two players: the first with one human and two teams, the second with an
// open slot, a human and one shared team.
const char* const TWO_PLAYERS = R"(
size 16
players 2
player 1 roman 2 3 "Alpha"
player 2 viking 12 13 ""
setup 0 "Duel" human:0 computer:1
setup 1 "Shared" open:0 human:0
)";

class GameTypeTest : public ::testing::Test
{
protected:
    // The settings come first and the map type last, so the service is registered for the whole
    // life of m_Type.
    CTestSettings m_Settings;
    TScopedService<IGameSettingsQuery> m_Scoped{&m_Settings};
    CGameType m_Type;
};
}  // namespace

TEST_F(GameTypeTest, TitleSubtitleAndDescriptionSplitAtTheirMarks)
{
    struct SCase
    {
        const char* text;
        const char* title;
        const char* subtitle;
        const char* description;
    };
    // The first mark ends the title and the second the subtitle. With a single mark there is no
    // subtitle, and from the third on the marks belong to the description, as in "Rest@More".
    const SCase cases[] = {
        {"All description", "", "", "All description"},
        {"Title@Rest", "Title", "", "Rest"},
        {"Title@Sub@Rest", "Title", "Sub", "Rest"},
        {"Title@Sub@Rest@More", "Title", "Sub", "Rest@More"},
        {"@@", "", "", ""},
    };
    for (const SCase& c : cases)
    {
        // Text 2 is in the map to show that the first language does not read it.
        const std::string path = WriteTestMap("texts", std::string("size 16\nplayers 1\ntext 0 \"") + c.text +
                                                           "\"\ntext 1 \"second\"\ntext 2 \"Other@x\"\n");
        ASSERT_TRUE(m_Type.OpenMap(Request(path))) << c.text;
        EXPECT_EQ(m_Type.m_MapTitle, c.title) << c.text;
        EXPECT_EQ(m_Type.m_Subtitle, c.subtitle) << c.text;
        EXPECT_EQ(m_Type.m_Description, c.description) << c.text;
        EXPECT_EQ(m_Type.m_SecondText, "second");
    }
    // The second language reads texts 2 and 3.
    m_Settings.m_bFirst = false;
    // Text 3 is not in this map. m_Type still holds "second" from the loop, so the check below
    // also shows that opening a map clears the old text.
    ASSERT_TRUE(m_Type.OpenMap(Request(WriteTestMap("lang", "size 16\nplayers 1\ntext 0 \"A@B\"\ntext 2 \"C@D\"\n"))));
    EXPECT_EQ(m_Type.m_MapTitle, "C");
    EXPECT_EQ(m_Type.m_Description, "D");
    EXPECT_EQ(m_Type.m_SecondText, "");
}

TEST_F(GameTypeTest, SlotsTakeTheSetupsKindsPeopleAndNames)
{
    const std::string path = WriteTestMap("slots", TWO_PLAYERS);
    ASSERT_TRUE(m_Type.OpenMap(Request(path, 0, -1)));
    EXPECT_EQ(m_Type.m_iMapPlayers, 2);
    EXPECT_EQ(m_Type.m_iPlayerCount, 2);
    EXPECT_EQ(m_Type.m_iSetups, 2);
    EXPECT_EQ(m_Type.m_SetupName, "Duel");
    // Kind 1 is a human and 2 a computer as the set-up names it.
    EXPECT_EQ(m_Type.m_aiSlotKind[0], 1);
    EXPECT_EQ(m_Type.m_aiSlotKind[1], 2);
    EXPECT_EQ(m_Type.m_aiPeople[1], 1);
    EXPECT_EQ(m_Type.m_aiStartX[0], 2);
    // The arrays count slots from 0 while the map text counts players from 1, so entry 1 is the
    // line "player 2" with its y of 13.
    EXPECT_EQ(m_Type.m_aiStartY[1], 13);
    EXPECT_EQ(m_Type.m_aPlayerNames[0], u"Alpha");
    EXPECT_EQ(m_Type.m_aPlayerNames[1], u"Computer 1");  // a computer without a name gets the default
    EXPECT_EQ(m_Type.m_aiMapPlayer[1], 1);
    // The highest team number plus one: teams 0 and 1 give 2.
    EXPECT_EQ(m_Type.m_iTeams, 2);
    EXPECT_EQ(m_Type.m_aiPlayersPerTeam[0], 1);
    EXPECT_EQ(m_Type.m_aiPlayersPerTeam[1], 1);
    EXPECT_EQ(m_Type.m_bySingleHuman, 1);
    EXPECT_EQ(m_Type.m_bySeveralHumans, 0);
    EXPECT_EQ(m_Type.CountHumanSlots(), 1);
    EXPECT_EQ(m_Type.m_abySlotNotInUse[0], 1);  // the menus decide who takes part
    EXPECT_EQ(m_Type.m_byMapRead, 1);
    EXPECT_GT(m_Type.m_iMapFileSize, 0);
    EXPECT_EQ(m_Type.GetMapBaseName(), GetFileBaseName(path));
}

TEST_F(GameTypeTest, ComputerKindsAndOpenSlots)
{
    const std::string path = WriteTestMap("kinds", TWO_PLAYERS);
    struct SCase
    {
        int setup, computerKind;
        bool local;
        int32_t kind0, kind1;
        uint8_t open0;
    };
    // The kind asked for reaches computer slots and, in a local game, open slots: -1 and 0 give
    // kind 2, while 1, 5 and 7 give 3. In a game that is not local the open slot keeps kind 1. A
    // human's slot stays 1, and the mark for an open slot does not depend on the kind.
    const SCase cases[] = {
        {0, -1, true, 1, 2, 0}, {0, 0, true, 1, 2, 0}, {0, 1, true, 1, 3, 0}, {0, 7, true, 1, 3, 0},
        {1, 0, true, 2, 1, 1},  {1, 5, true, 3, 1, 1}, {1, 5, false, 1, 1, 1},
    };
    // The last case uses set-up 1, and the checks after the loop read what it left in m_Type.
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(m_Type.OpenMap(Request(path, c.setup, c.computerKind, c.local)));
        EXPECT_EQ(m_Type.m_aiSlotKind[0], c.kind0) << c.setup << " " << c.computerKind << " " << c.local;
        EXPECT_EQ(m_Type.m_aiSlotKind[1], c.kind1) << c.setup << " " << c.computerKind << " " << c.local;
        EXPECT_EQ(m_Type.m_abyOpenSlot[0], c.open0);
    }
    // Setup 1: an open slot and a second human.
    EXPECT_EQ(m_Type.m_bySeveralHumans, 1);
    EXPECT_EQ(m_Type.m_bySingleHuman, 0);
}

TEST_F(GameTypeTest, PeopleFromTheMap)
{
    for (const char* people : {"random", "dark"})
    {
        const std::string path = WriteTestMap("people", std::string("size 16\nplayers 1\nplayer 1 ") + people + " 1 1 \"x\"\n");
        ASSERT_TRUE(m_Type.OpenMap(Request(path)));
        // A random people leaves 0 in the number, so the flag beside it has to be read as well.
        // The first letter tells the two cases apart.
        EXPECT_EQ(m_Type.m_aiPeople[0], people[0] == 'r' ? 0 : 3);
        EXPECT_EQ(m_Type.m_abyRandomPeople[0], people[0] == 'r' ? 1 : 0);
    }
}

TEST_F(GameTypeTest, TeamsWithoutNumberAndSingleTeamModes)
{
    // Every player in team 0: one team, conflict is off, the third mode on.
    ASSERT_TRUE(m_Type.OpenMap(Request(WriteTestMap("oneteam", "size 16\nplayers 2\nsetup 0 \"s\" human:0 computer:0\n"))));
    EXPECT_EQ(m_Type.m_iTeams, 1);
    EXPECT_EQ(m_Type.m_byConflictAllowed, 0);
    EXPECT_EQ(m_Type.m_byCooperationAllowed, 0);
    EXPECT_EQ(m_Type.m_byThirdModeAllowed, 1);
    EXPECT_EQ(m_Type.m_iGameMode, CGameType::MODE_THIRD);
    // The same with the cooperation flag: cooperation stays the mode.
    ASSERT_TRUE(m_Type.OpenMap(
        Request(WriteTestMap("coop", "size 16\nplayers 2\nflags 2\nsetup 0 \"s\" human:0 computer:0\n"))));
    // The third mode is allowed here too, but it does not replace a mode that the map's flag has
    // already chosen.
    EXPECT_EQ(m_Type.m_iGameMode, CGameType::MODE_COOPERATION);
    EXPECT_EQ(m_Type.m_byThirdModeAllowed, 1);

    // No team and a far team number: neither counts past the team table.
    ASSERT_TRUE(m_Type.OpenMap(Request(
        WriteTestMap("noteam", "size 16\nplayers 3\nsetup 0 \"s\" human:none computer:254 computer:1\n"))));
    EXPECT_EQ(m_Type.m_aiSlotTeam[0], CGameType::NO_TEAM);
    EXPECT_EQ(m_Type.m_aiSlotTeam[1], 254);
    // The highest team number plus one, 254 + 1, and not the number of teams with players, which
    // is two. The slot without a team has no part in it.
    EXPECT_EQ(m_Type.m_iTeams, 255);
    EXPECT_EQ(m_Type.m_aiPlayersPerTeam[1], 1);
    EXPECT_EQ(m_Type.m_byConflictAllowed, 1);
    EXPECT_EQ(m_Type.m_iGameMode, CGameType::MODE_CONFLICT);
}

TEST_F(GameTypeTest, MapFlagsGiveTheModeFlags)
{
    // Flags 4 and 5 are taken with two teams; 5 is cleared at the end in any case.
    ASSERT_TRUE(m_Type.OpenMap(Request(WriteTestMap("flags", "size 16\nplayers 2\noptions 0x3F\n"
                                                             "setup 0 \"s\" human:0 computer:1\n"))));
    // Options 0x3F sets the bits 0 to 5 together.
    EXPECT_EQ(m_Type.m_byMapFlag4, 1);
    EXPECT_EQ(m_Type.m_byMapFlag5, 0);
    EXPECT_EQ(m_Type.m_byMapFlag1, 1);
    // Some options are stored the other way round: a set bit gives 0 here and in m_byNotMapFlag2.
    // For the preview it is bit 3, the "options 8" of the preview test.
    EXPECT_EQ(m_Type.m_byPreviewAllowed, 0);
    EXPECT_EQ(m_Type.m_iStartByScript, 1);
    EXPECT_EQ(m_Type.m_byMapFlag0, 1);
    EXPECT_EQ(m_Type.m_byNotMapFlag2, 0);
}

TEST_F(GameTypeTest, PreviewOnlyWhenAllowedAndCheckedFile)
{
    const std::string path = WriteTestMap("preview", "size 16\nplayers 1\npreview 128\n");
    CGameType::SOpenMapRequest request = Request(path);
    ASSERT_TRUE(m_Type.OpenMap(request));
    // The map has a preview, but it is not read unless the request asks to check the file.
    EXPECT_TRUE(m_Type.m_Preview.empty());
    request.m_byCheckFile = 1;
    ASSERT_TRUE(m_Type.OpenMap(request));
    EXPECT_EQ(m_Type.m_iPreviewWidth, 128);
    // One entry for each pixel, 128 * 128 = 16384.
    EXPECT_EQ(m_Type.m_Preview.size(), 128u * 128);
    const std::string hidden = WriteTestMap("nopreview", "size 16\nplayers 1\noptions 8\npreview 128\n");
    request.m_MapPath = hidden;
    // m_Type still holds the preview of the map before, so opening one that hides its preview has
    // to empty it.
    ASSERT_TRUE(m_Type.OpenMap(request));
    EXPECT_TRUE(m_Type.m_Preview.empty());
}

TEST_F(GameTypeTest, RefusedMaps)
{
    // Map players just inside and just outside the slot table, from the
    // information chunk alone.
    EXPECT_TRUE(m_Type.OpenMap(Request(WriteTestMap("eight", "size 16\nplayers 8\n"))));
    EXPECT_FALSE(m_Type.OpenMap(Request(WriteTestMap("none", "size 16\nplayers 0\n"))));
    CRawMapWriter nine;
    // The second number is the count of players, here one more than the eight slots.
    nine.Add(1, 0, U32s({0, 9, 1, 16, 0, 0}));
    EXPECT_FALSE(m_Type.OpenMap(Request(nine.Write("gametype_nine"))));
    // A people byte past the Dark Tribe is damage; 255 is the choosable people.
    for (const uint32_t people : {3u, 4u, 254u, 255u, 0xFFFFFFFFu})
    {
        std::vector<uint8_t> record = U32s({people, 1, 1});
        record.resize(45, 0);
        CRawMapWriter w;
        // Add returns the writer, so the two chunks can be written in one chain.
        w.Add(1, 0, U32s({0, 1, 1, 16, 0, 0})).Add(2, 0, record, 1);
        EXPECT_EQ(m_Type.OpenMap(Request(w.Write("gametype_people"))), people == 3 || people == 255) << people;
    }
    EXPECT_FALSE(m_Type.OpenMap(Request("/nonexistent/map.map")));
    // The path asked for is kept even when the file cannot be opened, while the read mark and the
    // count of players are 0.
    EXPECT_EQ(m_Type.m_MapPath, "/nonexistent/map.map");
    EXPECT_EQ(m_Type.m_byMapRead, 0);
    EXPECT_EQ(m_Type.m_iMapPlayers, 0);
}

TEST_F(GameTypeTest, MapFileMatchesComparesTheStoredChecksum)
{
    const std::string path = WriteTestMap("match", TWO_PLAYERS);
    ASSERT_TRUE(m_Type.OpenMap(Request(path)));
    const uint32_t checksum = m_Type.m_uMapChecksum;
    EXPECT_TRUE(m_Type.MapFileMatches(path, checksum));
    // The xor flips the lowest bit, the smallest difference a checksum can have.
    EXPECT_FALSE(m_Type.MapFileMatches(path, checksum ^ 1));
    // A file that cannot be read does not match, not even with a checksum of 0.
    EXPECT_FALSE(m_Type.MapFileMatches("/nonexistent/map.map", 0));
}

TEST_F(GameTypeTest, DisplayNameAndBaseName)
{
    m_Type.m_aPlayerNames[2] = u"Erik";
    m_Type.SetClanShortcut(2, u"[KZ]");
    EXPECT_EQ(m_Type.GetPlayerDisplayName(2), u"Erik");
    // The clan's shortcut is stored before this but goes in front of the name only in a clan game,
    // with a space between.
    m_Type.m_byClanGame = 1;
    EXPECT_EQ(m_Type.GetPlayerDisplayName(2), u"[KZ] Erik");
    // Drops the folders up to the last backslash and the extension; spaces in the name stay.
    EXPECT_EQ(GetFileBaseName("Map\\Sub\\Big Lake.map"), "Big Lake");
    EXPECT_EQ(GetFileBaseName("plain"), "plain");
}

TEST_F(GameTypeTest, BundledMapsOpenWithOurDataChecksums)
{
    for (const char* name : {"TestSmall", "TwoIslands", "Varied512"})
    {
        CGameType::SOpenMapRequest request = Request(BundledMapPath(name));
        // Also needed for the last check in the loop, since the preview is read only with it.
        request.m_byCheckFile = 1;
        request.m_byCheckData = 1;
        ASSERT_TRUE(m_Type.OpenMap(request)) << name;
        EXPECT_GT(m_Type.m_iMapPlayers, 1);
        EXPECT_FALSE(m_Type.m_MapTitle.empty());
        EXPECT_FALSE(m_Type.m_Preview.empty());
    }
}

namespace
{
// A session in which one address, m_uLocal, belongs to this machine.
class CTestSession final : public INetSessionQuery
{
public:
    uint32_t m_uLocal = 0;
    bool HasNetworkObject() const override { return true; }
    bool HasSession() const override { return true; }
    bool IsPeerConnected(uint32_t address) const override { return address == m_uLocal; }
    int32_t GetTimeDelay() const override { return 120; }
};
}  // namespace

TEST_F(GameTypeTest, LocalSlotIsTheFirstWithThisMachinesAddress)
{
    CTestSession session;
    TScopedService<INetSessionQuery> scoped(&session);
    // Takes the time delay from the session when it is constructed. The fixture's m_Type was made
    // before the session was registered, so the test needs an object of its own.
    CGameType type;
    EXPECT_EQ(type.m_iTimeDelay, 120);
    g_pGameType = &type;
    type.m_iMapPlayers = 3;
    type.m_auSlotAddress[0] = 11;
    type.m_auSlotAddress[1] = 22;
    type.m_auSlotAddress[2] = 22;
    session.m_uLocal = 22;
    // Slots 1 and 2 both have address 22, and the search stops at the first.
    EXPECT_EQ(FindLocalPlayerSlot(), 1);
    session.m_uLocal = 33;
    // With a session but no slot of this address the answer is slot 0, not NO_LOCAL_SLOT.
    EXPECT_EQ(FindLocalPlayerSlot(), 0);
    // Nine players are more than the eight slots, so the search gives up without looking at an
    // address.
    type.m_iMapPlayers = 9;
    EXPECT_EQ(FindLocalPlayerSlot(), CGameType::NO_LOCAL_SLOT);
    // Clears the pointer before the local object ends, and tests the search without a game type as
    // well.
    g_pGameType = nullptr;
    EXPECT_EQ(FindLocalPlayerSlot(), CGameType::NO_LOCAL_SLOT);
}
