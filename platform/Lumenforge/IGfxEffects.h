#pragma once
// The effects system as the graphics library draws it: every frame it
// starts a pass with the view, then asks row by row for the effects to draw.
// The draw record describes one effect at the elapsed time of the pass; the
// library turns it into a sprite through the graphics sets.

#include <cstdint>

// What the library draws for one effect.
struct SGfxEffectDraw
{
    enum ESource : uint8_t
    {
        SOURCE_NONE = 0,
        SOURCE_EFFECT = 1,   // the effect set, entry m_iEntry
        SOURCE_SETTLER = 2,  // the settler set of people m_iPeople, animation m_iEntry
        SOURCE_SECOND = 3,   // the second sprite set, entry m_iEntry
        SOURCE_ANIMAL = 4,   // the animal set, animation m_iEntry
    };

    ESource m_eSource = SOURCE_NONE;
    int m_iEntry = 0;
    int m_iPeople = 0;
    int m_iDirection = 0;  // variant
    int m_iFrame = 0;
    int m_iColour = 0;
    uint32_t m_uDrawFlags = 0;
    uint32_t m_uDrawFlags2 = 0;  // the second set of flags (0 none)
    float m_fScreenX = 0.0f;  // world screen coordinates
    float m_fScreenY = 0.0f;
    int m_iMapX = 0;
    int m_iMapY = 0;
};

class IGfxEffects
{
public:
    // Starts a pass: the view (left, top, right, bottom and the rightmost
    // cell column) at the current tick; returns -1.
    virtual int BeginFrame(int left, int top, int right, int bottom, int lastColumn) = 0;
    // The first effect of the cell row y, or null.
    virtual const SGfxEffectDraw* BeginRow(int y) = 0;
    // The next effect of the row, or null.
    virtual const SGfxEffectDraw* NextInRow() = 0;
    virtual ~IGfxEffects() = default;
};
