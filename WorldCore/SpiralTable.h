#pragma once
// The long spiral: 20,000 cells around a centre in rings of growing grid
// distance, shared by the territory recalculation, searches, roles and the
// fog of war. Ring r holds the 6r cells at grid distance r and starts at
// (r, 0), walking r steps each in directions 2, 3, 4, 5, 0 and r - 1 in 1, so
// its first 721 entries are exactly the short spiral.

#include <cstdint>

struct SSpiralEntry
{
    int8_t m_cDx;
    int8_t m_cDy;
    uint8_t m_byDistance;   // ring number = grid distance from the centre
    uint8_t m_byDirection;  // direction 0..5 from the centre towards the cell
};

class CSpiralTable
{
public:
    static constexpr int ENTRY_COUNT = 20000;
    static constexpr int RING_COUNT = 83;  // rings 0..81 complete, ring 82 partly

    static const CSpiralTable& Get();

    const SSpiralEntry& operator[](int i) const { return m_aEntries[i]; }
    int GetRingFirst(int ring) const { return m_auRingBounds[ring][0]; }
    int GetRingLast(int ring) const { return m_auRingBounds[ring][1]; }

private:
    CSpiralTable();
    SSpiralEntry m_aEntries[ENTRY_COUNT];
    uint16_t m_auRingBounds[RING_COUNT][2];
};
