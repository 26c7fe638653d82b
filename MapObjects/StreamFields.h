#pragma once
// Small helpers for the text form of map objects: every number is written
// in decimal with one blank before and one after it; a boolean is written
// as 0 or 1 and read back only as 0 or 1.

#include <cstdint>
#include <istream>
#include <ostream>

#include "BaseLib/Persistence.h"

template <typename T>
inline void WriteField(std::ostream& stream, T value)
{
    stream << ' ' << static_cast<int64_t>(value) << ' ';
}

inline void WriteField(std::ostream& stream, bool value)
{
    stream << ' ' << (value ? 1 : 0) << ' ';
}

inline bool ReadBool(std::istream& stream)
{
    int value = 0;
    stream >> value;
    if (stream.fail() || (value != 0 && value != 1))
        throw CPersistence::SerialError();
    return value == 1;
}

// Reads a version number and throws CKZInvalidMapException unless it is the expected one.
void ReadExpectedVersion(std::istream& stream, uint32_t expected);
