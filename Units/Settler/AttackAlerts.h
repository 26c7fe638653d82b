#pragma once
// The under-attack warnings of the local player: one message for a place
// hit, then quiet about that place for a while, so that a battle does not
// flood the player with messages. Fifteen places are watched at a time.
// Not saved: it concerns only the messages of this machine.

#include <cstdint>

class CAttackAlerts
{
public:
    static constexpr int RECORD_COUNT = 15;
    static constexpr int QUIET_DISTANCE = 25;
    static constexpr int QUIET_TICKS = 420;

    // Called just before a unit or building of the local player takes a
    // hit at (x, y).
    static void Alert(int x, int y);
    // Forgets every place: a new or loaded game starts without the quiet
    // times of the previous one.
    static void Reset();

private:
    struct SRecord
    {
        bool m_bActive = false;
        int32_t m_iX = 0;
        int32_t m_iY = 0;
        int32_t m_iExpiry = 0;
    };
    static SRecord s_aRecords[RECORD_COUNT];
};
