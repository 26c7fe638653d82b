// The library on saved games the program wrote, answering what the game's
// own reader reads from the same files; and its file exporting its eleven
// names and nothing else.
#include "libs/savereader/tests/LedgerlyLoader.h"
#include "libs/savereader/tests/SavedGames.h"

#include <elf.h>

#include <algorithm>
#include <set>

namespace
{
using namespace SavedGames;

// Opens the file and checks every answer against the game's reading of it.
void ExpectAnswersOfGame(const std::string& name)
{
    SCOPED_TRACE(name);
    CGameChunkGeneral record;
    ASSERT_TRUE(ReadByGame(name, record));
    const CLedgerly& lib = CLedgerly::Get();
    // A failed assertion here ends only this helper, and the calling test runs on. SCOPED_TRACE
    // puts the file's name on every failure below.
    ASSERT_EQ(lib.Open(SavePath(name).string()), 0);
    const CLedgerly::SAnswers a = lib.Ask();
    EXPECT_EQ(a.m_MapName, MapName(record));
    EXPECT_EQ(a.m_iPlayers, int32_t(record.m_uPlayerCount));
    for (int32_t slot = 0; slot < CLedgerly::SLOTS; ++slot)
    {
        EXPECT_EQ(a.m_Names[slot], PlayerName(record.m_Players[size_t(slot)])) << slot;
        EXPECT_EQ(a.m_aiNameStatus[slot], 0) << slot;
    }
    // The library reduces the game type to a yes or no: type 2 gives 1, and any other type gives
    // 0.
    EXPECT_EQ(a.m_iMultiplayer, record.m_iGameKind == 2 ? 1 : 0);
    // The checksum is stored unsigned but answered as int32_t, so the bit pattern is compared: a
    // stored 0xFFFFFFFF is expected as -1.
    EXPECT_EQ(a.m_iChecksum, int32_t(record.m_uChecksum));
    EXPECT_EQ(a.m_iDatabaseId, record.m_iIdentifier);
    EXPECT_EQ(a.m_iGameMode, record.m_byGameMode);
    EXPECT_EQ(a.m_iClan, record.m_byClanGame);
    for (const int32_t status : {a.m_iMapNameStatus, a.m_iPlayersStatus, a.m_iMultiplayerStatus, a.m_iChecksumStatus,
                                 a.m_iDatabaseIdStatus, a.m_iGameModeStatus, a.m_iClanStatus})
        EXPECT_EQ(status, 0);
}

// The defined names of the file's dynamic symbol table that other modules
// can bind to.
std::set<std::string> ExportedNames(const std::string& path)
{
    // A file that is too short, is not 64-bit ELF or has its section table past the end gives an
    // empty set, which the comparison with the expected names then reports as a failure.
    const TBytes file = ReadFile(path);
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr elf;
    // Headers and symbols are copied out instead of being read in place, because a byte vector
    // gives no promise that an offset in it is aligned for the structure.
    std::memcpy(&elf, file.data(), sizeof(elf));
    if (std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != ELFCLASS64 ||
        elf.e_shoff + uint64_t(elf.e_shnum) * sizeof(Elf64_Shdr) > file.size())
        return names;
    std::vector<Elf64_Shdr> sections(elf.e_shnum);
    std::memcpy(sections.data(), file.data() + elf.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& table : sections)
    {
        // In a dynamic symbol table, sh_link is the index of the section that holds its names, so
        // it must be in range before it is used as an index.
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[table.sh_link];
        for (uint64_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size; at += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, file.data() + at, sizeof(symbol));
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
            // Undefined symbols are imports. Local binding and hidden or internal visibility keep
            // a symbol from other modules, so neither counts as exported. A name offset outside
            // the string table is passed over.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                (visibility != STV_DEFAULT && visibility != STV_PROTECTED) || symbol.st_name >= strings.sh_size)
                continue;
            const char* name = reinterpret_cast<const char*>(file.data() + strings.sh_offset + symbol.st_name);
            // The length is bounded by what is left of the string table, so a last name without a
            // terminator does not run on into the bytes behind it.
            names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
        }
    }
    return names;
}

