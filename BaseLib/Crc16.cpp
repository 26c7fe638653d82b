#include "BaseLib/Crc16.h"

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
}  // namespace

const uint16_t* CCrc16::Table()
{
    static const std::array<uint16_t, 256> table = BuildTable();
    return table.data();
}

void CCrc16::Update(const void* pData, size_t size)
{
    const uint16_t* table = Table();
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    uint32_t r = m_uRegister;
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
