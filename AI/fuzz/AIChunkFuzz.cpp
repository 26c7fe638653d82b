// Feeds arbitrary bytes to the computer players' readers: the first byte
// picks the chunk (even) or the outbox of their continuation part (odd).
// The chunk must load or throw CKZInvalidMapException; a refused one leaves
// no computer player, a loaded one stores and loads again to the same
// bytes. The outbox must load or say no, leaving nothing held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "AI/AIMain.h"
#include "AI/AIResourceMap.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "logic/ComputerPlayerCommands.h"
#include "logic/TeamTable.h"

namespace
{
std::vector<uint8_t> Store(const CAIMain& ai)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    ai.Save(chunk);
    chunk.BeginWrite(true);
    ai.Save(chunk);
    return std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetPosition());
}

void Load(CAIMain& ai, std::span<const uint8_t> bytes)
{
    CKZMemChunk chunk;
    chunk.BeginRead(bytes.data(), uint32_t(bytes.size()));
    ai.Load(chunk);
}

void FuzzChunk(std::span<const uint8_t> bytes)
{
    static CConfigManager s_Config;
    static CAIResourceMap s_Map;
    static CAIMain s_AI(s_Map, s_Config);
    // A game of eight players: the chunk may name any of them.
    g_TeamTable.m_iHighestPlayer = 8;
    s_AI.Init();
    try
    {
        Load(s_AI, bytes);
    }
    catch (const CKZInvalidMapException&)
    {
        if (s_AI.GetActiveMask() != 0)
            std::abort();
        return;
    }
    const std::vector<uint8_t> stored = Store(s_AI);
    Load(s_AI, stored);
    if (Store(s_AI) != stored)
        std::abort();
}

void FuzzOutbox(std::span<const uint8_t> bytes)
{
    CComputerPlayerCommands outbox;
    if (!outbox.Load(bytes))
    {
        if (outbox.GetHeldCount() != 0)
            std::abort();
        return;
    }
    std::vector<uint8_t> stored;
    outbox.Store(stored);
    CComputerPlayerCommands again;
    if (!again.Load(stored))
        std::abort();
    std::vector<uint8_t> storedAgain;
    again.Store(storedAgain);
    if (storedAgain != stored)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        FuzzChunk(bytes);
    else
        FuzzOutbox(bytes);
    return 0;
}
