#pragma once
// Clocks: the millisecond tick count, a high-resolution counter and the
// local calendar time.

#include <cstdint>

namespace ksos {

uint32_t TickCount();         // milliseconds since an arbitrary start, wraps
uint64_t HighResCounter();    // counts of HighResFrequency() per second
uint64_t HighResFrequency();

struct SLocalTime {
    int iYear;
    int iMonth;   // 1 to 12
    int iDay;     // 1 to 31
    int iHour;
    int iMinute;
    int iSecond;
    int iMilliseconds;
    int iDayOfWeek;  // 0 Sunday
};

SLocalTime LocalTime();

// The same without locks or heap, for use in a signal handler; uses the
// time-zone offset of the last call of LocalTime or PrepareSignalSafeTime.
void PrepareSignalSafeTime();
SLocalTime LocalTimeSignalSafe();

// The calendar time of a clock reading (seconds since 1970 in UTC, the
// nanoseconds beyond them) shifted by a time-zone offset: what
// LocalTimeSignalSafe computes from the clock, equally free of locks.
SLocalTime LocalTimeAt(int64_t utcSeconds, long nanoseconds, long utcOffsetSeconds);

}  // namespace ksos
