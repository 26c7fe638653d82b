/*
 * Runs a beehive as a chain of timed updates through stages 0 to 5: filling, ripe at 3, then
 * decaying and fading. Each update books the next, and nearby flowers speed up the filling. Taking
 * the honey usually sends the hive back to the start, where flowers again decide between stage 0
 * and 1.
 */
#include "WorldObjects/Deco/Hive.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GameInfoRecord.h"

uint32_t CHive::s_uClassID = 0;

CHive::CHive(int id, int x, int y, int type, int stage)
    : CStagedDecoObject(id, x, y, type, false)
{
    // A flower near saves one stage: stage 0 becomes 1. The search needs the position, which the
    // base constructor has set by now.
    if (HasFlowerNear())
    {
        m_byStage = uint8_t(stage + 1);
        SetSprite(GetFirstSprite());
    }
    else
    {
        m_byStage = uint8_t(stage);
        SetSprite(GetFirstSprite() + 1);
    }
    ScheduleUpdate(UPDATE_DELAY);
}

template <class TSelf, class TVisitor>
void CHive::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byActive);
    v.Field(self.m_byStage, FIELD.InRange(0, 5));
    v.Field(self.m_byFrameCount, FIELD.InRange(1, 255));
    v.Field(self.m_uStepCounter);
    v.Field(self.m_iHoneyTime);
}

CHive::CHive(std::istream& stream)
    : CStagedDecoObject(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CHive::CheckStored(CFieldReader& reader)
{
    struct : SStoredImage
    {
        int32_t m_iHoneyTime = 0;
    } image;
    Fields(image, reader);
}

void CHive::Store(std::ostream& stream) const
{
    IDecoObject::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// The hive's own cell and ring 1 are not searched. One flower is enough; more do not add speed.
bool CHive::HasFlowerNear() const
{
    if (!g_WorldManager.HasLayers() || !g_pMapObjectMgr)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int first = spiral.GetRingFirst(2);
    for (int i = first; i < first + FLOWER_CELLS; ++i)
    {
        const int x = GetX() + spiral[i].m_cDx;
        const int y = GetY() + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const IEntity* entity = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)));
        if (entity && entity->GetKind() == EntityKind::DECORATION && IsFlowerObjectType(entity->GetType()))
            return true;
    }
    return false;
}

void CHive::LogicUpdate()
{
    // A stage needs 20 steps, so 20 updates without flowers or 7 with them (7 * 3 = 21). The
    // surplus step is dropped when the counter returns to 0.
    const uint32_t step = HasFlowerNear() ? 3 : 1;
    switch (m_byStage)
    {
    case 0:
    case 1:
    case 2:
        m_uStepCounter += step;
        if (m_uStepCounter < FILL_STEPS)
            break;
        m_uStepCounter = 0;
        ++m_byStage;
        if (m_byStage == 1)
            SetSprite(GetFirstSprite());
        else if (m_byStage == 3)
        {
            m_byFrame = 0;
            SetSprite(GetFirstSprite() + 1);
            SetStateFlags(DecoFlag::RIPE);
        }
        break;
    case 3:
        // Restart does not refill the honey time, so its 406 updates are shared by all ripe spells
        // of one hive.
        if (--m_iHoneyTime > 0)
            break;
        ClearStateFlags(DecoFlag::RIPE);
        EnterStage(4, 2);
        break;
    case 4:
        if (!CountSteps(DECAY_STEPS))
            break;
        m_uStepCounter = 0;
        EnterStage(5, 3);
        break;
    default:
        // A true result ends the chain: no further update is scheduled.
        if (FadeStep(DECAY_STEPS, m_byFrameCount))
            return;
        break;
    }
    ScheduleUpdate(UPDATE_DELAY);
}

// The amount is ignored. A draw of up to 4096 leaves stage and honey as they are; a higher one
// starts the filling again.
void CHive::Damage(int)
{
    if (GameRandomDraw() <= KEEP_FULL_DRAW)
    {
        ScheduleUpdate(UPDATE_DELAY);
        return;
    }
    Restart();
}

void CHive::Restart()
{
    ClearStateFlags(DecoFlag::RIPE);
    if (HasFlowerNear())
        EnterStage(1, 0);
    else
        EnterStage(0, 1);
}
