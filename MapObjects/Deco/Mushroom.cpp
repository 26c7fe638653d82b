/*
 * Grows a mushroom in timed steps and, once harvested, plays out its frames and deletes it.
 * LogicUpdate counts the steps and must schedule each following update itself, while Damage moves
 * the stage on from outside. On reaching GROWN the object is replaced through DecoObjMgr. Loading,
 * checking and storing share one field list.
 */
#include "MapObjects/Deco/Mushroom.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Deco/DecoObjectTypes.h"
#include "MapObjects/GameInfoRecord.h"

uint32_t CMushroom::s_uClassID = 0;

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

// Takes the look and frame of the shared mushroom but its own id and position; it is grown from
// the start and schedules no update.
CMushroom::CMushroom(const CMushroom& shared, int id, int x, int y)
    : IDecoObject(id, x, y, shared.GetType(), false)
{
    m_byStage = GROWN;
    m_wAnimation = shared.m_wAnimation;
    m_byFrameCount = shared.m_byFrameCount;
    m_byFrame = shared.m_byFrame;
}

// TSelf is a mutable mushroom when loading, a const one when storing and a scratch struct when
// checking, so order and limits cannot drift apart.
template <class TSelf, class TVisitor>
void CMushroom::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byActive);
    v.Field(self.m_byStage, FIELD.InRange(0, HARVESTED));
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_uStepCounter);
}

CMushroom::CMushroom(std::istream& stream)
    : IDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CMushroom::CheckStored(CFieldReader& reader)
{
    struct
    {
        uint8_t m_byActive = 0;
        uint8_t m_byStage = 0;
        uint8_t m_byFrameCount = 0;
        uint32_t m_uStepCounter = 0;
    } image;
    Fields(image, reader);
}

void CMushroom::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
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
        // Damage starts the count at frame 0, so with 3 frames the mushroom goes after 3 times
        // STEPS updates.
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
    // A further hit would push the stage past HARVESTED, the upper limit in Fields.
    if (m_byStage >= HARVESTED)
        return;
    ClearStateFlags(DecoFlag::RIPE);
    ++m_byStage;
    m_byFrame = 0;
    SetSprite(GetFirstSprite() + m_byStage);
    m_uStepCounter = 0;
    ScheduleUpdate(UPDATE_DELAY);
}
