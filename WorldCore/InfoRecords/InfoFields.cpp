/*
 * Widens each field to 32 bits and hands it to Unsigned, which clears, counts or writes it by the
 * mode.
 */
#include "WorldCore/InfoRecords/InfoFields.h"

void CInfoFields::operator()(uint8_t& value)
{
    uint32_t wide = value;
    Unsigned(wide, 1);
    value = uint8_t(wide);
}

void CInfoFields::operator()(int8_t& value)
{
    // Through uint8_t first, so that the sign does not spread: -1 becomes 255, not 0xFFFFFFFF.
    uint32_t wide = uint8_t(value);
    Unsigned(wide, 1);
    value = int8_t(uint8_t(wide));
}

void CInfoFields::operator()(int32_t& value)
{
    uint32_t wide = uint32_t(value);
    Unsigned(wide, 4);
    value = int32_t(wide);
}

void CInfoFields::Unsigned(uint32_t& value, int bytes)
{
    // Counted in each mode, so GetSize also holds after clearing or writing.
    m_iSize += bytes;
    switch (m_eMode)
    {
    case EMode::CLEAR:
        value = 0;
        break;
    case EMode::SIZE:
        break;
    case EMode::WRITE:
        // Lowest byte first: an int32_t of 300 is written as 44, 1, 0, 0. Without an output vector
        // the bytes are only counted.
        if (m_pOut)
            for (int i = 0; i < bytes; ++i)
                m_pOut->push_back(uint8_t(value >> (8 * i)));
        break;
    }
}
