#include "platform/Lumenforge/FrameBuffer.h"

#include <algorithm>
#include <cstdio>

void CFrameBuffer::Resize(int width, int height)
{
    m_iWidth = std::max(width, 0);
    m_iHeight = std::max(height, 0);
    m_Pixels.assign(size_t(m_iWidth) * size_t(m_iHeight), 0);
}

void CFrameBuffer::Clear(uint32_t colour) { std::fill(m_Pixels.begin(), m_Pixels.end(), colour); }

uint32_t CFrameBuffer::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return 0;
    return m_Pixels[size_t(y) * size_t(m_iWidth) + size_t(x)];
}

void CFrameBuffer::PutPixel(int x, int y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return;
    m_Pixels[size_t(y) * size_t(m_iWidth) + size_t(x)] = colour;
}

void CFrameBuffer::FillRect(int left, int top, int right, int bottom, uint32_t colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_iWidth);
    bottom = std::min(bottom, m_iHeight);
    for (int y = top; y < bottom; ++y)
        std::fill(GetRow(y) + left, GetRow(y) + std::max(left, right), colour);
}

void CFrameBuffer::FrameRect(int left, int top, int right, int bottom, uint32_t colour)
{
    if (right <= left || bottom <= top)
        return;
    FillRect(left, top, right, top + 1, colour);
    FillRect(left, bottom - 1, right, bottom, colour);
    FillRect(left, top, left + 1, bottom, colour);
    FillRect(right - 1, top, right, bottom, colour);
}

namespace
{
// Twice the signed area of (a, b, p): positive when p lies on the inner
// side of a->b for vertices in clockwise order on the screen (y down).
long long Edge(int ax, int ay, int bx, int by, int px, int py)
{
    return (long long)(bx - ax) * (py - ay) - (long long)(by - ay) * (px - ax);
}

// Pixels on an edge belong to the triangle only on a top or a left edge,
// so that neighbours never both draw them.
bool IsTopLeft(int ax, int ay, int bx, int by)
{
    return (ay == by && bx > ax) || by < ay;
}
}  // namespace

void CFrameBuffer::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t colour)
{
    // Clockwise on the screen (y down): positive area.
    if (Edge(x0, y0, x1, y1, x2, y2) < 0)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (Edge(x0, y0, x1, y1, x2, y2) == 0)
        return;
    const int left = std::max(std::min({x0, x1, x2}), 0);
    const int right = std::min(std::max({x0, x1, x2}), m_iWidth - 1);
    const int top = std::max(std::min({y0, y1, y2}), 0);
    const int bottom = std::min(std::max({y0, y1, y2}), m_iHeight - 1);
    const int bias0 = IsTopLeft(x1, y1, x2, y2) ? 0 : -1;
    const int bias1 = IsTopLeft(x2, y2, x0, y0) ? 0 : -1;
    const int bias2 = IsTopLeft(x0, y0, x1, y1) ? 0 : -1;
    for (int y = top; y <= bottom; ++y)
    {
        uint32_t* row = GetRow(y);
        for (int x = left; x <= right; ++x)
        {
            // Pixel centres: the point (x, y) stands for the pixel's middle
            // shifted by half, the same for every triangle.
            if (Edge(x1, y1, x2, y2, x, y) + bias0 >= 0 && Edge(x2, y2, x0, y0, x, y) + bias1 >= 0 &&
                Edge(x0, y0, x1, y1, x, y) + bias2 >= 0)
                row[x] = colour;
        }
    }
}

uint64_t CFrameBuffer::Hash() const
{
    uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&hash](uint32_t word) {
        for (int i = 0; i < 4; ++i)
        {
            hash ^= (word >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    };
    add(uint32_t(m_iWidth));
    add(uint32_t(m_iHeight));
    for (uint32_t p : m_Pixels)
        add(p);
    return hash;
}

std::string CFrameBuffer::HashText() const
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)Hash());
    return text;
}

uint32_t ScaleColour(uint32_t colour, int level)
{
    level = std::clamp(level, 0, 512);
    auto channel = [level](uint32_t c) { return uint32_t(std::min<int>(int(c) * level / 256, 255)); };
    return channel(colour >> 16 & 0xFF) << 16 | channel(colour >> 8 & 0xFF) << 8 | channel(colour & 0xFF);
}

uint32_t MixColour(uint32_t a, uint32_t b, int weight)
{
    weight = std::clamp(weight, 0, 256);
    auto channel = [weight](uint32_t ca, uint32_t cb) {
        return (ca * uint32_t(256 - weight) + cb * uint32_t(weight)) / 256;
    };
    return channel(a >> 16 & 0xFF, b >> 16 & 0xFF) << 16 | channel(a >> 8 & 0xFF, b >> 8 & 0xFF) << 8 |
           channel(a & 0xFF, b & 0xFF);
}
