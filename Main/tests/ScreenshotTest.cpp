// Screenshots as JPEG files: the picture decodes to the frame, names fill
// the lowest free numbers, and a folder that takes no file gets none.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Main/Screenshot.h"
#include "platform/Lumenforge/FrameBuffer.h"

namespace
{
namespace fs = std::filesystem;

// Red grows with x and green with y while blue stays at 0x60. At width 64 the last column gets 63
// * 255 / 64 = 251, so a channel never overflows into its neighbour.
CFrameBuffer Pattern(int width, int height)
{
    // Smooth fields of colour, as a landscape has, which JPEG keeps well.
    CFrameBuffer frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.PutPixel(x, y, uint32_t((x * 255 / width) << 16 | (y * 255 / height) << 8 | 0x60));
    return frame;
}

// Decodes in memory with libjpeg. Its standard error manager exits the process on a fatal error,
// so broken data ends the whole test program instead of failing one expectation.
CFrameBuffer Decode(const std::vector<uint8_t>& bytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // Set before the decompressor is created, because creation already reports its errors through
    // it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Must stand between these two calls: reading the header resets the output colour space to a
    // default, and starting fixes it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    CFrameBuffer frame(int(info.output_width), int(info.output_height));
    std::vector<JSAMPLE> row(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height)
    {
        // Taken before the read, which advances output_scanline.
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < frame.GetWidth(); ++x)
            frame.PutPixel(x, y, uint32_t(row[size_t(x) * 3]) << 16 | uint32_t(row[size_t(x) * 3 + 1]) << 8 |
                                     row[size_t(x) * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return frame;
}

struct CFolder
{
    fs::path m_Path;
    CFolder()
    {
        // A writable array, since mkdtemp puts the final name over the X characters in place.
        char name[] = "/tmp/ks-shot-XXXXXX";
        m_Path = mkdtemp(name);
    }
    ~CFolder() { fs::remove_all(m_Path); }
};

TEST(Screenshot, TheJpegDecodesToTheFrameWithinAFewSteps)
{
    // 64 fills whole 8-pixel blocks; 801 and the height of 33 each leave one pixel over, so partly
    // filled edge blocks are checked too.
    for (const int width : {64, 801})
    {
        const CFrameBuffer frame = Pattern(width, 33);
        const CFrameBuffer decoded = Decode(Screenshot::EncodeJpeg(frame, 100));
        ASSERT_EQ(decoded.GetWidth(), width);
        ASSERT_EQ(decoded.GetHeight(), 33);
        int worst = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < width; ++x)
                for (const int shift : {0, 8, 16})
                {
                    const int a = int(frame.GetPixel(x, y) >> shift & 0xFF);
                    const int b = int(decoded.GetPixel(x, y) >> shift & 0xFF);
                    worst = std::max(worst, std::abs(a - b));
                }
        // JPEG is lossy even at quality 100, so each channel may be off by up to 8 of 255.
        EXPECT_LE(worst, 8) << width;
    }
    // A lower quality is a smaller file.
    const CFrameBuffer frame = Pattern(200, 100);
    EXPECT_LT(Screenshot::EncodeJpeg(frame, 10).size(), Screenshot::EncodeJpeg(frame, 100).size());
    EXPECT_TRUE(Screenshot::EncodeJpeg(CFrameBuffer(), 100).empty());
}

TEST(Screenshot, NamesFillTheLowestFreeNumbers)
{
    CFolder folder;
    const std::string format = (folder.m_Path / "Grab/snap%06i.jpg").string();
    const CFrameBuffer frame = Pattern(16, 16);
    EXPECT_EQ(Screenshot::Save(frame, format, 90), (folder.m_Path / "Grab/snap000000.jpg").string());
    EXPECT_EQ(Screenshot::Save(frame, format, 90), (folder.m_Path / "Grab/snap000001.jpg").string());
    // Number 0 is free again while 1 is taken, so the next two saves get 0 and then 2.
    fs::remove(folder.m_Path / "Grab/snap000000.jpg");
    EXPECT_EQ(Screenshot::Save(frame, format, 90), (folder.m_Path / "Grab/snap000000.jpg").string());
    EXPECT_EQ(Screenshot::Save(frame, format, 90), (folder.m_Path / "Grab/snap000002.jpg").string());
}

TEST(Screenshot, AFolderThatTakesNoFileGetsNoneAndTheSearchEnds)
{
    CFolder folder;
    // With a regular file named Grab, no number can succeed, so Save has to give up and return an
    // empty name.
    std::ofstream(folder.m_Path / "Grab") << "a file in the folder's place";
    const std::string format = (folder.m_Path / "Grab/snap%06i.jpg").string();
    EXPECT_EQ(Screenshot::Save(Pattern(8, 8), format, 90), "");
    EXPECT_TRUE(fs::is_regular_file(folder.m_Path / "Grab"));
}
}  // namespace
