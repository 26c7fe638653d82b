#pragma once
// The date text of a saved game's general information, in the first
// language ("1. Mär, 2027, 13:05", the month in the Latin-1 code page) or
// in English ("Mar 1th, 2027, 01:05PM").

#include <string>

#include "platform/os/Time.h"

// The present local date and time.
std::string FormatSaveDate(bool firstLanguage);
// The given local calendar time; at most 23 characters.
std::string FormatSaveDate(bool firstLanguage, const ksos::SLocalTime& local);
