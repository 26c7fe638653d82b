#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/SaveFile.h"
#include "libs/support/VHFileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "SyntheticPe.h"

namespace
{
using TBytes = std::vector<uint8_t>;

TBytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const TBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t Word(const TBytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

class SaveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("ks-savefile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        m_OldStub = CSaveFile::GetStubPath();
        m_Stub = StubLikePe().Build();
        for (size_t i = 4096; i < m_Stub.size(); ++i)
            m_Stub[i] = uint8_t(i * 7);
        // The section's first four bytes are zero in a shipped stub.
        for (size_t i = 2560; i < 2564; ++i)
            m_Stub[i] = 0;
        UseStub(m_Stub);
    }
    void TearDown() override
    {
        CSaveFile::SetStubPath(m_OldStub);
        std::filesystem::remove_all(m_Folder);
    }
    void UseStub(const TBytes& stub)
    {
        WriteAll(Path("map.dat"), stub);
        CSaveFile::SetStubPath(Path("map.dat"));
    }
    std::string Path(const char* name) const { return (m_Folder / name).string(); }

    // A saved game with one chunk of the given bytes.
    void Save(const std::string& path, const TBytes& payload)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, false);
        file.WriteChunk(130, 0, uint32_t(payload.size()), payload.data());
        file.Close();
    }
    static TBytes Load(const std::string& path)
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(130, 0, nullptr, &length);
        TBytes bytes = data ? TBytes(data, data + length) : TBytes();
        file.ReleaseChunk(130, 0);
        file.Close();
        return bytes;
    }

    std::filesystem::path m_Folder;
    std::string m_OldStub;
    TBytes m_Stub;
};

TEST_F(SaveFileTest, ASavedGameIsTheStubWithItsLengthInTheSectionAndTheContainerBehind)
{
    const TBytes payload = {1, 2, 3, 4, 5, 6, 7};
    Save(Path("game.exe"), payload);
    const TBytes file = ReadAll(Path("game.exe"));
    ASSERT_GT(file.size(), 6656u + 8u);
    EXPECT_EQ(Word(file, 2560), 6656u);
    for (size_t i = 0; i < 6656; ++i)
    {
        if (i < 2560 || i >= 2564)
        {
            ASSERT_EQ(file[i], m_Stub[i]) << "at " << i;
        }
    }
    EXPECT_EQ(Word(file, 6656 + 4), 31u) << "the container's file type at the stub's end";
    EXPECT_EQ(Load(Path("game.exe")), payload);
}

TEST_F(SaveFileTest, APlainContainerIsReadFromItsFirstByte)
{
    const TBytes payload = {9, 8, 7};
    KZ::CMapFile file;
    file.Open(Path("plain.map"), KZ::CMapFile::OPEN_WRITE, false);
    file.WriteChunk(130, 0, uint32_t(payload.size()), payload.data());
    file.Close();
    EXPECT_EQ(Word(ReadAll(Path("plain.map")), 4), 31u);
    EXPECT_EQ(Load(Path("plain.map")), payload);
}

TEST_F(SaveFileTest, AStoredStartOutsideTheFileIsDamage)
{
    Save(Path("game.exe"), {1, 2, 3});
    const TBytes good = ReadAll(Path("game.exe"));
    struct SCase
    {
        uint32_t m_uStart;
        bool m_bLoads;
    };
    const SCase cases[] = {
        {2563, false},                           // inside the section's own four bytes
        {2564, false},                           // loads no container: the type check fails
        {uint32_t(good.size()) - 8, false},      // room for a header only
        {uint32_t(good.size()) - 7, false},      // less than a header left
        {uint32_t(good.size()) + 100, false},    // past the end
        {6656, true},
    };
    for (const SCase& c : cases)
    {
        TBytes damaged = good;
        SSyntheticPe::Put32(damaged, 2560, c.m_uStart);
        WriteAll(Path("damaged.exe"), damaged);
        if (c.m_bLoads)
        {
            EXPECT_EQ(Load(Path("damaged.exe")), TBytes({1, 2, 3})) << c.m_uStart;
        }
        else
        {
            EXPECT_THROW(Load(Path("damaged.exe")), CKZInvalidMapException) << c.m_uStart;
        }
    }
    // A file cut inside the stub has no container at all.
    WriteAll(Path("cut.exe"), TBytes(good.begin(), good.begin() + 3000));
    EXPECT_THROW(Load(Path("cut.exe")), CKZInvalidMapException);
}

TEST_F(SaveFileTest, AStubWithoutAUsableSectionFailsTheSaveAndLeavesNoFile)
{
    SSyntheticPe noSection = StubLikePe();
    noSection.m_Sections[2].m_Name = "other";
    SSyntheticPe tooShort = StubLikePe();
    tooShort.m_Sections[2].m_uRawSize = 3;
    for (const SSyntheticPe& pe : {noSection, tooShort})
    {
        UseStub(pe.Build());
        EXPECT_THROW(Save(Path("refused.exe"), {1}), CVHFileException);
        EXPECT_FALSE(std::filesystem::exists(Path("refused.exe")));
    }
    CSaveFile::SetStubPath(Path("missing.dat"));
    EXPECT_THROW(Save(Path("refused.exe"), {1}), CVHFileException);
    EXPECT_FALSE(std::filesystem::exists(Path("refused.exe")));
}
}  // namespace
