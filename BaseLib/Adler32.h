#pragma once
// The Adler-32 checksum (as zlib computes it), continued from a start
// value; a new sum starts from 1.

#include <cstddef>
#include <cstdint>

uint32_t Adler32(const void* pData, size_t iLength, uint32_t uStart);
