#pragma once
// The animal types and what the configuration says about each: the land it
// lives on, whether hunters may shoot it and whether it flees, its tree
// bounds, race, sound, and how many of it live. One record per animal type
// 0 to 16, and one per ambient kind 0 to 7 (of which only the sound is used).

#include <cstdint>

namespace AnimalType
{
constexpr int NO_ANIMAL = 0;
constexpr int BOAR = 1;
constexpr int DARKBUG = 2;
constexpr int DARKBUGBIG = 3;
constexpr int DEERFE = 4;
constexpr int DEERMA = 5;
constexpr int FOX = 6;
constexpr int CHICKEN = 7;
constexpr int JAGUAR = 8;
constexpr int RABBIT = 9;
constexpr int DOLPHIN = 10;
constexpr int NESSY = 11;
constexpr int SHARK = 12;
constexpr int WILDBEAR = 13;
constexpr int WOLF = 14;
constexpr int FISH = 15;
constexpr int RABBIT2 = 16;
constexpr int COUNT = 17;
}  // namespace AnimalType

// Land classes of LAND_TYPE.
namespace AnimalLand
{
constexpr int OPEN = 1;
constexpr int FEW_TREES = 2;
constexpr int LIGHT_FOREST = 3;
constexpr int DEEP_FOREST = 4;
constexpr int WATER = 7;
constexpr int DARK = 8;
constexpr int NEAR_BUILDINGS = 9;
constexpr int COUNT = 17;
}  // namespace AnimalLand

// Ambient kinds: index 0..7 and the effect type each shows.
namespace AmbientKind
{
constexpr int BUTTERFLY1 = 0;
constexpr int BUTTERFLY2 = 1;
constexpr int BUTTERFLY3 = 2;
constexpr int BIRD = 3;
constexpr int SEAGULL1 = 4;
constexpr int SEAGULL2 = 5;
constexpr int DUCKMA = 6;
constexpr int DUCKFE = 7;
constexpr int COUNT = 8;
constexpr int FIRST_EFFECT = 11;  // effect type of kind 0
constexpr int LAST_EFFECT = 18;
}  // namespace AmbientKind

// Effect types and sounds the animals show and play.
namespace AnimalEffect
{
constexpr int BUTTERFLY = 11;  // 11..13
constexpr int BIRD = 14;
constexpr int SEAGULL = 15;  // 15 and 16, the two wing beats
constexpr int SEAGULL_UP = 16;
constexpr int DUCK = 17;
constexpr int SMOKE = 64;           // EFFECT_ANIM_SMOKE
constexpr int SMOKE_SOUND = 69;     // SOUND_ANIMAL_BURN
}  // namespace AnimalEffect

struct SAnimalInfo
{
    int32_t m_iLandType = 0;
    uint8_t m_byHuntable = 0;
    uint8_t m_byRunaway = 0;
    int32_t m_iMinTrees = 0;
    int32_t m_iMaxTrees = 0;
    int32_t m_iSpeedDivider = 0;
    int32_t m_iRace = -1;
    int32_t m_iSearchRadius = 0;
    int32_t m_iLivingCount = 0;
    int32_t m_iSound = 0;
    uint8_t m_bySoundInterval = 0;
};

// Animations of each type in the graphics set of animals; -1 where the type
// has none.
struct SAnimalAnimations
{
    int m_iWalk;
    int m_iIdle;
    int m_iDie;
};

const SAnimalAnimations& GetAnimalAnimations(int animalType);
bool IsWaterAnimalType(int animalType);
