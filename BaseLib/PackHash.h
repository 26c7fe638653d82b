#pragma once
// The compressor's hash of the five bytes at a position and its table
// slot, in three forms that give the same value: the defining byte loop,
// the rolling update from the position before, and one 8-byte load.

#include <bit>
#include <cstdint>
#include <cstring>

namespace PackHash
{
constexpr uint32_t HASH_BYTES = 5;
constexpr uint32_t SLOT_COUNT = 32768;

// Starts at 0; each byte b sets h = rotl(h ^ b, 5).
inline uint32_t FiveBytes(const uint8_t* p)
{
    uint32_t h = 0;
    for (uint32_t i = 0; i < HASH_BYTES; ++i)
        h = std::rotl(h ^ p[i], 5);
    return h;
}

// The hash one position on: the old first byte leaves, the new last byte enters.
inline uint32_t Roll(uint32_t h, uint8_t leaving, uint8_t entering)
{
    return std::rotl(h ^ entering ^ std::rotl(uint32_t(leaving), 25), 5);
}

// The same value from the eight bytes at p (only five are used): byte i
// ends rotated left by 5 * (5 - i), which moves all but the first byte
// without wrapping.
inline uint32_t FromLoad(uint64_t bytes)
{
    const uint32_t b0 = uint32_t(bytes) & 0xFF;
    return (b0 << 25 | b0 >> 7) ^ (uint32_t(bytes >> 8 & 0xFF) << 20) ^ (uint32_t(bytes >> 16 & 0xFF) << 15) ^
           (uint32_t(bytes >> 24 & 0xFF) << 10) ^ (uint32_t(bytes >> 32 & 0xFF) << 5);
}

// Eight bytes from p in little-endian order, whatever the host's order.
inline uint64_t Load8(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

inline uint32_t Slot(uint32_t h)
{
    return (h * 214013u + 2531011u) >> 17;
}
}  // namespace PackHash
