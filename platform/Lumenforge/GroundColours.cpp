#include "platform/Lumenforge/GroundColours.h"

#include <array>

#include "platform/Lumenforge/FrameBuffer.h"

namespace
{
constexpr std::array<uint32_t, 16> CLASS_COLOURS = {
    0x2050A0,  // 0 water
    0x4C9A34,  // 1 grass
    0x8A8478,  // 2 mountain
    0xC8B070,  // 3 beach and sand
    0x6E8A3C,  // 4 steppe
    0x3A6A2A,  // 5 forest floor
    0xD8D8E0,  // 6 snow
    0x9C7A4A,  // 7 earth
    0x5A4A6A,  // 8 swamp
    0x7A9A8A,  // 9 northern moss
    0xB89A60,  // 10 desert
    0x605040,  // 11 rock
    0x8AA050,  // 12 meadow
    0x40707A,  // 13 shore
    0xA06040,  // 14 clay
    0x707070,  // 15 unknown
};
}  // namespace

uint32_t GroundColours::GetClassColour(int groundClass)
{
    return CLASS_COLOURS[size_t(groundClass) & 15];
}

uint32_t GroundColours::Get(uint8_t groundType)
{
    const uint32_t base = CLASS_COLOURS[groundType >> 4];
    if (groundType <= 8)
        // Water deepens with its type number: 0 deep, 8 the shallows.
        return ScaleColour(base, 176 + groundType * 12);
    // Lighter and darker by at most an eighth around the base.
    return ScaleColour(base, 256 - 32 + (groundType & 15) * 4);
}
