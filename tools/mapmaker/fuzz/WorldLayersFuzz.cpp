// Writes arbitrary payloads as the chunks of a map file or a saved game (so
// that the container accepts them) and loads the world from them: layers
// 200 to 210 of a saved game, or the landscape and object chunks of a map
// file. Anything damaged must be refused with CKZInvalidMapException.
//
// Input: byte 0 selects the map size (low bits modulo 5, times 16; 0 is
// invalid) and, with bit 7, the map-file path; then records of one byte
// chunk choice, two bytes length (little-endian) and that many bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "WorldCore/GameType.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "Pathing/TilingReport.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"

namespace
{
const uint16_t CHUNKS[] = {200, 201, 202, 204, 205, 206, 207, 208, 209, 210, 13, 6};

int IgnoreReport(const char*, int, const char*)
{
    return 0;
}

// The container of one input, removed when the input is done.
struct SInputFile
{
    const std::string& path;
    ~SInputFile() { std::remove(path.c_str()); }
};

std::string FilePath()
{
    return (std::filesystem::temp_directory_path() / ("world_layers_fuzz_" + std::to_string(getpid()) + ".sav"))
        .string();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SetTilingReportHandler(&IgnoreReport);
    const int side = (data[0] & 0x7F) % 5 * 16;
    const bool mapFile = (data[0] & 0x80) != 0;
    static const std::string path = FilePath();
    const SInputFile input{path};
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
        size_t pos = 1;
        while (pos + 3 <= size)
        {
            const uint16_t type = CHUNKS[data[pos] % (sizeof CHUNKS / sizeof CHUNKS[0])];
            size_t length = size_t(data[pos + 1]) | size_t(data[pos + 2]) << 8;
            pos += 3;
            if (length > size - pos)
                length = size - pos;
            file.WriteChunk(type, 0, uint32_t(length), data + pos);
            pos += length;
        }
        file.Close();
    }
    CGameType description;
    description.m_iMapSize = side;
    g_pGameType = &description;
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
    try
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        if (mapFile)
            g_WorldManager.BuildFromMapFile(file, WorldChunk::LANDSCAPE);
        else
            g_WorldManager.LoadMap(file, side);
        file.Close();
    }
    catch (const CKZInvalidMapException&)
    {
    }
    CGameWorld::Destroy();
    g_pGameType = nullptr;
    return 0;
}
