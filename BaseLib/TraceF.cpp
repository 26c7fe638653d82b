/*
 * Formats printf-style lines into a stack buffer and passes them on at the silent or the warning
 * level; text that does not fit is cut but still zero-terminated.
 */
#include "BaseLib/TraceF.h"

#include "libs/support/Tallowkit.h"

#include <cstdarg>
#include <cstdio>

void TraceF(const char* format, ...)
{
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    TallowkitTracePrint(TALLOWKIT_LEVEL_SILENT, text);
}

void TraceWarningF(const char* format, ...)
{
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    TallowkitTracePrint(TALLOWKIT_LEVEL_WARNING, text);
}
