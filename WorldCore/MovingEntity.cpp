/*
 * Gives a map object its walking state: an activity mirrored in the manager's table, a walker it
 * may own, and a position in a job list. Both constructors let the base run first and then publish
 * the activity. Store writes the base's part before its own, the order in which the stream
 * constructor reads it back.
 */
#include "WorldCore/MovingEntity.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/Walking.h"

IMovingEntity::IMovingEntity(int id)
    : IAnimatedEntity(id)
{
    // Publishes the starting value, since the manager's table learns an activity only through this
    // call.
    SetActivity(m_byActivity);
}

template <class TSelf, class TVisitor>
void IMovingEntity::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byDirection);
    v.Field(self.m_byStepRemainder);
    v.Field(self.m_byActivity);
    v.Field(self.m_iJobValue);
    // The flag tells the reader whether walker data follows. A walker that is not owned is written
    // too.
    int32_t hasWalker = self.m_pWalker ? 1 : 0;
    v.Field(hasWalker, FIELD.InRange(0, 1));
    if (hasWalker)
        self.VisitWalker(v);
}

void IMovingEntity::VisitWalker(CFieldWriter& v) const
{
    m_pWalker->Save(v.GetStream());
}

void IMovingEntity::VisitWalker(CFieldReader& v)
{
    std::unique_ptr<CWalking> walker = Service<ITiling>().LoadWalking(v.GetStream());
    if (!walker)
        throw CKZInvalidMapException();
    m_pWalker = walker.release();
    // A walker read from the stream belongs to this entity, whoever owned it when it was stored.
    m_bOwnsWalker = true;
}

IMovingEntity::IMovingEntity(std::istream& stream)
    : IAnimatedEntity(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    // Reading fills the member directly, so the manager's table still has to be told.
    SetActivity(m_byActivity);
}

void IMovingEntity::SetActivity(uint8_t activity)
{
    m_byActivity = activity;
    if (g_pMapObjectMgr)
        g_pMapObjectMgr->PublishActivity(GetId(), this, activity);
}

IMovingEntity::~IMovingEntity()
{
    SetWalker(nullptr, false);
}

void IMovingEntity::Store(std::ostream& stream) const
{
    IAnimatedEntity::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void IMovingEntity::SetJobList(const CJobList* jobList, int)
{
    m_pJobList = jobList;
    m_iJobPart = 0;
}

bool IMovingEntity::IsAwaitingWork() const
{
    return false;
}

void IMovingEntity::SetWalker(CWalking* walker, bool owned)
{
    // Passing the current walker again deletes nothing and changes only the ownership. The
    // destructor relies on this path, with null, to free an owned walker.
    if (m_pWalker != walker && m_bOwnsWalker)
        delete m_pWalker;
    m_pWalker = walker;
    m_bOwnsWalker = walker && owned;
}

void IMovingEntity::SetWalkTarget(int32_t target, uint32_t flags)
{
    if (m_pWalker)
        m_pWalker->SetTarget(target, flags);
}

bool IMovingEntity::IsCellPassable(int cell) const
{
    return m_pWalker && m_pWalker->IsCellPassable(cell);
}

bool IMovingEntity::IsCellUnoccupied(int cell) const
{
    return m_pWalker && m_pWalker->IsCellUnoccupied(cell);
}

// Uses up part of the step, stopping at 0. A remainder of 255 counts as 256, so an amount of 16
// gives 255 - 15 = 240, and the next 16 gives 224.
void IMovingEntity::AdvanceStep(int amount)
{
    if (amount >= m_byStepRemainder)
        m_byStepRemainder = 0;
    else if (m_byStepRemainder < STEP_BEGUN)
        m_byStepRemainder = static_cast<uint8_t>(m_byStepRemainder - amount);
    else
        m_byStepRemainder = static_cast<uint8_t>(m_byStepRemainder - (amount - 1));
}

const CEntityTask* IMovingEntity::GetCurrentTask() const
{
    // A position past the end of the list means that no task is left.
    if (!m_pJobList || m_iJobPart < 0 || size_t(m_iJobPart) >= m_pJobList->size())
        return nullptr;
    return &(*m_pJobList)[size_t(m_iJobPart)];
}
