/*
 * Writes one frame as a bitmap under the first free numbered name in the folder. Save draws names
 * from the counter until a file can be created, encodes the frame, writes it and keeps the path.
 * The first failure turns grabbing off, and later calls return false at once.
 */
#include "Main/FrameGrab.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "libs/support/Tallowkit.h"
#include "platform/Lumenforge/FrameBuffer.h"
#include "platform/Lumenforge/FrameImage.h"

namespace
{
// A name search ends at this many names in use: a folder that full is
// a failure, not a reason to search for ever.
constexpr uint32_t MAX_NAMES_TRIED = 1000000;
}  // namespace

std::string CFrameGrab::NameOf(uint32_t counter)
{
    // Six digits are a minimum: counter 1000000 gives frame1000000.bmp, and even a ten-digit
    // counter fits the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.bmp", counter);
    return name;
}

bool CFrameGrab::Save(const CFrameBuffer& frame)
{
    if (!m_bOn)
        return false;
    auto fail = [this](const std::string& what) {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Frame grab: %s; grabbing is off", what.c_str());
        m_bOn = false;
        return false;
    };
    std::error_code problem;
    std::filesystem::create_directories(m_Folder, problem);
    if (frame.GetWidth() <= 0 || frame.GetHeight() <= 0)
        return fail("no frame to grab");
    for (uint32_t tried = 0; tried < MAX_NAMES_TRIED; ++tried)
    {
        // The counter moves on before the attempt, so neither a taken name nor a failed one is
        // tried again.
        const std::string path = (std::filesystem::path(m_Folder) / NameOf(m_uCounter++)).string();
        // "x": made only when it does not exist yet.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file)
        {
            if (errno == EEXIST)
                continue;
            return fail("cannot create " + path + ": " + std::strerror(errno));
        }
        const std::vector<uint8_t> bmp = FrameImage::EncodeBmp555(frame);
        const bool written = std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
        // The file is closed even after a short write, and buffered bytes may fail only at the
        // close.
        if (std::fclose(file) != 0 || !written)
        {
            std::remove(path.c_str());
            return fail("cannot write " + path);
        }
        m_LastPath = path;
        return true;
    }
    return fail("every name is taken in " + m_Folder);
}
