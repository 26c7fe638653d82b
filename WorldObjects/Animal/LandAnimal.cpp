// The land animal's life: creation and set-up, its job parts, the update,
// being shot, taken or killed, and its stored form.

#include "WorldObjects/Animal/LandAnimal.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/GoodTypes.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/AnimalInfo.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/WalkingBase.h"
#include "WorldCore/GameInfoRecord.h"

uint32_t CLandAnimal::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr uint32_t SHOT_CLEARED_FLAGS = EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE;

// A negative animation gives one frame without asking the frame count service. Other counts are
// held to 1..255 to fit the byte and keep a later modulo off zero: 0 becomes 1 and 300 becomes
// 255.
CEntityTask MakePart(uint8_t task, int animation)
{
    CEntityTask part;
    part.m_byTask = task;
    part.m_byEntity = 0;
    part.m_byDirection = CEntityTask::NO_DIRECTION;
    part.m_bVisible = true;
    part.m_bForward = true;
    part.m_sJob = int16_t(animation);
    const int frames = animation < 0 ? 1 : Service<IGfxFrameCounts>().GetAnimalFrameCount(animation);
    part.m_byFrameCount = uint8_t(frames < 1 ? 1 : frames > 255 ? 255 : frames);
    part.m_byDuration = part.m_byFrameCount;
    return part;
}
}  // namespace

// Animals take their memory from the manager, so this and operator delete must stay a pair.
void* CLandAnimal::operator new(size_t size)
{
    return g_cAnimalMgr.AllocAnimal(size);
}

void CLandAnimal::operator delete(void* block)
{
    g_cAnimalMgr.FreeAnimal(block);
}

CLandAnimal::CLandAnimal(int x, int y, int animalType, int id)
    : CAnimal(x, y, animalType, id)
{
    m_iState = AnimalState::STANDING;
    m_bySpeed = SPEED;
    m_iDeathTime = 0;
    m_Display.m_iSoundHandle = -1;
}

// Storing and loading both run this list, so the order of its lines is the layout of the record.
// When storing, TSelf is const.
template <class TSelf, class TVisitor>
void CLandAnimal::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION, uint32_t(0));
    v.Field(self.m_iDecisionCounter, FIELD.Since(1));
    v.Field(self.m_iWalkSteps, FIELD.Since(1));
    v.Field(self.m_iFleeSteps, FIELD.Since(1));
    v.Field(self.m_iThreatPosition, FIELD.Since(1, -1));
    v.Field(self.m_iHomePosition, FIELD.Since(1));
    v.Field(self.m_iFleeDirection, FIELD.Since(1, -1).InRange(-1, DIRECTION_COUNT - 1));
    v.Field(self.m_iLastPosition, FIELD.Since(2, -1));
    // The part travels as one byte through a local copy. It is assigned back only when loading, as
    // the const object of a store could not take it.
    uint8_t part = uint8_t(self.m_iJobPart);
    v.Field(part, FIELD.Since(2));
    v.Field(self.m_iStuckCounter, FIELD.Since(3));
    v.Field(self.m_iWrongLandCounter, FIELD.Since(3));
    if constexpr (TVisitor::LOADING)
        self.m_iJobPart = part;
}

CLandAnimal::CLandAnimal(std::istream& stream)
    : CAnimal(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // Kept aside because BuildJobList ends by selecting part 0. The stored part is put back once
    // it has been checked against the rebuilt list.
    const int part = m_iJobPart;
    // Values that index tables or select behaviour must be ones the animal
    // can hold; anything else is a damaged record.
    if (m_byKind != EntityKind::ANIMAL || m_byType >= AnimalType::COUNT || m_byDirection >= DIRECTION_COUNT)
        throw CKZInvalidMapException();
    if (g_WorldManager.HasLayers() && !g_WorldManager.IsInside(GetX(), GetY()))
        throw CKZInvalidMapException();
    // Comes after the type check, since the type selects the animations.
    BuildJobList();
    // The list has four parts, or five with a dying animation, so a stored part 4 is refused for a
    // type that has none.
    if (part < 0 || size_t(part) >= m_OwnJobList.size())
        throw CKZInvalidMapException();
    m_pTypeInfo = g_cAnimalMgr.GetAnimalInfo(m_byType);
    EnterGridAndWalker();
    m_iJobPart = part;
    // The frame count feeds a modulo: it comes from the part, not the record.
    m_byFrameCount = m_OwnJobList[size_t(part)].m_byFrameCount;
    // A stored frame past the end moves to the last one: frame 12 of an 8-frame part becomes 7.
    if (m_byFrame >= m_byFrameCount)
        m_byFrame = uint8_t(m_byFrameCount - 1);
    SyncDisplay();
}

