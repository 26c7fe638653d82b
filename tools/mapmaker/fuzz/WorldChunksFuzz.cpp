// Feeds arbitrary landscape and object chunk payloads to the world builder
// and then changes cells as the input says: a bad size or a short chunk
// must be refused, anything else must build and update without faults.
//
// Input: byte 0 selects the map size (its low bits modulo 9, times 16, so
// one choice is invalid), then both chunks' bytes interleaved per cell
// (4 landscape, 4 object), then pairs of (operation, x, y) bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "Pathing/TilingReport.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"

namespace
{
int IgnoreReport(const char*, int, const char*)
{
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SetTilingReportHandler(&IgnoreReport);
    const int side = data[0] % 9 * 16;  // 0..128, 0 is refused
    const size_t cells = size_t(side) * size_t(side);
    std::vector<uint8_t> landscape(cells * 4, 16);
    std::vector<uint8_t> objects(cells * 4, 0);
    size_t pos = 1;
    for (size_t i = 0; i < cells && pos + 8 <= size; ++i, pos += 8)
    {
        for (int k = 0; k < 4; ++k)
        {
            landscape[i * 4 + size_t(k)] = data[pos + size_t(k)];
            objects[i * 4 + size_t(k)] = data[pos + 4 + size_t(k)];
        }
    }
    // With bit 7 of byte 0 the chunks are only as long as the input gave
    // them, and a short one must be refused; otherwise missing cells are
    // plain grass.
    const size_t landBytes = (data[0] & 0x80) ? (pos - 1) / 2 : cells * 4;
    try
    {
        CGameWorld::Create(SWorldMap::FromChunks(side, landscape.data(), landBytes, objects.data(), objects.size()).WithData(WORLD_DATA_NONE));
    }
    catch (const CKZInvalidMapException&)
    {
        CGameWorld::Destroy();
        return 0;
    }
    for (; pos + 3 <= size; pos += 3)
    {
        const int x = data[pos + 1] % side;
        const int y = data[pos + 2] % side;
        switch (data[pos] % 6)
        {
        case 0: g_Tiling.BlockCell(x, y); break;
        case 1: g_Tiling.UnblockCell(x, y); break;
        case 2: g_Tiling.BlockWaterCell(x, y); break;
        case 3: g_Tiling.UnblockWaterCell(x, y); break;
        case 4: g_Tiling.SetCellOwner(x, y, data[pos] >> 4); break;
        default: g_Tiling.Tick(); break;
        }
    }
    CGameWorld::Destroy();
    return 0;
}
