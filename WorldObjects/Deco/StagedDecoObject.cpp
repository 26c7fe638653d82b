/*
 * Supplies the moves that staged decorations combine in their LogicUpdate. Growing and fading
 * share one step counter, which goes back to 0 whenever a stage or frame is completed. StartAt and
 * StartFading schedule the first update; after that the derived class has to schedule the next one
 * itself.
 */
#include "WorldObjects/Deco/StagedDecoObject.h"

#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/GameInfoRecord.h"

CStagedDecoObject::CStagedDecoObject(int id, int x, int y, int type, bool isStatic)
    : IDecoObject(id, x, y, type, isStatic)
{
}

CStagedDecoObject::CStagedDecoObject(const CStagedDecoObject& shared, int id, int x, int y, int stage)
    : IDecoObject(id, x, y, shared.GetType(), false)
{
    m_byStage = uint8_t(stage);
    m_wAnimation = shared.m_wAnimation;
    m_byFrameCount = shared.m_byFrameCount;
    m_byFrame = shared.m_byFrame;
}

CStagedDecoObject::CStagedDecoObject(std::istream& stream)
    : IDecoObject(stream)
{
}

void CStagedDecoObject::StartAt(int stage, uint32_t sharedFlags)
{
    m_byStage = uint8_t(stage);
    SetSprite(GetFirstSprite() + stage);
    if (stage != 0)
    {
        SetStateFlags(sharedFlags);
        // Must follow SetSprite, which sets the frame count used as the divisor.
        m_byFrame = uint8_t(GameRandomDraw() % m_byFrameCount);
        return;
    }
    ScheduleUpdate(UPDATE_DELAY);
}

bool CStagedDecoObject::CountSteps(int steps)
{
    return ++m_uStepCounter >= uint32_t(steps);
}

void CStagedDecoObject::NextStage()
{
    // The frame is left as it is, so a caller that wants the new sprite from its start must reset
    // it.
    m_uStepCounter = 0;
    ++m_byStage;
    SetSprite(GetFirstSprite() + m_byStage);
}

bool CStagedDecoObject::GrowStep(int steps)
{
    if (!CountSteps(steps))
        return false;
    NextStage();
    // Three full counts lead from stage 0 to GROWN, so 40 steps per stage make 120 updates.
    return m_byStage == GROWN;
}

void CStagedDecoObject::ReplaceByShared()
{
    DecoObjMgr::Get().ReplaceObject(GetX(), GetY(), m_byType, 0);
}

void CStagedDecoObject::EnterStage(int stage, int spriteOffset)
{
    m_byStage = uint8_t(stage);
    m_byFrame = 0;
    SetSprite(GetFirstSprite() + spriteOffset);
}

void CStagedDecoObject::StartFading(int stage)
{
    ClearStateFlags(DecoFlag::RIPE);
    EnterStage(stage, stage);
    // Steps left from an earlier stage would cut the first fading frame short.
    m_uStepCounter = 0;
    ScheduleUpdate(UPDATE_DELAY);
}

bool CStagedDecoObject::FadeStep(int steps, int frames)
{
    if (!CountSteps(steps))
        return false;
    m_uStepCounter = 0;
    ++m_byFrame;
    // With 2 steps and 3 frames the object is deleted on the sixth update.
    if (m_byFrame < frames)
        return false;
    DecoObjMgr::Get().DeleteObject(m_wId);
    return true;
}
