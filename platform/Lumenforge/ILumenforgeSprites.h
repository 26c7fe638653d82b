#pragma once
// Where the graphics library gets the pictures of what it draws: the
// program's graphics sets answer with a sprite for an object's or an
// effect's draw record. A sprite is indexed: 4 bits a pixel, the low half
// of a byte first, row after row without padding; index 0 is transparent;
// a 16-entry palette of 0x00RRGGBB colours. The point (m_iOffsetX,
// m_iOffsetY) of the picture sits on the object's screen point.

#include <cstdint>

struct SGfxEffectDraw;
struct SGfxObjectInfo;

struct SLumenforgeSprite
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iOffsetX = 0;
    int m_iOffsetY = 0;
    const uint8_t* m_pPixels = nullptr;  // (width * height + 1) / 2 bytes
    uint32_t m_aPalette[16] = {};
};

class ILumenforgeSprites
{
public:
    virtual ~ILumenforgeSprites() = default;
    // The picture of an object; false when it has none.
    virtual bool GetObjectSprite(const SGfxObjectInfo& info, SLumenforgeSprite& out) = 0;
    // The picture of an effect; false when it has none.
    virtual bool GetEffectSprite(const SGfxEffectDraw& draw, SLumenforgeSprite& out) = 0;
};
