// Feeds arbitrary bytes to the international trader's chunk load, as a
// saved game hands it its trade table: it must load or refuse the bytes
// with the invalid-map exception, never read past them; what loaded must
// store again and load back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "Units/Building/InternationalTrader.h"

namespace
{
constexpr int PLAYERS = 2;

std::vector<uint8_t> Stored()
{
    CInternationalTrader trader;
    uint32_t size = 0;
    const auto bytes = SaveChunkObjectToMemory(trader, size);
    return {bytes.get(), bytes.get() + size};
}

void LoadFresh(const uint8_t* data, size_t size)
{
    CInternationalTrader::Reset(PLAYERS);
    CInternationalTrader trader;
    LoadChunkObjectFromMemory(data, uint32_t(size), trader);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        LoadFresh(data, size);
    }
    catch (const CKZInvalidMapException&)
    {
        return 0;
    }
    const std::vector<uint8_t> stored = Stored();
    LoadFresh(stored.data(), stored.size());
    if (Stored() != stored)
        std::abort();
    return 0;
}
