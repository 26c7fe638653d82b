// Feeds arbitrary bytes to the block decoder: the first two bytes choose
// the output space, the rest is the packed stream, decoded block after
// block with one decoder as the chunk loader does.

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PackCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t capacity = (uint32_t(data[0]) | uint32_t(data[1]) << 8) * 4u;
    const uint8_t* in = data + 2;
    uint32_t inLeft = static_cast<uint32_t>(size - 2);
    std::vector<uint8_t> output(capacity);
    uint32_t outLeft = capacity;
    TPackDecoderPtr decoder(CreatePackDecoder());
    while (inLeft > 0)
    {
        const uint32_t inBefore = inLeft;
        const uint32_t outBefore = outLeft;
        if (!UnpackBlocks(decoder.get(), output.data() + (capacity - outLeft), outLeft, in, inLeft))
        {
            if (inLeft != inBefore || outLeft != outBefore)
                __builtin_trap();  // a refusal must leave both counters alone
            break;
        }
        if (inLeft >= inBefore || outLeft > outBefore)
            __builtin_trap();  // a decoded block consumes input
        in += inBefore - inLeft;
    }
    // The whole-payload form must agree: it never crashes, only refuses.
    try
    {
        UnpackPayload(output.data(), capacity, data + 2, static_cast<uint32_t>(size - 2));
    }
    catch (const CKZInvalidMapException&)
    {
    }
    return 0;
}
