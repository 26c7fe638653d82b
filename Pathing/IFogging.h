#pragma once
// The fog of war as the tiling, the logic and the scripts call it, through
// Service<IFogging>() while a world exists.

#include <cstdint>

struct T_GFX_MAP_ELEMENT;
class IKZChunk;

class IFogging
{
public:
    virtual ~IFogging() = default;

    virtual void Load(IKZChunk& chunk) = 0;
    virtual void Save(IKZChunk& chunk) = 0;
    // The render layer's byte 3 is the display, the fog layer holds the
    // levels; the flag layer tells free land for the land-explored check.
    virtual void Init(T_GFX_MAP_ELEMENT* render, uint8_t* fogLayer, int width, const uint8_t* flags) = 0;
    virtual void Done() = 0;
    virtual void Rebuild() = 0;
    virtual void Tick() = 0;
    virtual void RevealAll(bool visible) = 0;
    virtual void OnCellOwnerChanged(int x, int y, int owner) = 0;
    virtual bool IsVisible(int x, int y) const = 0;
    virtual void EnableLandExploredCheck(uint8_t value) = 0;
    virtual bool IsAlmostAllLandExplored() const = 0;
    virtual int GetBaseLevel(int cell) const = 0;
    virtual int GetSightLevel(int cell) const = 0;
    virtual int GetShownBeforeLevel(int cell) const = 0;
    virtual int GetShownLevel(int cell) const = 0;

    // No fog of war: nothing is seen, every level is 0.
    static IFogging& Null();
};
