#pragma once
// The economy's stored shapes beyond single numbers, for the field tables
// of the sectors and of chunk 180 (walked by CFieldWriter and CFieldReader):
//
//   array block  element width, element count, the elements; a reader
//                keeps the first elements of a longer block and leaves the
//                rest of a shorter one 0;
//   byte list    its length as a signed byte, then each entry as a signed
//                byte; a reader takes the length as a number 0..127 and the
//                entries as bytes;
//   signed byte  a byte counter written as a signed byte, read as a byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "BaseLib/FieldRule.h"

namespace EcoFields
{
template <class TVisitor, class TArray>
void Block(TVisitor& v, TArray& values)
{
    using TElement = std::remove_cv_t<typename std::remove_reference_t<TArray>::value_type>;
    constexpr size_t capacity = std::tuple_size_v<std::remove_cv_t<TArray>>;
    uint32_t width = sizeof(TElement);
    v.Field(width);
    uint32_t count = capacity;
    v.Field(count);
    if constexpr (TVisitor::LOADING)
    {
        values.fill(0);
        for (uint32_t i = 0; i < count; ++i)
        {
            TElement value = 0;
            v.Field(value);
            if (i < capacity)
                values[i] = value;
        }
    }
    else
    {
        for (const TElement& value : values)
            v.Field(value);
    }
}

// The length was written as a signed byte: a list of 128 or more entries
// cannot be told from a damaged one, and the lists hold a few goods.
inline constexpr SFieldRule BYTE_LIST_LENGTH = FIELD.InRange(0, 127);

template <class TVisitor, class TList>
void ByteList(TVisitor& v, TList& list)
{
    if constexpr (TVisitor::LOADING)
    {
        list.assign(size_t(v.template Read<int32_t>(BYTE_LIST_LENGTH)), 0);
        for (uint8_t& value : list)
            v.Field(value);
    }
    else
    {
        v.template FieldAs<int8_t>(uint8_t(list.size()));
        for (uint8_t value : list)
            v.template FieldAs<int8_t>(value);
    }
}

template <class TVisitor, class TCounter>
void SignedByte(TVisitor& v, TCounter& counter)
{
    if constexpr (TVisitor::LOADING)
        v.template FieldAs<uint8_t>(counter);
    else
        v.template FieldAs<int8_t>(counter);
}
}  // namespace EcoFields
