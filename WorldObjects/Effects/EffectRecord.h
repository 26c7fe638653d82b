#pragma once
// One record of the effects pool: the 60-byte layout of chunk 143, field by
// field. Records are saved as they are; the draw function (offset 52) holds
// the draw kind's number, set from the kind at creation and after loading.

#include <cstdint>

struct SEffectRecord
{
    static constexpr uint32_t SAVED_SIZE = 60;

    uint8_t m_byDrawKind = 1;      // 1..10; 1: free
    uint8_t m_byEffectId = 0;      // below 86
    uint8_t m_bySound = 0;         // played once when the effect starts
    uint8_t m_byTravelTicks = 0;   // a moving effect's ticks of travel (0: still)
    uint8_t m_byDrawParameter = 0; // 1, 6 or 16, or the people of a settler animation
    uint8_t m_byVariant = 0;       // direction 0..15, or a settler animation's colour
    uint8_t m_byFrames = 1;        // at least 1
    uint8_t m_byFrameOffset = 0;
    uint32_t m_uStartTick = 0;
    int32_t m_iLifetime = 0;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    float m_fScreenX = 0.0f;
    float m_fScreenY = 0.0f;
    float m_fStepX = 0.0f;
    float m_fStepY = 0.0f;
    float m_fStepY2 = 0.0f;  // screen y per tick squared
    float m_fMapStepX = 0.0f;
    float m_fMapStepY = 0.0f;
    uint32_t m_uDrawFunction = 1;
    uint16_t m_wPrevious = 0;
    uint16_t m_wNext = 0;
};
