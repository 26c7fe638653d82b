#pragma once
// CRC-16/ARC (reflected polynomial 0xA001, start 0), fed byte by byte: the
// checksum of the chunk container and of the game description.

#include <cstddef>
#include <cstdint>

class CCrc16
{
public:
    void Update(uint8_t byte) { m_uRegister = (m_uRegister >> 8) ^ Table()[(m_uRegister ^ byte) & 0xFF]; }
    void Update(const void* pData, size_t size);

    // The CRC-16/ARC value.
    uint16_t GetValue() const { return static_cast<uint16_t>(m_uRegister); }
    // The container's form of the sum: the two bytes swapped, upper 16 bits 0.
    uint32_t GetSwappedValue() const
    {
        const uint32_t v = GetValue();
        return ((v & 0xFF) << 8) | (v >> 8);
    }

    // The shared table, built on first use.
    static const uint16_t* Table();

private:
    uint32_t m_uRegister = 0;
};

// The container checksum of a byte range: CRC-16/ARC with its bytes swapped.
uint32_t ComputeContainerChecksum(const void* pData, size_t size);
