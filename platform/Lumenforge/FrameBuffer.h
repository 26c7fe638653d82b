#pragma once
// A frame as the graphics library draws it: 32-bit pixels 0x00RRGGBB, row
// by row, top row first. Everything that draws into it clips to its
// bounds, so a shape half off an edge draws only what lies inside. The
// frame's hash covers its size and every pixel, so two frames are equal
// exactly when their hashes are (up to the hash's chance of a collision).

#include <cstdint>
#include <string>
#include <vector>

class CFrameBuffer
{
public:
    CFrameBuffer() = default;
    CFrameBuffer(int width, int height) { Resize(width, height); }

    // A new size, every pixel black; a negative size counts as 0.
    void Resize(int width, int height);
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    void Clear(uint32_t colour);
    // Black outside the frame.
    uint32_t GetPixel(int x, int y) const;
    void PutPixel(int x, int y, uint32_t colour);
    // The rectangle [left, right) x [top, bottom), clipped.
    void FillRect(int left, int top, int right, int bottom, uint32_t colour);
    // The outline of the rectangle [left, right) x [top, bottom), one pixel wide.
    void FrameRect(int left, int top, int right, int bottom, uint32_t colour);
    // A triangle filled with the top-left rule: two triangles sharing an
    // edge cover every pixel of it exactly once.
    void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t colour);

    const uint32_t* GetRow(int y) const { return m_Pixels.data() + size_t(y) * size_t(m_iWidth); }
    uint32_t* GetRow(int y) { return m_Pixels.data() + size_t(y) * size_t(m_iWidth); }
    const std::vector<uint32_t>& GetPixels() const { return m_Pixels; }

    // 64-bit FNV-1a over width, height and the pixels, each as four
    // little-endian bytes.
    uint64_t Hash() const;
    // The hash as 16 lower-case hex digits.
    std::string HashText() const;

private:
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint32_t> m_Pixels;
};

// Colour arithmetic in integers: a colour scaled by level/256 (level
// 0..512, clamped per channel), and the mix of two colours, weight/256 of b.
uint32_t ScaleColour(uint32_t colour, int level);
uint32_t MixColour(uint32_t a, uint32_t b, int weight);
