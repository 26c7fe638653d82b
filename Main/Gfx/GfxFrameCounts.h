#pragma once
// The graphics sets' side of the simulation's frame counts. They come from
// the same tables as the drawing look-ups, except the effects: drawing takes
// the effect set of the local palette format, the simulation always reads
// the one fixed effect set (loading it when it is not loaded), so every
// machine counts the same frames.

#include "WorldCore/IGfxFrameCounts.h"

class CGfxManager;

class CGfxFrameCounts final : public IGfxFrameCounts
{
public:
    explicit CGfxFrameCounts(CGfxManager& manager) : m_Manager(manager) {}

    int GetSettlerFrameCount(int people, int job) override;
    int GetVehicleFrameCount(int people, int vehicleType) override;
    int GetAnimalFrameCount(int animalType) override;
    int GetBuildingFrameCount(int people, int entry) override;
    int GetDecoFirstSprite(int objectType) override;
    int GetDecoFrameCount(int sprite) override;
    int GetSet3FrameCount(int entry) override;
    int GetEffectFrameCount(int effectId) override;
    int GetBuildingFirstSprite(int people, int buildingType) override;

private:
    CGfxManager& m_Manager;
    bool m_bEffectSetFailed = false;  // a missing set is looked for once
};
