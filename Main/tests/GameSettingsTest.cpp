// The settings' start-up steps and their saving, each case on a fresh
// configuration manager and settings folder.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "Main/GameSettings.h"

namespace
{
namespace fs = std::filesystem;
using namespace GameSettings;

// Gives the whole file byte for byte, line ends included. A file that cannot be opened gives an
// empty string and no error, so a test that compares two reads has to make sure the first one is
// not empty.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Built-in defaults as the settings table gives them.
struct SDefault
{
    // A reference to the program's own variable: SetInt through an entry changes the real setting,
    // even though the table is const.
    CStaticConfigVarInt& m_Var;
    int m_iValue;
};
const std::vector<SDefault>& Defaults()
{
    // Built once, at the first call. SetUp and TearDown reset the variables from it and the test
    // of the defaults compares with it, so an edited value changes all three.
    static const std::vector<SDefault> table = {
        {Fullscreen, 1},        {Screenmode, 1},        {LandscapeHardware, 1}, {ObjectHardware, 0},
        {TextureQuality, 0},    {Filtering, 0},         {WindowWidth, 1024},    {WindowHeight, 768},
        {ForceBlit, 0},         {PureSoftwareMode, 0},  {ShowVideos, 1},        {MsgLevelMask, -1},
        {MsgHistory, 100},      {BorderScroll, 0},      {ExtendedTooltip, 1},   {ScrollStepValue, 10},
        {ChatMessageFilter, -1}, {WebHelpMode, 1},      {AILevel, 0},           {PopupAllMsgs, 0},
        {Language, 0},          {MusicVolume, 100},     {MusicEnabled, 1},      {SoundFXVolume, 100},
        {SoundFXEnabled, 1},    {VoiceChatEnabled, 1},  {VoiceChatVolume, 100}, {VoiceChatMicro, 100},
        {MP3UserFolder, 0},     {Tutorial, 0},
    };
    return table;
}

// A fresh manager holding the settings, a fresh settings folder, the
// variables at their defaults.
class Settings : public ::testing::Test
{
protected:
    // The setting variables are global and outlive a test, while the manager is a member of the
    // fixture and new for each one. So the values are reset and the binding is made again every
    // time.
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the six X's, so this has to be a writable
        // array and not a pointer to a literal.
        char name[] = "/tmp/ks-settings-XXXXXX";
        m_Folder = mkdtemp(name);
        setenv("KS_SETTINGS_FOLDER", m_Folder.c_str(), 1);
        for (const SDefault& d : Defaults())
            d.m_Var.SetInt(d.m_iValue);
        GameSettings::BindTo(m_Config);
    }
    void TearDown() override
    {
        unsetenv("KS_SETTINGS_FOLDER");
        // Cleaning up must not throw: errors go into this variable and are dropped. The owner's
        // rights are given back first, because a folder without them could not be emptied.
        std::error_code ignored;
        fs::permissions(m_Folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_Folder, ignored);
        // Reset here as well as in SetUp, so that tests of the same program outside this fixture
        // find the defaults too.
        for (const SDefault& d : Defaults())
            d.m_Var.SetInt(d.m_iValue);
    }
    // The text goes through a file of another name than SavedFile(), removed after loading, so a
    // GameSettings.cfg in the folder can only come from a save. The ASSERT ends this helper alone;
    // the calling test goes on after its failure.
    void Load(const std::string& text)
    {
        const fs::path file = m_Folder / "input.cfg";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadFile opens it.
        std::ofstream(file, std::ios::binary) << text;
        ASSERT_TRUE(m_Config.LoadFile(file.c_str()));
        fs::remove(file);
    }
    // Puts the program's name in front, as in a real argument list: six options are passed on as
    // seven words. The list is taken by value because it is changed here.
    void CommandLine(std::vector<const char*> words)
    {
        words.insert(words.begin(), "Keystead");
        ASSERT_TRUE(m_Config.ReadCommandLine("COMMANDLINE", int(words.size()), words.data()));
    }
    fs::path SavedFile() const { return m_Folder / "GameSettings.cfg"; }

    fs::path m_Folder;
    CConfigManager m_Config;
    CGameSettings m_Settings;
};

