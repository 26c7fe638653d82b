/*
 * Keeps what a moving entity needs between updates: direction, rest of the current step, activity,
 * a place in a job list and an optional walker. Walking requests are passed to the walker; without
 * one, targets are dropped and cell queries answer false. The job list is borrowed, while the
 * walker may be owned or borrowed.
 */
#include "MapObjects/MovingEntity.h"

#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/IWalkingLoader.h"
#include "MapObjects/StreamFields.h"
#include "MapObjects/Walking.h"

IMovingEntity::IMovingEntity(int id)
    : IAnimatedEntity(id)
{
}

// Reads the fields in the order Store writes them. A stored 1 after the job value announces a
// walker, which then belongs to this entity.
IMovingEntity::IMovingEntity(std::istream& stream)
    : IAnimatedEntity(stream)
{
    ReadExpectedVersion(stream, VERSION);
    m_byDirection = ReadUInt8(stream);
    m_byStepRemainder = ReadUInt8(stream);
    m_byActivity = ReadUInt8(stream);
    m_iJobValue = ReadInt32(stream);
    const int32_t hasWalker = ReadInt32(stream);
    if (hasWalker != 0 && hasWalker != 1)
        throw CKZInvalidMapException();
    if (hasWalker)
    {
        std::unique_ptr<CWalking> walker = Service<IWalkingLoader>().LoadWalking(stream);
        if (!walker)
            throw CKZInvalidMapException();
        m_pWalker = walker.release();
        m_bOwnsWalker = true;
    }
}

IMovingEntity::~IMovingEntity()
{
    SetWalker(nullptr, false);
}

void IMovingEntity::Store(std::ostream& stream) const
{
    IAnimatedEntity::Store(stream);
    WriteField(stream, VERSION);
    WriteField(stream, m_byDirection);
    WriteField(stream, m_byStepRemainder);
    WriteField(stream, m_byActivity);
    WriteField(stream, m_iJobValue);
    WriteField(stream, m_pWalker ? 1 : 0);
    if (m_pWalker)
        m_pWalker->Save(stream);
}

// A new list starts at part 0. The list is neither copied nor deleted here, so it must outlive its
// use by this entity.
void IMovingEntity::SetJobList(const CJobList* jobList, int)
{
    m_pJobList = jobList;
    m_iJobPart = 0;
}

bool IMovingEntity::IsAwaitingWork() const
{
    return false;
}

// Deletes the old walker only if it is owned and really replaced; passing the same pointer again
// just changes the ownership.
void IMovingEntity::SetWalker(CWalking* walker, bool owned)
{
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

// The first test keeps the subtraction from wrapping below 0. A remainder of at least STEP_BEGUN
// loses one less than the amount, so 2 for an amount of 3; a smaller one loses all 3.
void IMovingEntity::AdvanceStep(int amount)
{
    if (amount >= m_byStepRemainder)
        m_byStepRemainder = 0;
    else if (m_byStepRemainder < STEP_BEGUN)
        m_byStepRemainder = static_cast<uint8_t>(m_byStepRemainder - amount);
    else
        m_byStepRemainder = static_cast<uint8_t>(m_byStepRemainder - (amount - 1));
}

// Null without a list or when the part index lies outside it. The result points into the list.
const CEntityTask* IMovingEntity::GetCurrentTask() const
{
    if (!m_pJobList || m_iJobPart < 0 || size_t(m_iJobPart) >= m_pJobList->size())
        return nullptr;
    return &(*m_pJobList)[size_t(m_iJobPart)];
}
