/*
 * Implements the plain shared decoration: its animation on display and its stored record. Drawing
 * moves the shown frame, either in a loop or back and forth, while the stored direction and tick
 * stay as they are. One field list serves writing, reading and checking, so the three agree on the
 * order of the stream.
 */
#include "WorldObjects/Deco/DecoObject.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"

// The loader rejects class id 0, so this needs another value before a map with such objects is
// loaded.
uint32_t CDecoObject::s_uClassID = 0;

// With 8 frames, frame 5 forward by 2 lands on 7 and turns; by 4 it wraps to 1 and keeps running
// forward. Backward from 7, 3 steps give 4 and 9 steps stop at 0.
void AdvancePingPongFrame(uint8_t& frame, bool& forward, uint32_t steps, int frameCount)
{
    if (frameCount <= 1)
        return;
    if (forward)
    {
        frame = uint8_t((frame + steps % uint32_t(frameCount)) % uint32_t(frameCount));
        if (frame == frameCount - 1)
            forward = false;
        return;
    }
    frame = steps >= frame ? 0 : uint8_t(frame - steps);
    if (frame == 0)
        forward = true;
}

CDecoObject::CDecoObject(int id, int x, int y, int type, int startIndex, int pingPong)
    : IDecoObject(id, x, y, type, true)
{
    SetSprite(GetFirstSprite());
    m_byForward = 1;
    m_byLoop = pingPong == 0 ? 1 : 0;
    m_byFrame = uint8_t(startIndex % m_byFrameCount);
    m_wLastTick = uint16_t(GetCurrentTick());
}

// TSelf may also be the plain struct of CheckStored, whose member names must match. A frame count
// of 0 is refused because frames are taken modulo it.
template <class TSelf, class TVisitor>
void CDecoObject::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.template FieldAs<bool>(self.m_byForward);
    v.template FieldAs<bool>(self.m_byLoop);
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_wLastTick);
}

CDecoObject::CDecoObject(std::istream& stream)
    : IDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CDecoObject::CheckStored(CFieldReader& reader)
{
    struct
    {
        uint8_t m_byForward = 0;
        uint8_t m_byLoop = 0;
        uint8_t m_byFrameCount = 0;
        uint16_t m_wLastTick = 0;
    } image;
    Fields(image, reader);
}

void CDecoObject::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// An elapsed value of 0x10005 counts as 5 steps.
void CDecoObject::AdvanceShownFrame(uint32_t elapsed)
{
    // The display runs on a 16-bit clock, as the stored last tick does.
    elapsed &= 0xFFFF;
    if (m_byFrameCount <= 1)
        return;
    if (!m_byLoop)
    {
        LoopShownFrame(elapsed);
        return;
    }
    AdvancePingPongFrame(m_byShownFrame, m_bShownForward, elapsed, m_byFrameCount);
}

uint8_t CDecoObject::GetDrawClass() const
{
    return m_byType == 123 ? DRAW_CLASS_DECO : DRAW_CLASS_ENTITY;
}
