#pragma once
// Packed streams written out bit by bit in a test, so that each field of a
// hand-made stream can be read off the text.

#include <cstdint>
#include <string>
#include <vector>

// Bytes from a text of '0' and '1' (blanks ignored), the last byte padded with zeros.
inline std::vector<uint8_t> FromBits(const std::string& bits)
{
    std::vector<uint8_t> bytes;
    int count = 0;
    for (char c : bits)
    {
        if (c == ' ')
            continue;
        if (count % 8 == 0)
            bytes.push_back(0);
        if (c == '1')
            bytes.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
        ++count;
    }
    return bytes;
}
