#include "WorldObjects/Animal/AnimalInfo.h"

namespace
{
// Water types swim with their one animation and never idle or die.
constexpr SAnimalAnimations ANIMATIONS[AnimalType::COUNT] = {
    {0, -1, -1},    // no animal
    {2, 1, 3},      // boar
    {5, 4, -1},     // dark bug
    {7, 6, -1},     // big dark bug
    {9, 8, 11},     // female deer
    {13, 12, 15},   // male deer
    {17, 16, -1},   // fox
    {19, 18, -1},   // chicken
    {21, 20, -1},   // jaguar
    {23, 22, 24},   // rabbit
    {25, -1, -1},   // dolphin
    {26, 27, -1},   // sea monster: looks left, then right
    {28, -1, -1},   // shark
    {29, 30, -1},   // bear
    {34, 35, -1},   // wolf
    {36, -1, -1},   // fish
    {38, 37, 39},   // second rabbit
};
}  // namespace

const SAnimalAnimations& GetAnimalAnimations(int animalType)
{
    if (animalType < 0 || animalType >= AnimalType::COUNT)
        return ANIMATIONS[0];
    return ANIMATIONS[animalType];
}

bool IsWaterAnimalType(int animalType)
{
    return animalType == AnimalType::DOLPHIN || animalType == AnimalType::NESSY || animalType == AnimalType::SHARK ||
           animalType == AnimalType::FISH;
}
