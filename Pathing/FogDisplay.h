#pragma once
// The fog's calls into the graphics library: the fading step, the row up to
// which the display was updated and the range of changed rows. Nothing is
// sent while no graphics object exists.

namespace FogDisplay
{
void SetFadingStep(int step);
void SetUpdateMode(int row);
void SetRange(int first, int last);
}  // namespace FogDisplay
