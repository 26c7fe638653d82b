/*
 * Checks the stub program that stands at the front of a saved game: first the decision function
 * alone, then the bytes of the built executable, then a file saved through CMapFile with that stub
 * at its head. The tests turn on one 32-bit word at the start of the stub's own section: zero in
 * the shipped stub, the offset of the container in a saved game. The helpers read the image by
 * hand and through objdump, so what FindPeSection returns is held against a second reader.
 */
#include "tools/savestub/StubDecision.h"

#include "BaseLib/MapFile.h"
#include "BaseLib/PeSection.h"
#include "BaseLib/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector and no error, so check the size before
// indexing into the result.
TBytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

// Low byte first, as PE fields are stored, and without a bounds check: at + 3 must lie inside b.
// The bytes 00 12 00 00 give 0x1200, which is 4608.
uint32_t Word(const TBytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Half(const TBytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Only standard output is returned. A command that could not be started looks the same as one that
// printed nothing, and the exit status is dropped.
std::string RunCommand(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe.get()))
        out += buffer.data();
    return out;
}

bool Contains(const TBytes& haystack, const TBytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

TBytes Ascii(const std::string& text) { return TBytes(text.begin(), text.end()); }

// Right for ASCII only, where a UTF-16LE unit is the character and a zero byte. No terminator is
// added, so a text is also found inside a longer one.
TBytes Utf16(const std::string& text)
{
    TBytes bytes;
    for (const char c : text)
    {
        bytes.push_back(uint8_t(c));
        bytes.push_back(0);
    }
    return bytes;
}

// The section header of `name` in the image (the tests' own walk).
size_t SectionEntry(const TBytes& image, const char* name)
{
    // The word at 0x3C is the offset of the PE signature. The section table comes after the 4-byte
    // signature, the 20-byte file header and the optional header, whose size stands at pe + 20;
    // each entry takes 40 bytes.
    const size_t pe = Word(image, 0x3C);
    const size_t table = pe + 24 + Half(image, pe + 20);
    for (size_t i = 0; i < Half(image, pe + 6); ++i)
        if (std::string(reinterpret_cast<const char*>(&image[table + 40 * i])).substr(0, 8) == name)
            return table + 40 * i;
    // Zero can stand for "not found" because the DOS header lies there, never a section entry.
    return 0;
}

TEST(SaveStubTest, TheDecisionTellsASavedGameOnlyByADataStartInsideTheFile)
{
    struct SCase
    {
        const char* m_pWhat;
        int m_iOpened;
        uint32_t m_uStart;
        uint32_t m_uSize;
        int m_iSeekOk;
        EStubAnswer m_eAnswer;
    };
    // Neighbouring rows sit on both sides of a limit. A start must be above 1024, and at least 8
    // bytes must follow it: 9000 - 8992 = 8 passes, 9000 - 8993 = 7 does not. The last row repeats
    // an accepted start and size, so the failed seek alone changes the answer.
    const SCase cases[] = {
        {"its own file not opened", 0, 0, 0, 0, STUB_SAY_SAVEGAME},
        {"the shipped stub", 1, 0, 4608, 1, STUB_SAY_NOT_SAVEGAME},
        {"start 1024", 1, 1024, 9000, 1, STUB_SAY_NOT_SAVEGAME},
        {"start 1025 inside", 1, 1025, 9000, 1, STUB_SAY_SAVEGAME},
        {"start 1025 past the end", 1, 1025, 1025, 1, STUB_SAY_NOT_SAVEGAME},
        {"start leaving a container header", 1, 8992, 9000, 1, STUB_SAY_SAVEGAME},
        {"start leaving less than a header", 1, 8993, 9000, 1, STUB_SAY_NOT_SAVEGAME},
        {"a failed seek", 1, 1025, 9000, 0, STUB_SAY_NOTHING},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(StubDecide(c.m_iOpened, c.m_uStart, c.m_uSize, c.m_iSeekOk), c.m_eAnswer) << c.m_pWhat;
}

TEST(SaveStubTest, TheBuiltStubIsAThirtyTwoBitGuiProgramWithItsSectionAndTexts)
{
    const TBytes stub = ReadAll(KS_SAVE_STUB);
    ASSERT_GT(stub.size(), 1024u);
    const uint32_t section = FindPeSection(stub.data(), stub.size(), "qormap");
    ASSERT_NE(section, 0u);
    EXPECT_EQ(Word(stub, section), 0u) << "the shipped data start";

    // objdump, reading the same file, puts the section's data at the same place.
    const std::string headers = RunCommand(std::string(KS_MINGW_OBJDUMP) + " -h " + KS_SAVE_STUB);
    // In a row of objdump -h the name is followed by size, two addresses and file offset; the
    // second group takes the offset, in hexadecimal.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(headers, match,
                                  std::regex(R"(qormap\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+))")))
        << headers;
    EXPECT_EQ(std::stoul(match[2].str(), nullptr, 16), section);

    const size_t pe = Word(stub, 0x3C);
    EXPECT_EQ(Half(stub, pe + 4), 0x014C) << "a 32-bit program";
    EXPECT_EQ(Half(stub, pe + 24), 0x010B) << "a PE32 optional header";
    EXPECT_EQ(Half(stub, pe + 24 + 68), 2) << "the GUI subsystem";
    EXPECT_EQ(Word(stub, pe + 8), 0u) << "no time stamp";
    // In a section entry, offset 8 holds the size in memory and offset 16 the size in the file,
    // which is padded to whole blocks.
    const size_t entry = SectionEntry(stub, "qormap");
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(Word(stub, entry + 8), 5u) << "five bytes in memory";
    EXPECT_EQ(Word(stub, entry + 16), 512u) << "one file block";

    const std::string imports = RunCommand(std::string(KS_MINGW_OBJDUMP) + " -p " + KS_SAVE_STUB);
    std::vector<std::string> modules;
    const std::regex module(R"(DLL Name: (\S+))");
    for (std::sregex_iterator it(imports.begin(), imports.end(), module), end; it != end; ++it)
        modules.push_back((*it)[1].str());
    // The whole list is compared, order included, so one more imported DLL fails the test.
    EXPECT_EQ(modules, (std::vector<std::string>{"KERNEL32.dll", "USER32.dll"}));

    for (const char* text : {"This is a Vantorra savegame.", "This was supposed to be an Vantorra savegame, but it isn't!",
                             "Vantorra Savegame"})
        EXPECT_TRUE(Contains(stub, Ascii(text))) << text;
    for (const char* text : {"This is a Vantorra savegame", "1, 0, 0, 2", "1, 0, 0, 0", "map.dat", "Vantorra Savegame",
                             "Vornhall", "FileDescription", "OriginalFilename", "CompanyName"})
        EXPECT_TRUE(Contains(stub, Utf16(text))) << text;

    EXPECT_EQ(ReadAll(KS_SAVE_STUB_SECOND), stub) << "two builds give the same bytes";
}

