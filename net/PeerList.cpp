/*
 * Keeps a session's peers in one vector in the order they were added, with Add refusing an address
 * already listed. Lookups and changes by address all go through IndexOf, a linear search. A
 * removal shifts the later entries down, so a position is good only until then.
 */
#include "net/PeerList.h"

void CPeerList::Add(uint32_t address, int32_t playerIndex, uint32_t now)
{
    if (!Contains(address))
        m_Entries.emplace_back(address, playerIndex, now);
}

int32_t CPeerList::IndexOf(uint32_t address) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].m_uAddress == address)
            return int32_t(i);
    return -1;
}

bool CPeerList::SetReady(uint32_t address, bool ready)
{
    CPeerEntry* entry = Find(address);
    if (!entry)
        return false;
    entry->m_byReady = ready ? 1 : 0;
    return true;
}

bool CPeerList::AllReady() const
{
    for (const CPeerEntry& entry : m_Entries)
        if (!entry.m_byReady)
            return false;
    return true;
}

// An absent address gives position -1, which RemoveAt refuses.
bool CPeerList::Remove(uint32_t address) { return RemoveAt(IndexOf(address)); }

bool CPeerList::RemoveAt(int32_t position)
{
    if (position < 0 || position >= GetCount())
        return false;
    m_Entries.erase(m_Entries.begin() + position);
    return true;
}

uint32_t CPeerList::GetAddress(int32_t position) const
{
    return position >= 0 && position < GetCount() ? m_Entries[size_t(position)].m_uAddress : 0;
}

// Points into the vector, so an Add or a removal can leave it dangling.
CPeerEntry* CPeerList::Find(uint32_t address)
{
    const int32_t index = IndexOf(address);
    return index >= 0 ? &m_Entries[size_t(index)] : nullptr;
}
