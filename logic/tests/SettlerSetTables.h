#pragma once
// The frame counts and first sprites of our bundled settler sets, for the
// games the logic tests run without the shell's graphics-set manager.

#include "MapObjects/IGfxFrameCounts.h"
#include "MapObjects/Settler/SettlerServices.h"

// Frame counts as our settler sets have them: walking 12, check-in 8, the
// work steps 12, 20, 24, 8 and 16 in turn, actions 8, 10 and 14.
class CFrameTable final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int job) override
    {
        static constexpr int WORK[5] = {12, 20, 24, 8, 16};
        static constexpr int ACT[3] = {8, 10, 14};
        if (job >= 1 && job <= 60)
            return 12;
        if (job <= 120)
            return 8;
        if (job <= 241)
            return WORK[(job - 121) % 5];
        if (job <= 307)
            return ACT[(job - 242) % 3];
        return 8;
    }
    int GetVehicleFrameCount(int, int) override { return 8; }
    int GetAnimalFrameCount(int) override { return 8; }
    int GetBuildingFrameCount(int, int) override { return 8; }
    int GetDecoFirstSprite(int) override { return 1; }
    int GetDecoFrameCount(int) override { return 8; }
    int GetSet3FrameCount(int) override { return 8; }
    int GetEffectFrameCount(int) override { return 8; }
};
// The first sprite of each settler type in our settler sets: the job of
// the type's own number, as the sets are laid out.
class CSpriteTable final : public IGfxSpriteIndex
{
public:
    int GetFirstSpriteIndex(int, int group) override { return group; }
};
