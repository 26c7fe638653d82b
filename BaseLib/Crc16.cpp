#include "BaseLib/Crc16.h"

#include <algorithm>
#include <array>

namespace
{
uint32_t Reflect(uint32_t value, int bits)
{
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
        if (value & (1u << i))
            result |= 1u << (bits - 1 - i);
    return result;
}

std::array<uint16_t, 256> BuildTable()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t r = Reflect(i, 8) << 8;
        for (int step = 0; step < 8; ++step)
            r = (r & 0x8000) ? (r << 1) ^ 0x8005 : r << 1;
        table[i] = static_cast<uint16_t>(Reflect(r & 0xFFFF, 16));
    }
    return table;
}
constexpr int SLICES = 8;
using TSlicingTables = std::array<std::array<uint16_t, 256>, SLICES>;

// Slice k maps a byte to its effect on the register when k zero bytes
// follow it, so that eight bytes are taken in one step.
TSlicingTables BuildSlicingTables(const uint16_t* table)
{
    TSlicingTables slices{};
    std::copy(table, table + 256, slices[0].begin());
    for (int k = 1; k < SLICES; ++k)
        for (int i = 0; i < 256; ++i)
        {
            const uint16_t previous = slices[k - 1][i];
            slices[k][i] = static_cast<uint16_t>((previous >> 8) ^ table[previous & 0xFF]);
        }
    return slices;
}

uint64_t LoadLittleEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}
}  // namespace

const uint16_t* CCrc16::Table()
{
    static const std::array<uint16_t, 256> table = BuildTable();
    return table.data();
}

void CCrc16::Update(const void* pData, size_t size)
{
    static const TSlicingTables slices = BuildSlicingTables(Table());
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    uint32_t r = m_uRegister;
    for (; size >= SLICES; size -= SLICES, p += SLICES)
    {
        const uint64_t x = LoadLittleEndian64(p) ^ r;
        r = slices[7][x & 0xFF] ^ slices[6][x >> 8 & 0xFF] ^ slices[5][x >> 16 & 0xFF] ^ slices[4][x >> 24 & 0xFF] ^
            slices[3][x >> 32 & 0xFF] ^ slices[2][x >> 40 & 0xFF] ^ slices[1][x >> 48 & 0xFF] ^ slices[0][x >> 56];
    }
    const uint16_t* table = slices[0].data();
    for (size_t i = 0; i < size; ++i)
        r = (r >> 8) ^ table[(r ^ p[i]) & 0xFF];
    m_uRegister = r;
}

uint32_t ComputeContainerChecksum(const void* pData, size_t size)
{
    CCrc16 crc;
    crc.Update(pData, size);
    return crc.GetSwappedValue();
}
