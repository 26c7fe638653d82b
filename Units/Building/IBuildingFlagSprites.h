#pragma once
// The graphics sets' flag animation that finished buildings show while
// their worker is inside. Drawing only: the logic never reads it. The
// shell's graphics-set manager implements it; without one the named null
// has a flag of one frame and says so once in the trace.

class IBuildingFlagSprites
{
public:
    virtual ~IBuildingFlagSprites() = default;
    // Frames of the flag animation, at least 1.
    virtual int GetFlagFrameCount() = 0;

    static IBuildingFlagSprites& Null();
};
