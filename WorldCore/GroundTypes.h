#pragma once
// What each of the 256 ground types means for walking: 0x10 blocks, 0x04
// slows, 0x01 land, 0x02 water (the tiling keeps the low four bits in the
// kind word of its tiles).

#include <array>
#include <cstddef>
#include <cstdint>

namespace GroundType
{
constexpr uint8_t BLOCKS = 0x10;
constexpr uint8_t SLOW = 0x04;
constexpr uint8_t WATER = 0x02;
constexpr uint8_t LAND = 0x01;

constexpr uint8_t LAST_WATER = 8;    // ground types 0..8 are water
constexpr uint8_t GRASS_FIRST = 16;  // 16..31 wear down into paths
constexpr uint8_t GRASS_LAST = 31;
constexpr uint8_t PATH = 28;
constexpr uint8_t WORN_PATH = 29;
constexpr uint8_t GRASS = 16;

// The high four bits of a ground type are its class: 0 water, 1 grass, 2
// mountains; a building's cell of class 3 needs neighbours that nothing
// takes. The peoples build on classes 1 and 3, the Maya also on 4, the
// Vikings also on 9.
constexpr int ClassOf(int groundType) { return groundType >> 4; }
constexpr int CLASS_WATER = 0;
constexpr int CLASS_GRASS = 1;
constexpr int CLASS_MOUNTAIN = 2;
constexpr int CLASS_NEEDS_FREE_NEIGHBOURS = 3;
constexpr int CLASS_MAYA_LAND = 4;
constexpr int CLASS_VIKING_LAND = 9;
// The grass on which a mine may stand besides the mountains, the mountain
// type whose mine needs no unblocked neighbours, the grass that takes no
// building, and the one type of class 3 the Dark Tribe builds on.
constexpr uint8_t MINE_GRASS = 0x11;
constexpr uint8_t OPEN_MOUNTAIN = 0x20;
constexpr uint8_t NO_BUILDING_GRASS = 0x15;
constexpr uint8_t DARK_TRIBE_BUILDING_GROUND = 0x30;

constexpr std::array<uint8_t, 256> BuildPropertyTable()
{
    std::array<uint8_t, 256> t{};
    for (int g = 0; g <= 8; ++g)
        t[std::size_t(g)] = 0x12;
    for (int g : {16, 18, 20, 21, 23, 24, 25, 28, 29, 48, 64, 65, 96, 97, 98, 99, 144, 145})
        t[std::size_t(g)] = 0x01;
    for (int g : {17, 32, 33, 35})
        t[std::size_t(g)] = 0x05;
    for (int g : {80, 81, 128, 129})
        t[std::size_t(g)] = 0x11;
    return t;
}

inline constexpr std::array<uint8_t, 256> PROPERTIES = BuildPropertyTable();

constexpr uint8_t GetProperty(uint8_t groundType) { return PROPERTIES[groundType]; }
constexpr bool IsWater(uint8_t groundType) { return groundType <= LAST_WATER; }
}  // namespace GroundType
