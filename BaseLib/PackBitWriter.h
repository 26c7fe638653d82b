#pragma once
// Most-significant-first bit output of the block codec, bounded by the
// capacity of its output buffer.

#include <cstdint>

class CPackBitWriter
{
public:
    CPackBitWriter(uint8_t* pOutput, uint32_t capacity) : m_pStart(pOutput), m_pOut(pOutput), m_pEnd(pOutput + capacity) {}

    // Appends the low count bits of value (count at most 32).
    void Put(uint32_t value, int count)
    {
        m_uAccumulator = (m_uAccumulator << count) | (value & ((uint64_t(1) << count) - 1));
        m_iBits += count;
        if (m_iBits >= 32)
            Drain();
    }

    // Writes the pending bits, the last byte padded with zero bits.
    void Flush()
    {
        int pad = (8 - (m_iBits & 7)) & 7;
        m_uAccumulator <<= pad;
        m_iBits += pad;
        Drain();
    }

    uint32_t GetLength() const { return static_cast<uint32_t>(m_pOut - m_pStart); }

private:
    void Drain();

    uint8_t* m_pStart;
    uint8_t* m_pOut;
    uint8_t* m_pEnd;
    uint64_t m_uAccumulator = 0;
    int m_iBits = 0;
};
