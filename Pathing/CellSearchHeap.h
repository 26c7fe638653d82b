#pragma once
// The open list of the window cell search, packed for the cache: a 1-based
// binary heap of 8-byte entries, the key in the high bits and the window id
// in the low 13, with a 16-bit heap place per id. It orders exactly as
// TSearchHeap does (the same sifts, keys compared alone, ties kept as the
// heap has them), so a search gives the same route with either.

#include <cstdint>

class CCellSearchHeap
{
public:
    static constexpr int ID_BITS = 13;
    static constexpr int NODE_COUNT = 1 << ID_BITS;
    static constexpr uint64_t ID_MASK = NODE_COUNT - 1;

    void Clear() { m_iSize = 0; }
    bool IsEmpty() const { return m_iSize == 0; }

    // key below 2^51; id below 8,192.
    void Push(uint64_t key, uint32_t id) { SiftUp(++m_iSize, key << ID_BITS | id); }

    // The id of the entry with the smallest key, taken out.
    uint32_t Pop()
    {
        const uint64_t top = m_auEntries[1];
        const uint64_t last = m_auEntries[m_iSize--];
        if (m_iSize > 0)
            SiftDown(1, last);
        return uint32_t(top & ID_MASK);
    }

    // Takes out the entry of an id that is in the heap: the last entry
    // fills its place and moves up or down until the heap order holds.
    void Remove(uint32_t id)
    {
        const int i = m_auPlace[id];
        const uint64_t last = m_auEntries[m_iSize--];
        if (i > m_iSize)
            return;
        if (i > 1 && Key(m_auEntries[i >> 1]) > Key(last))
            SiftUp(i, last);
        else
            SiftDown(i, last);
    }

private:
    static uint64_t Key(uint64_t entry) { return entry >> ID_BITS; }

    void Place(int i, uint64_t entry)
    {
        m_auEntries[i] = entry;
        m_auPlace[entry & ID_MASK] = uint16_t(i);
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

    void SiftDown(int i, uint64_t entry)
    {
        const uint64_t key = Key(entry);
        for (;;)
        {
            int c = i << 1;
            if (c > m_iSize)
                break;
            if (c < m_iSize && Key(m_auEntries[c + 1]) < Key(m_auEntries[c]))
                ++c;
            if (Key(m_auEntries[c]) >= key)
                break;
            Place(i, m_auEntries[c]);
            i = c;
        }
        Place(i, entry);
    }

    int m_iSize = 0;
    uint64_t m_auEntries[NODE_COUNT + 1] = {};  // index 0 unused
    uint16_t m_auPlace[NODE_COUNT] = {};        // heap index of an id while it is in the heap
};
