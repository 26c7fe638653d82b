// Damages a sound chunk 143 at the places the input names (pairs of a
// 32-bit offset and a byte) and loads it: the reader must load it or throw
// CKZInvalidMapException, leave the effects as they were when it throws,
// and what it loads must survive drawing, cleanup, every lasting-effect
// operation and a second save.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "WorldObjects/Effects/Effects.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
std::vector<uint8_t> Save(CEffects& effects)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(effects, size);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

const std::vector<uint8_t>& Sound()
{
    static const std::vector<uint8_t> s_Bytes = [] {
        CEffects effects(256, 256);
        for (int i = 0; i < 40; ++i)
        {
            effects.CreateEffect(11 + i % 8, (i * 37) % 256, (i * 53) % 256);
            effects.CreateProjectile(i % 8, (i * 17) % 256, (i * 29) % 256, 100, 120, i % 3, 0.0f, 0.0f);
            effects.CreateSimpleEffect(64, 69, (i * 41) % 256, (i * 7) % 256, 0, 0, i % 2 == 0);
        }
        return Save(effects);
    }();
    return s_Bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHeadlessLumenforge s_Lumenforge;
    g_pLumenforge = &s_Lumenforge;
    s_Lumenforge.SetMapSize(256, 256);
    std::vector<uint8_t> bytes = Sound();
    for (size_t i = 0; i + 5 <= size; i += 5)
    {
        const uint32_t at = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 |
                            uint32_t(data[i + 3]) << 24;
        if (at == 0xFFFFFFFFu)
            bytes.resize(bytes.size() / 2);
        else if (!bytes.empty())
            bytes[at % bytes.size()] = data[i + 4];
    }
    CEffects effects(256, 256);
    effects.CreateEffect(40, 3, 3);
    const std::vector<uint8_t> before = Save(effects);
    try
    {
        LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), effects);
    }
    catch (const CKZInvalidMapException&)
    {
        if (Save(effects) != before)
            std::abort();
        return 0;
    }
    s_Lumenforge.DrawEffectRows(0, 255, 0, 255, 255);
    for (int i = 0; i < 33; ++i)
        effects.Cleanup();
    for (int record = CEffects::FIRST_RECORD; record < CEffects::RECORDS; record += 7)
    {
        effects.MoveEffect(record, record % 300, record % 270, record % 3 == 0);
        effects.ChangeEffectId(record, record % 86);
        if (record % 5 == 0)
            effects.RemoveEffect(record);
    }
    s_Lumenforge.DrawEffectRows(0, 255, 0, 255, 255);
    Save(effects);
    return 0;
}
