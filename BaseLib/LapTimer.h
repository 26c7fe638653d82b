#pragma once
// Times repeated laps of some work: the total, the average and the last 16
// laps, against the time since the timer was created.

#include <cstdint>

class CLapTimer
{
public:
    static constexpr int RING_SIZE = 16;

    CLapTimer();
    void BeginLap();
    void EndLap();
    double GetAverageMs() const;
    // "<share>% in <count> laps", in a shared 64-character buffer.
    const char* GetShareText() const;
    // The total and average in milliseconds and the last laps, in a shared
    // 256-character buffer.
    const char* GetSummaryText() const;

    uint32_t GetLapCount() const { return m_uLapCount; }

private:
    uint64_t m_uCreated;
    uint64_t m_uTotal = 0;
    uint64_t m_uLapStart = 0;
    uint64_t m_auLaps[RING_SIZE] = {};
    uint32_t m_uLapCount = 0;
};
