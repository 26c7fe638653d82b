/*
 * Pins the text FormatSaveDate builds from a local time: true selects the day-first form with a
 * 24-hour clock, false the month-first form with AM or PM.
 */
#include "logic/SaveDate.h"

#include <gtest/gtest.h>

namespace
{
// Value-initialised first, so a field not set here is zero.
ksos::SLocalTime At(int year, int month, int day, int hour, int minute)
{
    ksos::SLocalTime t{};
    t.iYear = year;
    t.iMonth = month;
    t.iDay = day;
    t.iHour = hour;
    t.iMinute = minute;
    return t;
}

TEST(SaveDateTest, BothLanguagesShowTheDayTheMonthAndTheClock)
{
    struct SCase
    {
        ksos::SLocalTime m_Time;
        const char* m_pFirstLanguage;
        const char* m_pEnglish;
    };
    // Hour 13 turns into 01 and hour 0 into 12 in the English form only. Hours and minutes are
    // padded to two digits, the day is not. The escape in the March text ends before the r, which
    // is no hex digit.
    const SCase cases[] = {
        {At(2027, 3, 1, 12, 5), "1. M\xE4r, 2027, 12:05", "Mar 1th, 2027, 12:05AM"},
        {At(2027, 3, 1, 13, 5), "1. M\xE4r, 2027, 13:05", "Mar 1th, 2027, 01:05PM"},
        {At(2027, 3, 1, 0, 5), "1. M\xE4r, 2027, 00:05", "Mar 1th, 2027, 12:05AM"},
        {At(2026, 12, 31, 23, 59), "31. Dez, 2026, 23:59", "Dec 31th, 2026, 11:59PM"},
        {At(2026, 5, 2, 11, 0), "2. Mai, 2026, 11:00", "May 2th, 2026, 11:00AM"},
        {At(2026, 10, 22, 9, 7), "22. Okt, 2026, 09:07", "Oct 22th, 2026, 09:07AM"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(FormatSaveDate(true, c.m_Time), c.m_pFirstLanguage);
        EXPECT_EQ(FormatSaveDate(false, c.m_Time), c.m_pEnglish);
    }
    // Every month name of both lists, and the longest text within 23 bytes.
    const char* first[] = {"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    const char* english[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month)
    {
        // Months count from 1 but the arrays from 0, hence month - 1 below.
        const ksos::SLocalTime t = At(2026, month, 28, 12, 30);
        EXPECT_EQ(FormatSaveDate(true, t), std::string("28. ") + first[month - 1] + ", 2026, 12:30");
        EXPECT_EQ(FormatSaveDate(false, t), std::string(english[month - 1]) + " 28th, 2026, 12:30AM");
        // A two-digit day gives the full length: "Mar 28th, 2026, 11:59PM" is exactly 23
        // characters.
        EXPECT_LE(FormatSaveDate(false, At(2026, month, 28, 23, 59)).size(), 23u);
    }
}
}  // namespace
