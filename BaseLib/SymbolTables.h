#pragma once
// Symbol tables of the configuration manager whose names the base library
// knows: names usable in configuration values and in the GameData files'
// id attributes. The application shell registers them with
// CConfigManager::AddDefines at start-up, among the families of the other
// subsystems.

#include "BaseLib/DefinePair.h"

// Animals
constexpr int ANIMAL_DEFINE_COUNT = 17;
extern const SDefinePair g_aAnimalDefines[ANIMAL_DEFINE_COUNT];
// Goods
constexpr int GOOD_DEFINE_COUNT = 38;
extern const SDefinePair g_aGoodDefines[GOOD_DEFINE_COUNT];
// Vehicle types: the family the configuration manager knows (0..5).
constexpr int VEHICLE_TYPE_DEFINE_COUNT = 6;
extern const SDefinePair g_aVehicleTypeDefines[VEHICLE_TYPE_DEFINE_COUNT];
// The longer vehicle list: the six types, then the vehicles' animation
// names (values 0..52, so several names share a value). The scripts'
// `Vehicles` table is built from it; it is not a configuration family.
constexpr int VEHICLE_DEFINE_COUNT = 59;
extern const SDefinePair g_aVehicleDefines[VEHICLE_DEFINE_COUNT];
// Warnings (category in the high bits)
constexpr int WARNING_DEFINE_COUNT = 14;
extern const SDefinePair g_aWarningDefines[WARNING_DEFINE_COUNT];
// Sounds
constexpr int SOUND_DEFINE_COUNT = 97;
extern const SDefinePair g_aSoundDefines[SOUND_DEFINE_COUNT];
// Animal land kinds
constexpr int ANIMAL_LAND_DEFINE_COUNT = 14;
extern const SDefinePair g_aAnimalLandDefines[ANIMAL_LAND_DEFINE_COUNT];
// Map object types
constexpr int OBJECT_DEFINE_COUNT = 134;
extern const SDefinePair g_aObjectDefines[OBJECT_DEFINE_COUNT];
