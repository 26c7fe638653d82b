// Opens arbitrary bytes as a chunk container and loads every chunk it
// lists, the way the game loads a map file or a saved game. Damage must
// end in CKZInvalidMapException (or a file error), never in a crash.

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "libs/support/VHFileException.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// The container file of one fuzzing process, removed when it exits.
struct STempFile
{
    std::string m_strPath = "/tmp/ks-fuzz-mapfile-" + std::to_string(::getpid()) + ".map";
    ~STempFile() { std::remove(m_strPath.c_str()); }
};

void LoadEverything(const std::string& path, bool verify)
{
    KZ::CMapFile file;
    try
    {
        file.Open(path, KZ::CMapFile::OPEN_READ, verify);
        for (const KZ::SChunkInfo& chunk : file.ListChunks())
        {
            uint32_t count = 0, length = 0;
            const uint8_t* data = file.LoadChunk(chunk.m_uType, chunk.m_uSubId, &count, &length);
            if (data && data[length] != 0)
                __builtin_trap();  // every loaded chunk ends in a zero byte
        }
        file.LoadChunk(0xFFFF, 0xFFFF, nullptr, nullptr);
    }
    catch (const CKZInvalidMapException&)
    {
    }
    catch (const CVHFileException&)
    {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const STempFile temp;
    const std::string& path = temp.m_strPath;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    LoadEverything(path, false);
    LoadEverything(path, true);
    return 0;
}
