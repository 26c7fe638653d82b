/*
 * Runs an animal's job parts, its steps across the map and its drawn animation. StartJobPart
 * copies the current task into the logic fields and schedules the next update, while TryStep
 * claims a new cell. Both end in SyncDisplay, which hands frame and step remainder to m_Display.
 * From then on GetDrawInfo, through UpdateAnimation, advances those copies by the ticks passed
 * since the last draw, so drawing more or less often leaves the logic fields alone.
 */
#include "WorldObjects/Animal/Animal.h"

#include <cstdlib>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/AnimalInfo.h"
#include "WorldObjects/Animal/IAnimalSounds.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/PathServices.h"
#include "WorldCore/GameInfoRecord.h"

SGfxObjectInfo CAnimal::s_DrawInfo;

namespace
{
uint32_t CurrentTick() { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0; }
}  // namespace

CAnimal::CAnimal(int x, int y, int animalType, int id)
    : IMovingEntity(id)
{
    m_byKind = EntityKind::ANIMAL;
    m_byType = uint8_t(animalType);
    m_iPosition = int32_t(PackMapPos(x, y));
    m_byStepRemainder = 0;
    m_OwnJobList.clear();
    SetJobList(&m_OwnJobList, 0);
}

// Loading and storing walk the same list, so their order can't drift apart. Moving, adding or
// dropping a field changes the saved layout.
template <class TSelf, class TVisitor>
void CAnimal::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION, uint32_t(2));
    v.Field(self.m_byStepResult);
    v.Field(self.m_bySpeed);
    v.Field(self.m_byTaskCode);
    v.Field(self.m_byTaskDuration);
    v.Field(self.m_byFrameCount);
    v.Field(self.m_byElapsed);
    v.Field(self.m_iSpareValue);
    v.Field(self.m_iDeathTime);
    v.template FieldAs<int16_t>(self.m_iState, FIELD.InRange(AnimalState::STANDING, AnimalState::DEAD));
}

CAnimal::CAnimal(std::istream& stream)
    : IMovingEntity(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // The speed divides the drawn step; a saved 0 would divide by zero.
    if (m_bySpeed == 0)
        m_bySpeed = 1;
}

