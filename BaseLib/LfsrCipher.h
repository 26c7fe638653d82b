#pragma once
// The header scrambler: a keystream of three stop-and-go shift registers
// XORed into the data. Scrambling and unscrambling are the same operation.
// Its constants are part of the stored formats (chunk headers, scrambled
// archive members, campaign progress): every reader and writer of those
// formats must use these values, and changing one makes every existing
// file unreadable. They obscure headers; they protect nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace LfsrConstants
{
// Key of the chunk-container headers.
constexpr std::string_view CONTAINER_KEY = "73915208846152039761";
// Replaces an empty key.
constexpr std::string_view FALLBACK_KEY = "Keystead";
constexpr uint32_t KEY_LENGTH = 12;

struct SRegister
{
    uint32_t m_uFeedback;
    uint32_t m_uTopBit;
    uint32_t m_uClear;
    uint32_t m_uStart;  // the value of a register whose key bytes gave 0
};
constexpr SRegister R1 = {0x80000057u, 0x80000000u, 0x7FFFFFFFu, 0x13579BDFu};
constexpr SRegister R2 = {0x40000027u, 0xC0000000u, 0x3FFFFFFFu, 0x2468ACE1u};
constexpr SRegister R3 = {0x10000043u, 0xF0000000u, 0x0FFFFFFFu, 0x0FEDCBA9u};
}  // namespace LfsrConstants

class CLfsrCipher
{
public:
    CLfsrCipher() { SetKey(LfsrConstants::CONTAINER_KEY); }
    explicit CLfsrCipher(std::string_view key) { SetKey(key); }

    // Keys the three registers from the first 12 characters of the key text
    // (a shorter key repeats itself, an empty one is the fallback key).
    void SetKey(std::string_view key);

    // XORs the next keystream byte into each data byte.
    void Process(uint8_t* pData, size_t size);
    uint8_t Process(uint8_t byte);

private:
    uint32_t m_uR1 = 0;
    uint32_t m_uR2 = 0;
    uint32_t m_uR3 = 0;
};
