#pragma once
// One row of the game's tick table: a named step, the ticks it runs at,
// whether it belongs to the logic object's part of the tick, and whether it
// serves this machine's view alone (it never changes synchronised state).

#include <cstdint>

// The ticks a step runs at: those whose remainder by the period is the
// phase, and one tick more if named.
struct STickWhen
{
    static constexpr uint32_t NO_EXTRA_TICK = UINT32_MAX;

    uint32_t m_uPeriod = 1;
    uint32_t m_uPhase = 0;
    uint32_t m_uAlsoAt = NO_EXTRA_TICK;

    constexpr bool IsDue(uint32_t tick) const
    {
        return tick % m_uPeriod == m_uPhase || (m_uAlsoAt != NO_EXTRA_TICK && tick == m_uAlsoAt);
    }
};

constexpr STickWhen EVERY_TICK{};
constexpr STickWhen AtPhase(uint32_t phase, uint32_t period) { return STickWhen{period, phase}; }

struct SGameTickStep
{
    enum class EPart : uint8_t
    {
        LOGIC_OBJECT,  // runs only while the game's logic object exists
        GAME,
    };
    enum class ESide : uint8_t
    {
        WORLD,
        VIEW,  // this machine's dialogs, cursor, sound or minimap
    };

    const char* m_pName;
    STickWhen m_When;
    EPart m_ePart;
    ESide m_eSide;
    void (*m_pRun)();
};
