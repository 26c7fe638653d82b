/*
 * Reads the monotonic clock for ticks and the real-time clock for calendar time. LocalTime asks
 * the C library and stores the UTC offset it finds; LocalTimeSignalSafe reuses that offset and
 * does the calendar arithmetic itself, so LocalTime or PrepareSignalSafeTime must run first.
 */
#include "platform/os/Time.h"

#include <atomic>
#include <ctime>

namespace ksos {

namespace {

std::atomic<long> g_lUtcOffsetSeconds{0};

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void CivilFromDays(long days, int& year, int& month, int& day) {
    // Moves day 0 to 0000-03-01. Years then start in March and the leap day falls last. For
    // 1970-01-01 this gives era 4, year 369 of it, day 306, hence January 1.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

uint32_t TickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The cast wraps after about 49.7 days, so compare ticks by unsigned subtraction.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

uint64_t HighResCounter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t HighResFrequency() { return 1000000000u; }

SLocalTime LocalTime() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    g_lUtcOffsetSeconds.store(local.tm_gmtoff);
    return SLocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000), local.tm_wday};
}

void PrepareSignalSafeTime() { LocalTime(); }

SLocalTime LocalTimeSignalSafe() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return LocalTimeAt(static_cast<int64_t>(ts.tv_sec), ts.tv_nsec, g_lUtcOffsetSeconds.load());
}

SLocalTime LocalTimeAt(int64_t utcSeconds, long nanoseconds, long utcOffsetSeconds) {
    const long seconds = static_cast<long>(utcSeconds) + utcOffsetSeconds;
    long days = seconds / 86400;
    long rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: second -1 becomes day -1
    // at 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    SLocalTime result{};
    CivilFromDays(days, result.iYear, result.iMonth, result.iDay);
    result.iHour = static_cast<int>(rest / 3600);
    result.iMinute = static_cast<int>(rest / 60 % 60);
    result.iSecond = static_cast<int>(rest % 60);
    result.iMilliseconds = static_cast<int>(nanoseconds / 1000000);
    // The 11 is Thursday's 4 plus 7, which keeps negative days in range: day -1 gives 10 % 7 = 3,
    // Wednesday.
    result.iDayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return result;
}

}  // namespace ksos
