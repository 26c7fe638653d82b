#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/os/Thread.h"
#include "platform/os/Time.h"

namespace {

TEST(Time, SignalSafeLocalTimeAgreesWithTheLibrary) {
    const ksos::SLocalTime library = ksos::LocalTime();
    const ksos::SLocalTime safe = ksos::LocalTimeSignalSafe();
    // Both read the clock a moment apart; compare down to the minute unless
    // the minute turned over in between.
    if (library.iSecond <= 58) {
        EXPECT_EQ(safe.iYear, library.iYear);
        EXPECT_EQ(safe.iMonth, library.iMonth);
        EXPECT_EQ(safe.iDay, library.iDay);
        EXPECT_EQ(safe.iHour, library.iHour);
        EXPECT_EQ(safe.iMinute, library.iMinute);
        EXPECT_EQ(safe.iDayOfWeek, library.iDayOfWeek);
    }
    EXPECT_GE(library.iMonth, 1);
    EXPECT_LE(library.iMonth, 12);
}

TEST(Time, TickCountAndCounterAdvance) {
    const uint32_t tick = ksos::TickCount();
    const uint64_t counter = ksos::HighResCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(ksos::TickCount() - tick, 4u);
    EXPECT_GT(ksos::HighResCounter(), counter);
    EXPECT_EQ(ksos::HighResFrequency(), 1000000000u);
}

TEST(Thread, IdsDifferBetweenThreads) {
    const uint32_t mine = ksos::CurrentThreadId();
    uint32_t other = mine;
    std::thread([&other] { other = ksos::CurrentThreadId(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_NE(mine, 0u);
}

TEST(Thread, KeepLastErrorRestoresTheCode) {
    ksos::SetLastError(ENOENT);
    {
        ksos::CKeepLastError keep;
        ksos::SetLastError(EACCES);
    }
    EXPECT_EQ(ksos::LastError(), ENOENT);
}

TEST(Thread, CriticalSectionAndCounterHoldUnderContention) {
    ksos::CCriticalSection section;
    ksos::CInterlockedCounter counter(-1);
    int shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                counter.Increment();
                ksos::CCriticalSectionLock lock(section);
                ksos::CCriticalSectionLock again(section);  // the owner may enter again
                ++shared;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(shared, 40000);
    EXPECT_EQ(counter.Get(), 39999);
    EXPECT_EQ(counter.Decrement(), 39998);
    EXPECT_EQ(counter.Exchange(5), 39998);
    EXPECT_EQ(counter.Get(), 5);
}

}  // namespace
