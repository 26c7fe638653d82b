#include "Pathing/FogDisplay.h"

namespace FogDisplay
{
namespace
{
SState& State()
{
    static SState state;
    return state;
}
}  // namespace

void SetFadingStep(int step)
{
    State().m_iFadingStep = step;
}

void SetUpdateMode(int row)
{
    State().m_iUpdateRow = row;
}

void SetRange(int first, int last)
{
    State().m_iFirstRow = first;
    State().m_iLastRow = last;
    ++State().m_iRangeCount;
}

const SState& GetState()
{
    return State();
}

void Reset()
{
    State() = SState{};
}
}  // namespace FogDisplay
