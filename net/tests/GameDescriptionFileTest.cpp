// The internet-game description file: the key search, every value's range
// and the refusals that name their key without showing a value.

#include "net/GameDescriptionFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
using namespace GameDescription;

// Derives nearly every input from one accepted text and checks what the parser makes of it: fields
// for accepted variants, refusal kind and key for the others. Most variants replace a fragment or
// two of that text, so the cases depend on its exact spelling and key order. The remaining tests
// write a parsed description back out, search messages for the session id, read real files from a
// temporary folder, and call the address functions directly.
constexpr uint8_t PRODUCT = 3;
// The message tests search for the leading "s3cr3t" as a literal and cut the text six characters
// into this value, so a change here has to be carried over to them.
const char* const SECRET = "s3cr3t-session-4711";

// Key order is part of this fixture: the clan key has to follow the map name and the product
// number the ladder key, as cases below show. The first address line ends in "\r\n" on purpose.
// ParseDottedAddress refuses a trailing carriage return, so the reader has to remove it before
// parsing the address.
std::string ValidText()
{
    return "GameID=77\n"
           "GameName=Bram's game\n"
           "SaveGame=0\n"
           "MapName=Two Rivers.map\n"
           "IsClanGame=1\n"
           "IsLadderGame=1\n"
           "ProductID=259\n"  // low byte 3
           "GameMode=3\n"
           "Resources=0\n"
           "NumberOfTeams=2\n"
           "NumberOfPlayers=2\n"
           "PlayerIP0=127.0.0.1\r\n"
           "PlayerName0=Bram\n"
           "PlayerID0=1001\n"
           "ClanShortcut0=KS\n"
           "PlayerIP1=10.1.2.254\n"
           "PlayerName1=Ada\n"
           "PlayerID1=-5\n"
           "ClanShortcut1=AB\n"
           "SessionID=" +
           std::string(SECRET) +
           "\n"
           "ProcedureServer=channel.example\n"
           "ProcedureServerPort=6667\n";
}

// Changes the first occurrence only. A fragment that is not found fails the test and returns the
// text unchanged; otherwise an edit to the fixture could leave a case quietly running on the plain
// valid text.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // ADD_FAILURE lets the function go on to its return; the ASSERT macros cannot be used in a
    // function that returns a value.
    if (at == std::string::npos) ADD_FAILURE() << "fixture has no " << from;
    else text.replace(at, from.size(), to);
    return text;
}

TEST(GameDescriptionFile, ReadsEveryField)
{
    const SReadResult result = ParseDescription(ValidText(), PRODUCT);
    ASSERT_TRUE(result.Ok()) << result.Message();
    const SDescription& d = result.m_Description;
    EXPECT_EQ(d.m_iGameId, 77);
    EXPECT_EQ(d.m_GameName, "Bram's game");
    EXPECT_EQ(d.m_MapName, "Two Rivers.map");
    EXPECT_EQ(d.m_byClanGame, 1);
    EXPECT_EQ(d.m_byLadderGame, 1);
    EXPECT_EQ(d.m_iGameMode, 3);
    // The stored setting is the file's number plus one: 0 becomes 1 here, and a case below turns 2
    // into 3.
    EXPECT_EQ(d.m_iResources, 1);  // the file's 0
    EXPECT_EQ(d.m_iTeams, 2);
    EXPECT_TRUE(d.StoresTeams());
    EXPECT_EQ(d.m_iPlayers, 2);
    EXPECT_EQ(d.m_aPlayers[0].m_uAddress, 0x0100007Fu);  // network order
    // The first part of the address lands in the lowest byte: 10, 1, 2, 254 are 0A, 01, 02, FE,
    // which reads as 0xFE02010A.
    EXPECT_EQ(d.m_aPlayers[1].m_uAddress, 0xFE02010Au);
    EXPECT_EQ(d.m_aPlayers[0].m_Name, "Bram");
    // Channel ids are signed, so a negative one is read as it stands and not refused.
    EXPECT_EQ(d.m_aPlayers[1].m_iChannelId, -5);
    EXPECT_EQ(d.m_aPlayers[1].m_ClanShortcut, "AB");
    EXPECT_EQ(d.m_SessionId, SECRET);
    EXPECT_EQ(d.m_ProcedureServer, "channel.example");
    EXPECT_EQ(d.m_uProcedurePort, 6667);
}

