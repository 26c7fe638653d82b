#pragma once
// The local hop scheduler of the ambient animals: each waiting hop names
// the effect, the cell it flies to and the direction it took, and falls due
// at a tick of the ambient pool's clock. Hops due at the same tick run in
// the order they were posted. Never saved.

#include <cstdint>
#include <vector>

class CAmbientScheduler
{
public:
    static constexpr int CAPACITY = 4096;

    struct SHop
    {
        uint32_t m_uDue = 0;
        uint32_t m_uSequence = 0;
        int m_iEffectId = 0;
        int m_iX = 0;
        int m_iY = 0;
        int m_iDirection = 0;
    };

    void Clear();
    // False when the scheduler is full.
    bool Post(uint32_t due, int effectId, int x, int y, int direction);
    // The earliest hop due at or before now, taken out.
    bool PopDue(uint32_t now, SHop& hop);
    // Drops every hop of the effect.
    void Cancel(int effectId);
    int GetCount() const { return int(m_Hops.size()); }

private:
    std::vector<SHop> m_Hops;  // ordered by due tick, then sequence
    uint32_t m_uSequence = 0;
};
