#pragma once
// The building manager's steps of the game's life: the building data, the
// map's buildings (chunk 8) and the reset at the end. The null has no
// buildings.

#include <cstdint>

class IBuildingSteps
{
public:
    virtual ~IBuildingSteps() = default;

    virtual void LoadBuildingInfo() = 0;
    // The payload of chunk 8 (20-byte records) with owners already the
    // game's player ids; null when the map has none.
    virtual void LoadMapBuildings(const uint8_t* records, uint32_t length, uint32_t count) = 0;
    virtual void Reset() = 0;

    static IBuildingSteps& Null();
};
