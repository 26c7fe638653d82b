// Arbitrary bytes split into a sample index and sample data: the manager
// loads them, and every sample it keeps lies whole inside the data, so
// playing every id on the recording library reads nothing past it.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "BaseLib/ConfigManager.h"
#include "Main/SoundManager.h"
#include "platform/Chimecraft/HeadlessChimecraft.h"

namespace
{
void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One folder for the run, removed when the run ends.
    static const struct SFolder
    {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ks-fuzz-snd-" + std::to_string(::getpid()));
        SFolder() { std::filesystem::create_directories(path); }
        ~SFolder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } s_Folder;
    const std::filesystem::path& folder = s_Folder.path;
    // The first two bytes say how much of the rest is the index.
    if (size < 2)
        return 0;
    const size_t split = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    WriteFile(folder / "0.sil", data + 2, split);
    WriteFile(folder / "0.snd", data + 2 + split, size - 2 - split);

    CHeadlessChimecraft library;
    g_pChimecraft = &library;
    CConfigManager config;
    {
        CSoundManager manager;
        if (manager.OpenSoundFiles(config, (folder / "0.sil").string(), (folder / "0.snd").string()))
        {
            for (int sample = 0; sample < CSoundManager::SAMPLE_COUNT; ++sample)
                if (const uint8_t* p = manager.GetSample(sample))
                {
                    // The header and the image both lie inside the data.
                    volatile uint8_t last = p[CSoundManager::SAMPLE_HEADER_BYTES - 1];
                    const uint32_t length = Word(p + 4);
                    if (length > 0)
                        last = p[CSoundManager::SAMPLE_HEADER_BYTES + length - 1];
                    (void)last;
                }
            for (int id = -1; id <= CSoundManager::SOUND_COUNT; ++id)
                if (const int handle = manager.PlaySound(id))
                {
                    const CHeadlessChimecraft::SSample* sample = library.FindSample(handle);
                    if (sample == nullptr || sample->m_pData == nullptr)
                        std::abort();
                    volatile uint8_t last = sample->m_uLength ? sample->m_pData[sample->m_uLength - 1] : 0;
                    (void)last;
                }
        }
    }
    g_pChimecraft = nullptr;
    return 0;
}