// The writer has to undo what the reader converts and put the keys where the reader's search finds
// them. If it wrote the stored resources setting 1 unchanged, the second read would make it 2 and
// the two texts would differ.
TEST(GameDescriptionFile, WrittenTextReadsBackTheSame)
{
    const SDescription first = ParseDescription(ValidText(), PRODUCT).m_Description;
    const SReadResult again = ParseDescription(WriteDescription(first), PRODUCT);
    ASSERT_TRUE(again.Ok()) << again.Message();
    EXPECT_EQ(WriteDescription(again.m_Description), WriteDescription(first));
    EXPECT_EQ(again.m_Description.m_aPlayers[1].m_uAddress, first.m_aPlayers[1].m_uAddress);
}

// Files the reader takes, and what it makes of them.
TEST(GameDescriptionFile, SearchRulesAndEdgeCases)
{
    struct SCase
    {
        const char* name;
        std::string text;
        // A callable per row lets each case look at just the field its change affects.
        std::function<void(const SDescription&)> check;
    };
    const std::string valid = ValidText();
    // The ladder flag is lenient: a missing key or a value other than 1 reads as 0, whereas a
    // saved flag of 2 is refused in the next test. In the product case, an early 9 that was seen
    // would be refused, since its low byte is not 3; the full 259 is what gets stored.
    const SCase cases[] = {
        {"ladder key missing", Replaced(valid, "IsLadderGame=1\n", ""),
         [](const SDescription& d) { EXPECT_EQ(d.m_byLadderGame, 0); }},
        {"ladder value other than 1", Replaced(valid, "IsLadderGame=1", "IsLadderGame=2"),
         [](const SDescription& d) { EXPECT_EQ(d.m_byLadderGame, 0); }},
        {"resources 2 is setting 3", Replaced(valid, "Resources=0", "Resources=2"),
         [](const SDescription& d) { EXPECT_EQ(d.m_iResources, 3); }},
        {"mode 2 keeps the map's teams", Replaced(valid, "GameMode=3", "GameMode=2"),
         [](const SDescription& d) { EXPECT_FALSE(d.StoresTeams()); }},
        {"no clan game: no shortcut needed",
         Replaced(Replaced(Replaced(valid, "IsClanGame=1", "IsClanGame=0"), "ClanShortcut0=KS\n", ""),
                  "ClanShortcut1=AB\n", ""),
         [](const SDescription& d) { EXPECT_TRUE(d.m_aPlayers[0].m_ClanShortcut.empty()); }},
        // A key is found anywhere, even inside another line, at its first occurrence.
        {"first plain occurrence", "XGameID=5\n" + valid,
         [](const SDescription& d) { EXPECT_EQ(d.m_iGameId, 5); }},
        // The product number is searched after the ladder key; an earlier one is not seen.
        {"product after the ladder key", "ProductID=9\n" + valid,
         [](const SDescription& d) { EXPECT_EQ(d.m_iProductId, 259); }},
        {"empty player name", Replaced(valid, "PlayerName1=Ada", "PlayerName1="),
         [](const SDescription& d) { EXPECT_EQ(d.m_aPlayers[1].m_Name, ""); }},
        {"eight players, highest port",
         Replaced(Replaced(valid, "NumberOfPlayers=2", "NumberOfPlayers=8"), "ProcedureServerPort=6667",
                  "ProcedureServerPort=65535") +
             [] {
                 // The fixture already holds players 0 and 1, so this adds 2 to 7 to reach eight.
                 // Each needs a shortcut because the text still declares a clan game. The blocks
                 // land after the session and server lines, so those keys must also be found ahead
                 // of the last players.
                 std::string more;
                 for (int i = 2; i < 8; ++i)
                     more += "PlayerIP" + std::to_string(i) + "=192.168.0." + std::to_string(i) + "\nPlayerName" +
                             std::to_string(i) + "=P\nPlayerID" + std::to_string(i) + "=" + std::to_string(i) +
                             "\nClanShortcut" + std::to_string(i) + "=C\n";
                 return more;
             }(),
         [](const SDescription& d) {
             EXPECT_EQ(d.m_iPlayers, 8);
             EXPECT_EQ(d.m_aPlayers[7].m_uAddress, 0x0700A8C0u);
             // The largest port accepted; 65536 is refused in the next test.
             EXPECT_EQ(d.m_uProcedurePort, 65535);
             EXPECT_FALSE(d.FitsMap(6));
             EXPECT_TRUE(d.FitsMap(8));
         }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SReadResult result = ParseDescription(c.text, PRODUCT);
        // A refused row ends the whole test here, so its check never runs on an empty description
        // and later rows are not tried.
        ASSERT_TRUE(result.Ok()) << result.Message();
        c.check(result.m_Description);
    }
}

// Files the reader refuses, with the key it names.
TEST(GameDescriptionFile, RefusalsNameTheirKey)
{
    struct SCase
    {
        const char* name;
        std::string text;
        ERefusal refusal;
        const char* key;
    };
    const std::string valid = ValidText();
    // Together with the accepted cases these rows fix the limits: 2 to 8 players, and at least two
    // teams even in mode 2, where the teams are not stored. A number too long for its type counts
    // as out of range, while letters or a tail make it a bad number. Raising the player count to 3
    // is reported as the missing "PlayerIP2=", not as a wrong count.
    const SCase cases[] = {
        {"clan key before the map name", Replaced(Replaced(valid, "IsClanGame=1\n", ""), "GameID=77\n",
                                                  "GameID=77\nIsClanGame=1\n"),
         ERefusal::MISSING_KEY, "IsClanGame="},
        {"nine players", Replaced(valid, "NumberOfPlayers=2", "NumberOfPlayers=9"), ERefusal::OUT_OF_RANGE,
         "NumberOfPlayers="},
        {"one player", Replaced(valid, "NumberOfPlayers=2", "NumberOfPlayers=1"), ERefusal::OUT_OF_RANGE,
         "NumberOfPlayers="},
        {"negative players", Replaced(valid, "NumberOfPlayers=2", "NumberOfPlayers=-2147483648"),
         ERefusal::OUT_OF_RANGE, "NumberOfPlayers="},
        {"huge number", Replaced(valid, "GameID=77", "GameID=99999999999999999999999"), ERefusal::OUT_OF_RANGE,
         "GameID="},
        {"a player listed but absent", Replaced(valid, "NumberOfPlayers=2", "NumberOfPlayers=3"),
         ERefusal::MISSING_KEY, "PlayerIP2="},
        {"mistyped address", Replaced(valid, "10.1.2.254", "10.1.2.256"), ERefusal::BAD_ADDRESS, "PlayerIP1="},
        {"host name for an address", Replaced(valid, "10.1.2.254", "localhost"), ERefusal::BAD_ADDRESS,
         "PlayerIP1="},
        {"three parts", Replaced(valid, "10.1.2.254", "10.1.2"), ERefusal::BAD_ADDRESS, "PlayerIP1="},
        {"trailing text", Replaced(valid, "10.1.2.254", "10.1.2.254 x"), ERefusal::BAD_ADDRESS, "PlayerIP1="},
        {"another product", Replaced(valid, "ProductID=259", "ProductID=4"), ERefusal::OTHER_PRODUCT,
         "ProductID="},
        {"game mode 6", Replaced(valid, "GameMode=3", "GameMode=6"), ERefusal::OUT_OF_RANGE, "GameMode="},
        {"resources 3", Replaced(valid, "Resources=0", "Resources=3"), ERefusal::OUT_OF_RANGE, "Resources="},
        {"one team", Replaced(valid, "NumberOfTeams=2", "NumberOfTeams=1"), ERefusal::OUT_OF_RANGE,
         "NumberOfTeams="},
        {"one team in mode 2", Replaced(Replaced(valid, "NumberOfTeams=2", "NumberOfTeams=1"), "GameMode=3",
                                        "GameMode=2"),
         ERefusal::OUT_OF_RANGE, "NumberOfTeams="},
        {"saved flag 2", Replaced(valid, "SaveGame=0", "SaveGame=2"), ERefusal::OUT_OF_RANGE, "SaveGame="},
        {"port too large", Replaced(valid, "ProcedureServerPort=6667", "ProcedureServerPort=65536"),
         ERefusal::OUT_OF_RANGE, "ProcedureServerPort="},
        {"letters for a number", Replaced(valid, "GameMode=3", "GameMode=x"), ERefusal::BAD_NUMBER, "GameMode="},
        {"number with a tail", Replaced(valid, "GameMode=3", "GameMode=3x"), ERefusal::BAD_NUMBER, "GameMode="},
        {"empty map name", Replaced(valid, "MapName=Two Rivers.map", "MapName="), ERefusal::OUT_OF_RANGE,
         "MapName="},
        {"clan game without a shortcut", Replaced(valid, "ClanShortcut1=AB\n", ""), ERefusal::MISSING_KEY,
         "ClanShortcut1="},
        {"no session", Replaced(valid, "SessionID=", "Session="), ERefusal::MISSING_KEY, "SessionID="},
        {"last text without a line feed",
         Replaced(Replaced(valid, "ProcedureServer=channel.example\n", ""), "ProcedureServerPort=6667\n",
                  "ProcedureServerPort=6667\nProcedureServer=channel.example"),
         ERefusal::NO_LINE_FEED, "ProcedureServer="},
        {"overlong name", Replaced(valid, "PlayerName1=Ada", "PlayerName1=" + std::string(256, 'a')),
         ERefusal::TEXT_TOO_LONG, "PlayerName1="},
        {"empty file", "", ERefusal::MISSING_KEY, "GameID="},
    };
    // The checks in this loop are EXPECTs, so one wrong row does not hide the rest.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SReadResult result = ParseDescription(c.text, PRODUCT);
        EXPECT_EQ(result.m_eRefusal, c.refusal) << result.Message();
        EXPECT_EQ(result.m_Key, c.key);
        EXPECT_NE(result.Message().find(c.key), std::string::npos) << result.Message();
        // A refused file leaves nothing read behind.
        EXPECT_TRUE(result.m_Description.m_SessionId.empty());
        // The name stands near the top of the text, so rows refused at a late key, such as the
        // port, show that values already read are cleared too.
        EXPECT_TRUE(result.m_Description.m_GameName.empty());
    }
}

