#pragma once
// The three inputs the codec is measured on, each a few megabytes and the
// same in every run: map layers with long runs, text, random bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace BenchInputs
{
// Cells of a 1024 by 1024 map layer of bytes: ground regions with soft
// borders, a sprinkle of objects, rows that repeat with small changes.
inline std::vector<uint8_t> MapLayer(uint32_t width = 1024, uint32_t height = 1024, uint32_t seed = 1)
{
    std::vector<uint8_t> cells(size_t(width) * height);
    uint32_t x = seed;
    auto next = [&x] { return x = x * 1812433253u + 1, x >> 16; };
    for (uint32_t row = 0; row < height; ++row)
    {
        uint8_t ground = static_cast<uint8_t>((row / 97) % 9);
        for (uint32_t col = 0; col < width; ++col)
        {
            if ((col + row / 3) % 131 == 0)
                ground = static_cast<uint8_t>((ground + 1 + next() % 3) % 16);
            const bool object = next() % 61 == 0;
            cells[size_t(row) * width + col] = object ? static_cast<uint8_t>(16 + next() % 40) : ground;
        }
    }
    return cells;
}

// English and German sentences in varied order, as in the game's texts and scripts.
inline std::vector<uint8_t> Text(size_t size = 4u << 20)
{
    static const char* const words[] = {
        "the", "settler", "carries", "wood", "to", "the", "sawmill", "and", "stone", "from", "quarry", "Der",
        "Siedler", "traegt", "Holz", "zum", "Saegewerk", "und", "Steine", "vom", "Steinbruch", "castle", "tower",
        "soldier", "-- SetGoal(", "AddBuilding(", "player,", "BUILDING_WOODCUTTERHUT", "GOOD_WOOD", "1024", "\n"};
    std::vector<uint8_t> text;
    text.reserve(size);
    uint32_t x = 7;
    while (text.size() < size)
    {
        x = x * 1812433253u + 1;
        const std::string word = words[(x >> 16) % (sizeof(words) / sizeof(words[0]))];
        text.insert(text.end(), word.begin(), word.end());
        text.push_back(' ');
    }
    text.resize(size);
    return text;
}

inline std::vector<uint8_t> Random(size_t size = 4u << 20)
{
    std::vector<uint8_t> bytes(size);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (uint8_t& b : bytes)
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<uint8_t>(x >> 32);
    }
    return bytes;
}
}  // namespace BenchInputs