TEST(SaveStubTest, ASavedGameIsTheBuiltStubWithTheContainerAtItsEnd)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ks-savestub-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stub path is shared by the whole process. It is put back before the first assertion,
    // since a failing ASSERT leaves the test at once.
    const std::string old = CSaveFile::GetStubPath();
    CSaveFile::SetStubPath(KS_SAVE_STUB);
    const std::string path = (folder / "game.exe").string();
    const TBytes payload = {4, 3, 2, 1};
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, false);
        file.WriteChunk(130, 0, uint32_t(payload.size()), payload.data());
        file.Close();
    }
    CSaveFile::SetStubPath(old);
    const TBytes stub = ReadAll(KS_SAVE_STUB);
    const TBytes saved = ReadAll(path);
    const uint32_t section = FindPeSection(stub.data(), stub.size(), "qormap");
    ASSERT_GT(saved.size(), stub.size());
    EXPECT_EQ(Word(saved, section), stub.size());
    // The start word is the one permitted difference: it is checked above, then zeroed in this
    // copy, so that any other changed byte shows up in the comparison.
    TBytes head(saved.begin(), saved.begin() + ptrdiff_t(stub.size()));
    for (size_t i = 0; i < 4; ++i)
        head[section + i] = 0;
    EXPECT_EQ(head, stub) << "the stub but for the four bytes";
    EXPECT_EQ(Word(saved, stub.size() + 4), 31u) << "the container at the stub's length";
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_READ, true);
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(130, 0, nullptr, &length);
    ASSERT_NE(data, nullptr);
    // The bytes are copied into a vector for the comparison before the chunk is released.
    EXPECT_EQ(TBytes(data, data + length), payload);
    file.ReleaseChunk(130, 0);
    file.Close();
    std::filesystem::remove_all(folder);
}
}  // namespace
