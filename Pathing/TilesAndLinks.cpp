/*
 * Changes tiles' link lists in pairs, so that an entry for b in a's list is matched by one for a
 * in b's. AddLink does the growing and moving of a list, and the other operations build on it.
 * Since an allocation may compact the arena, a list index is read again from the tile after such a
 * call.
 */
#include "Pathing/TilesAndLinks.h"

void CTilesAndLinks::OnLinkListMoved(uint16_t owner, uint32_t list)
{
    if (owner < TILE_COUNT)
        m_aTiles[owner].m_uLinks = list;
}

bool CTilesAndLinks::AddLink(uint16_t tile, uint16_t other)
{
    uint32_t list = m_aTiles[tile].m_uLinks;
    if (HasLink(list, other))
        return true;
    const int n = GetLinkCount(list);
    if (n >= MAX_LINKS)
        return false;
    // With three links and the list at word 100, the links fill 102 to 104 and word 105 decides
    // whether there is room to grow in place.
    const uint32_t after = list + 2 + uint32_t(n);
    // The shared empty list is never grown in place.
    if (list == EMPTY_LIST || GetMarker(after) != MARK_FREE)
    {
        const uint32_t moved = AllocLinks(n + 1);
        if (moved == EMPTY_LIST)
            return false;
        // Compaction inside the allocation may have moved the old list.
        list = m_aTiles[tile].m_uLinks;
        // The header still says n here; the shared code below writes the new link and raises the
        // count to n + 1.
        m_awLinks[moved] = uint16_t(MARK_USED << 8 | n);
        m_awLinks[moved + 1] = tile;
        for (int i = 0; i < n; ++i)
            m_awLinks[moved + 2 + uint32_t(i)] = m_awLinks[list + 2 + uint32_t(i)];
        FreeLinkList(list);
        m_aTiles[tile].m_uLinks = moved;
        list = moved;
    }
    const uint32_t slot = list + 2 + uint32_t(n);
    m_awLinks[slot] = other;
    m_awLinks[list] = uint16_t(MARK_USED << 8 | (n + 1));
    const uint32_t end = list + ListWords(n + 1);
    if (end > m_uHighWater)
        m_uHighWater = end;
    return true;
}

bool CTilesAndLinks::LinkBoth(uint16_t a, uint16_t b)
{
    if (a == b)
        return false;
    const bool hadA = AreLinked(a, b);
    if (!AddLink(a, b))
        return false;
    if (!AddLink(b, a))
    {
        // Takes back only a link this call added; one that was there before stays.
        if (!hadA)
            RemoveLink(m_aTiles[a].m_uLinks, b);
        return false;
    }
    return true;
}

void CTilesAndLinks::UnlinkBoth(uint16_t a, uint16_t b)
{
    RemoveLink(m_aTiles[a].m_uLinks, b);
    RemoveLink(m_aTiles[b].m_uLinks, a);
}

bool CTilesAndLinks::RemoveLinkFromTile(uint16_t tile, uint16_t other)
{
    return RemoveLink(m_aTiles[tile].m_uLinks, other);
}

void CTilesAndLinks::ReplaceOrAddLink(uint16_t tile, uint16_t oldId, uint16_t newId)
{
    // Overwriting oldId now would list newId twice, so the old entry is just dropped.
    if (HasLink(m_aTiles[tile].m_uLinks, newId))
    {
        RemoveLink(m_aTiles[tile].m_uLinks, oldId);
        return;
    }
    if (!ReplaceLink(m_aTiles[tile].m_uLinks, oldId, newId))
        AddLink(tile, newId);
}

void CTilesAndLinks::UnlinkAll(uint32_t list)
{
    if (list == EMPTY_LIST)
        return;
    const uint16_t owner = GetLinkOwner(list);
    const int n = GetLinkCount(list);
    for (int i = 0; i < n; ++i)
    {
        const uint16_t other = GetLink(list, i);
        RemoveLink(m_aTiles[other].m_uLinks, owner);
    }
    FreeLinkList(list);
    // The owner may already point to another list, which must be kept.
    if (owner < TILE_COUNT && m_aTiles[owner].m_uLinks == list)
        m_aTiles[owner].m_uLinks = EMPTY_LIST;
}

void CTilesAndLinks::LinkBack(uint32_t list)
{
    const uint16_t owner = GetLinkOwner(list);
    int i = 0;
    // Each step may compact the arena, so the owner's list is read anew.
    while (i < GetLinkCount(m_aTiles[owner].m_uLinks))
    {
        const uint32_t own = m_aTiles[owner].m_uLinks;
        const uint16_t other = GetLink(own, i);
        // After a removal the index stays, since a different entry, if any, now stands at i.
        if (AddLink(other, owner))
            ++i;
        else
            RemoveLink(own, other);  // keep links symmetric
    }
}

void CTilesAndLinks::MergeLinks(uint16_t a, uint16_t b)
{
    const uint32_t listB = m_aTiles[b].m_uLinks;
    const int n = GetLinkCount(listB);
    // Works on a copy, because AddLink below may move b's list. With b linked to a, c and d, and a
    // to b and c, a ends up linked to c and d. The list of b itself is not changed here.
    STempList others;
    for (int i = 0; i < n; ++i)
        others.Add(GetLink(listB, i));
    for (int i = 0; i < others.m_iCount; ++i)
    {
        const uint16_t c = others.m_awIds[i];
        if (c == a)
        {
            RemoveLink(m_aTiles[a].m_uLinks, b);
            continue;
        }
        if (!AreLinked(a, c))
        {
            if (AddLink(a, c))
                ReplaceOrAddLink(c, b, a);
            else
                RemoveLink(m_aTiles[c].m_uLinks, b);
        }
        else
        {
            RemoveLink(m_aTiles[c].m_uLinks, b);
        }
    }
}

void CTilesAndLinks::DeleteTile(uint16_t id)
{
    if (!IsRealTile(id))
        return;
    // Comes before FreeTile, which merely zeroes the link index and would leave partners listing a
    // freed id.
    UnlinkAll(m_aTiles[id].m_uLinks);
    m_aTiles[id].m_uLinks = EMPTY_LIST;
    FreeTile(id);
}

void CTilesAndLinks::SetLinks(uint16_t tile, const STempList& temp)
{
    UnlinkAll(m_aTiles[tile].m_uLinks);
    m_aTiles[tile].m_uLinks = EMPTY_LIST;
    STempList own = temp;
    own.m_wOwner = tile;
    const uint32_t list = CreateLinkList(own);
    m_aTiles[tile].m_uLinks = list;
    if (list != EMPTY_LIST)
        LinkBack(list);
}
