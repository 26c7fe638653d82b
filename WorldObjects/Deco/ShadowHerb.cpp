/*
 * Takes the herb through four stages in LogicUpdate, where each stage but the last sets the delay
 * to the next. It steps the frame directly and leaves the step counter unused, though the counter
 * is still stored. Dark land spreads on leaving stage 1 and again on leaving stage 2.
 */
#include "WorldObjects/Deco/ShadowHerb.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldCore/IDarkTribe.h"

uint32_t CShadowHerb::s_uClassID = 0;

CShadowHerb::CShadowHerb(int id, int x, int y, int type)
    : CStagedDecoObject(id, x, y, type, false)
{
    SetSprite(GetFirstSprite());
    ScheduleUpdate(m_byFrameCount);
}

template <class TSelf, class TVisitor>
void CShadowHerb::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byActive);
    v.Field(self.m_byStage, FIELD.InRange(0, 3));
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_uStepCounter);
}

CShadowHerb::CShadowHerb(std::istream& stream)
    : CStagedDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CShadowHerb::CheckStored(CFieldReader& reader)
{
    SStoredImage image;
    Fields(image, reader);
}

void CShadowHerb::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CShadowHerb::LogicUpdate()
{
    switch (m_byStage)
    {
    case 0:
        EnterStage(1, 1);
        ScheduleUpdate(1);
        return;
    case 1:
        // One frame per update: with 4 frames, frames 1 to 3 are shown and the fourth update moves
        // on.
        ++m_byFrame;
        if (m_byFrame < m_byFrameCount)
        {
            ScheduleUpdate(1);
            return;
        }
        m_byStage = 2;
        Service<IDarkTribe>().SpreadDarkLand(GetX(), GetY(), true);
        // The frame has run past the end, so it is put back on the last one, which stays in view
        // through stage 2.
        m_byFrame = uint8_t(m_byFrameCount - 1);
        ScheduleUpdate(UPDATE_DELAY);
        return;
    case 2:
        // Stage 2 kept the sprite of stage 1, so stage 3 uses offset 2. This comes before the
        // scheduling because it sets the frame count used there as the delay.
        EnterStage(3, 2);
        Service<IDarkTribe>().SpreadDarkLand(GetX(), GetY(), true);
        ScheduleUpdate(m_byFrameCount);
        return;
    default:
        DecoObjMgr::Get().DeleteObject(m_wId);
        return;
    }
}