void CAnimal::Store(std::ostream& stream) const
{
    IMovingEntity::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CAnimal::SyncDisplay()
{
    m_Display.m_byFrame = m_byFrame;
    m_Display.m_byStepRemainder = m_byStepRemainder;
    m_Display.m_uLastTick = CurrentTick();
}

void CAnimal::MakePartCurrent(int part)
{
    m_iJobPart = part;
}

void CAnimal::StartJobPart(bool schedule)
{
    const CEntityTask* task = GetCurrentTask();
    if (!task)
        return;
    // NO_DIRECTION leaves the animal facing as before; other values are folded into the valid
    // range by the modulo.
    if (task->m_byDirection != CEntityTask::NO_DIRECTION)
        m_byDirection = uint8_t(task->m_byDirection % DIRECTION_COUNT);
    if (task->m_bVisible)
        SetStateFlags(EntityFlag::VISIBLE);
    else
        ClearStateFlags(EntityFlag::VISIBLE);
    m_byTaskCode = task->m_byTask;
    m_byTaskDuration = task->m_byDuration;
    // The frame count serves as a delay here and as a divisor when drawing, so 0 becomes 1.
    m_byFrameCount = task->m_byFrameCount == 0 ? 1 : task->m_byFrameCount;
    m_wAnimation = uint16_t(task->m_sJob);
    m_byStepRemainder = 0;
    m_byFrame = 0;
    m_byStepResult = PART_STARTED;
    SetActivity(Activity::IDLE);
    SyncDisplay();
    if (!schedule)
        return;
    // Walking and idling last their full frame count, dying one tick less: 12 frames give 11
    // ticks, and a single frame still gives 1.
    int delay = 1;
    if (m_byTaskCode == AnimalTask::WALK || m_byTaskCode == AnimalTask::IDLE)
        delay = m_byFrameCount;
    else if (m_byTaskCode == AnimalTask::DIE)
        delay = m_byFrameCount > 1 ? m_byFrameCount - 1 : 1;
    ScheduleUpdate(delay);
}

void CAnimal::Stand(int ticks)
{
    // An animal already standing keeps its part, so calling this again just sets a new waiting
    // time.
    if (m_iJobPart != AnimalPart::STAND)
    {
        MakePartCurrent(AnimalPart::STAND);
        StartJobPart(false);
    }
    m_iState = AnimalState::STANDING;
    ScheduleUpdate(ticks);
}

void CAnimal::StartWalk(bool schedule)
{
    MakePartCurrent(AnimalPart::WALK);
    StartJobPart(schedule);
    m_iState = AnimalState::WALKING;
}

bool CAnimal::TryStep(int direction)
{
    if (direction < 0 || direction >= DIRECTION_COUNT)
    {
        m_byStepResult = uint8_t(direction);
        return false;
    }
    const int32_t target = StepPosition(m_iPosition, direction);
    const int tx = MapPosX(uint32_t(target)), ty = MapPosY(uint32_t(target));
    if (g_WorldManager.IsInside(tx, ty))
    {
        const int cell = g_WorldManager.GetCellIndex(tx, ty);
        if (IsCellPassable(cell) && IsCellUnoccupied(cell))
        {
            // The old cell is released before m_iPosition changes, and only if it still carries
            // this animal's id; otherwise another entity's entry would be wiped.
            if (g_WorldManager.GetMovingEntityId(GetMapIndex()) == m_wId)
                g_WorldManager.SetMovingEntityId(GetMapIndex(), 0);
            g_WorldManager.SetMovingEntityId(cell, m_wId);
            m_byDirection = uint8_t(direction);
            m_iPosition = target;
            BeginStep();
            SyncDisplay();
            UpdateEntityGridPos(this);
            m_byStepResult = uint8_t(direction);
            return true;
        }
    }
    // The refused direction stays readable in the low bits: 3 becomes 0x8B. Bit 0x80 makes
    // UpdateAnimation hold the walk at frame 0.
    m_byStepResult = uint8_t(direction | STEP_REFUSED);
    return false;
}

void CAnimal::Step(int direction)
{
    ScheduleUpdate(TryStep(direction) ? m_bySpeed : 1);
}

void CAnimal::UpdateAnimation()
{
    const uint32_t now = CurrentTick();
    const uint8_t elapsed = uint8_t(now - m_Display.m_uLastTick);
    m_Display.m_byElapsed = elapsed;
    // A second draw within the same tick stops here, so it neither moves the frame nor rolls for a
    // sound again.
    if (elapsed == 0 || m_iState == AnimalState::DEAD)
        return;
    m_Display.m_uLastTick = now;
    const int frames = m_byFrameCount == 0 ? 1 : m_byFrameCount;
    switch (m_byTaskCode)
    {
    case AnimalTask::WALK:
    {
        if (m_byStepResult & 0x80)
        {
            m_Display.m_byFrame = 0;
            break;
        }
        m_Display.m_byFrame = uint8_t((m_Display.m_byFrame + elapsed) % frames);
        const int speed = m_bySpeed == 0 ? 1 : m_bySpeed;
        // A cell step is counted in 256 parts. At speed 10, three ticks take off 768 / 10 = 76, so
        // a remainder of 200 drops to 124; it stops at 0.
        const int drop = elapsed * 256 / speed;
        const int remainder = m_Display.m_byStepRemainder - drop;
        m_Display.m_byStepRemainder = uint8_t(remainder < 0 ? 0 : remainder);
        break;
    }
    case AnimalTask::IDLE:
    case AnimalTask::DIE:
    {
        m_Display.m_byFrame = uint8_t((m_Display.m_byFrame + elapsed) % frames);
        if (!m_pTypeInfo || m_pTypeInfo->m_iSound == 0)
            break;
        // Sounds draw the runtime's own numbers: they stay out of the game.
        const int interval = m_pTypeInfo->m_bySoundInterval;
        // An interval of 30 passes when the roll from 1 to 100 is at most 30; 100 skips the roll.
        if (interval != 100 && std::rand() % 100 + 1 > interval)
            break;
        IAnimalSounds& sounds = Service<IAnimalSounds>();
        if (m_Display.m_iSoundHandle != -1 && sounds.IsSoundRunning(m_Display.m_iSoundHandle))
            break;
        if (!g_Fogging.IsVisible(GetX(), GetY()))
            break;
        m_Display.m_iSoundHandle = sounds.PlaySoundAtPosition(m_pTypeInfo->m_iSound, GetX(), GetY());
        break;
    }
    case AnimalTask::STAND:
        m_Display.m_byFrame = 0;
        break;
    default:
        break;
    }
}

SGfxObjectInfo* CAnimal::GetDrawInfo()
{
    UpdateAnimation();
    // One static record serves all animals, so the caller must use the result before the next
    // GetDrawInfo call overwrites it.
    s_DrawInfo = SGfxObjectInfo{};
    s_DrawInfo.m_wSprite = m_wAnimation;
    s_DrawInfo.m_byFrame = m_Display.m_byFrame;
    s_DrawInfo.m_byDirection = m_byDirection;
    s_DrawInfo.m_byStepRemainder = m_Display.m_byStepRemainder;
    s_DrawInfo.m_byKind = m_byKind;
    s_DrawInfo.m_byHighlight = HasStateFlags(EntityFlag::VISIBLE) && !HasStateFlags(EntityFlag::HIDDEN);
    return &s_DrawInfo;
}
