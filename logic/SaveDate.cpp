/*
 * Builds the date text of a saved game from calendar fields, with one layout for each of two
 * languages; the short overload reads the local clock and hands it to the other.
 */
#include "logic/SaveDate.h"

#include <cstdio>

namespace
{
// The hex escape ends before the r, which is no hexadecimal digit, so the umlaut stays a single
// byte.
constexpr const char* FIRST_LANGUAGE_MONTHS[12] = {"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun",
                                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
constexpr const char* ENGLISH_MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string FormatSaveDate(bool firstLanguage, const ksos::SLocalTime& local)
{
    // A month outside 1..12 falls back to index 0, so the tables are not read out of bounds; month
    // 3 gives index 2.
    const int month = local.iMonth >= 1 && local.iMonth <= 12 ? local.iMonth - 1 : 0;
    const int year = local.iYear;
    char text[64];
    if (firstLanguage)
    {
        std::snprintf(text, sizeof text, "%d. %s, %d, %02i:%02i", local.iDay, FIRST_LANGUAGE_MONTHS[month], year,
                      local.iHour, local.iMinute);
        return text;
    }
    const int hour = local.iHour;
    const char* marker = hour >= 13 && hour <= 23 ? "PM" : "AM";
    // Hour 0 is shown as 12 and hour 15 as 03, while 1 to 12 stay as they are.
    const int shown = hour >= 13 ? hour - 12 : hour == 0 ? 12 : hour;
    std::snprintf(text, sizeof text, "%s %dth, %d, %02i:%02i%s", ENGLISH_MONTHS[month], local.iDay, year, shown,
                  local.iMinute, marker);
    return text;
}

std::string FormatSaveDate(bool firstLanguage)
{
    return FormatSaveDate(firstLanguage, ksos::LocalTime());
}
