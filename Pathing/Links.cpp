/*
 * Keeps variable-length id lists in one fixed word array, with a list's start offset as its
 * handle. A build runs ResetLinks, then AppendLinkList per list, then EndBulkLinks; after that
 * CreateLinkList and FreeLinkList work with holes. Allocation tries the first hole, then the space
 * above the high-water mark, and compacts when neither fits. Compaction moves lists, so a handle
 * held across an allocation can go stale; OnLinkListMoved reports the new place.
 */
#include "Pathing/Links.h"

#include "Pathing/TilingReport.h"

bool CLinks::STempList::Contains(uint16_t id) const
{
    for (int i = 0; i < m_iCount; ++i)
        if (m_awIds[i] == id)
            return true;
    return false;
}

bool CLinks::STempList::Add(uint16_t id)
{
    if (Contains(id))
        return false;
    if (m_iCount >= MAX_LINKS)
    {
        TilingTrace("CLinks: link list of tile %u is full; link to %u dropped", m_wOwner, id);
        return false;
    }
    m_awIds[m_iCount++] = id;
    return true;
}

void CLinks::ResetLinks()
{
    m_awLinks[0] = uint16_t(MARK_EMPTY << 8);
    m_awLinks[1] = 0;
    for (uint32_t w = 2; w < END_MARK; ++w)
        m_awLinks[w] = FREE_WORD;
    m_awLinks[END_MARK] = uint16_t(MARK_END << 8);
    m_awLinks[END_MARK + 1] = 0;
    m_uFirstFree = 2;
    m_uHighWater = 2;
    m_bBulk = true;
}

bool CLinks::AppendLinkList(const STempList& temp, uint32_t& list)
{
    const uint32_t words = ListWords(temp.m_iCount);
    // Space above the high-water mark is still FREE_WORD from ResetLinks, so the spare word of an
    // odd-sized list needs no write. A count of 0 gets its own two-word list here.
    if (!m_bBulk || m_uHighWater + words > END_MARK)
    {
        list = EMPTY_LIST;
        return false;
    }
    list = m_uHighWater;
    m_awLinks[list] = uint16_t(MARK_USED << 8 | temp.m_iCount);
    m_awLinks[list + 1] = temp.m_wOwner;
    for (int i = 0; i < temp.m_iCount; ++i)
        m_awLinks[list + 2 + uint32_t(i)] = temp.m_awIds[i];
    m_uHighWater += words;
    return true;
}

void CLinks::EndBulkLinks()
{
    m_bBulk = false;
    // Relies on nothing having been freed during the bulk build: the lists then lie back to back
    // and the first free pair is the high-water mark.
    m_uFirstFree = m_uHighWater;
}

bool CLinks::HasLink(uint32_t list, uint16_t other) const
{
    const int n = GetLinkCount(list);
    for (int i = 0; i < n; ++i)
        if (m_awLinks[list + 2 + uint32_t(i)] == other)
            return true;
    return false;
}

void CLinks::LowerHighWater()
{
    // Testing the even word is enough: in the last pair of an odd-sized list it holds an id, with
    // a high byte of at most 0x7F, while the spare FREE_WORD sits in the odd word.
    while (m_uHighWater > 2 && IsFreePair(m_uHighWater - 2))
        m_uHighWater -= 2;
    if (m_uFirstFree > m_uHighWater)
        m_uFirstFree = m_uHighWater;
}

// Tries the first hole alone; later ones wait for CompactLinks. With a 2-word hole and 4 words
// wanted, the answer is the high-water mark. Offset 0 can mean failure because the shared empty
// list occupies it.
uint32_t CLinks::FindLinkSpace(uint32_t words)
{
    while (m_uFirstFree < m_uHighWater && !IsFreePair(m_uFirstFree))
        m_uFirstFree += 2;
    LowerHighWater();
    if (m_uFirstFree < m_uHighWater)
    {
        uint32_t run = m_uFirstFree;
        while (run < m_uHighWater && run - m_uFirstFree < words && IsFreePair(run))
            run += 2;
        if (run - m_uFirstFree >= words)
            return m_uFirstFree;
    }
    if (m_uHighWater + words <= END_MARK)
        return m_uHighWater;
    return 0;
}

