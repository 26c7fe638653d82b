#pragma once
// A frame as a picture file: a Windows bitmap of 16-bit pixels (5 bits
// each of red, green and blue), bottom row first, every row padded to a
// multiple of four bytes, the padding counted in the sizes of the headers.

#include <cstdint>
#include <vector>

class CFrameBuffer;

namespace FrameImage
{
constexpr int BMP_HEADER_BYTES = 14 + 40;
// The bytes of a row of the bitmap, padding included.
int BmpRowBytes(int width);
std::vector<uint8_t> EncodeBmp555(const CFrameBuffer& frame);
// A pixel 0x00RRGGBB as 5-5-5 and back (the low bits of each channel
// repeat its high ones, so white stays white).
uint16_t To555(uint32_t colour);
uint32_t From555(uint16_t pixel);
}  // namespace FrameImage
