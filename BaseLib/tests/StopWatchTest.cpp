/*
 * Checks the rule that picks between a fine counter and coarse ticks, the bounds on the formatted
 * text, and a lap timer's averages; real timings vary, so measured values are only compared with
 * zero.
 */
#include "BaseLib/LapTimer.h"
#include "BaseLib/StopWatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(StopWatchTest, ACounterThatRunsAheadIsDistrusted)
{
    const double dFactor = 0.001; // one count per microsecond
    EXPECT_DOUBLE_EQ(StopWatchElapsedMs(5000000, 4500, dFactor), 5000.0) << "ahead by 500 ms: the counter";
    EXPECT_DOUBLE_EQ(StopWatchElapsedMs(5000000, 4000, dFactor), 4000.0) << "ahead by 1000 ms: the ticks";
    EXPECT_DOUBLE_EQ(StopWatchElapsedMs(5000000, 3000, dFactor), 3000.0);
    // The counter lies behind the ticks here, 1.5 ms against 2, and is still the one used.
    EXPECT_DOUBLE_EQ(StopWatchElapsedMs(1500, 2, dFactor), 1.5);
}

TEST(StopWatchTest, MeasuresAndFormats)
{
    CStopWatch watch;
    watch.Start();
    watch.Stop();
    EXPECT_GE(watch.GetElapsedMs(), 0.0);
    const std::string sPreset = watch.FormatElapsed(0, 3);
    // Three decimals and the point make four characters from the point on.
    EXPECT_EQ(sPreset.size() - sPreset.find('.'), 4u) << sPreset;
    const std::string sWide = watch.FormatElapsed(12, 1);
    EXPECT_EQ(sWide.size(), 12u) << sWide;
    EXPECT_EQ(sWide.size() - sWide.find('.'), 2u) << sWide;
    EXPECT_LT(std::strlen(watch.FormatElapsed(200, 100)), 32u) << "the text never passes its buffer";
}

TEST(LapTimerTest, AveragesItsLaps)
{
    CLapTimer timer;
    // With no laps the average is 0, not a division by zero.
    EXPECT_EQ(timer.GetAverageMs(), 0.0);
    for (int i = 0; i < 20; ++i)
    {
        timer.BeginLap();
        timer.EndLap();
    }
    EXPECT_EQ(timer.GetLapCount(), 20u);
    EXPECT_GE(timer.GetAverageMs(), 0.0);
    EXPECT_NE(std::string(timer.GetShareText()).find("in 20 laps"), std::string::npos);
    EXPECT_EQ(std::string(timer.GetSummaryText()).rfind("total ", 0), 0u);
}
} // namespace