TEST_F(Settings, WithoutFilesEveryKeyHasItsDefaultAndTheLoginNameStandsForPlayer1)
{
    m_Settings.ReadSettings(m_Config, "alice");
    for (const SDefault& d : Defaults())
        EXPECT_EQ(d.m_Var.GetInt(), d.m_iValue);
    EXPECT_EQ(m_Settings.GetPlayerName(), u"alice");
    for (int i = 0; i < CGameSettings::AI_NAME_COUNT; ++i)
        EXPECT_EQ(m_Settings.GetAIName(i), u"(AI) AI Player");
    EXPECT_EQ(m_Settings.GetManualURL(), "");
    // Saved at the end, the name with the rest of the section.
    const std::string saved = Read(SavedFile());
    EXPECT_NE(saved.find("PlayerName = \"alice\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("WindowWidth = 1024"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("ForceBlit"), std::string::npos) << "only GAMESETTINGS is written";
}

TEST_F(Settings, PlayerNameRules)
{
    struct SCase
    {
        const char* m_pStored;  // null: no stored name
        const char* m_pLogin;
        const char* m_pCommandLine;  // null: none
        std::u16string m_Expected;
    };
    const SCase cases[] = {
        {nullptr, "alice", nullptr, u"alice"},
        {nullptr, "", nullptr, u"Player1"},  // no login name: "Player1" stays
        {"Player1", "bob", nullptr, u"bob"},
        {"player1", "bob", nullptr, u"player1"},  // only "Player1" exactly is replaced
        {"", "bob", nullptr, u""},
        {"Grete", "bob", nullptr, u"Grete"},
        {"Grete", "bob", "Hans", u"Hans"},  // the command line wins
        {nullptr, "bob", "Hans", u"Hans"},
    };
    for (const SCase& c : cases)
    {
        // Each case gets a new folder, so a name saved by the case before cannot be found. The
        // framework's own SetUp and TearDown still pair up: eight cases make nine of each.
        TearDown();
        SetUp();
        // The object holds the player's name, so it starts anew as well.
        m_Settings = CGameSettings();
        // Each case on a manager of its own.
        CConfigManager config;
        // SetUp has just bound the settings to m_Config; this case loads and reads through its own
        // manager, which needs the binding before LoadFile.
        GameSettings::BindTo(config);
        // Null and "" are different cases: null writes no file and the login name is taken, while
        // "" stores an empty name, which stays empty.
        if (c.m_pStored)
        {
            const fs::path file = m_Folder / "stored.cfg";
            std::ofstream(file, std::ios::binary) << "[GAMESETTINGS]\r\n{\r\n    PlayerName = \"" << c.m_pStored
                                                  << "\"\r\n}";
            ASSERT_TRUE(config.LoadFile(file.c_str()));
        }
        if (c.m_pCommandLine)
        {
            const std::string item = std::string("playername=\"") + c.m_pCommandLine + "\"";
            // The array only points into `item`, which therefore has to live until the words are
            // read.
            const char* words[] = {"Keystead", item.c_str()};
            ASSERT_TRUE(config.ReadCommandLine("COMMANDLINE", 2, words));
        }
        m_Settings.ReadSettings(config, c.m_pLogin);
        EXPECT_EQ(m_Settings.GetPlayerName(), c.m_Expected) << (c.m_pStored ? c.m_pStored : "(none)");
        // A name from the command line is also saved, not just used for this run.
        if (c.m_pCommandLine)
        {
            EXPECT_NE(Read(SavedFile()).find(std::string("PlayerName = \"") + c.m_pCommandLine + "\""),
                      std::string::npos);
        }
    }
}

TEST_F(Settings, CommandLineOverridesAndFullscreenBecomesOne)
{
    CommandLine({"gfxfullscreen=5", "gfxwidth=800", "gfxheight=600", "gfxmode=3", "borderscroll=1",
                 "scrollstepvalue=25"});
    // Full screen is 1 by default, which would hide an option that was ignored. Set to 0 after the
    // words were read, it can only become 1 when ReadSettings applies them, and the 5 given must
    // arrive as 1.
    Fullscreen.SetInt(0);
    m_Settings.ReadSettings(m_Config, "alice");
    EXPECT_EQ(Fullscreen.GetInt(), 1);
    EXPECT_EQ(WindowWidth.GetInt(), 800);
    EXPECT_EQ(WindowHeight.GetInt(), 600);
    EXPECT_EQ(Screenmode.GetInt(), 3);
    EXPECT_EQ(BorderScroll.GetInt(), 1);
    EXPECT_EQ(ScrollStepValue.GetInt(), 25);
    EXPECT_NE(Read(SavedFile()).find("WindowWidth = 800"), std::string::npos);
}

TEST_F(Settings, AWindowIsKeptAcrossAConfiguration)
{
    // The player's window stays a window: nothing at start-up forces full screen.
    Load("[GAMESETTINGS]\r\n{\r\n    Fullscreen = 0\r\n}");
    m_Settings.ReadSettings(m_Config, "alice");
    m_Settings.ValidateGraphicsOptions(false);
    EXPECT_EQ(Fullscreen.GetInt(), 0);
    EXPECT_NE(Read(SavedFile()).find("Fullscreen = 0"), std::string::npos);
}

TEST_F(Settings, GraphicsOptionsFollowTheHardwareLandscape)
{
    struct SCase
    {
        bool m_bNoHardware;
        int m_aiIn[4];   // landscape, objects, texture quality, filtering
        int m_aiOut[4];
    };
    // Without hardware the landscape goes to 0, and a landscape of 0 takes the other three with
    // it: {0, 1, 2, 1} becomes all 0 even with hardware present. With the landscape at 1 all four
    // stay.
    const SCase cases[] = {
        {true, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {false, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {false, {0, 1, 2, 1}, {0, 0, 0, 0}},
        {false, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {true, {0, 1, 0, 0}, {0, 0, 0, 0}},
    };
    // In the order of m_aiIn and m_aiOut, since one index runs through all three.
    CStaticConfigVarInt* vars[] = {&LandscapeHardware, &ObjectHardware, &TextureQuality, &Filtering};
    m_Settings.ReadSettings(m_Config, "alice");
    for (const SCase& c : cases)
    {
        for (int i = 0; i < 4; ++i)
            vars[i]->SetInt(c.m_aiIn[i]);
        // ReadSettings and earlier cases leave a saved file; without it, the file's existence
        // tells whether this one call saved. Removing a file that is not there is no error.
        fs::remove(SavedFile());
        m_Settings.ValidateGraphicsOptions(c.m_bNoHardware);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(vars[i]->GetInt(), c.m_aiOut[i]) << i;
        // Saved when something changed, and only then.
        const bool changed = !std::equal(c.m_aiIn, c.m_aiIn + 4, c.m_aiOut);
        ASSERT_EQ(fs::exists(SavedFile()), changed);
        if (changed)
        {
            EXPECT_NE(Read(SavedFile()).find("ObjectHardware = " + std::to_string(c.m_aiOut[1])), std::string::npos);
        }
    }
}

TEST_F(Settings, ScreenModesCountWithoutAGapFromModeOne)
{
    struct SCase
    {
        std::vector<int> m_Accepted;
        int m_iCount;
    };
    // Counting stops at the first refused mode and after mode 3: {1, 3} gives 1, {2, 3} gives 0
    // and {1, 2, 3, 4} gives 3.
    const SCase cases[] = {{{}, 0}, {{1}, 1}, {{1, 3}, 1}, {{1, 2}, 2}, {{1, 2, 3}, 3}, {{2, 3}, 0}, {{1, 2, 3, 4}, 3}};
    for (const SCase& c : cases)
    {
        // The same object counts for every case, so each count has to start from zero again: {1}
        // followed by {1, 3} must give 1, not 2.
        m_Settings.CountScreenModes([&c](int mode) {
            return std::find(c.m_Accepted.begin(), c.m_Accepted.end(), mode) != c.m_Accepted.end();
        });
        EXPECT_EQ(m_Settings.GetScreenModeCount(), c.m_iCount);
    }
}

TEST_F(Settings, NamesBeyondAsciiRoundTripAndAreCutBetweenCharacters)
{
    // Covers UTF-8 lengths from one to four bytes. The castle takes four bytes and becomes two
    // UTF-16 units, so the 17 bytes make 10 units.
    const std::string name = "J\xC3\xB6rg \xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x8F\xB0";  // Jörg, two CJK, a castle
    const std::u16string wide = CGameSettings::FromUtf8(name);
    EXPECT_EQ(wide, u"J\u00F6rg \u5C71\u7530 \U0001F3F0");
    EXPECT_EQ(CGameSettings::ToUtf8(wide, 255), name);
    m_Settings.ReadSettings(m_Config, name);
    EXPECT_EQ(m_Settings.GetPlayerName(), wide);
    EXPECT_NE(Read(SavedFile()).find(name), std::string::npos);
    // At most 255 bytes, never half a character: 127 two-byte letters make
    // 254 bytes, and the 128th does not fit.
    const std::u16string long16(130, u'\u00F6');
    const std::string stored = CGameSettings::ToUtf8(long16, CGameSettings::MAX_NAME_BYTES);
    EXPECT_EQ(stored.size(), 254u);
    EXPECT_EQ(CGameSettings::FromUtf8(stored), std::u16string(127, u'\u00F6'));
    // Bytes that start no character are replaced, not passed on.
    EXPECT_EQ(CGameSettings::FromUtf8("a\xFF" "b\xC3"), u"a\uFFFDb\uFFFD");
    // Neither byte can begin a character, so each is replaced on its own and no "/" comes out.
    EXPECT_EQ(CGameSettings::FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // an over-long slash
}

TEST_F(Settings, AFolderThatTakesNoFileKeepsTheOldOne)
{
    m_Settings.ReadSettings(m_Config, "alice");
    const std::string before = Read(SavedFile());
    // Read gives an empty string for a missing file too, so without this check the comparison
    // below could pass with no file at all.
    ASSERT_FALSE(before.empty());
    // A folder in place of the temporary file's name: the write fails
    // for every user alike, and the old file stays as it was.
    const fs::path blocker = m_Folder / ("GameSettings.cfg.new-" + std::to_string(getpid()));
    fs::create_directory(blocker);
    // With something inside, the folder cannot be cleared away by a plain remove, which would
    // succeed on an empty one.
    fs::create_directory(blocker / "x");
    // A new value, so that a save that got through would show as a difference from `before`.
    WindowWidth.SetInt(640);
    EXPECT_FALSE(SaveGameSettings(m_Config));
    EXPECT_EQ(Read(SavedFile()), before);
    // With the folder gone the same call succeeds and writes 640: the failed save did not lose the
    // changed value.
    fs::remove_all(blocker);
    EXPECT_TRUE(SaveGameSettings(m_Config));
    EXPECT_NE(Read(SavedFile()).find("WindowWidth = 640"), std::string::npos);
}
}  // namespace