void CLandAnimal::Store(std::ostream& stream) const
{
    CAnimal::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// The positions in this list are the AnimalPart indices: stand, idle, walk, flee, die. Fleeing has
// its own entry but plays the walking animation. The optional dying part comes last, so leaving it
// out shifts no other index.
void CLandAnimal::BuildJobList()
{
    const SAnimalAnimations& anim = GetAnimalAnimations(m_byType);
    const int idle = anim.m_iIdle >= 0 ? anim.m_iIdle : anim.m_iWalk;
    m_OwnJobList.clear();
    m_OwnJobList.push_back(MakePart(AnimalTask::STAND, -1));
    // Built with -1 to get a single frame, then pointed at the walking animation, so a standing
    // animal holds still in it.
    m_OwnJobList.back().m_sJob = int16_t(anim.m_iWalk);
    m_OwnJobList.push_back(MakePart(AnimalTask::IDLE, idle));
    m_OwnJobList.push_back(MakePart(AnimalTask::WALK, anim.m_iWalk));
    m_OwnJobList.push_back(MakePart(AnimalTask::WALK, anim.m_iWalk));
    if (anim.m_iDie >= 0)
        m_OwnJobList.push_back(MakePart(AnimalTask::DIE, anim.m_iDie));
    SetJobList(&m_OwnJobList, 0);
}

void CLandAnimal::EnterGridAndWalker()
{
    // An animal that already has a walker keeps it; otherwise the new one is released into
    // SetWalker.
    if (!m_pWalker)
        SetWalker(CreateWalking(WalkKind::NORMAL, 0).release(), true);
    UpdateEntityGridPos(this);
}

void CLandAnimal::Setup(const SAnimalInfo* typeInfo)
{
    m_pTypeInfo = typeInfo;
    SetStateFlags(EntityFlag::VISIBLE | IN_GRID_FLAG);
    if (typeInfo && typeInfo->m_byHuntable)
        SetStateFlags(HUNTABLE_FLAG);
    SetActivity(Activity::IDLE);
    // Enters the animal in its map cell; OnKilled takes the entry out again.
    if (g_WorldManager.HasLayers())
        g_WorldManager.SetMovingEntityId(GetMapIndex(), m_wId);
    EnterGridAndWalker();
    m_iHomePosition = m_iPosition;
    m_iJobPart = AnimalPart::STAND;
    // Uses up one draw of the game's random sequence, so adding or dropping a draw here changes
    // the numbers that later callers get.
    m_byDirection = uint8_t(GameRandomDraw() % DIRECTION_COUNT);
    m_iState = AnimalState::STANDING;
    StartJobPart(true);
}

void CLandAnimal::StartIdle(bool schedule)
{
    // An animal already idling is not restarted unless scheduling is asked for, so its animation
    // runs on. The state is set either way.
    if (m_iJobPart != AnimalPart::IDLE || schedule)
    {
        MakePartCurrent(AnimalPart::IDLE);
        StartJobPart(schedule);
    }
    m_iState = AnimalState::IDLE;
}

void CLandAnimal::StartFlee(bool schedule)
{
    MakePartCurrent(AnimalPart::FLEE);
    StartJobPart(schedule);
    m_iState = AnimalState::FLEEING;
}

// Needs a type with a dying part; Damage tests for it before calling.
void CLandAnimal::StartDying()
{
    MakePartCurrent(AnimalPart::DIE);
    StartJobPart(true);
    m_iState = AnimalState::DYING;
    SetActivity(Activity::WORKING);
}

// Freezes the animal on the last frame of its current part and wakes it one tick later, when
// LogicUpdate begins counting the time it lies dead.
void CLandAnimal::EnterDeath()
{
    m_byFrame = uint8_t(m_byFrameCount > 0 ? m_byFrameCount - 1 : 0);
    SyncDisplay();
    m_iState = AnimalState::DEAD;
    m_iDeathTime = 0;
    ScheduleUpdate(1);
}

void CLandAnimal::OnKilled()
{
    g_cAnimalMgr.OnAnimalKilled(GetType());
    RemoveEntityFromGridIfLinked(this);
    // The cell is cleared only while it still names this animal, so another that has since been
    // entered there is not wiped out.
    if (g_WorldManager.HasLayers() && g_WorldManager.IsInside(GetX(), GetY()) &&
        g_WorldManager.GetMovingEntityId(GetMapIndex()) == m_wId)
        g_WorldManager.SetMovingEntityId(GetMapIndex(), 0);
    SetStateFlags(EntityFlag::OFF_MAP);
    // A negative bucket means no update is pending, so there is nothing to cancel.
    if (m_iRingBucket >= 0)
        Unschedule();
}

// The amount is ignored: the first hit is deadly, and hits on a dying or dead animal do nothing.
void CLandAnimal::Damage(int)
{
    if (m_iState == AnimalState::DYING || m_iState == AnimalState::DEAD)
        return;
    ClearStateFlags(SHOT_CLEARED_FLAGS);
    // A type without a dying part has nothing to play: it lies dead at once.
    if (m_OwnJobList.size() <= size_t(AnimalPart::DIE))
    {
        EnterDeath();
        return;
    }
    StartDying();
}

// Any amount of work takes the whole animal at once, through the manager.
void CLandAnimal::ApplyWork(int)
{
    g_cAnimalMgr.RemoveAnimal(m_wId);
}

int CLandAnimal::GetGoodType() const
{
    return GOOD_MEAT;
}

// Every event is refused, whatever it holds.
void CLandAnimal::HandleEvent(const CEntityEvent&)
{
    SetStateFlags(EntityFlag::EVENT_REFUSED);
}

void CLandAnimal::LogicUpdate()
{
    ProcessEvents();
    if (m_iState == AnimalState::DEAD)
    {
        // Returning without a new schedule ends the updates of an animal already killed.
        if (HasStateFlags(EntityFlag::KILLED))
            return;
        // The counter grows by the same step the next update is delayed by, so it follows the
        // ticks spent dead until DEATH_REMOVAL is reached.
        m_iDeathTime += DEATH_STEP;
        if (m_iDeathTime >= DEATH_REMOVAL)
            g_cAnimalMgr.RemoveAnimal(m_wId);
        else
            ScheduleUpdate(DEATH_STEP);
        return;
    }
    // Stepping aside goes before the animal's own plans: only without a direction to step, or
    // without a walker, does it choose its next action.
    const int aside = m_pWalker ? m_pWalker->StepAside(m_iPosition, 0) : DIRECTION_NONE;
    if (aside & DIRECTION_NONE)
    {
        ChooseNextAction();
        return;
    }
    StartWalk(false);
    Step(aside);
}
