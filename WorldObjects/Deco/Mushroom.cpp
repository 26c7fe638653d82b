/*
 * Runs a mushroom's life from LogicUpdate, which schedules its own next call as long as the object
 * lives. Growth ends in the swap for the shared instance and fading ends in deletion, so both
 * paths return without touching the object again. Damage is the step between them.
 */
#include "WorldObjects/Deco/Mushroom.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"

uint32_t CMushroom::s_uClassID = 0;

CMushroom::CMushroom(int id, int x, int y, int type, int stage)
    : CStagedDecoObject(id, x, y, type, stage != 0)
{
    StartAt(stage, DecoFlag::RIPE);
}

CMushroom::CMushroom(const CMushroom& shared, int id, int x, int y)
    : CStagedDecoObject(shared, id, x, y, GROWN)
{
}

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
    : CStagedDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CMushroom::CheckStored(CFieldReader& reader)
{
    SStoredImage image;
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
        if (GrowStep(STEPS))
        {
            ReplaceByShared();
            return;
        }
    }
    else if (m_byStage == GROWN)
    {
        m_uStepCounter = 0;
    }
    else if (FadeStep(STEPS, m_byFrameCount))
    {
        // FadeStep has already deleted this object, so it must not be scheduled. With 4 frames
        // that happens after 5 * 4 = 20 updates.
        return;
    }
    ScheduleUpdate(UPDATE_DELAY);
}

void CMushroom::Damage(int)
{
    // A further hit must not start the fading again from its first frame.
    if (m_byStage >= HARVESTED)
        return;
    StartFading(m_byStage + 1);
}
