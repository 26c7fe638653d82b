#pragma once
// Loads a fixed-width binary record by walking the same field description
// that CByteFieldWriter stores. Reading past the end of the data or a
// value its rule refuses throws CKZInvalidMapException.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "BaseLib/FieldRule.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"

class CByteFieldReader
{
public:
    static constexpr bool LOADING = true;

    CByteFieldReader(const uint8_t* data, size_t size) : m_pData(data), m_uSize(size) {}

    size_t GetPosition() const { return m_uPosition; }

    template <typename T>
    void Field(T& value, const SFieldRule& rule = FIELD)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "stored fields are 8, 16 or 32 bits wide");
        const uint8_t* p = Take(sizeof(T));
        if constexpr (sizeof(T) == 1)
            value = static_cast<T>(p[0]);
        else if constexpr (sizeof(T) == 2)
            value = static_cast<T>(LittleEndian::Load16(p));
        else
            value = static_cast<T>(LittleEndian::Load32(p));
        if (!rule.Admits(int64_t(value)))
        {
            if (!rule.m_bOutsideReadsAsDefault)
                throw CKZInvalidMapException();
            value = static_cast<T>(rule.m_iDefault);
        }
    }
    void Padding(size_t count) { Take(count); }
    void CheckRead(bool condition)
    {
        if (!condition)
            throw CKZInvalidMapException();
    }

private:
    const uint8_t* Take(size_t count)
    {
        if (count > m_uSize - m_uPosition)
            throw CKZInvalidMapException();
        const uint8_t* p = m_pData + m_uPosition;
        m_uPosition += count;
        return p;
    }

    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPosition = 0;
};
