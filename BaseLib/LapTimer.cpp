/*
 * Sums lap durations in raw counter ticks and converts them to milliseconds only when a figure is
 * asked for. BeginLap and EndLap work as a pair around the timed work, and the text methods report
 * from the same totals.
 */
#include "BaseLib/LapTimer.h"

#include "BaseLib/StopWatch.h"

#include "platform/os/Time.h"

#include <algorithm>
#include <cstdio>

CLapTimer::CLapTimer() : m_uCreated(ksos::HighResCounter())
{
    m_uLapStart = m_uCreated;
}

void CLapTimer::BeginLap()
{
    m_uLapStart = ksos::HighResCounter();
}

void CLapTimer::EndLap()
{
    const uint64_t uLap = ksos::HighResCounter() - m_uLapStart;
    m_uTotal += uLap;
    // The count picks the slot before it grows: lap 17 has index 16 and overwrites slot 0.
    m_auLaps[m_uLapCount % RING_SIZE] = uLap;
    ++m_uLapCount;
}

double CLapTimer::GetAverageMs() const
{
    if (m_uLapCount == 0)
        return 0.0;
    return static_cast<double>(m_uTotal) / m_uLapCount * GetTimingFactor();
}

const char* CLapTimer::GetShareText() const
{
    static char s_acText[64];
    // At least one tick, so the division below never meets zero.
    const uint64_t uElapsed = std::max<uint64_t>(1, ksos::HighResCounter() - m_uCreated);
    std::snprintf(s_acText, sizeof(s_acText), "%.1f%% in %u laps",
                  100.0 * static_cast<double>(m_uTotal) / static_cast<double>(uElapsed), m_uLapCount);
    return s_acText;
}

const char* CLapTimer::GetSummaryText() const
{
    static char s_acText[256];
    int iUsed = std::snprintf(s_acText, sizeof(s_acText), "total %.3f ms, average %.3f ms, last laps:",
                              static_cast<double>(m_uTotal) * GetTimingFactor(), GetAverageMs());
    const uint32_t uShown = std::min<uint32_t>(m_uLapCount, RING_SIZE);
    // snprintf returns the length it wanted, so iUsed can pass the buffer size; the test then ends
    // the loop.
    for (uint32_t i = 0; i < uShown && iUsed > 0 && iUsed < static_cast<int>(sizeof(s_acText)); ++i)
    {
        // Newest first: after 18 laps the slots read are 1, 0, 15 and so on.
        const uint64_t uLap = m_auLaps[(m_uLapCount - 1 - i) % RING_SIZE];
        iUsed += std::snprintf(s_acText + iUsed, sizeof(s_acText) - iUsed, " %.3f",
                               static_cast<double>(uLap) * GetTimingFactor());
    }
    return s_acText;
}
