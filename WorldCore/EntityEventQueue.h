#pragma once
// The events waiting for one entity, oldest first. The scheduling ring
// wakes tens of thousands of entities a tick and most of them have no event
// waiting, so the queue is one pointer inside the entity and a queue that
// holds nothing owns no memory: the ring of slots is made at the first
// post, grows by doubling and goes back when the queue is cleared. Named
// like the standard queue it stands in for.

#include <cstdint>
#include <memory>

#include "WorldCore/EntityEvent.h"

class CEntityEventQueue
{
public:
    using value_type = CEntityEvent;

    class const_iterator
    {
    public:
        const_iterator(const CEntityEventQueue& queue, uint32_t index) : m_pQueue(&queue), m_uIndex(index) {}
        const CEntityEvent& operator*() const { return (*m_pQueue)[m_uIndex]; }
        const_iterator& operator++()
        {
            ++m_uIndex;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_uIndex != other.m_uIndex; }

    private:
        const CEntityEventQueue* m_pQueue;
        uint32_t m_uIndex;
    };

    CEntityEventQueue() = default;
    CEntityEventQueue(const CEntityEventQueue&) = delete;
    CEntityEventQueue& operator=(const CEntityEventQueue&) = delete;

    bool empty() const { return !m_pRing || m_pRing->m_uCount == 0; }
    uint32_t size() const { return m_pRing ? m_pRing->m_uCount : 0; }
    // The index-th event from the oldest; index below size().
    const CEntityEvent& operator[](uint32_t index) const { return m_pRing->At(index); }
    const CEntityEvent& front() const { return m_pRing->At(0); }
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, size()); }

    void push_back(const CEntityEvent& event);
    // Drops the oldest event; the queue must not be empty.
    void pop_front();
    // Drops every event and gives the memory back.
    void clear() { m_pRing.reset(); }
    // Slots held, 0 for a queue that owns no memory.
    uint32_t capacity() const { return m_pRing ? m_pRing->m_uCapacity : 0; }

private:
    static constexpr uint32_t FIRST_CAPACITY = 4;

    struct SRing
    {
        CEntityEvent& At(uint32_t index) const { return m_pSlots[(m_uHead + index) & (m_uCapacity - 1)]; }

        std::unique_ptr<CEntityEvent[]> m_pSlots;
        uint32_t m_uHead = 0;
        uint32_t m_uCount = 0;
        uint32_t m_uCapacity = 0;  // a power of two
    };

    void Grow();

    std::unique_ptr<SRing> m_pRing;
};
