/*
 * Writes small map files with CRawMapWriter, opens them through the exported CK_ functions and
 * checks the answers and error codes. The helpers at the top build chunk payloads byte by byte and
 * wrap the queries, turning string results into std::string and freeing them. The library keeps
 * one open map for the whole process, so a query answers for the latest open, and the fixture
 * closes the map after each of its tests. Limits are tested in pairs, with the last accepted value
 * beside the first refused one. The final test looks at the symbols the library exports.
 */
#include "libs/mapreader/Chartkeep.h"
#include "libs/mapreader/tests/RawMapWriter.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// Widens byte by byte, which is enough for the ASCII paths used here.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(ksos::BSTR text)
{
    std::string out;
    for (uint32_t i = 0; i < ksos::SysStringLen(text); ++i)
        out.push_back(char(text[i]));
    return out;
}

// Takes a string result and frees it.
std::string Take(ksos::BSTR text)
{
    std::string out = Narrow(text);
    // A string result must be a real, if empty, string. A null one fails here even where the test
    // goes on to expect "".
    EXPECT_NE(text, nullptr);
    ksos::SysFreeString(text);
    return out;
}

int32_t Open(const std::string& path, bool full = false, uint32_t* checksum = nullptr)
{
    uint32_t stored = 0;
    // No error code used here is -1, so a call that leaves the output alone cannot look like a
    // success.
    int32_t error = -1;
    CK_OpenMapFile(Wide(path).c_str(), &stored, &error, full ? 1 : 0);
    if (checksum)
        *checksum = stored;
    return error;
}

// The information payload is six 32-bit words, 24 bytes. The fifth word is left at zero.
std::vector<uint8_t> Info(uint32_t flags, uint32_t players, uint32_t resources, uint32_t size, uint32_t options)
{
    return U32s({flags, players, resources, size, 0, options});
}

// A record is 45 bytes: three 32-bit words, then 33 bytes of name from offset 12. At most 32
// characters are copied, so the last byte stays zero and ends the name.
std::vector<uint8_t> PlayerRecord(uint32_t people, uint32_t x, uint32_t y, const std::string& name)
{
    std::vector<uint8_t> out = U32s({people, x, y});
    out.resize(45, 0);
    std::memcpy(out.data() + 12, name.data(), std::min<size_t>(name.size(), 32));
    return out;
}

