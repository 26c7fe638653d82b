#pragma once
// Marks what the support library shares with the program and the other
// libraries. The library is built with hidden visibility, so only names
// marked here leave it; exception classes carry default visibility so that
// a throw inside the library and a catch outside it see one type.

#define TALLOWKIT_API __attribute__((visibility("default")))

#if defined(__GNUC__)
#define TALLOWKIT_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define TALLOWKIT_PRINTF(f, a)
#endif
