/*
 * Turns an object or effect record into a picture the engine can draw. The kind or source picks a
 * graphics set and a lookup in the manager, and both paths end in Decode, which checks the found
 * pointers against that set's data before reading through them. The pixels stay in the set's
 * memory and only the palette is converted, so a filled picture is usable only while its set stays
 * loaded.
 */
#include "Main/Gfx/GfxSprites.h"

#include "Main/Gfx/GfxManager.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/PlayerTables.h"
#include "platform/Lumenforge/IGfxEffects.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr int SETTLER_SETS = 20;
constexpr int ANIMAL_SET = 8;
constexpr size_t PALETTE_BYTES = 16 * 2;

bool Inside(const uint8_t* start, size_t size, const uint8_t* at, size_t bytes)
{
    // Compares against the room left instead of adding to the pointer, so a huge byte count cannot
    // wrap around; a null start fails first.
    return start && at >= start && size_t(at - start) <= size && size - size_t(at - start) >= bytes;
}

uint32_t From565(uint16_t pixel)
{
    const uint32_t r = pixel >> 11 & 31, g = pixel >> 5 & 63, b = pixel & 31;
    // Repeats the top bits in the low ones so full intensity stays full: red 31 gives 248 | 7 =
    // 255.
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}
}  // namespace

bool CGfxSprites::Decode(int set, const SGfxSprite& sprite, SLumenforgeSprite& out) const
{
    const SGfxFileSet& files = m_Manager.GetSet(set);
    const bool byteHeader = set >= SETTLER_SETS && set < SETTLER_SETS + 4;
    const size_t header = byteHeader ? 4 : 8;
    if (!Inside(files.m_pGraphics, files.m_uGraphicsSize, sprite.m_pSprite, header) ||
        !Inside(files.m_pPalette, files.m_uPaletteSize, sprite.m_pPalette, PALETTE_BYTES))
        return false;
    const uint8_t* p = sprite.m_pSprite;
    auto word = [p](int i) { return int(int16_t(uint16_t(p[2 * i] | p[2 * i + 1] << 8))); };
    out.m_iWidth = byteHeader ? p[0] : word(0);
    out.m_iHeight = byteHeader ? p[1] : word(1);
    out.m_iOffsetX = byteHeader ? p[2] : word(2);
    out.m_iOffsetY = byteHeader ? p[3] : word(3);
    // The 16-bit sizes are signed; a negative one must stop here, before the cast to size_t makes
    // it huge. The output is already partly filled by then.
    if (out.m_iWidth <= 0 || out.m_iHeight <= 0)
        return false;
    // Two pixels share a byte, rounded up: 5 by 3 is 15 pixels, so 8 bytes.
    const size_t pixels = (size_t(out.m_iWidth) * size_t(out.m_iHeight) + 1) / 2;
    if (!Inside(files.m_pGraphics, files.m_uGraphicsSize, p + header, pixels))
        return false;
    out.m_pPixels = p + header;
    for (size_t i = 0; i < 16; ++i)
        out.m_aPalette[i] = From565(uint16_t(sprite.m_pPalette[2 * i] | sprite.m_pPalette[2 * i + 1] << 8));
    return true;
}

bool CGfxSprites::GetObjectSprite(const SGfxObjectInfo& info, SLumenforgeSprite& out)
{
    switch (info.m_byKind)
    {
    case EntityKind::SETTLER:
    {
        const int people = GetPlayerPeople(info.m_byPlayer);
        if (people < 0)
            return false;
        return Decode(SETTLER_SETS + people,
                      m_Manager.GetSettlerSprite(people, info.m_wSprite, info.m_byFrame, info.m_byDirection), out);
    }
    case EntityKind::ANIMAL:
        // The animal lookup takes direction before frame, the settler lookup frame before
        // direction.
        return Decode(ANIMAL_SET, m_Manager.GetAnimalSprite(info.m_wSprite, info.m_byDirection, info.m_byFrame), out);
    case EntityKind::DECORATION:
        return Decode(CGfxManager::OBJECT_SET,
                      m_Manager.GetObjectSprite(info.m_wSprite, info.m_byFrame, info.m_byDirection + 1), out);
    default:
        return false;
    }
}

bool CGfxSprites::GetEffectSprite(const SGfxEffectDraw& draw, SLumenforgeSprite& out)
{
    switch (draw.m_eSource)
    {
    case SGfxEffectDraw::SOURCE_EFFECT:
        return Decode(m_Manager.GetEffectSet(), m_Manager.GetEffectSprite(draw.m_iEntry, draw.m_iDirection, draw.m_iFrame),
                      out);
    case SGfxEffectDraw::SOURCE_SETTLER:
        return Decode(SETTLER_SETS + draw.m_iPeople,
                      m_Manager.GetSettlerSprite(draw.m_iPeople, draw.m_iEntry, draw.m_iFrame, draw.m_iDirection), out);
    case SGfxEffectDraw::SOURCE_ANIMAL:
        return Decode(ANIMAL_SET, m_Manager.GetAnimalSprite(draw.m_iEntry, draw.m_iDirection, draw.m_iFrame), out);
    default:
        return false;
    }
}
