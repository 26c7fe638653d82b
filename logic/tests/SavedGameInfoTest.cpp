// The saved game's general information (chunk 130) and the rules of
// saving: versions, damaged records, the checksum, the names and a save
// that fails.

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "WorldCore/GameChunkGeneral.h"
#include "WorldCore/GameType.h"
#include "BaseLib/SaveFile.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/SavedGameName.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

// Returns a copy of the record's chunk bytes, so tests can edit single fields before handing them
// to LoadRecord. The buffer is freed on return; size is filled by the call and must not be read
// before it.
TBytes SaveRecord(CGameChunkGeneral& record)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(record, size);
    return TBytes(buffer.get(), buffer.get() + size);
}

// Lets CKZInvalidMapException through to the caller, which is how the tests see a refused record.
CGameChunkGeneral LoadRecord(const TBytes& bytes)
{
    CGameChunkGeneral record;
    LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), record);
    return record;
}

// Writes the value lowest byte first and checks no bounds, so four bytes from the offset on must
// exist. 1040 (0x410) becomes 10 04 00 00.
void Put32(TBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Two players in teams 0 and 1 on a map of size 64. The checksum is left to the caller: a test
// that compares it must call ComputeChecksum after its last change.
CGameChunkGeneral SampleRecord()
{
    CGameChunkGeneral r;
    r.m_iGameKind = 1;
    r.m_auProgramVersion = {1, 0, 1};
    r.m_iLandscape = 64;
    r.m_abyGameName[0] = 'D';
    r.m_uSlotCount = 2;
    r.m_uPlayerCount = 2;
    r.m_Players[0].m_iSlotKind = 1;
    r.m_Players[0].m_abyName[0] = 'A';
    r.m_Players[0].m_iMapPlayer = 1;
    r.m_Players[1].m_iSlotKind = 2;
    r.m_Players[1].m_iMapPlayer = 2;
    r.m_Players[1].m_byTeam = 1;
    r.m_iSavedTick = 300;
    r.m_byLocalSlot = 0;
    return r;
}

// Where the fields lie in the version-7 record: tag and two versions (12),
// kind, version words, landscape (20), name, path, date (346), counts (8).
constexpr size_t SLOT_COUNT_AT = 12 + 20 + 64 + 256 + 26;
// 378 + 8 = 386, so the second player's entry begins at 386 + 85 = 471.
constexpr size_t PLAYERS_AT = SLOT_COUNT_AT + 8;
// Within an entry the slot kind lies at 4, the map player at 72 and the team in the last byte, 84.
constexpr size_t PLAYER_SIZE = 85;

TEST(SavedGameInfoTest, TheRecordHasItsLayoutAndReadsBackEveryVersion)
{
    CGameChunkGeneral record = SampleRecord();
    record.ComputeChecksum();
    // The sum below comes to 2155 bytes. A field added to the record or resized must change it
    // too, and moves the offsets the damage cases use.
    const TBytes bytes = SaveRecord(record);
    // Up to the second setting, then the texts, the mode, the slot and the
    // clan game, each closed by its tags.
    EXPECT_EQ(bytes.size(), PLAYERS_AT + 8 * PLAYER_SIZE + 4 * 4 + 1 + 4 + 8 + 1024 + 8 + 1 + 1 + 7 + 4 + 1 + 1 + 4 + 4 +
                                1 + 4);
    const CGameChunkGeneral read = LoadRecord(bytes);
    EXPECT_EQ(read.m_uVersion, 7u);
    EXPECT_EQ(read.m_iSavedTick, 300);
    EXPECT_EQ(read.m_Players[1].m_byTeam, 1);
    EXPECT_EQ(read.m_uChecksum, record.m_uChecksum);

    // Version 2 carries nothing after the version; version 8 is refused.
    TBytes v2(bytes.begin(), bytes.begin() + 8);
    // The version is the second 32-bit word, at offset 4. With just 8 bytes left, a reader that
    // went on past an old version would run out of data.
    Put32(v2, 4, 2);
    const CGameChunkGeneral old = LoadRecord(v2);
    EXPECT_EQ(old.m_uVersion, 2u);
    EXPECT_EQ(old.m_byLocalSlot, CGameChunkGeneral::NO_LOCAL_SLOT);
    TBytes v8 = bytes;
    Put32(v8, 4, 8);
    EXPECT_THROW(LoadRecord(v8), CKZInvalidMapException);
}

TEST(SavedGameInfoTest, ARecordFromAnotherMachineIsCheckedFieldByField)
{
    CGameChunkGeneral record = SampleRecord();
    const TBytes good = SaveRecord(record);
    struct SCase
    {
        const char* m_pWhat;
        size_t m_uAt;
        uint32_t m_uValue;
        // The team is a single byte at the end of its entry. A 32-bit write there would also clear
        // three bytes of the next entry, and the refusal could then come from those.
        bool m_bByte;
    };
    // Offset 12 is the game kind and 28 the landscape (12 + 4 + three version words of 4).
    // Landscape 70 lies between the accepted 64 and 1024, so a range check alone would not refuse
    // it.
    const SCase cases[] = {
        {"slot count 9", SLOT_COUNT_AT, 9, false},
        {"player count 9", SLOT_COUNT_AT + 4, 9, false},
        {"game kind 5", 12, 5, false},
        {"game kind 0", 12, 0, false},
        {"landscape 8", 28, 8, false},
        {"landscape 1040", 28, 1040, false},
        {"landscape 70", 28, 70, false},
        {"slot kind 4", PLAYERS_AT + 4, 4, false},
        {"map player 9", PLAYERS_AT + 4 + 4 + 64, 9, false},
        {"team 9", PLAYERS_AT + PLAYER_SIZE - 1, 9, true},
    };
    for (const SCase& c : cases)
    {
        // A fresh copy for each case keeps one fault per record, so a throw belongs to the case
        // named.
        TBytes damaged = good;
        if (c.m_bByte)
            damaged[c.m_uAt] = uint8_t(c.m_uValue);
        else
            Put32(damaged, c.m_uAt, c.m_uValue);
        EXPECT_THROW(LoadRecord(damaged), CKZInvalidMapException) << c.m_pWhat;
    }
    // The last good values read.
    TBytes edge = good;
    // These edits pile up in one record, which must load with all of them. The checksum is not
    // computed again after them, so loading must not depend on it.
    Put32(edge, SLOT_COUNT_AT, 8);
    Put32(edge, 28, 1024);
    edge[PLAYERS_AT + PLAYER_SIZE - 1] = 8;
    EXPECT_NO_THROW(LoadRecord(edge));
    edge[PLAYERS_AT + PLAYER_SIZE - 1] = 255;  // no team
    EXPECT_NO_THROW(LoadRecord(edge));
    EXPECT_THROW(LoadRecord(TBytes(good.begin(), good.end() - 1)), CKZInvalidMapException);
    // Texts end within their fields.
    TBytes unterminated = good;
    // Fills the whole map path, bytes 96 to 351, leaving no zero in it. The reader has to end the
    // text itself, which leaves 255 of the 256 characters.
    std::fill(unterminated.begin() + 12 + 20 + 64, unterminated.begin() + 12 + 20 + 64 + 256, 'x');
    const CGameChunkGeneral read = LoadRecord(unterminated);
    EXPECT_EQ(std::string(read.m_acMapPath.data()).size(), 255u);
}

TEST(SavedGameInfoTest, TheChecksumCoversWhatTwoMachinesCompare)
{
    CGameChunkGeneral a = SampleRecord();
    a.ComputeChecksum();
    CGameChunkGeneral b = SampleRecord();
    b.m_acDate[0] = 'x';  // not compared
    b.ComputeChecksum();
    EXPECT_EQ(a.m_uChecksum, b.m_uChecksum);
    // A team inside the player count must change the sum; without this case a constant checksum
    // would pass the equalities.
    CGameChunkGeneral c = SampleRecord();
    c.m_Players[1].m_byTeam = 2;
    c.ComputeChecksum();
    EXPECT_NE(a.m_uChecksum, c.m_uChecksum);
    // The count is 2, so entry 2 is the first one left out of the sum.
    CGameChunkGeneral d = SampleRecord();
    d.m_Players[2].m_byTeam = 5;  // beyond the player count
    d.ComputeChecksum();
    EXPECT_EQ(a.m_uChecksum, d.m_uChecksum);
    // The two bytes of the CRC are swapped into the low word.
    EXPECT_EQ(a.m_uChecksum >> 16, 0u);
}

TEST(SavedGameInfoTest, TheDescriptionTakesTheSavedGame)
{
    CGameChunkGeneral record = SampleRecord();
    // Puts both players in team 0, which gives one team and the third mode. Team 1 for the second
    // player, set again below, gives the conflict mode.
    record.m_Players[1].m_byTeam = 0;
    CGameType type;
    type.SetFromSavedGameInfo("Game.exe", record);
    EXPECT_EQ(type.m_SavedGameName, "Game.exe");
    EXPECT_EQ(type.m_iStartingTick, 300);
    EXPECT_EQ(type.m_iMapSize, 64);
    EXPECT_EQ(type.m_iPlayerCount, 2);
    EXPECT_EQ(type.m_iTeams, 1);
    EXPECT_EQ(type.m_iGameMode, CGameType::MODE_THIRD) << "mode 0 without a team above 0";
    // The loopback address with its first octet in the lowest byte. The local slot gets it, while
    // the other slot's address stays 0.
    EXPECT_EQ(type.m_auSlotAddress[0], 0x0100007Fu);
    EXPECT_EQ(type.m_auSlotAddress[1], 0u);
    EXPECT_EQ(type.m_aPlayerNames[0], u"A");
    record.m_Players[1].m_byTeam = 1;
    CGameType teams;
    teams.SetFromSavedGameInfo("Game.exe", record);
    EXPECT_EQ(teams.m_iGameMode, CGameType::MODE_CONFLICT);
}

// One leading folder "Save\" is taken off and what remains must be a bare file name. Two dots in a
// row are refused even inside a name, as in "a..b".
TEST(SavedGameNameTest, OnlyAPlainFileOfTheFolderSaveIsNamed)
{
    struct SCase
    {
        const char* m_pName;
        const char* m_pFile;  // null: refused
    };
    const SCase cases[] = {
        {"QuickSave.exe", "QuickSave.exe"},
        {"Save\\QuickSave.exe", "QuickSave.exe"},
        {"", nullptr},
        {"Save\\", nullptr},
        {"Save\\Save\\a.exe", nullptr},
        {"a\\Save\\b.exe", nullptr},
        {"../a.exe", nullptr},
        {"..", nullptr},
        {"a..b", nullptr},
        {"C:a.exe", nullptr},
        {"/etc/passwd", nullptr},
        {"a/b", nullptr},
        {"a\nb", nullptr},
        {"a\x7f", nullptr},
    };
    for (const SCase& c : cases)
    {
        std::string file;
        EXPECT_EQ(SavedGameFileName(c.m_pName, file), c.m_pFile != nullptr) << c.m_pName;
        if (c.m_pFile)
        {
            EXPECT_EQ(file, c.m_pFile);
        }
    }
    std::string file;
    // 200 characters is the longest name accepted.
    EXPECT_TRUE(SavedGameFileName(std::string(200, 'a'), file));
    EXPECT_FALSE(SavedGameFileName(std::string(201, 'a'), file));
}

class SaveGameTest : public RoundTripFixture
{
};

TEST_F(SaveGameTest, AFailedSaveKeepsTheOldFileAndReportsFalse)
{
    StartGame(BundledMapPath("TestSmall"));
    Tick();
    // Every refusal below is measured against this file, so it must exist first.
    ASSERT_TRUE(CGame::SaveGame("Keep.exe"));
    const std::filesystem::path saved = m_Folder / "Save" / "Keep.exe";
    const auto size = std::filesystem::file_size(saved);
    // A refused name, commands waiting in the ring, a stub that is gone, a
    // folder that cannot be written: each reports false and the file stays.
    EXPECT_FALSE(CGame::SaveGame("../Keep.exe"));
    // The command stays in the ring until the next Tick. That Tick must come before the stub case,
    // or the waiting command would still be there to explain the failure.
    ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CRUSH_BUILDING, 1, 0, 1)));
    EXPECT_FALSE(CGame::SaveGame("Keep.exe"));
    Tick();
    CSaveFile::SetStubPath((m_Folder / "missing.dat").string());
    EXPECT_FALSE(CGame::SaveGame("Keep.exe"));
    // Setting the game folder again makes the stub available once more; the last save needs it.
    CGameWorld::SetGameFolder(KS_GAME_DIR);
    // Root may write regardless of the permission bits, so the save would succeed there and the
    // case is skipped.
    if (::geteuid() != 0)
    {
        // Read and execute still allow listing and looking up files, but not creating or renaming
        // them in the folder.
        std::filesystem::permissions(m_Folder / "Save", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(CGame::SaveGame("Keep.exe"));
        // Write permission must return before the final save.
        std::filesystem::permissions(m_Folder / "Save", std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(std::filesystem::file_size(saved), size);
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder / "Save"))
        EXPECT_EQ(entry.path().filename(), "Keep.exe") << "a temporary file stayed";
    // The prefixed name leads to the same file, and the save shows that none of the failures
    // blocks later ones.
    EXPECT_TRUE(CGame::SaveGame("Save\\Keep.exe"));
    EXPECT_GT(std::filesystem::file_size(saved), 0u);
}
}  // namespace