TEST(GameDescriptionFile, NoMessageShowsTheSessionId)
{
    const std::string valid = ValidText();
    // A session id that runs to the end of the file, and one refused after it was read.
    for (const std::string& text :
         {Replaced(valid, "ProcedureServer=channel.example\nProcedureServerPort=6667\n", "") + "x",
          Replaced(valid, "\nProcedureServerPort=6667\n", "\n"), valid})
    {
        // The 10 is the length of "SessionID=" and the 6 that of "s3cr3t", so the text stops
        // inside the id with no line feed after it. The refusal then concerns the very value that
        // must not appear in the message.
        const SReadResult result = ParseDescription(text.substr(0, text.find("SessionID=") + 10 + 6), PRODUCT);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Message().find("s3cr3t"), std::string::npos) << result.Message();
        // The uncut texts have a complete session line. The first two are refused for a key
        // missing after it; the last is accepted, so the message of a success is searched as well.
        const SReadResult full = ParseDescription(text, PRODUCT);
        EXPECT_EQ(full.Message().find("s3cr3t"), std::string::npos) << full.Message();
    }
    SDescription d = ParseDescription(valid, PRODUCT).m_Description;
    // Without this, a failed parse would leave the id empty and the check after ForgetSessionId
    // would pass without proving anything.
    ASSERT_EQ(d.m_SessionId, SECRET);
    d.ForgetSessionId();
    EXPECT_TRUE(d.m_SessionId.empty());
}

