#pragma once
// The open list of the window cell search, packed for the cache: a 1-based
// binary heap of 8-byte entries, the key in the high bits and the window id
// in the low 13. It orders exactly as TSearchHeap does (the same sifts, keys
// compared alone, ties kept as the heap has them), so a search gives the
// same route with either. Every slot past the last entry holds an empty
// entry whose key is above any real one, so that the choice between two
// children needs no bounds test.

#include <cstdint>

class CCellSearchHeap
{
public:
    static constexpr int ID_BITS = 13;
    static constexpr int NODE_COUNT = 1 << ID_BITS;
    static constexpr uint64_t ID_MASK = NODE_COUNT - 1;

    CCellSearchHeap()
    {
        for (uint64_t& entry : m_auEntries)
            entry = EMPTY;
    }

    void Clear()
    {
        for (int i = 1; i <= m_iSize; ++i)
            m_auEntries[i] = EMPTY;
        m_iSize = 0;
    }
    bool IsEmpty() const { return m_iSize == 0; }

    // key below 2^51; id below 8,192.
    void Push(uint64_t key, uint32_t id) { SiftUp(++m_iSize, key << ID_BITS | id); }

    // The id of the entry with the smallest key, taken out.
    uint32_t Pop()
    {
        const uint64_t top = m_auEntries[1];
        const uint64_t last = m_auEntries[m_iSize];
        m_auEntries[m_iSize--] = EMPTY;
        if (m_iSize > 0)
            SiftDown(1, last);
        return uint32_t(top & ID_MASK);
    }

    // Takes out the entry of an id (nothing when it is not in the heap):
    // the last entry fills its place and moves up or down until the heap
    // order holds. The entry is looked for from the top; an open list of a
    // window search holds a few dozen entries, and keeping every id's place
    // at every move of a sift cost more than looking.
    void Remove(uint32_t id)
    {
        int i = 1;
        while (i <= m_iSize && (m_auEntries[i] & ID_MASK) != id)
            ++i;
        if (i > m_iSize)
            return;
        const uint64_t last = m_auEntries[m_iSize];
        m_auEntries[m_iSize--] = EMPTY;
        if (i > m_iSize)
            return;
        if (i > 1 && Key(m_auEntries[i >> 1]) > Key(last))
            SiftUp(i, last);
        else
            SiftDown(i, last);
    }

private:
    static constexpr uint64_t EMPTY = ~uint64_t(0);

    static uint64_t Key(uint64_t entry) { return entry >> ID_BITS; }

    void Place(int i, uint64_t entry)
    {
        m_auEntries[i] = entry;
    }

    void SiftUp(int i, uint64_t entry)
    {
        const uint64_t key = Key(entry);
        while (i > 1 && Key(m_auEntries[i >> 1]) > key)
        {
            Place(i, m_auEntries[i >> 1]);
            i >>= 1;
        }
        Place(i, entry);
    }

    // The hole goes down along the smaller children to the bottom, then the
    // entry climbs back while the entry above it has a key as large as its
    // own. The keys on that path grow downwards, so the entry ends where a
    // step-by-step sift would have stopped (at the first child whose key is
    // not below its own), with one comparison a level on the way down.
    void SiftDown(int i, uint64_t entry)
    {
        const int top = i;
        for (int c = i << 1; c <= m_iSize; c = i << 1)
        {
            c += Key(m_auEntries[c + 1]) < Key(m_auEntries[c]) ? 1 : 0;
            Place(i, m_auEntries[c]);
            i = c;
        }
        const uint64_t key = Key(entry);
        while (i > top && Key(m_auEntries[i >> 1]) >= key)
        {
            Place(i, m_auEntries[i >> 1]);
            i >>= 1;
        }
        Place(i, entry);
    }

    int m_iSize = 0;
    uint64_t m_auEntries[NODE_COUNT + 2];  // index 0 unused; empty past the last entry
};
