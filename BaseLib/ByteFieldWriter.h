#pragma once
// Stores a fixed-width binary record by walking its field description, as
// CFieldWriter does for the text form (see there): each field at its own
// width, little-endian, into a buffer of the record's size.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "BaseLib/FieldRule.h"
#include "BaseLib/LittleEndian.h"

class CByteFieldWriter
{
public:
    static constexpr bool LOADING = false;

    CByteFieldWriter(uint8_t* buffer, size_t size) : m_pBuffer(buffer), m_uSize(size) {}

    size_t GetPosition() const { return m_uPosition; }

    template <typename T>
    void Field(const T& value, const SFieldRule& = FIELD)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "stored fields are 8, 16 or 32 bits wide");
        uint8_t* p = Take(sizeof(T));
        if constexpr (sizeof(T) == 1)
            p[0] = static_cast<uint8_t>(value);
        else if constexpr (sizeof(T) == 2)
            LittleEndian::Store16(p, static_cast<uint16_t>(value));
        else
            LittleEndian::Store32(p, static_cast<uint32_t>(value));
    }
    // Bytes the format keeps free; written as zeros.
    void Padding(size_t count) { std::memset(Take(count), 0, count); }
    void CheckRead(bool) {}

private:
    uint8_t* Take(size_t count)
    {
        // The description and the record size disagree: a fault in the code.
        if (count > m_uSize - m_uPosition)
            throw std::logic_error("record larger than its buffer");
        uint8_t* p = m_pBuffer + m_uPosition;
        m_uPosition += count;
        return p;
    }

    uint8_t* m_pBuffer;
    size_t m_uSize;
    size_t m_uPosition = 0;
};
