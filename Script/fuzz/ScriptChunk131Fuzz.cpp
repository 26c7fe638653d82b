// Chunk 131 as another machine's saved game may carry it: a load either
// refuses it whole or takes it, and what it took saves and loads again to
// the same bytes.
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "Script/GameScriptManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGameScriptManager scripts;
    scripts.Create();
    try
    {
        LoadChunkObjectFromMemory(data, uint32_t(size), static_cast<IKZChunkObject&>(scripts));
    }
    catch (const CKZInvalidMapException&)
    {
        if (scripts.GetScriptState() != CGameScriptManager::STATE_CREATED)
            std::abort();
        return 0;
    }
    uint32_t first = 0;
    const auto saved = SaveChunkObjectToMemory(static_cast<IKZChunkObject&>(scripts), first);
    CGameScriptManager again;
    again.Create();
    LoadChunkObjectFromMemory(saved.get(), first, static_cast<IKZChunkObject&>(again));
    uint32_t second = 0;
    const auto resaved = SaveChunkObjectToMemory(static_cast<IKZChunkObject&>(again), second);
    if (first != second || std::memcmp(saved.get(), resaved.get(), first) != 0)
        std::abort();
    return 0;
}