TEST(GameDescriptionFile, FileIsAPlainNameInTheFolder)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ks-netgame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sub");
    {
        std::ofstream(folder / "netgame.ini", std::ios::binary) << ValidText();
        // A valid file really exists at this path, so the refusal of "sub/netgame.ini" below can
        // only come from its name.
        std::ofstream(folder / "sub" / "netgame.ini", std::ios::binary) << ValidText();
        // A named stream, unlike the two temporaries above, stays open until the block ends; the
        // block closes and flushes it before anything is read.
        std::ofstream big(folder / "big.ini", std::ios::binary);
        // The content starts out valid and exceeds the limit by the length of that text, leaving
        // size as the reason to refuse it.
        big << ValidText() << std::string(MAX_FILE_BYTES, ' ');
    }
    const std::string base = folder.string();
    EXPECT_TRUE(ReadDescriptionFile(base, "netgame.ini", PRODUCT).Ok());
    struct SCase
    {
        const char* name;
        ERefusal refusal;
    } const cases[] = {
        {"missing.ini", ERefusal::CANNOT_OPEN}, {"big.ini", ERefusal::TOO_LARGE},
        {"sub/netgame.ini", ERefusal::BAD_FILE_NAME}, {"sub\\netgame.ini", ERefusal::BAD_FILE_NAME},
        {"..", ERefusal::BAD_FILE_NAME}, {"", ERefusal::BAD_FILE_NAME}, {"sub", ERefusal::CANNOT_OPEN},
    };
    // "sub" passes the name rule, being a plain name, and fails only on opening because it is a
    // folder. The backslash is refused although POSIX allows it in a file name.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadDescriptionFile(base, c.name, PRODUCT).m_eRefusal, c.refusal);
    }
    // Reached even when a check fails, because this test uses only EXPECTs; an ASSERT above would
    // return early and leave the folder behind.
    std::filesystem::remove_all(folder);
}

TEST(GameDescriptionFile, DottedAddresses)
{
    uint32_t address = 1;
    EXPECT_TRUE(ParseDottedAddress("0.0.0.0", address));
    EXPECT_EQ(address, 0u);
    EXPECT_TRUE(ParseDottedAddress("255.255.255.255", address));
    EXPECT_EQ(address, 0xFFFFFFFFu);
    // The reverse direction, again from the lowest byte: 7F, 00, 00, 03 gives 127.0.0.3.
    EXPECT_EQ(DottedAddress(0x0300007Fu), "127.0.0.3");
    // Exactly four parts are required, with no empty part, sign, space or carriage return; "0001"
    // shows that extra leading zeros are refused even where the value would fit.
    for (const char* bad : {"", "1.2.3.", ".1.2.3", "1..2.3", "1.2.3.4.5", "0001.2.3.4", "1.2.3.-4", " 1.2.3.4",
                            "1.2.3.4\r", "1.2.3.1000"})
    {
        // Set again for each string, so the check below shows that this particular refusal left
        // the caller's value alone.
        address = 42;
        EXPECT_FALSE(ParseDottedAddress(bad, address)) << bad;
        EXPECT_EQ(address, 42u) << bad;
    }
}
}  // namespace
