/*
 * Checks local time, the tick and high-resolution counters, thread ids, the saved error code and
 * the locking types. The calendar test compares computed fields with the C library over a grid of
 * years, months, moments and offsets, so its result does not hang on the current time, whereas the
 * other time tests read running clocks. Tests that start threads join them before reading what
 * they wrote.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/os/Thread.h"
#include "platform/os/Time.h"

namespace {

TEST(Time, SignalSafeLocalTimeAgreesWithTheLibrary) {
    // This reading comes first: at second 58 more than a second is left before the minute can
    // turn, at 59 less than one, so the comparison is then left out.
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

// The signal-safe path computes the calendar itself; a fixed clock shows
// it on the first and last second of every month, in common and leap years
// (2000 divisible by 400, 2100 by 100 only), east and west of UTC.
TEST(Time, SignalSafeCalendarMatchesTheLibraryInEveryMonth) {
    const int years[] = {1970, 1999, 2000, 2024, 2027, 2100};
    // Offsets are in seconds: none, 14 hours east, 9 hours 30 west. They push month ends over the
    // date line: the start of 1970 with the western offset is -34200, which is 14:30 on 31
    // December 1969.
    const long offsets[] = {0, 14 * 3600, -(9 * 3600 + 30 * 60)};
    for (const int year : years) {
        for (int month = 1; month <= 12; ++month) {
            tm first{};
            first.tm_year = year - 1900;
            first.tm_mon = month - 1;
            first.tm_mday = 1;
            const int64_t start = timegm(&first);
            tm next = first;
            // For December this gives month 12, which timegm carries over into January of the next
            // year.
            ++next.tm_mon;
            const int64_t end = timegm(&next) - 1;  // the month's last second
            for (const int64_t utc : {start, start + 12 * 3600 + 34 * 60 + 56, end}) {
                for (const long offset : offsets) {
                    // With the offset added first, gmtime_r yields the local fields without regard
                    // to the machine's time zone.
                    const time_t local = static_cast<time_t>(utc + offset);
                    tm expected{};
                    gmtime_r(&local, &expected);
                    const ksos::SLocalTime got = ksos::LocalTimeAt(utc, 987654321, offset);
                    SCOPED_TRACE(testing::Message() << year << "-" << month << " utc " << utc << " offset " << offset);
                    EXPECT_EQ(got.iYear, expected.tm_year + 1900);
                    EXPECT_EQ(got.iMonth, expected.tm_mon + 1);
                    EXPECT_EQ(got.iDay, expected.tm_mday);
                    EXPECT_EQ(got.iHour, expected.tm_hour);
                    EXPECT_EQ(got.iMinute, expected.tm_min);
                    EXPECT_EQ(got.iSecond, expected.tm_sec);
                    EXPECT_EQ(got.iDayOfWeek, expected.tm_wday);
                    // 987654321 nanoseconds are cut down to 987 milliseconds; rounding would give
                    // 988.
                    EXPECT_EQ(got.iMilliseconds, 987);
                }
            }
        }
    }
}

TEST(Time, TickCountAndCounterAdvance) {
    const uint32_t tick = ksos::TickCount();
    const uint64_t counter = ksos::HighResCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A limit of 4 after a sleep of 5 milliseconds leaves one tick of slack.
    EXPECT_GE(ksos::TickCount() - tick, 4u);
    EXPECT_GT(ksos::HighResCounter(), counter);
    EXPECT_EQ(ksos::HighResFrequency(), 1000000000u);
}

TEST(Thread, IdsDifferBetweenThreads) {
    const uint32_t mine = ksos::CurrentThreadId();
    // Starting from the same id makes the test fail if the thread never stores its own.
    uint32_t other = mine;
    std::thread([&other] { other = ksos::CurrentThreadId(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_NE(mine, 0u);
}

TEST(Thread, KeepLastErrorRestoresTheCode) {
    ksos::SetLastError(ENOENT);
    {
        // The guard must be made before the code is overwritten; leaving the block puts ENOENT
        // back over EACCES.
        ksos::CKeepLastError keep;
        ksos::SetLastError(EACCES);
    }
    EXPECT_EQ(ksos::LastError(), ENOENT);
}

TEST(Thread, CriticalSectionAndCounterHoldUnderContention) {
    ksos::CCriticalSection section;
    // From -1, four threads with 10000 increments each end at 39999, one below the plain count.
    ksos::CInterlockedCounter counter(-1);
    int shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // This runs outside the lock, so the counter has to be atomic by itself, while the
                // plain int below relies on the section alone.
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
    // Decrement returns the new value, Exchange the one it replaces, so both calls give 39998.
    EXPECT_EQ(counter.Decrement(), 39998);
    EXPECT_EQ(counter.Exchange(5), 39998);
    EXPECT_EQ(counter.Get(), 5);
}

}  // namespace
