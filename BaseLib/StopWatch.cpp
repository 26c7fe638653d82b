/*
 * Takes a counter and a tick reading at each end of an interval and turns their differences into
 * milliseconds.
 */
#include "BaseLib/StopWatch.h"

#include "platform/os/Time.h"

#include <cstdio>

double GetTimingFactor()
{
    static const double s_dFactor = 1000.0 / static_cast<double>(ksos::HighResFrequency());
    return s_dFactor;
}

double StopWatchElapsedMs(uint64_t uCounterDelta, uint32_t uTickDelta, double dFactor)
{
    const double dCounterMs = static_cast<double>(uCounterDelta) * dFactor;
    const double dTickMs = static_cast<double>(uTickDelta);
    // Counter 5000 ms against ticks 3900 ms differs by 1100, so 3900 is reported.
    return dCounterMs - dTickMs >= 1000.0 ? dTickMs : dCounterMs;
}

CStopWatch::CStopWatch()
{
    GetTimingFactor();
}

void CStopWatch::Start()
{
    m_uStartTick = ksos::TickCount();
    m_uStartCounter = ksos::HighResCounter();
}

void CStopWatch::Stop()
{
    // The reverse of the order in Start, so the tick interval encloses the counter interval.
    m_uStopCounter = ksos::HighResCounter();
    m_uStopTick = ksos::TickCount();
}

double CStopWatch::GetElapsedMs() const
{
    // Unsigned subtraction survives one wrap of the tick count: 0x10 - 0xFFFFFFF0 is 32.
    return StopWatchElapsedMs(m_uStopCounter - m_uStartCounter, m_uStopTick - m_uStartTick, GetTimingFactor());
}

const char* CStopWatch::FormatElapsed(int iWidth, int iPrecision) const
{
    static char s_acText[32];
    char acFormat[32] = "%.3f";
    // Width 8 and precision 1 build "%8.1f".
    if (iWidth != 0 || iPrecision != 3)
        std::snprintf(acFormat, sizeof(acFormat), "%%%d.%df", iWidth, iPrecision);
    std::snprintf(s_acText, sizeof(s_acText), acFormat, GetElapsedMs());
    return s_acText;
}