void CLinks::TakeSpace(uint32_t list, uint32_t words)
{
    // Mark the header at once so the space cannot be handed out twice; the
    // spare word of an odd-sized list stays a free word.
    m_awLinks[list] = uint16_t(MARK_USED << 8);
    m_awLinks[list + 1] = 0;
    if (list + words > m_uHighWater)
        m_uHighWater = list + words;
}

void CLinks::OnOutOfLinks()
{
    TilingReport("Tiling: Out of links!", 1367);
}

// The caller must write count, owner and ids before the next allocation or compaction, because the
// body pairs of the new list still read as free until then.
uint32_t CLinks::AllocLinks(int n)
{
    const uint32_t words = ListWords(n);
    uint32_t list = FindLinkSpace(words);
    if (list == 0)
    {
        // The budget is tested after each move, so 16 allows up to 17 moves before the unlimited
        // pass is tried.
        CompactLinks(16);
        list = FindLinkSpace(words);
    }
    if (list == 0)
    {
        CompactLinks(UNLIMITED);
        list = FindLinkSpace(words);
    }
    if (list == 0)
    {
        OnOutOfLinks();
        return EMPTY_LIST;
    }
    TakeSpace(list, words);
    return list;
}

uint32_t CLinks::CreateLinkList(const STempList& temp)
{
    if (temp.m_iCount == 0)
        return EMPTY_LIST;
    const uint32_t list = AllocLinks(temp.m_iCount);
    if (list == EMPTY_LIST)
        return EMPTY_LIST;  // never write into the shared empty list
    m_awLinks[list] = uint16_t(MARK_USED << 8 | temp.m_iCount);
    m_awLinks[list + 1] = temp.m_wOwner;
    for (int i = 0; i < temp.m_iCount; ++i)
        m_awLinks[list + 2 + uint32_t(i)] = temp.m_awIds[i];
    return list;
}

// Leaves the high-water mark alone; the next FindLinkSpace or CompactLinks lowers it if the freed
// list was the topmost.
void CLinks::FreeLinkList(uint32_t list)
{
    if (list == EMPTY_LIST || list >= END_MARK || GetMarker(list) != MARK_USED)
        return;
    const uint32_t words = ListWords(GetLinkCount(list));
    for (uint32_t w = 0; w < words; ++w)
        m_awLinks[list + w] = FREE_WORD;
    if (list < m_uFirstFree)
        m_uFirstFree = list;
}

bool CLinks::RemoveLink(uint32_t list, uint16_t other)
{
    const int n = GetLinkCount(list);
    for (int i = 0; i < n; ++i)
    {
        if (m_awLinks[list + 2 + uint32_t(i)] != other)
            continue;
        // The last id fills the gap, so the order of links is not kept.
        const uint32_t last = list + 2 + uint32_t(n - 1);
        m_awLinks[list + 2 + uint32_t(i)] = m_awLinks[last];
        m_awLinks[last] = FREE_WORD;
        m_awLinks[list] = uint16_t(MARK_USED << 8 | (n - 1));
        // An odd count gives up a whole pair: n = 3 shrinks from 6 words to 4, freeing the pair at
        // list + 4. With an even n the vacated word becomes the spare.
        if (n % 2 == 1)
        {
            const uint32_t freedPair = list + uint32_t(n) + 1;
            if (freedPair < m_uFirstFree)
                m_uFirstFree = freedPair;
        }
        return true;
    }
    return false;
}

bool CLinks::ReplaceLink(uint32_t list, uint16_t oldId, uint16_t newId)
{
    const int n = GetLinkCount(list);
    for (int i = 0; i < n; ++i)
    {
        if (m_awLinks[list + 2 + uint32_t(i)] == oldId)
        {
            m_awLinks[list + 2 + uint32_t(i)] = newId;
            return true;
        }
    }
    return false;
}

