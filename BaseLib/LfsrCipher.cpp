/*
 * Builds a keystream from three shift registers and XORs it into the data. SetKey fixes the
 * starting state and each processed byte advances it, so both directions must start from the same
 * key and handle the bytes in the same order.
 */
#include "BaseLib/LfsrCipher.h"

#include <string>

using namespace LfsrConstants;

namespace
{
uint32_t Step(uint32_t r, const SRegister& c)
{
    if (r & 1)
        return ((r ^ c.m_uFeedback) >> 1) | c.m_uTopBit;
    return (r >> 1) & c.m_uClear;
}

uint32_t Fill(const std::string& key, size_t first, const SRegister& c)
{
    uint32_t r = 0;
    // The sign extension is part of the format: a byte of 0x80 or more sets all bits above it and
    // wipes out the key bytes before it.
    for (size_t i = first; i < first + 4; ++i)
        r = (r << 8) | static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(key[i])));
    // A register at 0 would stay 0 at every step.
    return r != 0 ? r : c.m_uStart;
}
}  // namespace

void CLfsrCipher::SetKey(std::string_view key)
{
    if (key.empty())
        key = FALLBACK_KEY;
    std::string text(key);
    // The text grows while it is read, so "abc" becomes "abcabcabcabc".
    for (size_t i = 0; text.size() < KEY_LENGTH; ++i)
        text += text[i];
    m_uR1 = Fill(text, 0, R1);
    m_uR2 = Fill(text, 4, R2);
    m_uR3 = Fill(text, 8, R3);
}

uint8_t CLfsrCipher::Process(uint8_t byte)
{
    uint32_t a = m_uR3 & 1;
    uint32_t b = m_uR2 & 1;
    uint32_t stream = 0;
    for (int i = 0; i < 8; ++i)
    {
        // The low bit of R1 decides whether R2 or R3 moves; the other one repeats its last bit.
        const bool first = (m_uR1 & 1) != 0;
        m_uR1 = Step(m_uR1, R1);
        if (first)
        {
            b = m_uR2 & 1;
            m_uR2 = Step(m_uR2, R2);
        }
        else
        {
            a = m_uR3 & 1;
            m_uR3 = Step(m_uR3, R3);
        }
        stream = (stream << 1) | (a ^ b);
    }
    return static_cast<uint8_t>(byte ^ stream);
}

void CLfsrCipher::Process(uint8_t* pData, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        pData[i] = Process(pData[i]);
}
