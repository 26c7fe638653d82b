#pragma once
// The statistics dialogs' line graphs: every sample (tick 1 and every 840th
// tick) writes a few counters of each player into three rings of 16 slots
// that advance at different paces (every sample, every 3rd, every 15th).
// Saved as one chunk; the rings' positions are not saved.

#include "BaseLib/IKZChunkObject.h"

#include <cstdint>

class CStatisticArchive : public IKZChunkObject
{
public:
    static constexpr uint16_t CHUNK_ID = 137;
    static constexpr uint32_t GUARD = 0x2D6ECC9B;
    static constexpr uint32_t VERSION = 1;
    static constexpr int RINGS = 3;
    static constexpr int PLAYERS = 9;
    static constexpr int SERIES = 44;
    static constexpr int SLOTS = 16;
    static constexpr int EXTRA = 44;
    static constexpr uint32_t REDRAW_EVENT = 631;

    enum ESeries
    {
        SERIES_LAND = 0,
        SERIES_BUILDING_VALUE = 1,
        SERIES_WORKERS = 2,
        SERIES_SOLDIERS = 3,
        SERIES_DESTROYED = 4,
        SERIES_LOST = 5,
        SERIES_MILITARY_LOST = 6,
        SERIES_GOODS = 7,  // goods 1..37 at 7..43
    };

    struct SRing
    {
        int32_t m_iInterval;
        int32_t m_iSlot;
        int32_t m_iLength;
        int32_t m_iSpan;
        int32_t m_iCounter;
    };

    CStatisticArchive() { SetUpRings(); }

    // The rings' paces and positions, as at program start.
    void SetUpRings();
    // A new game's archive: the rings set up and every sample cleared.
    void Reset();
    void TakeSample();
    // A wrong guard, an unknown version or stored sizes other than ours
    // throw CKZInvalidMapException.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

    const SRing& GetRing(int ring) const { return m_aRings[ring]; }
    int32_t GetValue(int ring, int player, int series, int slot) const { return m_Data[ring][player][series][slot]; }
    int32_t GetRotation() const { return m_iRotation; }
    // The rings' positions and the rotation, which the chunk leaves out: a
    // saved game that goes on bit for bit keeps them beside it.
    void SetPositions(const int32_t (&slots)[RINGS], const int32_t (&counters)[RINGS], int32_t rotation);

private:
    int32_t m_iRotation = 10;
    SRing m_aRings[RINGS] = {};
    int32_t m_Data[RINGS][PLAYERS][SERIES][SLOTS] = {};
    int32_t m_aiExtra[EXTRA] = {};
};

extern CStatisticArchive g_cStatisticArchive;