class LedgerlyAcceptance : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CLedgerly::Get().IsLoaded()) << CLedgerly::PATH << ": " << ::dlerror(); }
    // The open game is process-wide state, so each test closes it to keep it from answering in the
    // next one.
    void TearDown() override { CLedgerly::Get().Close(); }
};
}  // namespace

TEST_F(LedgerlyAcceptance, TheTestProgramLoadsTheLibraryItselfWithoutLinkingIt)
{
    // Must hold at the first load: a program linked against the library would already have it
    // mapped before any test ran.
    EXPECT_FALSE(CLedgerly::Get().WasLoadedBefore());
    EXPECT_EQ(CLedgerly::Get().Version(), 101);
}

TEST_F(LedgerlyAcceptance, SavedGamesOfTheProgramAnswerWhatTheGameReadsOfThem)
{
    struct SCase
    {
        const char* m_pMap;
        uint32_t m_uPlayers;
    };
    std::vector<std::string> names;
    for (const SCase c : {SCase{"TestSmall", 2}, SCase{"TwoIslands", 2}, SCase{"Varied512", 8}})
    {
        const std::string name = SavedByProgram(c.m_pMap);
        CGameChunkGeneral record;
        ASSERT_TRUE(ReadByGame(name, record)) << name;
        ASSERT_EQ(record.m_uPlayerCount, c.m_uPlayers) << name;
        // A game of the program: named players, a map, no database game.
        EXPECT_FALSE(MapName(record).empty());
        for (uint32_t slot = 0; slot < c.m_uPlayers; ++slot)
            EXPECT_FALSE(PlayerName(record.m_Players[slot]).empty()) << name << " " << slot;
        // The library hands the stored word on as signed, so 0xFFFFFFFF in the record is the -1 of
        // a game without a database id.
        EXPECT_EQ(record.m_iIdentifier, -1);
        ExpectAnswersOfGame(name);
        names.push_back(name);
    }
    // Each again after another file was opened, and after a failed open.
    const CLedgerly& lib = CLedgerly::Get();
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The neighbour is opened first, so an answer left over from it would show. With three
        // names, i = 2 opens names[0], since (2 + 1) % 3 = 0.
        ASSERT_EQ(lib.Open(SavePath(names[(i + 1) % names.size()]).string()), 0);
        ExpectAnswersOfGame(names[i]);
        // A missing file gives 5 and closes the library; the open that follows must work from that
        // state too.
        EXPECT_EQ(lib.Open(SavePath("NoSuchGame.exe").string()), 5);
        ExpectAnswersOfGame(names[i]);
    }
}

TEST_F(LedgerlyAcceptance, TheLibraryExportsItsElevenNamesAndNoOther)
{
    const std::set<std::string> expected = {"GetLedgerlyInterfaceVersion", "LDG_OpenSaveGameFile",
                                            "LDG_CloseSaveGameFile",       "LDG_GetSaveGameName",
                                            "LDG_GetNumberOfPlayers",      "LDG_GetNameOfPlayer",
                                            "LDG_IsMultiplayerSaveGame",   "LDG_GetMultiplayerCRC",
                                            "LDG_GetDataBaseGameID",       "LDG_GetGameMode",
                                            "LDG_IsClanGame"};
    // Comparing whole sets reports a missing export as well as an additional one.
    EXPECT_EQ(ExportedNames(CLedgerly::PATH), expected);
    // The base library inside stays out of reach.
    for (const char* hidden : {"_Z13FindPeSectionPKhmPKc", "_Z13UnpackPayloadPhjPKhj", "_ZN4ksos16SysAllocStringLenEPKDsj"})
        EXPECT_EQ(::dlsym(CLedgerly::Get().Handle(), hidden), nullptr) << hidden;
}