// Gives player i values that can be worked out from i. Player 2 has people 2, start (20, 40) and
// the name "P2"; player 8 has people 0, start (80, 160) and "P8". No start is zero, so a zero
// answer means that no player was found.
std::vector<uint8_t> Players(int count)
{
    std::vector<uint8_t> out;
    for (int i = 1; i <= count; ++i)
    {
        const auto record = PlayerRecord(uint32_t(i % 4), uint32_t(10 * i), uint32_t(20 * i), "P" + std::to_string(i));
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

// A setup is 33 bytes of name followed by two bytes per player, team first and kind second. {{0,
// 1}, {1, 2}} seats a human in team 0 and a computer in team 1, giving 37 bytes. The name must fit
// into the 33 bytes, as the copy has no limit of its own.
std::vector<uint8_t> SetupPayload(const std::string& name, std::initializer_list<std::pair<uint8_t, uint8_t>> teamKind)
{
    std::vector<uint8_t> out(33, 0);
    std::memcpy(out.data(), name.data(), name.size());
    for (const auto& [team, kind] : teamKind)
    {
        out.push_back(team);
        out.push_back(kind);
    }
    return out;
}

// Takes a copy, so the caller's payload stays whole. It must hold at least one byte.
std::vector<uint8_t> Shortened(std::vector<uint8_t> bytes)
{
    bytes.pop_back();
    return bytes;
}

// The numbers start at -1, so an output the library leaves unwritten differs from the zeros
// expected for a missing player.
struct SPlayerData
{
    int32_t people = -1, x = -1, y = -1, kind = -1, noTeam = -1, team = -1;
    std::string name, setupName;
};

SPlayerData GetPlayer(int32_t player, int32_t setup)
{
    SPlayerData d;
    ksos::BSTR name = nullptr, setupName = nullptr;
    // Both strings are new allocations owned by the caller. Take frees them, so a test may call
    // this as often as it likes.
    CK_GetPlayerData(player, setup, &d.people, &d.x, &d.y, &name, &setupName, &d.kind, &d.noTeam, &d.team);
    d.name = Take(name);
    d.setupName = Take(setupName);
    return d;
}

int32_t SetupCount()
{
    int32_t n = -1;
    CK_GetNumberOfSetups(&n);
    return n;
}

int32_t PlayerCount()
{
    int32_t n = -1;
    CK_GetNumberOfPlayers(&n);
    return n;
}

std::string Text(int32_t index)
{
    ksos::BSTR text = nullptr;
    CK_GetDescriptionText(index, &text);
    return Take(text);
}

class ChartkeepTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT has left the test body early, so an open map does not reach the
    // next test.
    void TearDown() override { CK_CloseMapFile(); }
};

// A small map: information, two players, two setups, texts and marks.
CRawMapWriter SmallMap()
{
    CRawMapWriter w;
    // In order: flags 2, two players, resources 3, edge 64, options 0x21. The numbers differ where
    // they can, so that swapped fields show up.
    w.Add(1, 0, Info(2, 2, 3, 64, 0x21));
    w.Add(2, 0, Players(2), 2);
    w.Add(3, 0, SetupPayload("Duel", {{0, 1}, {1, 2}}));
    w.Add(3, 1, SetupPayload("Together", {{0, 1}, {0, 0}}));
    w.Add(11, 0, std::vector<uint8_t>{'T', 'i', 't', 'l', 'e', '@', 'D'});
    w.Add(12, 0, std::vector<uint8_t>{'S', 'e', 'c', 'o', 'n', 'd'});
    // The marks are little-endian 16-bit values at offsets 2 and 4: bytes 34 12 read as 0x1234,
    // and 78 56 as 0x5678. The payload must have all 20 bytes.
    w.Add(66, 0, std::vector<uint8_t>{0, 0, 0x34, 0x12, 0x78, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    w.Add(13, 0, std::vector<uint8_t>(4096, 7));  // a landscape the reader skips
    return w;
}
}  // namespace

TEST_F(ChartkeepTest, VersionIs103)
{
    EXPECT_EQ(GetChartkeepInterfaceVersion(), 103);
}

TEST_F(ChartkeepTest, ReadsTheHeaderChunksOfASmallMap)
{
    const CRawMapWriter w = SmallMap();
    const std::vector<uint8_t> bytes = w.Bytes();
    uint32_t checksum = 0;
    ASSERT_EQ(Open(w.Write("small"), false, &checksum), 0);
    // The checksum handed out is the one stored in the first four bytes of the file.
    EXPECT_EQ(checksum, LittleEndian::Load32(bytes.data()));

    int32_t size = 0, flags = 0, options = 0, resources = 0, unmarked = 0;
    CK_GetMapData(&size, &flags, &options, &resources, &unmarked);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(options, 0x21);
    EXPECT_EQ(resources, 3);
    // The output is 1 here because the map has neither a chunk 7 nor a chunk 8.
    EXPECT_EQ(unmarked, 1);
    EXPECT_EQ(PlayerCount(), 2);
    EXPECT_EQ(SetupCount(), 2);

    const SPlayerData p2 = GetPlayer(2, 0);
    EXPECT_EQ(p2.people, 2);
    EXPECT_EQ(p2.x, 20);
    EXPECT_EQ(p2.y, 40);
    EXPECT_EQ(p2.name, "P2");
    EXPECT_EQ(p2.setupName, "Duel");
    EXPECT_EQ(p2.kind, 2);
    EXPECT_EQ(p2.team, 1);
    EXPECT_EQ(p2.noTeam, 0);
    // The same player in another setup: people and start belong to the player, while kind and team
    // change with the setup.
    const SPlayerData together = GetPlayer(2, 1);
    EXPECT_EQ(together.setupName, "Together");
    EXPECT_EQ(together.kind, 0);
    EXPECT_EQ(together.team, 0);

    EXPECT_EQ(Text(0), "Title@D");
    EXPECT_EQ(Text(1), "Second");
    EXPECT_EQ(Text(2), "");  // no such chunk
    EXPECT_EQ(Text(4), "");
    EXPECT_EQ(Text(-1), "");

    int32_t object = 0, building = 0;
    CK_GetDataChecksums(&object, &building);
    EXPECT_EQ(object, 0x1234);
    EXPECT_EQ(building, 0x5678);
    int32_t editor = -1, campaign = -1;
    CK_IsEditorMap(&editor);
    CK_IsCampaignMap(&campaign);
    EXPECT_EQ(editor, 0);
    EXPECT_EQ(campaign, 0);
}

TEST_F(ChartkeepTest, QueriesAnswerZeroAndEmptyWhenClosed)
{
    ASSERT_EQ(Open(SmallMap().Write("closed")), 0);
    CK_CloseMapFile();
    EXPECT_EQ(PlayerCount(), 0);
    EXPECT_EQ(SetupCount(), 0);
    const SPlayerData p = GetPlayer(1, 0);
    EXPECT_EQ(p.people, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(Text(0), "");
    int32_t size = -1, flags = -1, options = -1, resources = -1, unmarked = -1;
    CK_GetMapData(&size, &flags, &options, &resources, &unmarked);
    // The values are joined by OR, so the result is zero only when every one of them is zero. A
    // single output left at -1 would make it -1.
    EXPECT_EQ(size | flags | options | resources | unmarked, 0);
    int32_t building = -1, object = -1;
    CK_GetDataChecksums(&building, &object);
    EXPECT_EQ(building | object, 0);
}

TEST_F(ChartkeepTest, SecondOpenReplacesTheFirst)
{
    ASSERT_EQ(Open(SmallMap().Write("first")), 0);
    CRawMapWriter other;
    // The second map holds nothing but an information chunk, so a setup or text still answered
    // afterwards could only come from the first.
    other.Add(1, 0, Info(0, 1, 1, 128, 0));
    ASSERT_EQ(Open(other.Write("second")), 0);
    int32_t size = 0;
    CK_GetMapData(&size, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(size, 128);
    EXPECT_EQ(SetupCount(), 1);
    EXPECT_EQ(Text(0), "");
}

// With no players chunk and no setup chunk, one player and one setup still answer: start (128,
// 128), kind 1, team 0 and empty names. The default start is a fixed value that ignores the map
// size, here 64.
TEST_F(ChartkeepTest, MapWithoutPlayersOrSetupsHasOneDefaultSlot)
{
    CRawMapWriter w;
    w.Add(1, 0, Info(0, 1, 1, 64, 0));
    ASSERT_EQ(Open(w.Write("noplayers")), 0);
    EXPECT_EQ(SetupCount(), 1);
    const SPlayerData p = GetPlayer(1, 0);
    EXPECT_EQ(p.people, 0);
    EXPECT_EQ(p.x, 128);
    EXPECT_EQ(p.y, 128);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.setupName, "");
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.team, 0);
}

TEST_F(ChartkeepTest, SetupIndicesWithGapsCountUpToTheHighest)
{
    CRawMapWriter w;
    // The players come first, because the reader takes as many slots from a setup chunk as the
    // player count says at that moment.
    w.Add(2, 0, Players(2), 2);
    w.Add(3, 0, SetupPayload("A", {{1, 2}, {0, 2}}));
    w.Add(3, 3, SetupPayload("D", {{255, 0}, {2, 1}}));
    ASSERT_EQ(Open(w.Write("gaps")), 0);
    // The count is the highest sub-id plus one, so sub-ids 0 and 3 make four setups. Setups 1 and
    // 2 were never stored and answer with the defaults checked below.
    EXPECT_EQ(SetupCount(), 4);
    for (int setup : {1, 2})
    {
        const SPlayerData p = GetPlayer(1, setup);
        EXPECT_EQ(p.setupName, "") << setup;
        EXPECT_EQ(p.kind, 1) << setup;
        EXPECT_EQ(p.team, 0) << setup;
    }
    const SPlayerData noTeam = GetPlayer(1, 3);
    // Team byte 255 sets the no-team output to 1, and the team output still carries the raw 255.
    EXPECT_EQ(noTeam.noTeam, 1);
    EXPECT_EQ(noTeam.team, 255);
    EXPECT_EQ(noTeam.kind, 0);
    EXPECT_EQ(GetPlayer(2, 3).team, 2);
}

TEST_F(ChartkeepTest, PlayerAndSetupJustOutsideGiveZeros)
{
    ASSERT_EQ(Open(SmallMap().Write("outside")), 0);
    struct SCase
    {
        int32_t player, setup;
        bool valid;
    };
    // Players count from 1 and setups from 0. With two of each, player 3 and setup 2 are the first
    // ones past the end, and player 0 and setup -1 the last ones before the start.
    for (const SCase c : {SCase{0, 0, false}, SCase{1, 0, true}, SCase{2, 1, true}, SCase{3, 0, false},
                          SCase{1, 2, false}, SCase{1, -1, false}})
    {
        const SPlayerData p = GetPlayer(c.player, c.setup);
        EXPECT_EQ(p.x != 0, c.valid) << c.player << "/" << c.setup;
        EXPECT_EQ(p.name.empty(), !c.valid) << c.player << "/" << c.setup;
        if (!c.valid)
        {
            EXPECT_EQ(p.people | p.y | p.kind | p.noTeam | p.team, 0);
            EXPECT_EQ(p.setupName, "");
        }
    }
}

TEST_F(ChartkeepTest, MarksOfChunks7And8ClearTheUnmarkedOutput)
{
    // Each chunk type is added on its own, so either one must be enough to clear the output.
    for (uint16_t type : {7, 8})
    {
        CRawMapWriter w = SmallMap();
        w.Add(type, 0, std::vector<uint8_t>(40, 1));
        ASSERT_EQ(Open(w.Write("mark")), 0);
        int32_t unmarked = -1;
        CK_GetMapData(nullptr, nullptr, nullptr, nullptr, &unmarked);
        EXPECT_EQ(unmarked, 0) << type;
    }
    CRawMapWriter w = SmallMap();
    // Both chunks have empty payloads: their presence alone marks an editor map (64) or a campaign
    // map (65).
    w.Add(64, 0, {}).Add(65, 0, {});
    ASSERT_EQ(Open(w.Write("editor")), 0);
    int32_t editor = 0, campaign = 0;
    CK_IsEditorMap(&editor);
    CK_IsCampaignMap(&campaign);
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(campaign, 1);
}

TEST_F(ChartkeepTest, FullOpenVerifiesTheWholeFile)
{
    const std::vector<uint8_t> intact = SmallMap().Bytes();
    ASSERT_EQ(Open(CRawMapWriter::WriteBytes("intact", intact), true), 0);
    // One byte changed inside the skipped landscape payload: only the
    // whole-file checksum can see it.
    std::vector<uint8_t> damaged = intact;
    // The last 24 bytes are the end chunk's header, so 30 back from the end is six bytes before
    // that header.
    damaged[damaged.size() - 30] ^= 0x01;
    const std::string path = CRawMapWriter::WriteBytes("damaged", damaged);
    EXPECT_EQ(Open(path, true), 1);
    EXPECT_EQ(PlayerCount(), 0);  // closed
    // A plain open accepts the same damaged file, since it does not compare the whole-file
    // checksum.
    EXPECT_EQ(Open(path, false), 0);
}

TEST_F(ChartkeepTest, FullOpenChecksLargeFilesInPiecesAndRefusesOnesNoMapCanBe)
{
    // A map whose random payload spans several of the check's pieces: a
    // change in any of them is seen.
    std::vector<uint8_t> script(300000);
    // A fixed seed gives the same bytes on every run. The noise leaves the packer little to
    // shorten, and the size assertion below confirms that the file stays above 262144 bytes.
    uint32_t seed = 1;
    for (uint8_t& b : script)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    CRawMapWriter w = SmallMap();
    w.Add(16, 0, script);
    const std::vector<uint8_t> intact = w.Bytes();
    ASSERT_GT(intact.size(), 4u << 16);
    ASSERT_EQ(Open(CRawMapWriter::WriteBytes("pieces", intact), true), 0);
    // Byte 8 is the first one the file checksum covers. 65536 and 65544 lie 64 KB on, counted from
    // the file start and from byte 8, so both sides of a piece border are touched. The last byte
    // closes the range.
    for (size_t at : {size_t(8), size_t(1) << 16, (size_t(1) << 16) + 8, intact.size() - 1})
    {
        std::vector<uint8_t> damaged = intact;
        damaged[at] ^= 0x01;
        EXPECT_EQ(Open(CRawMapWriter::WriteBytes("piece", damaged), true), 1) << at;
    }

    // 256 MB is more than any map; a sparse file one byte above it is
    // refused before a byte of it is checked.
    for (const auto& [size, expected] : {std::pair{(int64_t(256) << 20) + 1, 4}, std::pair{int64_t(256) << 20, 1}})
    {
        const std::string path = CRawMapWriter::WriteBytes("huge", intact);
        // Growing the file adds zeros. At exactly 268435456 bytes the size is accepted and the
        // checksum then fails with 1; one byte more gives 4 for the size itself.
        std::filesystem::resize_file(path, uintmax_t(size));
        EXPECT_EQ(Open(path, true), expected) << size;
        std::filesystem::remove(path);
    }
}

TEST_F(ChartkeepTest, FileTypeAndFileProblems)
{
    CRawMapWriter w = SmallMap();
    // Only the neighbours of the accepted type 31 are tried. Both give 4, as does a file too short
    // for its header, while a file that cannot be opened gives 5.
    w.m_uFileType = 30;
    EXPECT_EQ(Open(w.Write("type30")), 4);
    EXPECT_EQ(SetupCount(), 0);
    w.m_uFileType = 32;
    EXPECT_EQ(Open(w.Write("type32")), 4);
    EXPECT_EQ(Open((std::filesystem::temp_directory_path() / "ck_no_such_map.map").string()), 5);
    EXPECT_EQ(Open(CRawMapWriter::WriteBytes("short", {1, 2, 3})), 4);
}

TEST_F(ChartkeepTest, PreviewOnlyOnAFullOpenWithinItsEdgeRange)
{
    struct SCase
    {
        uint32_t edge;
        int32_t error;
    };
    for (const SCase c : {SCase{127, 3}, SCase{128, 0}, SCase{1024, 0}, SCase{1025, 3}})
    {
        CRawMapWriter w = SmallMap();
        // A whole picture of the edge's size: only the edge is out of range.
        std::vector<uint8_t> picture(size_t(c.edge) * c.edge * 2, 0);
        // Pixel n holds n, cut to 16 bits, so a picture that is shifted or has its rows mixed up
        // is noticed.
        for (size_t i = 0; i < picture.size(); i += 2)
            LittleEndian::Store16(picture.data() + i, uint16_t(i / 2));
        w.Add(4, 0, picture, c.edge);
        const std::string path = w.Write("preview" + std::to_string(c.edge));

        // A plain open passes over the picture, so even the edges 127 and 1025 succeed here and
        // the query has nothing to give.
        ASSERT_EQ(Open(path, false), 0) << c.edge;
        int32_t width = -1, height = -1;
        ksos::VARIANT v;
        // A value the library would not answer, so finding VT_EMPTY proves that the variant was
        // written.
        v.vt = 99;
        CK_GetPreviewMapRawData(&width, &height, &v);
        EXPECT_EQ(v.vt, ksos::VT_EMPTY);
        EXPECT_EQ(v.byref, nullptr);
        EXPECT_EQ(width | height, 0);

        EXPECT_EQ(Open(path, true), c.error) << c.edge;
        // A refused map has no picture to compare.
        if (c.error != 0)
            continue;
        CK_GetPreviewMapRawData(&width, &height, &v);
        EXPECT_EQ(width, int32_t(c.edge));
        EXPECT_EQ(height, int32_t(c.edge));
        // 0x4012 is VT_BYREF (0x4000) together with VT_UI2 (0x12): a pointer to 16-bit values.
        EXPECT_EQ(v.vt, 0x4012);
        const auto* px = static_cast<const uint16_t*>(v.byref);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(px[0], 0);
        // The fourth pixel of the second row. With an edge of 128 it is pixel 131, which shows
        // that rows follow each other without padding.
        EXPECT_EQ(px[c.edge + 3], uint16_t(c.edge + 3));
    }
}

TEST_F(ChartkeepTest, SetupSubIdAndPlayerCountBounds)
{
    struct SCase
    {
        const char* what;
        uint16_t type, subId;
        std::vector<uint8_t> payload;
        uint32_t count;
        int32_t error;
    };
    // The setup rows have no players chunk, so the default of one player applies and a setup needs
    // 33 + 2 = 35 bytes. The row with 34 bytes is therefore one short. In the rows for 0 and 9
    // players the payload is whole and only the count is out of range. An overlong text gives 4,
    // where the other refusals give 3.
    const SCase cases[] = {
        {"setup 9", 3, 9, SetupPayload("Nine", {{0, 1}}), 0, 0},
        {"setup 10", 3, 10, SetupPayload("Ten", {{0, 1}}), 0, 3},
        {"8 players", 2, 0, Players(8), 8, 0},
        {"9 players", 2, 0, Players(9), 9, 3},
        {"0 players", 2, 0, Players(1), 0, 3},
        {"players short by a byte", 2, 0, Shortened(Players(2)), 2, 3},
        {"setup short by a byte", 3, 0, std::vector<uint8_t>(33 + 1, 0), 0, 3},
        {"information short by a byte", 1, 0, std::vector<uint8_t>(23, 0), 0, 3},
        {"checksums short by a byte", 66, 0, std::vector<uint8_t>(19, 0), 0, 3},
        {"text of 8192 bytes", 14, 0, std::vector<uint8_t>(8192, 'a'), 0, 0},
        {"text of 8193 bytes", 14, 0, std::vector<uint8_t>(8193, 'a'), 0, 4},
    };
    for (const SCase& c : cases)
    {
        CRawMapWriter w;
        w.Add(c.type, c.subId, c.payload, c.count);
        EXPECT_EQ(Open(w.Write("bounds")), c.error) << c.what;
    }
    CRawMapWriter eight;
    eight.Add(2, 0, Players(8), 8);
    ASSERT_EQ(Open(eight.Write("eight")), 0);
    EXPECT_EQ(PlayerCount(), 8);
    EXPECT_EQ(GetPlayer(8, 0).name, "P8");
    CRawMapWriter longText;
    longText.Add(14, 0, std::vector<uint8_t>(8192, 'a'));
    ASSERT_EQ(Open(longText.Write("longtext")), 0);
    // Text index 2 is chunk 14, not 13: chunk 13 is the landscape.
    EXPECT_EQ(Text(2).size(), 8192u);
}

TEST_F(ChartkeepTest, DamagedContainersFailWithoutReadingPastTheFile)
{
    // No end chunk: the list runs out of headers.
    CRawMapWriter noEnd = SmallMap();
    noEnd.m_bEndChunk = false;
    EXPECT_EQ(Open(noEnd.Write("noend")), 3);

    // A skipped payload that reaches past the end of the file.
    CRawMapWriter big;
    big.Add(1, 0, Info(0, 1, 1, 64, 0));
    big.Add(13, 0, std::vector<uint8_t>(5000, 3));
    big.m_bEndChunk = false;
    std::vector<uint8_t> cut = big.Bytes();
    // Without an end chunk the file ends in payload bytes, so the cut leaves both headers whole
    // and shortens only the skipped payload.
    cut.resize(cut.size() - 5);
    EXPECT_EQ(Open(CRawMapWriter::WriteBytes("cut", cut)), 4);

    // A header that claims more unpacked bytes than the payload gives, and
    // one that claims fewer.
    for (int64_t delta : {1, -1})
    {
        CRawMapWriter w;
        // The information payload is 24 bytes, so the header claims 25 and then 23. Both must be
        // refused: the unpacked length has to match exactly, not merely fit. For the texts below
        // the claims are 101 and 99.
        w.Add(SRawChunk{1, 0, Info(0, 1, 1, 64, 0), 0, delta});
        EXPECT_EQ(Open(w.Write("unpacked")), 3) << delta;
        CRawMapWriter t;
        t.Add(SRawChunk{11, 0, std::vector<uint8_t>(100, 'x'), 0, delta});
        EXPECT_EQ(Open(t.Write("textlength")), 4) << delta;
    }

    // A small chunk larger than the work buffer.
    CRawMapWriter huge;
    huge.Add(1, 0, std::vector<uint8_t>(262169, 0));
    EXPECT_EQ(Open(huge.Write("huge")), 3);
    CRawMapWriter fits;
    // The largest payload accepted, one byte below the refused one. It also shows that an
    // information chunk may be longer than the 24 bytes in use.
    fits.Add(1, 0, std::vector<uint8_t>(262168, 0));
    EXPECT_EQ(Open(fits.Write("fits")), 0);
}

TEST_F(ChartkeepTest, FailedOpenLeavesThePreviousPreviewUntilTheNextOpen)
{
    CRawMapWriter w = SmallMap();
    w.Add(4, 0, std::vector<uint8_t>(128 * 128 * 2, 1), 128);
    ASSERT_EQ(Open(w.Write("withpreview"), true), 0);
    CRawMapWriter bad;
    // Sub-id 10 is one past the last setup, which makes this open fail.
    bad.Add(3, 10, SetupPayload("x", {}));
    // The open closes first, which frees the preview.
    EXPECT_EQ(Open(bad.Write("badsetup"), true), 3);
    int32_t width = -1;
    // Null outputs are allowed, so the width can be asked for alone. It starts at -1 and must be
    // overwritten with 0.
    CK_GetPreviewMapRawData(&width, nullptr, nullptr);
    EXPECT_EQ(width, 0);
}

TEST(ChartkeepExports, OnlyTheLibraryFunctionsAreExported)
{
    Dl_info info{};
    // Finds the file of the loaded library from the address of one of its functions, so no path
    // has to be known.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&CK_OpenMapFile), &info), 0);
    // RTLD_NOLOAD gives a handle only if the library is already in the process. It still adds a
    // reference, which the dlclose at the end gives back.
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    for (const char* name : {"GetChartkeepInterfaceVersion", "CK_OpenMapFile", "CK_CloseMapFile",
                             "CK_GetNumberOfPlayers", "CK_GetNumberOfSetups", "CK_GetPlayerData", "CK_GetMapData",
                             "CK_GetPreviewMapRawData", "CK_IsEditorMap", "CK_IsCampaignMap",
                             "CK_GetDescriptionText", "CK_GetDataChecksums"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    // Names of internal functions, mostly in their mangled C++ form. Finding one would mean that
    // the library shows more than its C interface.
    for (const char* name : {"_ZN16CMapPlayerSetups5ResetEv", "_ZN15CMapChunkReader4OpenEPKc", "CreatePackDecoder",
                             "_Z17CreatePackDecoderv", "_ZN4ksos16SysAllocStringLenEPKDsj"})
        EXPECT_EQ(dlsym(handle, name), nullptr) << name;
    dlclose(handle);
}
