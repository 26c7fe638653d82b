#include <istream>
#include <ostream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Pathing/WalkingCatapult.h"
#include "Pathing/WalkingNormal.h"
#include "Pathing/WalkingShip.h"
#include "Pathing/WalkingWorker.h"

namespace
{
void Put(std::ostream& stream, int64_t value) { stream << ' ' << value << ' '; }
}  // namespace

std::unique_ptr<CWalkingBase> CreateWalking(int kind, int player)
{
    switch (kind)
    {
    case WalkKind::NORMAL: return std::make_unique<CWalkingNormal>(player);
    case WalkKind::WORKER: return std::make_unique<CWalkingWorker>(player);
    case WalkKind::CATAPULT: return std::make_unique<CWalkingCatapult>();
    case WalkKind::SHIP: return std::make_unique<CWalkingShip>();
    default: return nullptr;
    }
}

void CWalkingBase::Save(std::ostream& stream) const
{
    Put(stream, START_TAG);
    Put(stream, VERSION);
    Put(stream, m_iKind);
    Put(stream, m_uWalkFlags);
    for (const int32_t value : {m_iWalkState, m_iStepAsideDir, m_iTarget, m_iTileGoal, m_iRequestedTarget,
                                m_iStepAsideCell, m_iTargetCellIndex, m_iStallCounter, m_iNextCell,
                                m_iCurrentWaypoint})
        Put(stream, value);
    Put(stream, m_uBaseFlags);
    Put(stream, m_uShipWaitCounter);
    Put(stream, m_aiReserved[0]);
    Put(stream, m_aiReserved[1]);
    Put(stream, m_iFollowPoint);
    Put(stream, END_TAG);
}

void CWalkingBase::LoadFields(std::istream& stream)
{
    for (int32_t* field : {&m_iWalkState, &m_iStepAsideDir, &m_iTarget, &m_iTileGoal, &m_iRequestedTarget,
                           &m_iStepAsideCell, &m_iTargetCellIndex, &m_iStallCounter, &m_iNextCell,
                           &m_iCurrentWaypoint})
        *field = ReadInt32(stream);
    if (m_iWalkState < WalkState::IDLE || m_iWalkState > WalkState::CELL_SEARCH)
        throw CKZInvalidMapException();
    m_uBaseFlags = ReadUInt32(stream);
    m_uShipWaitCounter = ReadUInt32(stream);
    m_aiReserved[0] = ReadInt32(stream);
    m_aiReserved[1] = ReadInt32(stream);
    m_iFollowPoint = ReadInt32(stream);
    m_TileRoute.Reset();
    m_CellRoute.Reset();
}

std::unique_ptr<CWalkingBase> LoadWalking(std::istream& stream)
{
    if (ReadUInt32(stream) != CWalkingBase::START_TAG)
        throw CKZInvalidMapException();
    if (ReadUInt16(stream) != CWalkingBase::VERSION)
        throw CKZInvalidMapException();
    const int kind = ReadUInt16(stream);
    const uint32_t flags = ReadUInt32(stream);
    // A kind the factory does not make is a damaged record, never a walker
    // to be filled through a null pointer.
    std::unique_ptr<CWalkingBase> walker = CreateWalking(kind, int(flags & 0xF));
    if (!walker)
        throw CKZInvalidMapException();
    walker->m_uWalkFlags = flags;
    walker->LoadFields(stream);
    if (ReadUInt32(stream) != CWalkingBase::END_TAG)
        throw CKZInvalidMapException();
    return walker;
}
