#pragma once
// The program-wide formatted trace: formats at most 2047 characters and
// hands them to the support library's trace at level 0, the silent level,
// so the line is built but never written. Lines that must appear are
// written by their callers with an explicit level.

#if defined(__GNUC__)
#define KS_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define KS_PRINTF_FORMAT(f, a)
#endif

void TraceF(const char* format, ...) KS_PRINTF_FORMAT(1, 2);

// The same line at the warning level, which the trace file keeps: for the
// reasons of a refusal or of a failure the user is told to look up.
void TraceWarningF(const char* format, ...) KS_PRINTF_FORMAT(1, 2);
