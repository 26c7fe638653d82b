/*
 * Checks the configuration checksum against small files written to disk: the CRC of one file, the
 * list of files that count, and the sum over that list. Each test starts with an empty Config and
 * GameData, writes its files through the fixture and then asks for the sums. The path cache is
 * shared by the whole process, so it is cleared around each test and after each change on disk.
 */
#include "logic/ConfigChecksum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BaseLib/HostPath.h"
#include "platform/os/tests/TempFolder.h"

namespace
{
class ConfigChecksumTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories("Config");
        std::filesystem::create_directories("GameData");
        ClearGamePathCache();
    }
    void TearDown() override { ClearGamePathCache(); }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
        // Lookups made before this write must not answer for the file that now exists.
        ClearGamePathCache();
    }
    // A full installation of small files, each with its own text.
    static void WriteAll()
    {
        for (const char* name : {"Config/Animals.cfg", "Config/MainConfig.cfg", "Config/Network.cfg", "Config/Transport.cfg",
                                 "GameData/settlerValues.xml", "GameData/JobInfo.xml", "GameData/BuildingInfo.xml",
                                 "GameData/ObjectInfo.xml", "GameData/VehicleInfo.xml"})
            Write(name, std::string("<data of ") + name + ">\n");
    }

    // Built before SetUp runs and destroyed after TearDown, so it outlives every relative path a
    // test uses.
    CTempFolder m_Folder;
};

TEST_F(ConfigChecksumTest, AFileSumIsItsCrcWithTheBytesExchanged)
{
    Write("Config/Nine.cfg", "123456789");
    // The CRC-16 of these nine digits is 0xBB3D; with its two bytes exchanged it is 0x3DBB.
    EXPECT_EQ(CalcFileCrc("Config\\Nine.cfg", false), 0x3DBBu);
    EXPECT_EQ(CalcFileCrc("config\\NINE.CFG", false), 0x3DBBu);
    // A missing file and an empty one both give 0, so neither moves a sum.
    EXPECT_EQ(CalcFileCrc("Config\\Missing.cfg", false), 0u);
    Write("Config/Empty.cfg", "");
    EXPECT_EQ(CalcFileCrc("Config\\Empty.cfg", false), 0u);
}

TEST_F(ConfigChecksumTest, TheSumCoversTheJoinFilesTheGameDataAndTheLogicsConfigFiles)
{
    WriteAll();
    // Sections of the logic make a loaded file count; others do not.
    Write("Config/Magic.cfg", "; the priests\n  [Magic]\nDefaultSpellRange=10\n");
    Write("Config/Video.cfg", "[Magic]\n");  // not among the files the game loads
    // Neither a key called Magic nor a section that merely begins with Logic makes the file count.
    Write("Config/Web.cfg", "[WEB]\nMagic=1\n[Logicless]\n");
    // The first section does not count, the second does: one is enough.
    Write("Config/SoundFX.cfg", "[SOUND]\n[FoundationCart]\nAmountOfBoards=4\n");
    Write("Config/Transport.cfg", "[TransportPriority]\n[Logic]\nMaxTowerDoorHealth=50\n");  // counted once
    // The comparison is exact in order and spelling: SoundFX comes before Magic although it was
    // written later.
    const std::vector<std::string> expected = {
        "Config\\Animals.cfg",        "Config\\Mainconfig.cfg",  "Config\\Network.cfg",       "Config\\Transport.cfg",
        "GameData\\settlerValues.xml", "GameData\\JobInfo.xml",  "GameData\\BuildingInfo.xml", "GameData\\ObjectInfo.xml",
        "GameData\\VehicleInfo.xml",   "Config\\SoundFX.cfg",    "Config\\Magic.cfg"};
    EXPECT_EQ(GetConfigChecksumFiles(), expected);
    uint32_t sum = 0;
    for (const std::string& file : expected)
        sum += CalcFileCrc(file.c_str(), true);
    EXPECT_EQ(CalcConfigChecksum(), sum);
}

TEST_F(ConfigChecksumTest, OneChangedValueChangesTheSum)
{
    WriteAll();
    Write("GameData/settlerValues.xml", "<settler id=\"SETTLER_SWORDSMAN_01\"><damage>10</damage></settler>");
    Write("Config/Magic.cfg", "[Magic]\nBloodlustDmgIncrease256=256\n");
    const uint32_t before = CalcConfigChecksum();
    // Same length as before, so only the content can tell the two apart.
    Write("GameData/settlerValues.xml", "<settler id=\"SETTLER_SWORDSMAN_01\"><damage>11</damage></settler>");
    const uint32_t afterData = CalcConfigChecksum();
    EXPECT_NE(afterData, before);
    Write("Config/Magic.cfg", "[Magic]\nBloodlustDmgIncrease256=255\n");
    // Compared with the sum after the first change, so the difference comes from Magic.cfg alone.
    EXPECT_NE(CalcConfigChecksum(), afterData);
}

TEST_F(ConfigChecksumTest, AMissingFileAddsNothing)
{
    WriteAll();
    const uint32_t full = CalcConfigChecksum();
    const uint32_t transport = CalcFileCrc("Config\\Transport.cfg", true);
    // With a sum of 0 the removal could not be seen.
    ASSERT_NE(transport, 0u);
    std::filesystem::remove("Config/Transport.cfg");
    ClearGamePathCache();
    // A game of this process may have mounted the installation's archive,
    // which the file layer reads after the disk: what it holds counts.
    const uint32_t archived = CalcFileCrc("Config\\Transport.cfg", true);
    EXPECT_NE(archived, transport);
    // Unsigned arithmetic wraps, so this holds even if the total overflows; with nothing archived
    // it is full less transport.
    EXPECT_EQ(CalcConfigChecksum(), full - transport + archived);
}
}  // namespace
