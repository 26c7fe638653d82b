#pragma once
// The fog of war as the tiling, the logic and the scripts call it, through
// Service<IFogging>() while a world exists.

#include <cstdint>

#include "BaseLib/TraceOnce.h"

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

// The named null for a program or test without the service; it says once
// in the trace: "no fog of war: nothing is seen, every level is 0".
class CNullFogging final : public IFogging
{
public:
    void Load(IKZChunk&) override { m_Trace(); }
    void Save(IKZChunk&) override { m_Trace(); }
    void Init(T_GFX_MAP_ELEMENT*, uint8_t*, int, const uint8_t*) override { m_Trace(); }
    void Done() override { m_Trace(); }
    void Rebuild() override { m_Trace(); }
    void Tick() override { m_Trace(); }
    void RevealAll(bool) override { m_Trace(); }
    void OnCellOwnerChanged(int, int, int) override { m_Trace(); }
    bool IsVisible(int, int) const override { return m_Trace(), false; }
    void EnableLandExploredCheck(uint8_t) override { m_Trace(); }
    bool IsAlmostAllLandExplored() const override { return m_Trace(), false; }
    int GetBaseLevel(int) const override { return m_Trace(), 0; }
    int GetSightLevel(int) const override { return m_Trace(), 0; }
    int GetShownBeforeLevel(int) const override { return m_Trace(), 0; }
    int GetShownLevel(int) const override { return m_Trace(), 0; }

private:
    CTraceOnce m_Trace{"no fog of war: nothing is seen, every level is 0"};
};
