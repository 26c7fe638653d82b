#pragma once
// A stopwatch for timing traces: the high-resolution counter, checked
// against the millisecond tick count.

#include <cstdint>

// Milliseconds per count of the high-resolution counter, computed once.
double GetTimingFactor();

// The elapsed time a stopwatch reports: the counter time, unless it runs
// ahead of the tick time by 1000 ms or more (a counter that jumped is
// distrusted), then the tick time.
double StopWatchElapsedMs(uint64_t uCounterDelta, uint32_t uTickDelta, double dFactor);

class CStopWatch
{
public:
    CStopWatch();

    void Start();
    void Stop();
    double GetElapsedMs() const;
    // The elapsed milliseconds as fixed-point text (width 0 and precision 3
    // use the preset format), in a shared buffer that the next call
    // overwrites.
    const char* FormatElapsed(int iWidth, int iPrecision) const;

private:
    uint64_t m_uStartCounter = 0;
    uint64_t m_uStopCounter = 0;
    uint32_t m_uStartTick = 0;
    uint32_t m_uStopTick = 0;
};
