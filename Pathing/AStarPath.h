#pragma once
// The result of a route search over tiles: the route's end, its cost and up
// to 16 waypoints in a ring. The ring is filled from the end of the route
// backwards, so the most recent waypoint is the one nearest to the start and
// consumers take waypoints from the most recent one down. A route longer than
// the ring keeps the waypoints nearest to the start and clears `complete`, so
// its user searches again once it has used them.

#include <cstdint>

struct SAStarPath
{
    static constexpr int RING_SIZE = 16;
    static constexpr int32_t RING_MASK = RING_SIZE - 1;

    int32_t m_iTarget = -1;    // packed position of the route's end, -1 none
    int32_t m_iCost = 0;       // search cost of the goal tile
    int32_t m_iPushed = 0;     // waypoints written in total
    int32_t m_iStored = 0;     // waypoints held, at most 16
    int32_t m_iLast = RING_MASK;  // ring index of the most recent waypoint
    int32_t m_aiRing[RING_SIZE] = {};
    uint8_t m_bComplete = 0;   // no waypoint has been overwritten

    void Reset()
    {
        m_iTarget = -1;
        m_iCost = 0;
        m_iPushed = 0;
        m_iStored = 0;
        m_iLast = RING_MASK;
        m_bComplete = 0;
    }

    // Writes a waypoint behind the most recent one, overwriting the oldest
    // when the ring is full.
    void Push(int32_t position)
    {
        m_bComplete = m_iStored < RING_SIZE;
        m_iLast = (m_iLast + 1) & RING_MASK;
        m_aiRing[m_iLast] = position;
        if (m_iStored < RING_SIZE)
            ++m_iStored;
        ++m_iPushed;
    }

    bool HasWaypoints() const { return m_iStored > 0; }
    int32_t PeekWaypoint() const { return m_aiRing[m_iLast]; }

    // Takes the most recent waypoint out of the ring.
    int32_t PopWaypoint()
    {
        const int32_t position = m_aiRing[m_iLast];
        DropMostRecent();
        return position;
    }

    void DropMostRecent()
    {
        --m_iStored;
        m_iLast = (m_iLast - 1) & RING_MASK;
    }

    // Waypoint i counted from the most recent one (0) towards the oldest.
    int32_t GetWaypoint(int i) const { return m_aiRing[(m_iLast - i) & RING_MASK]; }
};
