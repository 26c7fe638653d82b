#pragma once
// Frame counts of the graphics sets, read by the simulation: how long a
// job step, a growth stage or an effect lasts is counted in frames of our
// bundled graphics index tables, the same on every machine. The shell's
// graphics-set manager implements it; unit tests plug in a small table.
// The null answers 1 and says so once in the trace (a game refuses to
// start without its standard sets, so only tests meet it).

#include "BaseLib/TraceOnce.h"

class IGfxFrameCounts
{
public:
    virtual ~IGfxFrameCounts() = default;

    // Each frame count is at least 1.
    virtual int GetSettlerFrameCount(int people, int job) = 0;
    virtual int GetVehicleFrameCount(int people, int vehicleType) = 0;
    virtual int GetAnimalFrameCount(int animalType) = 0;
    virtual int GetBuildingFrameCount(int people, int entry) = 0;
    // Decorations: the first sprite of an object type in the decoration
    // set (its stages follow as first + 1, first + 2 ...), and the frames
    // of one decoration sprite.
    virtual int GetDecoFirstSprite(int objectType) = 0;
    virtual int GetDecoFrameCount(int sprite) = 0;
    virtual int GetSet3FrameCount(int entry) = 0;
    virtual int GetEffectFrameCount(int effectId) = 0;
    // The first sprite of a building type of a people in the building set
    // (the animal ranches count their pictures from it); 0 without one.
    virtual int GetBuildingFirstSprite(int, int) { return 0; }

    static IGfxFrameCounts& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no graphics sets: every frame count is 1".
class CNullGfxFrameCounts final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return m_Trace(), 1; }
    int GetVehicleFrameCount(int, int) override { return m_Trace(), 1; }
    int GetAnimalFrameCount(int) override { return m_Trace(), 1; }
    int GetBuildingFrameCount(int, int) override { return m_Trace(), 1; }
    int GetDecoFirstSprite(int) override { return m_Trace(), 0; }
    int GetDecoFrameCount(int) override { return m_Trace(), 1; }
    int GetSet3FrameCount(int) override { return m_Trace(), 1; }
    int GetEffectFrameCount(int) override { return m_Trace(), 1; }

private:
    CTraceOnce m_Trace{"no graphics sets: every frame count is 1"};
};
