/*
 * Encodes a frame as JPEG in memory and stores it under a numbered name that no file has yet. Save
 * runs EncodeJpeg first, so a frame that cannot be encoded creates neither folder nor file. It
 * then asks NameFor for one name after another until a file can be created. Errors inside libjpeg
 * come back to EncodeJpeg by a long jump and show as an empty result, which Save traces like its
 * other failures.
 */
#include "Main/Screenshot.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <jpeglib.h>

#include "libs/support/Tallowkit.h"
#include "platform/Lumenforge/FrameBuffer.h"

namespace
{
// Far more names than a folder of screenshots holds: beyond them the
// search is a failure, not an endless loop.
constexpr int MAX_NAMES_TRIED = 1000000;

// The format must hold exactly one conversion for an int: the default with 12 gives
// Grab/snap000012.jpg. A name that does not fit the array comes back empty rather than cut short.
std::string NameFor(const std::string& format, int n)
{
    char name[1024];
    const int length = std::snprintf(name, sizeof name, format.c_str(), n);
    return length > 0 && size_t(length) < sizeof name ? name : "";
}
}  // namespace

namespace
{
// libjpeg's default error handler ends the process; ours jumps back to the
// encoder, over libjpeg's own frames only.
struct SJpegErrors
{
    // Has to stay the first member: libjpeg hands back a pointer to this part, and JumpBack casts
    // it to the whole struct.
    jpeg_error_mgr m_Manager;
    std::jmp_buf m_Return;
};

// libjpeg expects error_exit not to return. The jump is valid only while the EncodeJpeg call that
// set m_Return is still running.
void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<SJpegErrors*>(info->err)->m_Return, 1);
}
}  // namespace

std::vector<uint8_t> Screenshot::EncodeJpeg(const CFrameBuffer& frame, int quality)
{
    if (frame.GetWidth() <= 0 || frame.GetHeight() <= 0)
        return {};
    // Zeroed, so that the destroy call below finds nothing to release if creation itself fails.
    jpeg_compress_struct info{};
    SJpegErrors errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report an
    // error.
    info.err = jpeg_std_error(&errors.m_Manager);
    errors.m_Manager.error_exit = JumpBack;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Created before setjmp, like the result, so a jump back skips no destructor.
    std::vector<JSAMPLE> row(size_t(frame.GetWidth()) * 3);
    std::vector<uint8_t> bytes;
    if (setjmp(errors.m_Return) == 0)
    {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = JDIMENSION(frame.GetWidth());
        info.image_height = JDIMENSION(frame.GetHeight());
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
        while (info.next_scanline < info.image_height)
        {
            const uint32_t* pixels = frame.GetRow(int(info.next_scanline));
            for (int x = 0; x < frame.GetWidth(); ++x)
            {
                // A pixel holds red, green and blue from bit 16 down; 0xFF8000 becomes the bytes
                // 255, 128, 0. The top byte is dropped.
                row[size_t(x) * 3] = JSAMPLE(pixels[x] >> 16 & 0xFF);
                row[size_t(x) * 3 + 1] = JSAMPLE(pixels[x] >> 8 & 0xFF);
                row[size_t(x) * 3 + 2] = JSAMPLE(pixels[x] & 0xFF);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        bytes.assign(buffer, buffer + size);
    }
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string Screenshot::Save(const CFrameBuffer& frame, const std::string& format, int quality)
{
    const std::string pattern = format.empty() ? DEFAULT_FORMAT : format;
    auto fail = [](const std::string& what) {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Screenshot: %s", what.c_str());
        return std::string();
    };
    const std::vector<uint8_t> jpeg = EncodeJpeg(frame, quality);
    if (jpeg.empty())
        return fail("no picture to save");
    for (int n = 0; n < MAX_NAMES_TRIED; ++n)
    {
        const std::string path = NameFor(pattern, n);
        if (path.empty())
            return fail("no name from \"" + pattern + "\"");
        // The error can be ignored, because a folder that is still missing makes the fopen below
        // fail with its own reason.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        // The "x" makes creation fail if the file exists, so an earlier picture is never
        // overwritten, even when another process takes the name in the same moment.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file)
        {
            if (errno == EEXIST)
                continue;
            return fail("cannot create " + path + ": " + std::strerror(errno));
        }
        const bool written = std::fwrite(jpeg.data(), 1, jpeg.size(), file) == jpeg.size();
        // Closing comes first in the condition, so it happens after a short write too; buffered
        // bytes may fail only there. The partial file is then removed.
        if (std::fclose(file) != 0 || !written)
        {
            std::remove(path.c_str());
            return fail("cannot write " + path);
        }
        return path;
    }
    return fail("every name of \"" + pattern + "\" is taken");
}
