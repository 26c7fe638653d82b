#include "tools/chunktool/ChunkListing.h"

#include "BaseLib/MapFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
class ChunkListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strPath = (std::filesystem::temp_directory_path() / ("ks-chunklist-" + std::to_string(::getpid()) + ".map"))
                        .string();
        KZ::CMapFile file;
        file.Open(m_strPath, KZ::CMapFile::OPEN_WRITE, false);
        const std::string layer(4096, 'g');
        file.WriteChunk(201, 0, static_cast<uint32_t>(layer.size()), layer.data());
        file.WriteStringChunk(16, 3, "script");
        file.Close();
    }
    void TearDown() override { std::filesystem::remove(m_strPath); }

    int Run(std::string& out, std::string& err)
    {
        std::ostringstream o, e;
        const char* argv[] = {"kzchunk", m_strPath.c_str()};
        const int code = RunChunkTool(2, argv, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    std::string m_strPath;
};
}  // namespace

TEST_F(ChunkListingTest, ListsEveryChunk)
{
    const SChunkListing listing = ListContainer(m_strPath);
    ASSERT_EQ(listing.m_Chunks.size(), 2u);
    EXPECT_TRUE(listing.IsFileChecksumOk());
    EXPECT_EQ(listing.m_Chunks[0].m_uType, 201);
    EXPECT_EQ(listing.m_Chunks[0].m_uUnpackedLength, 4096u);
    EXPECT_EQ(listing.m_Chunks[1].m_uType, 16);
    EXPECT_EQ(listing.m_Chunks[1].m_uSubId, 3);
    EXPECT_EQ(listing.m_Chunks[1].m_uUnpackedLength, 7u);

    std::string out, err;
    EXPECT_EQ(Run(out, err), 0);
    EXPECT_NE(out.find("2 chunks"), std::string::npos) << out;
    EXPECT_NE(out.find("    16       3"), std::string::npos) << out;
    EXPECT_EQ(out.find("BAD"), std::string::npos) << out;
}

TEST_F(ChunkListingTest, ReportsDamage)
{
    {
        std::fstream f(m_strPath, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8 + 24 + 1);
        f.put('\x5a');
    }
    std::string out, err;
    EXPECT_EQ(Run(out, err), 2);
    EXPECT_NE(out.find("BAD"), std::string::npos) << out;

    std::ofstream(m_strPath, std::ios::binary | std::ios::trunc) << "not a container";
    EXPECT_EQ(Run(out, err), 2);
    EXPECT_NE(err.find("not a chunk container"), std::string::npos) << err;

    const char* argv[] = {"kzchunk"};
    std::ostringstream o, e;
    EXPECT_EQ(RunChunkTool(1, argv, o, e), 1);
}
