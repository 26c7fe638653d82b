/*
 * Takes one library object through a clock moved by hand, with one sample that ends and one that
 * loops, then checks the first and last log lines.
 */
#include <gtest/gtest.h>


#include "platform/Chimecraft/HeadlessChimecraft.h"

TEST(HeadlessChimecraftTest, HandlesAreNeverReusedAndSoundsEndOnTheClock)
{
    CHeadlessChimecraft library;
    library.SetSampleDuration(300);
    const uint8_t image[4] = {};
    const int once = library.PlaySoundFromMemory(image, ".wav", 4, 99, 64, 100, false);
    const int looped = library.PlaySoundFromMemory(image, ".wav", 4, 50, 0, 100, true);
    EXPECT_GT(once, 0);
    EXPECT_NE(once, looped);
    // Both samples start at clock 0 with a duration of 300, so 299 is the last moment the unlooped
    // one runs.
    library.SetClock(299);
    EXPECT_TRUE(library.IsRunning(once));
    library.SetClock(300);
    EXPECT_FALSE(library.IsRunning(once));
    EXPECT_FALSE(library.ChangeVolume(once, 10));
    EXPECT_TRUE(library.IsRunning(looped));
    EXPECT_TRUE(library.Fade(looped, 20, 500));
    EXPECT_EQ(library.GetVolume(looped), 20);
    // A handle once given out is never given again, even after its sound ended.
    const int next = library.PlaySoundFile("a.wav", 1, 2);
    EXPECT_GT(next, looped);
    library.StopPlayback();
    EXPECT_FALSE(library.IsRunning(looped));
    EXPECT_EQ(library.GetCalls().front(), "PlaySoundFromMemory .wav 4 99 64 100 0 -> 1");
    // The IsRunning call after StopPlayback isn't logged, so StopPlayback is still the last line.
    EXPECT_EQ(library.GetCalls().back(), "StopPlayback");
}
