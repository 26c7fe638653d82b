/*
 * Keeps an ordered list of member ids and mirrors membership in each member's home link. Ids are
 * resolved through the map object manager at the moment of use, so an id may outlive its entity
 * and is then skipped. Only some operations touch the link: the plain removal and loading change
 * the list alone.
 */
#include "WorldCore/EntityIdList.h"
#include "WorldCore/LinkKinds.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
IEntity* EntityOf(int id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

void SetHomeLink(int memberId, int homeId)
{
    if (IEntity* member = EntityOf(memberId))
        member->SetLink(LinkKind::HOME, homeId);
}
}  // namespace

void CEntityIdList::Add(int ownerId, int memberId)
{
    m_Ids.push_back(uint16_t(memberId));
    SetHomeLink(memberId, ownerId);
}

// Leaves the home link as it is and reports true even when the id was not in the list, so the
// result does not tell whether anything was removed.
bool CEntityIdList::Remove(int id)
{
    const auto it = std::find(m_Ids.begin(), m_Ids.end(), uint16_t(id));
    if (it != m_Ids.end())
        m_Ids.erase(it);
    return true;
}

// The link is cleared whether or not the id was found.
void CEntityIdList::RemoveAndUnlink(int id)
{
    Remove(id);
    SetHomeLink(id, 0);
}

bool CEntityIdList::Contains(int id) const
{
    return std::find(m_Ids.begin(), m_Ids.end(), uint16_t(id)) != m_Ids.end();
}

void CEntityIdList::ClearAndUnlink()
{
    for (uint16_t id : m_Ids)
        SetHomeLink(id, 0);
    m_Ids.clear();
}

void CEntityIdList::RemoveAllButPiles()
{
    for (auto it = m_Ids.begin(); it != m_Ids.end();)
    {
        IEntity* member = EntityOf(*it);
        // Ids whose entity no longer exists stay in the list, as do piles. The iterator continues
        // from what erase returns, since the erased one is invalid.
        if (member && member->GetKind() != EntityKind::PILE)
        {
            member->SetLink(LinkKind::HOME, 0);
            it = m_Ids.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void CEntityIdList::PostEventToAll(const CEntityEvent& event) const
{
    // A copy of the ids: a member may change the list while it takes the event.
    const std::list<uint16_t> ids = m_Ids;
    for (uint16_t id : ids)
        if (IEntity* member = EntityOf(id))
            member->PostEvent(event);
}

template <class TSelf, class TVisitor>
void CEntityIdList::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Sequence(self.m_Ids, FIELD.InRange(0, ENTITY_TABLE_SIZE), [](auto& element, auto& id) { element.Field(id); });
}

void CEntityIdList::Store(std::ostream& stream) const
{
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// Restores membership only; the home links of old and new members are not touched.
void CEntityIdList::Load(std::istream& stream)
{
    m_Ids.clear();
    CFieldReader reader(stream);
    Fields(*this, reader);
}
