#pragma once
// The fog's calls into the graphics library: the fading step, the row up to
// which the display was updated and the range of changed rows. The last
// values sent are kept for whoever inspects the display.

namespace FogDisplay
{
struct SState
{
    int m_iFadingStep = 0;
    int m_iUpdateRow = 0;
    int m_iFirstRow = 0;
    int m_iLastRow = -1;
    int m_iRangeCount = 0;  // number of ranges sent
};

void SetFadingStep(int step);
void SetUpdateMode(int row);
void SetRange(int first, int last);
const SState& GetState();
void Reset();
}  // namespace FogDisplay
