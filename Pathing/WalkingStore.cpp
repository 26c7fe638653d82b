#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "Pathing/WalkingCatapult.h"
#include "Pathing/WalkingNormal.h"
#include "Pathing/WalkingShip.h"
#include "Pathing/WalkingWorker.h"

namespace
{
// The part before the walker's own fields; the kind and the player in the
// flags' low bits tell the factory which walker to make.
struct SWalkingHead
{
    uint16_t m_wKind = 0;
    uint32_t m_uWalkFlags = 0;

    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Tag(CWalkingBase::START_TAG);
        v.Version(CWalkingBase::VERSION);
        v.Field(self.m_wKind);
        v.Field(self.m_uWalkFlags);
    }
};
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

template <class TSelf, class TVisitor>
void CWalkingBase::Fields(TSelf& self, TVisitor& v)
{
    v.Field(self.m_iWalkState, FIELD.InRange(WalkState::IDLE, WalkState::CELL_SEARCH));
    for (auto* field : {&self.m_iStepAsideDir, &self.m_iTarget, &self.m_iTileGoal, &self.m_iRequestedTarget,
                        &self.m_iStepAsideCell, &self.m_iTargetCellIndex, &self.m_iStallCounter, &self.m_iNextCell,
                        &self.m_iCurrentWaypoint})
        v.Field(*field);
    v.Field(self.m_uBaseFlags);
    v.Field(self.m_uShipWaitCounter);
    v.Field(self.m_aiReserved[0]);
    v.Field(self.m_aiReserved[1]);
    v.Field(self.m_iFollowPoint);
    v.Tag(END_TAG);
}

void CWalkingBase::Save(std::ostream& stream) const
{
    CFieldWriter writer(stream);
    const SWalkingHead head{uint16_t(m_iKind), m_uWalkFlags};
    SWalkingHead::Fields(head, writer);
    Fields(*this, writer);
}

std::unique_ptr<CWalkingBase> LoadWalking(std::istream& stream)
{
    CFieldReader reader(stream);
    SWalkingHead head;
    SWalkingHead::Fields(head, reader);
    // A kind the factory does not make is a damaged record, never a walker
    // to be filled through a null pointer.
    std::unique_ptr<CWalkingBase> walker = CreateWalking(head.m_wKind, int(head.m_uWalkFlags & 0xF));
    if (!walker)
        throw CKZInvalidMapException();
    walker->m_uWalkFlags = head.m_uWalkFlags;
    CWalkingBase::Fields(*walker, reader);
    // Routes are not stored; a loaded walker plans again.
    walker->m_TileRoute.Reset();
    walker->m_CellRoute.Reset();
    return walker;
}
