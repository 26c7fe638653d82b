// The named null of the frame counts: one frame everywhere (and sprite 0
// for every decoration type), traced once.

#include "MapObjects/IGfxFrameCounts.h"

#include "BaseLib/TraceF.h"

namespace
{
// Each query goes through One(), so whichever comes first writes the trace line.
class CNullGfxFrameCounts final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return One(); }
    int GetVehicleFrameCount(int, int) override { return One(); }
    int GetAnimalFrameCount(int) override { return One(); }
    int GetBuildingFrameCount(int, int) override { return One(); }
    // One() is called for its trace alone; its 1 is discarded because this answer is a sprite
    // index, not a count.
    int GetDecoFirstSprite(int) override { One(); return 0; }
    int GetDecoFrameCount(int) override { return One(); }
    int GetSet3FrameCount(int) override { return One(); }
    int GetEffectFrameCount(int) override { return One(); }

private:
    int One()
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no graphics sets: every frame count is 1\n");
        }
        // With a count of 1 the sole valid frame index is 0.
        return 1;
    }
    bool m_bTraced = false;
};
} // namespace

IGfxFrameCounts& IGfxFrameCounts::Null()
{
    static CNullGfxFrameCounts s_Null;
    return s_Null;
}
