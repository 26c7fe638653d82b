#pragma once
// The open list of the path searches: a 1-based binary heap of (key, node)
// entries over a fixed node id space, with each node's heap place kept so
// that a node reached more cheaply can be taken out in constant time. Keys
// are 64-bit, so no cost the searches can reach overflows them. Equal keys
// keep their order as the heap has them; on a tie between two children the
// left one is taken.

#include <cstdint>

template <int NODE_COUNT>
class TSearchHeap
{
public:
    struct SEntry
    {
        uint64_t m_uKey;
        uint32_t m_uNode;
    };

    void Clear() { m_iSize = 0; }
    bool IsEmpty() const { return m_iSize == 0; }
    int GetSize() const { return m_iSize; }

    void Push(uint64_t key, uint32_t node) { SiftUp(++m_iSize, SEntry{key, node}); }

    SEntry Pop()
    {
        const SEntry top = m_aEntries[1];
        m_aiPlace[top.m_uNode] = 0;
        const SEntry last = m_aEntries[m_iSize--];
        if (m_iSize > 0)
            SiftDown(1, last);
        return top;
    }

    // Takes a node's entry out: the last entry fills its place and moves up
    // or down until the heap order holds again.
    void Remove(uint32_t node)
    {
        const int i = m_aiPlace[node];
        if (i == 0)
            return;
        m_aiPlace[node] = 0;
        const SEntry last = m_aEntries[m_iSize--];
        if (i > m_iSize)
            return;
        if (i > 1 && m_aEntries[i >> 1].m_uKey > last.m_uKey)
            SiftUp(i, last);
        else
            SiftDown(i, last);
    }

    bool Contains(uint32_t node) const { return m_aiPlace[node] != 0; }
    const SEntry& GetEntry(int i) const { return m_aEntries[i]; }

private:
    void Place(int i, const SEntry& e)
    {
        m_aEntries[i] = e;
        m_aiPlace[e.m_uNode] = i;
    }

    void SiftUp(int i, const SEntry& e)
    {
        while (i > 1 && m_aEntries[i >> 1].m_uKey > e.m_uKey)
        {
            Place(i, m_aEntries[i >> 1]);
            i >>= 1;
        }
        Place(i, e);
    }

    void SiftDown(int i, const SEntry& e)
    {
        for (;;)
        {
            int c = i << 1;
            if (c > m_iSize)
                break;
            if (c < m_iSize && m_aEntries[c + 1].m_uKey < m_aEntries[c].m_uKey)
                ++c;
            if (m_aEntries[c].m_uKey >= e.m_uKey)
                break;
            Place(i, m_aEntries[c]);
            i = c;
        }
        Place(i, e);
    }

    int m_iSize = 0;
    SEntry m_aEntries[NODE_COUNT + 1] = {};  // index 0 unused
    int m_aiPlace[NODE_COUNT] = {};          // heap index of a node, 0 when not in the heap
};
