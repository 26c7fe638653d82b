/*
 * Keeps an ordered list of 16-bit entity ids and, through link 0 of each member, the way back to
 * the owner. Add sets that link and the unlinking methods reset it to 0, while Remove and Load
 * leave links alone. Ids without an entity are tolerated: linking and posting skip them.
 */
#include "MapObjects/EntityIdList.h"

#include <algorithm>

#include "BaseLib/PersistStream.h"
#include "MapObjects/Entity.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/StreamFields.h"

namespace
{
IEntity* EntityOf(int id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

void SetHomeLink(int memberId, int homeId)
{
    if (IEntity* member = EntityOf(memberId))
        member->SetLink(0, homeId);
}
}  // namespace

void CEntityIdList::Add(int ownerId, int memberId)
{
    m_Ids.push_back(uint16_t(memberId));
    SetHomeLink(memberId, ownerId);
}

// Drops the first match only, and returns true even if the id was not in the list.
bool CEntityIdList::Remove(int id)
{
    const auto it = std::find(m_Ids.begin(), m_Ids.end(), uint16_t(id));
    if (it != m_Ids.end())
        m_Ids.erase(it);
    return true;
}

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

// Removed members lose their home link. Piles stay, and so do ids that no longer lead to an
// entity.
void CEntityIdList::RemoveAllButPiles()
{
    for (auto it = m_Ids.begin(); it != m_Ids.end();)
    {
        IEntity* member = EntityOf(*it);
        if (member && member->GetKind() != EntityKind::PILE)
        {
            member->SetLink(0, 0);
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
    // Each id is looked up just before its post, so a member that vanished during an earlier one
    // is skipped.
    for (uint16_t id : ids)
        if (IEntity* member = EntityOf(id))
            member->PostEvent(event);
}

void CEntityIdList::Store(std::ostream& stream) const
{
    WriteField(stream, VERSION);
    WriteField(stream, m_Ids.size());
    for (uint16_t id : m_Ids)
        WriteField(stream, id);
}

void CEntityIdList::Load(std::istream& stream)
{
    m_Ids.clear();
    ReadExpectedVersion(stream, VERSION);
    const uint32_t count = ReadUInt32(stream);
    // Checked before the loop so that a damaged count cannot fill memory.
    if (count > uint32_t(ENTITY_TABLE_SIZE))
        throw CKZInvalidMapException();
    for (uint32_t i = 0; i < count; ++i)
        m_Ids.push_back(ReadUInt16(stream));
}
