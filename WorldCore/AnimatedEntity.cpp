/*
 * Wakes map objects through the scheduling ring, feeds them their queued events and stores the
 * queue with the animation state. Posting an event schedules an entity that is not yet scheduled,
 * and ProcessEvents later drains the queue through the HandleEvent override. The ring bucket
 * remembered at scheduling is what takes the entity out of the ring again. A separate path tests
 * the entity against the local player's selection box and appends its id to the shared selection
 * list.
 */
#include "WorldCore/AnimatedEntity.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SelectionCategory.h"

IAnimatedEntity::IAnimatedEntity(int id)
    : IEntity(id)
{
}

template <class TSelf, class TVisitor>
void IAnimatedEntity::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byFrame);
    v.Field(self.m_byFrameExtra);
    v.Field(self.m_wAnimation);
    v.Field(self.m_awAnimWords[0]);
    v.Field(self.m_awAnimWords[1]);
    v.Field(self.m_iAnimValue);
    v.Field(self.m_iRingBucket);
    v.Sequence(self.m_Events, FIELD, [](auto& element, auto& event) { element.Object(event); });
}

IAnimatedEntity::IAnimatedEntity(std::istream& stream)
    : IEntity(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

IAnimatedEntity::~IAnimatedEntity() = default;

void IAnimatedEntity::Store(std::ostream& stream) const
{
    IEntity::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void IAnimatedEntity::PostEvent(const CEntityEvent& event)
{
    if (!HasStateFlags(EntityFlag::SCHEDULED))
        ScheduleUpdate(1);
    m_Events.push_back(event);
}

void IAnimatedEntity::ClearEvents()
{
    m_Events.clear();
}

void IAnimatedEntity::HandleEvent(const CEntityEvent&)
{
}

void IAnimatedEntity::ScheduleUpdate(int delay)
{
    m_iRingBucket = RequireMapObjectMgr().ScheduleEntity(delay, m_wId);
}

void IAnimatedEntity::Unschedule()
{
    RequireMapObjectMgr().UnscheduleEntity(m_iRingBucket, m_wId);
    m_iRingBucket = -1;
}

bool IAnimatedEntity::ProcessEvents()
{
    bool result = false;
    while (!m_Events.empty())
    {
        // The event is copied and removed before it is handled, so a handler may post or clear
        // events; one posted here is still handled in this loop.
        const CEntityEvent event = m_Events.front();
        m_Events.pop_front();
        ClearStateFlags(EntityFlag::EVENT_REFUSED);
        HandleEvent(event);
        // Overwritten for each event, so accepted then refused gives false.
        result = !HasStateFlags(EntityFlag::EVENT_REFUSED);
    }
    return result;
}

namespace
{
// Mode 0 takes a higher rank at once and on equal rank wants the same group: filter 0x020100
// accepts 0x030000 and 0x020105 but not 0x020200. The other modes compare the masked bits for
// equality.
bool MatchesSelectionFilter(const SBoxSelectionState& box, uint32_t category)
{
    uint32_t mask = 0;
    switch (box.m_iMode)
    {
    case 0:
    {
        const uint32_t filterRank = (box.m_uFilter >> 16) & 0xFF;
        const uint32_t rank = (category >> 16) & 0xFF;
        if (filterRank < rank)
            return true;
        if (filterRank > rank)
            return false;
        return ((box.m_uFilter >> 8) & 0xFF) == ((category >> 8) & 0xFF);
    }
    case 1:
        mask = 0xFFFF00;
        break;
    case 2:
        mask = 0xFFFFFF;
        break;
    default:
        mask = 0xFF0000;
        break;
    }
    return (box.m_uFilter & mask) == (category & mask);
}
}  // namespace

void IAnimatedEntity::SelectIfInBox()
{
    SBoxSelectionState* selection = Service<IGameSelection>().GetBox();
    if (!selection)
        return;
    SBoxSelectionState& box = *selection;
    if (GetPlayer() != LocalPlayer)
        return;
    if (!HasStateFlags(EntityFlag::BOX_SELECTABLE) && m_byKind != EntityKind::BUILDING)
        return;
    const uint32_t category = GetSelectionCategory(this);
    if (!MatchesSelectionFilter(box, category))
        return;
    int sx = 0;
    int sy = 0;
    if (!Service<IGameSelection>().GetScreenOffsets(GetX(), GetY(), sx, sy))
        return;
    if (sx < box.m_iLeft || sx > box.m_iRight || sy < box.m_iTop || sy > box.m_iBottom)
        return;
    // An unlocked filter follows the unit just accepted, so in mode 0 its rank can only stay or
    // rise as later units are tested.
    if (!box.m_bFilterLocked)
        box.m_uFilter = category;
    box.m_Selection.push_back(m_wId);
}
