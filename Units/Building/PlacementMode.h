#pragma once
// The four ways a building's place is tested: only tested, or tested and,
// when it fits, laid out as a construction site; on the player's own land,
// or on land of no player. The values are the ones the callers of the
// placement test have always passed.

#include <cstdint>

enum class EPlacementMode : uint8_t
{
    TEST = 0,
    PLACE = 1,
    TEST_ON_UNOWNED_LAND = 2,
    PLACE_ON_UNOWNED_LAND = 3,
};

constexpr bool PlacesBuilding(EPlacementMode mode)
{
    return mode == EPlacementMode::PLACE || mode == EPlacementMode::PLACE_ON_UNOWNED_LAND;
}

constexpr bool IsOnUnownedLand(EPlacementMode mode)
{
    return mode == EPlacementMode::TEST_ON_UNOWNED_LAND || mode == EPlacementMode::PLACE_ON_UNOWNED_LAND;
}
