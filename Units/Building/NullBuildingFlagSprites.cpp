/*
 * Stands in for the flag sprites when none are installed.
 */
#include "BaseLib/TraceOnce.h"
#include "Units/Building/IBuildingFlagSprites.h"

namespace
{
class CNullBuildingFlagSprites final : public IBuildingFlagSprites
{
public:
    // One frame rather than none: a flag with a single, unchanging picture.
    int GetFlagFrameCount() override { return m_Trace(), 1; }

private:
    CTraceOnce m_Trace{"building flag sprites: none installed, the flag stands still"};
};
}  // namespace

IBuildingFlagSprites& IBuildingFlagSprites::Null()
{
    static CNullBuildingFlagSprites s_Null;
    return s_Null;
}
