/*
 * Answers questions about object types by number: dark and normal counterparts, the good a plant
 * yields and what to plant for a job. The counterparts come from one pair table searched from the
 * front in both directions. Just the planting choice has a side effect, as it may advance the
 * game's random generator.
 */
#include "WorldObjects/Deco/DecoObjectTypes.h"

#include <array>
#include <utility>

#include "WorldCore/GameInfoRecord.h"

namespace
{
// Normal type, dark type; the first match wins both ways.
constexpr std::array<std::pair<uint8_t, uint8_t>, 46> DARK_TYPES = {{
    {1, 27},    {2, 28},    {3, 23},    {4, 24},    {5, 25},    {6, 26},    {7, 27},    {8, 28},
    {9, 29},    {10, 29},   {11, 31},   {12, 31},   {13, 23},   {14, 24},   {43, 114},  {44, 112},
    {45, 111},  {46, 113},  {47, 113},  {48, 112},  {49, 111},  {160, 114}, {56, 233},  {57, 234},
    {58, 235},  {59, 236},  {60, 237},  {61, 238},  {62, 239},  {63, 240},  {64, 241},  {65, 242},
    {66, 243},  {67, 244},  {68, 245},  {69, 246},  {70, 247},  {71, 248},  {72, 249},  {73, 250},
    {74, 251},  {75, 252},  {41, 253},  {89, 150},  {215, 151}, {51, 51},
}};

}  // namespace

bool IsFlowerObjectType(int type)
{
    return type >= DecoType::FLOWER_FIRST && type <= DecoType::FLOWER_LAST;
}

int GetPlantGoodType(int type)
{
    switch (type)
    {
    case DecoType::VINE: return DecoGood::WINE;
    case DecoType::GRAIN_A:
    case DecoType::GRAIN_B: return DecoGood::GRAIN;
    case DecoType::AGAVE: return DecoGood::AGAVE;
    default: return 0;
    }
}

int GetDarkObjectType(int type)
{
    for (int i = 0; i < int(DARK_TYPES.size()); ++i)
        if (DARK_TYPES[size_t(i)].first == type)
            return DARK_TYPES[size_t(i)].second;
    return 0;
}

// Several normal types share a dark one, so the way back may end elsewhere: 10 goes to 29, but 29
// comes back as 9.
int GetNormalObjectType(int type)
{
    for (int i = 0; i < int(DARK_TYPES.size()); ++i)
        if (DARK_TYPES[size_t(i)].second == type)
            return DARK_TYPES[size_t(i)].first;
    return 0;
}

// Kinds 2, 3 and 4 each take one random number and the others none; a change in that shifts later
// results of the generator.
int GetRandomPlantType(int kind, int race, int groundType)
{
    switch (kind)
    {
    case 0: return DecoType::VINE;
    case 1: return DecoType::AGAVE;
    case 2:
    {
        const int higher = int(GameRandomDraw() & 1);
        // Ground types 64 to 79 give tree 11 or 12, other ground 13 or 14.
        if (race == 2)
            return ((groundType >> 4) == 4 ? 11 : 13) + higher;
        return 9 + higher;
    }
    case 3: return (GameRandomNext() & 0x80000000u) == 0 ? DecoType::GRAIN_A : DecoType::GRAIN_B;
    case 4:
    {
        // Up to 19659 gives 212, 19660 to 45874 gives 213 and anything above gives 214.
        const uint32_t d = GameRandomDraw();
        if (d <= 19659)
            return 212;
        return d <= 45874 ? 213 : 214;
    }
    case 5: return DecoType::SHADOW_HERB;
    case 6: return DecoType::HIVE;
    default: return 0;
    }
}
