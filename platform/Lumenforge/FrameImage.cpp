/*
 * Builds the whole bitmap in memory by appending bytes, so the order of the calls in EncodeBmp555
 * is the layout of the file. The pixel conversions and the row size are separate functions that
 * work without a frame.
 */
#include "platform/Lumenforge/FrameImage.h"

#include "platform/Lumenforge/FrameBuffer.h"

namespace
{
// Low byte first, whatever the byte order of the machine: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

// Adding 3 and clearing the low two bits rounds up to a multiple of four: width 3 gives 6, then 9,
// then 8.
int FrameImage::BmpRowBytes(int width) { return (width * 2 + 3) & ~3; }

uint16_t FrameImage::To555(uint32_t colour)
{
    return uint16_t((colour >> 19 & 31) << 10 | (colour >> 11 & 31) << 5 | (colour >> 3 & 31));
}

uint32_t FrameImage::From555(uint16_t pixel)
{
    // Five bits become eight: 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    auto widen = [](uint32_t five) { return five << 3 | five >> 2; };
    return widen(pixel >> 10 & 31) << 16 | widen(pixel >> 5 & 31) << 8 | widen(pixel & 31);
}

std::vector<uint8_t> FrameImage::EncodeBmp555(const CFrameBuffer& frame)
{
    const int width = frame.GetWidth(), height = frame.GetHeight();
    const uint32_t rowBytes = uint32_t(BmpRowBytes(width));
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(BMP_HEADER_BYTES + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, BMP_HEADER_BYTES + imageBytes);
    Put32(out, 0);
    // Where the pixels begin, counted from the start of the file; they follow the headers
    // directly.
    Put32(out, BMP_HEADER_BYTES);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    // A positive height tells readers that the bottom row comes first, which the loop below must
    // match.
    Put32(out, uint32_t(height));
    Put16(out, 1);   // planes
    Put16(out, 16);  // bits a pixel; no compression field: 5-5-5
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 96);  // resolution fields, both ways
    Put32(out, 96);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y)
    {
        const uint32_t* row = frame.GetRow(y);
        for (int x = 0; x < width; ++x)
            Put16(out, To555(row[x]));
        for (uint32_t pad = uint32_t(width) * 2; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}
