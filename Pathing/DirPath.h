#pragma once
// The result of a cell search: up to 16 step directions in a ring, filled
// from the goal backwards so that the most recent entry is the first step
// from the start. A longer route keeps its first 16 steps.

#include <cstdint>

struct SDirPath
{
    static constexpr int RING_SIZE = 16;
    static constexpr uint8_t RING_MASK = RING_SIZE - 1;

    uint8_t m_byCount = 0;           // directions held, at most 16
    uint8_t m_byLast = RING_MASK;    // ring index of the most recent direction
    uint8_t m_abyDirs[RING_SIZE] = {};

    void Reset()
    {
        m_byCount = 0;
        m_byLast = RING_MASK;
    }

    void Push(uint8_t direction)
    {
        m_byLast = uint8_t((m_byLast + 1) & RING_MASK);
        m_abyDirs[m_byLast] = direction;
        if (m_byCount < RING_SIZE)
            ++m_byCount;
    }

    bool IsEmpty() const { return m_byCount == 0; }
    uint8_t Peek() const { return m_abyDirs[m_byLast]; }

    // Takes the next step's direction.
    uint8_t Pop()
    {
        const uint8_t direction = m_abyDirs[m_byLast];
        --m_byCount;
        m_byLast = uint8_t((m_byLast - 1) & RING_MASK);
        return direction;
    }
};
