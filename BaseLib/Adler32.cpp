/*
 * Computes the Adler-32 checksum of a buffer, going on from an earlier result so that long input
 * can be summed in pieces.
 */
#include "BaseLib/Adler32.h"

namespace
{
constexpr uint32_t ADLER_MODULUS = 65521;
// The longest run whose sums cannot overflow 32 bits before the reduction.
constexpr size_t ADLER_RUN = 5552;
} // namespace

uint32_t Adler32(const void* pData, size_t iLength, uint32_t uStart)
{
    if (!pData)
        return uStart;
    const auto* p = static_cast<const uint8_t*>(pData);
    uint32_t s1 = uStart & 0xFFFF;
    uint32_t s2 = uStart >> 16;
    while (iLength > 0)
    {
        size_t iRun = iLength < ADLER_RUN ? iLength : ADLER_RUN;
        iLength -= iRun;
        for (; iRun >= 16; iRun -= 16, p += 16)
            for (int i = 0; i < 16; ++i)
            {
                s1 += p[i];
                s2 += s1;
            }
        for (; iRun > 0; --iRun)
        {
            s1 += *p++;
            s2 += s1;
        }
        s1 %= ADLER_MODULUS;
        s2 %= ADLER_MODULUS;
    }
    // Each sum was reduced below 65521 after its last run, so it fits its 16-bit half; empty input
    // gives uStart back.
    return s2 << 16 | s1;
}
