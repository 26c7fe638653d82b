/*
 * Runs a decoration through stages 0 to 3 on its own updates, spreading dark land from its
 * position on leaving stage 1 and again on leaving stage 2, then deletes it. The constructor
 * schedules the first update; after that every stage but the last must schedule the next one, or
 * the herb would stand still.
 */
#include "MapObjects/Deco/ShadowHerb.h"

#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/IDarkTribe.h"
#include "MapObjects/StreamFields.h"

uint32_t CShadowHerb::s_uClassID = 0;

namespace
{
CPersistence::TDeclaration<CShadowHerb> s_Declaration;
}  // namespace

CShadowHerb::CShadowHerb(int id, int x, int y, int type)
    : IDecoObject(id, x, y, type, false)
{
    SetSprite(GetFirstSprite());
    ScheduleUpdate(m_byFrameCount);
}

CShadowHerb::CShadowHerb(std::istream& stream)
    : IDecoObject(stream)
{
    ReadExpectedVersion(stream, VERSION);
    m_byActive = ReadUInt8(stream);
    m_byStage = ReadUInt8(stream);
    m_byFrameCount = ReadUInt8(stream);
    m_uStepCounter = ReadUInt32(stream);
    // With a frame count of zero, stage 1 would set m_byFrame to 255 when it steps back to the
    // last frame.
    if (m_byStage > 3 || m_byFrameCount == 0)
        throw CKZInvalidMapException();
}

void CShadowHerb::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    WriteField(stream, VERSION);
    WriteField(stream, m_byActive);
    WriteField(stream, m_byStage);
    WriteField(stream, m_byFrameCount);
    WriteField(stream, m_uStepCounter);
}

void CShadowHerb::LogicUpdate()
{
    switch (m_byStage)
    {
    case 0:
        m_byFrame = 0;
        m_byStage = 1;
        SetSprite(GetFirstSprite() + 1);
        ScheduleUpdate(1);
        return;
    case 1:
        // With m_byFrameCount at 4, three updates step through frames 1 to 3; the fourth spreads
        // the land and puts the frame back to 3.
        ++m_byFrame;
        if (m_byFrame < m_byFrameCount)
        {
            ScheduleUpdate(1);
            return;
        }
        m_byStage = 2;
        Service<IDarkTribe>().SpreadDarkLand(GetX(), GetY(), true);
        m_byFrame = uint8_t(m_byFrameCount - 1);
        ScheduleUpdate(UPDATE_DELAY);
        return;
    case 2:
        m_byFrame = 0;
        m_byStage = 3;
        SetSprite(GetFirstSprite() + 2);
        Service<IDarkTribe>().SpreadDarkLand(GetX(), GetY(), true);
        ScheduleUpdate(m_byFrameCount);
        return;
    default:
        DecoObjMgr::Get().DeleteObject(m_wId);
        return;
    }
}
