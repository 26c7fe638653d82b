#pragma once
// The pictures the graphics engine draws, from the graphics sets: settlers
// by their people's set and animation, animals, decorations and effects by
// their animation, direction and frame. Buildings, piles and vehicles have
// no picture here yet; the engine marks them.
//
// A picture of a settler set starts with four bytes (width, height, the
// point's x and y), one of another set with four 16-bit words; 4-bit
// pixels follow. Palettes are 16-bit colours, 5-6-5. A picture or palette
// that would run past its set's data gives no picture.

#include "platform/Lumenforge/ILumenforgeSprites.h"

class CGfxManager;
struct SGfxSprite;

class CGfxSprites final : public ILumenforgeSprites
{
public:
    explicit CGfxSprites(CGfxManager& manager) : m_Manager(manager) {}

    bool GetObjectSprite(const SGfxObjectInfo& info, SLumenforgeSprite& out) override;
    bool GetEffectSprite(const SGfxEffectDraw& draw, SLumenforgeSprite& out) override;

    // A set's picture as the engine takes it; false when it is not whole.
    bool Decode(int set, const SGfxSprite& sprite, SLumenforgeSprite& out) const;

private:
    CGfxManager& m_Manager;
};
