// Arbitrary graphics-set files through the loader and every look-up: the
// input holds seven files (graphics data, frame, direction, animation and
// group tables, palette, palette index), each after a 16-bit length. No
// look-up may read outside a file or return a frame count below 1.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Main/Gfx/GfxManager.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
const std::filesystem::path& Folder()
{
    static const std::filesystem::path s_Folder =
        std::filesystem::temp_directory_path() / ("ks-gfx-fuzz-" + std::to_string(::getpid()));
    return s_Folder;
}

// The set's files live only while one input runs: the fuzzer may end the
// process without running static destructors.
struct SInputFolder
{
    SInputFolder() { std::filesystem::create_directories(Folder()); }
    ~SInputFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHeadlessLumenforge s_Lumenforge;
    g_pLumenforge = &s_Lumenforge;
    if (size < 1)
        return 0;
    const SInputFolder folder;
    // Bit 0: a building set or an animal set; bit 1: mapped.
    const int set = data[0] & 1 ? 10 : 8;
    const bool mapped = (data[0] & 2) != 0;
    static const char* const EXTENSIONS[] = {".gfx", ".sil", ".dil", ".jil", ".gil", ".p16", ".pi2"};
    size_t at = 1;
    for (const char* extension : EXTENSIONS)
    {
        size_t length = 0;
        if (at + 2 <= size)
        {
            length = size_t(data[at]) | size_t(data[at + 1]) << 8;
            at += 2;
        }
        length = std::min(length, size - std::min(at, size));
        std::ofstream out(Folder() / (std::to_string(set) + extension), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + std::min(at, size)), std::streamsize(length));
        at += length;
    }

    CGfxManager manager(false, Folder().string() + "/");
    manager.LoadFileSet(set, set == 10 ? 1 : 5, mapped, CGfxManager::NO_HEADER_CHECK);
    for (int a = -1; a < 40; ++a)
        for (int d = -1; d < 8; ++d)
            if (manager.GetFrameCount(set, a, d) < 1)
                std::abort();
    SScreenRect box;
    for (int type = -1; type < 20; ++type)
    {
        int first = 0, last = 0;
        manager.GetEntryRange(set, type, first, last);
        manager.GetAnimalSprite(type, type % 7, type % 5);
        manager.GetAnimalFirstSprite(type);
        SBuildingDrawRecord record;
        SAccessoryList accessories;
        for (size_t i = 0; i < 10; ++i)
        {
            accessories.m_aiEntry[i] = type * int(i) - 3;
            accessories.m_aiFrame[i] = type - int(i);
        }
        manager.GetBuildingSprites(record, 0, type, 1 | 2 | 8, &accessories);
        manager.GetObjectScreenBox(box, 8, 0, type);
        manager.GetBuildingFirstSprite(0, type);
    }
    manager.UnloadFileSet(-1);
    return 0;
}
