#include "MapObjects/Deco/Mushroom.h"

#include "BaseLib/PersistStream.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Deco/DecoObjectTypes.h"
#include "MapObjects/StreamFields.h"
#include "logic/GameInfoRecord.h"

uint32_t CMushroom::s_uClassID = 0;

namespace
{
CPersistence::TDeclaration<CMushroom> s_Declaration;
}  // namespace

CMushroom::CMushroom(int id, int x, int y, int type, int stage)
    : IDecoObject(id, x, y, type, stage != 0)
{
    m_byStage = uint8_t(stage);
    SetSprite(GetFirstSprite() + stage);
    if (stage != 0)
    {
        SetStateFlags(DecoFlag::RIPE);
        m_byFrame = uint8_t(GameRandomDraw() % m_byFrameCount);
        return;
    }
    ScheduleUpdate(UPDATE_DELAY);
}

CMushroom::CMushroom(const CMushroom& shared, int id, int x, int y)
    : IDecoObject(id, x, y, shared.GetType(), false)
{
    m_byStage = GROWN;
    m_wAnimation = shared.m_wAnimation;
    m_byFrameCount = shared.m_byFrameCount;
    m_byFrame = shared.m_byFrame;
}

CMushroom::CMushroom(std::istream& stream)
    : IDecoObject(stream)
{
    ReadExpectedVersion(stream, VERSION);
    m_byActive = ReadUInt8(stream);
    m_byStage = ReadUInt8(stream);
    m_byFrameCount = ReadUInt8(stream);
    m_uStepCounter = ReadUInt32(stream);
    if (m_byStage > HARVESTED || m_byFrameCount == 0)
        throw CKZInvalidMapException();
}

void CMushroom::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    WriteField(stream, VERSION);
    WriteField(stream, m_byActive);
    WriteField(stream, m_byStage);
    WriteField(stream, m_byFrameCount);
    WriteField(stream, m_uStepCounter);
}

void CMushroom::LogicUpdate()
{
    if (m_byStage < GROWN)
    {
        if (++m_uStepCounter >= STEPS)
        {
            m_uStepCounter = 0;
            ++m_byStage;
            SetSprite(GetFirstSprite() + m_byStage);
            if (m_byStage == GROWN)
            {
                // Replacing deletes this mushroom: nothing may follow.
                DecoObjMgr::Get().ReplaceObject(GetX(), GetY(), m_byType, 0);
                return;
            }
        }
    }
    else if (m_byStage == GROWN)
    {
        m_uStepCounter = 0;
    }
    else if (++m_uStepCounter >= STEPS)
    {
        m_uStepCounter = 0;
        ++m_byFrame;
        if (m_byFrame >= m_byFrameCount)
        {
            DecoObjMgr::Get().DeleteObject(m_wId);
            return;
        }
    }
    ScheduleUpdate(UPDATE_DELAY);
}

void CMushroom::Damage(int)
{
    if (m_byStage >= HARVESTED)
        return;
    ClearStateFlags(DecoFlag::RIPE);
    ++m_byStage;
    m_byFrame = 0;
    SetSprite(GetFirstSprite() + m_byStage);
    m_uStepCounter = 0;
    ScheduleUpdate(UPDATE_DELAY);
}
