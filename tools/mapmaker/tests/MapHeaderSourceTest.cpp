// The header lines of a map source: players, setups, texts, checksums, preview.
#include <gtest/gtest.h>

#include "BaseLib/LittleEndian.h"
#include "tools/mapmaker/MapSource.h"

// All payloads are checked at fixed byte offsets, so a field that moves or changes its width shows
// up as a wrong value. The raw string opens with a line break, so a blank first line must be
// accepted too.
TEST(MapHeaderSourceTest, PlayersAndSetupsBecomeTheirChunks)
{
    const CMapSource map = CMapSource::Parse(R"(
size 16
players 3
player 1 viking 3 4 "Erik the Red"
player 3 random 15 0 "abcdefghijklmnopqrstuvwxyz012345"
setup 2 "Two teams" human:0 computer:254 open:none
text 3 "A@B@C"
checksums 65535 0
preview 128
editor
)");
    // A player takes 45 bytes: people, start x and start y as 32-bit little-endian words, then a
    // 33-byte name field. Player n begins at 45 * (n - 1), which puts player 3 at byte 90.
    const auto players = map.GetPlayersChunk();
    ASSERT_EQ(players.size(), 3u * 45);
    EXPECT_EQ(LittleEndian::Load32(players.data()), 1u);
    EXPECT_EQ(LittleEndian::Load32(players.data() + 4), 3u);
    EXPECT_EQ(LittleEndian::Load32(players.data() + 8), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(players.data() + 12)), "Erik the Red");
    // Player 2 has no line: the reader's defaults.
    EXPECT_EQ(LittleEndian::Load32(players.data() + 45 + 4), 128u);
    EXPECT_EQ(players[45 + 12], 0);
    EXPECT_EQ(LittleEndian::Load32(players.data() + 90), 255u);
    // This name has exactly 32 characters, the longest allowed: the last one sits at index 31 and
    // the 33rd byte stays zero, so the field still ends as a C string.
    EXPECT_EQ(players[90 + 12 + 31], '5');
    EXPECT_EQ(players[90 + 12 + 32], 0);

    const auto setup = map.GetSetupChunk(2);
    ASSERT_EQ(setup.size(), 33u + 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(setup.data())), "Two teams");
    // The source writes kind:team but the chunk stores the team first: computer:254 becomes 254, 2
    // and open:none becomes 255, 0, so 255 stands for no team.
    const uint8_t slots[] = {0, 1, 254, 2, 255, 0};  // team, kind per player
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(setup[33 + i], slots[i]) << i;

    EXPECT_EQ(*map.m_aTexts[3], "A@B@C");
    EXPECT_FALSE(map.m_aTexts[0]);
    const auto checksums = map.GetDataChecksumChunk();
    ASSERT_EQ(checksums.size(), 20u);
    // The two numbers follow each other from byte 2 in source order; 65535 is the largest that
    // fits 16 bits.
    EXPECT_EQ(LittleEndian::Load16(checksums.data() + 2), 0xFFFF);
    EXPECT_EQ(LittleEndian::Load16(checksums.data() + 4), 0);
    EXPECT_EQ(map.GetPreviewChunk().size(), 128u * 128 * 2);
    EXPECT_TRUE(map.m_bEditorMap);
    EXPECT_FALSE(map.m_bCampaignMap);
}

// Each source breaks one rule on its last line, and the full message is compared so that both line
// number and reason are fixed. Several values sit one past a limit: x 16 on a map of size 16, a
// name of 33 bytes, or team 255, the byte that already means none.
TEST(MapHeaderSourceTest, HeaderLinesOutsideTheirRangesNameTheirLine)
{
    struct SCase
    {
        const char* source;
        const char* message;
    };
    const SCase cases[] = {
        {"size 16\nplayers 2\nplayer 3 roman 1 1 \"x\"\n", "line 3: player 3 beyond the player count"},
        {"size 16\nplayers 2\nplayer 9 roman 1 1 \"x\"\n", "line 3: player out of range: 9"},
        {"size 16\nplayers 1\nplayer 1 elf 1 1 \"x\"\n", "line 3: unknown people: elf"},
        {"size 16\nplayers 1\nplayer 1 roman 16 1 \"x\"\n", "line 3: start x out of range: 16"},
        {"size 16\nplayers 1\nplayer 1 roman 1 1 \"abcdefghijklmnopqrstuvwxyz0123456\"\n",
         "line 3: player name too long: at most 32 bytes"},
        {"size 16\nplayers 1\nplayer 1 roman 1 1 x\n", "line 3: missing quoted player name"},
        {"size 16\nplayers 2\nsetup 0 \"s\" human:0\n", "line 3: a setup needs one slot for each of the 2 players"},
        {"size 16\nplayers 1\nsetup 10 \"s\" human:0\n", "line 3: setup out of range: 10"},
        {"size 16\nplayers 1\nsetup 0 \"s\" human:255\n", "line 3: team out of range: 255"},
        {"size 16\nplayers 1\nsetup 0 \"s\" robot:1\n", "line 3: unknown slot kind: robot"},
        {"size 16\nplayers 1\nsetup 0 \"s\" human\n", "line 3: a slot is <kind>:<team>: human"},
        {"size 16\nsetup 0 \"s\"\n", "line 2: setups need players"},
        {"size 16\ntext 4 \"x\"\n", "line 2: text index out of range: 4"},
        {"size 16\nchecksums 65536 0\n", "line 2: object data checksum out of range: 65536"},
        {"size 16\npreview 127\n", "line 2: preview edge out of range: 127"},
        {"size 16\npreview 1025\n", "line 2: preview edge out of range: 1025"},
    };
    for (const SCase& c : cases)
    {
        try
        {
            CMapSource::Parse(c.source);
            ADD_FAILURE() << "accepted: " << c.source;
        }
        catch (const CMapSourceError& e)
        {
            EXPECT_STREQ(e.what(), c.message) << c.source;
        }
    }
    // The limits themselves are accepted: preview edges 1024 and 128, then player 8 of 8 starting
    // in the last cell with a 32-byte name.
    EXPECT_NO_THROW(CMapSource::Parse("size 16\npreview 1024\n"));
    EXPECT_NO_THROW(CMapSource::Parse("size 16\npreview 128\n"));
    EXPECT_NO_THROW(CMapSource::Parse("size 16\nplayers 8\nplayer 8 dark 15 15 \"abcdefghijklmnopqrstuvwxyz012345\"\n"));
}

TEST(MapHeaderSourceTest, TheScriptIsTheLinesUpToItsEnd)
{
    // A lone end line stays part of the script and only end script closes it, so a function can
    // have its own end. The cell line after it shows that normal parsing resumes.
    const CMapSource map = CMapSource::Parse("size 16\nplayers 2\n"
                                             "script\n"
                                             "function new_game()\n"
                                             "end\n"
                                             "end script\n"
                                             "cell height 1 1 5\n");
    EXPECT_EQ(*map.m_Script, "function new_game()\nend\n");
    EXPECT_EQ(map.Get(CMapSource::HEIGHT, 1, 1), 5);
    EXPECT_FALSE(CMapSource::Parse("size 16\n").m_Script);
    try
    {
        CMapSource::Parse("size 16\nplayers 1\nscript\nx = 1\n");
        ADD_FAILURE() << "a script without its end was accepted";
    }
    catch (const CMapSourceError& e)
    {
        EXPECT_STREQ(e.what(), "line 4: script without end script");
    }
}