void CLinks::MoveList(uint32_t from, uint32_t to)
{
    const uint32_t words = ListWords(GetLinkCount(from));
    const uint16_t owner = m_awLinks[from + 1];
    // Pairwise from low to high addresses, each source pair freed after it
    // was copied, so overlapping moves downwards are safe.
    for (uint32_t w = 0; w < words; w += 2)
    {
        const uint16_t a = m_awLinks[from + w];
        const uint16_t b = m_awLinks[from + w + 1];
        m_awLinks[from + w] = FREE_WORD;
        m_awLinks[from + w + 1] = FREE_WORD;
        m_awLinks[to + w] = a;
        m_awLinks[to + w + 1] = b;
    }
    OnLinkListMoved(owner, to);
}

void CLinks::CompactLinks(int budget)
{
    bool slideDown = false;
    do
    {
        LowerHighWater();
        if (m_uHighWater <= 2)
            return;
        while (m_uFirstFree < m_uHighWater && !IsFreePair(m_uFirstFree))
            m_uFirstFree += 2;
        if (m_uFirstFree >= m_uHighWater)
            return;
        uint32_t holeEnd = m_uFirstFree;
        while (holeEnd < m_uHighWater && IsFreePair(holeEnd))
            holeEnd += 2;
        const uint32_t hole = holeEnd - m_uFirstFree;
        // Moving the topmost list into the hole also lets the high-water mark drop. A 4-word hole
        // takes a last list of 2 ids, but 3 ids need 6 words; from the first such misfit on, the
        // rest of the call slides lists down.
        if (!slideDown)
        {
            uint32_t last = m_uHighWater - 2;
            while (last > m_uFirstFree && GetMarker(last) != MARK_USED)
                last -= 2;
            const uint32_t words = ListWords(GetLinkCount(last));
            if (GetMarker(last) == MARK_USED && hole >= words && last >= holeEnd)
            {
                MoveList(last, m_uFirstFree);
                m_uFirstFree += words;
                continue;
            }
            slideDown = true;
        }
        // Slide the first list above the hole down into it.
        const uint32_t words = ListWords(GetLinkCount(holeEnd));
        // The hole travels upwards: a 6-word list moved from 14 to 10 leaves the 4-word hole at
        // 16, where it joins any free pairs that follow.
        MoveList(holeEnd, m_uFirstFree);
        m_uFirstFree += words;
    } while (--budget >= 0);
}

bool CLinks::CheckArena() const
{
    if (GetMarker(0) != MARK_EMPTY || (m_awLinks[0] & 0xFF) != 0 || GetMarker(END_MARK) != MARK_END)
        return false;
    if (m_uFirstFree % 2 || m_uHighWater % 2 || m_uHighWater > END_MARK)
        return false;
    uint32_t w = 2;
    // Steps from header to header, so a count that is too small lands the walk on an id, which
    // does not pass as a marker.
    while (w < END_MARK)
    {
        const uint8_t marker = GetMarker(w);
        if (marker == MARK_FREE)
        {
            if (m_awLinks[w] != FREE_WORD || m_awLinks[w + 1] != FREE_WORD)
                return false;
            if (w < m_uFirstFree && !m_bBulk)
                return false;  // first-free must not skip a hole
            w += 2;
            continue;
        }
        if (marker != MARK_USED || w >= m_uHighWater)
            return false;
        const int n = m_awLinks[w] & 0xFF;
        const uint32_t words = ListWords(n);
        for (int i = 0; i < n; ++i)
        {
            const uint16_t id = m_awLinks[w + 2 + uint32_t(i)];
            if (id < 10 || id > 32766 || id == m_awLinks[w + 1])
                return false;
        }
        if (n % 2 == 1 && m_awLinks[w + words - 1] != FREE_WORD)
            return false;
        w += words;
    }
    return true;
}
