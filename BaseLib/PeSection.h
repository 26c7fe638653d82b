#pragma once
// Finds a named section of a 32-bit Windows program image, as a saved game
// is: its raw-data position in the file. The image may come from another
// machine, so every header and section entry read is checked to lie inside
// it.

#include <cstdint>

// The raw-data file position of the first section named `name` (at most 8
// characters, compared within the entry's 8 name bytes) that has raw data
// of at least 4 bytes inside the image, or 0 when the image is no program,
// is cut short, or has no such section.
uint32_t FindPeSection(const uint8_t* pImage, uint64_t size, const char* name);
