/*
 * Samples a fixed set of counters per player into three rings, so that the same figures are kept
 * at three paces. TakeSample first moves each ring on when its interval is up and then writes the
 * current values into all three. Save and Load carry the samples but not where the rings stand, so
 * after a Load the positions must come from SetPositions if sampling is to go on from the same
 * slots.
 */
#include "logic/StatisticArchive.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "platform/Signalry/ISignalry.h"

#include <cstring>
#include <memory>

CStatisticArchive g_cStatisticArchive;

void CStatisticArchive::SetUpRings()
{
    m_iRotation = 10;
    m_aRings[0] = SRing{0, -1, SLOTS, 15, 0};
    m_aRings[1] = SRing{3, -1, SLOTS, 60, 0};
    m_aRings[2] = SRing{15, -1, SLOTS, 240, 0};
}

void CStatisticArchive::SetPositions(const int32_t (&slots)[RINGS], const int32_t (&counters)[RINGS], int32_t rotation)
{
    for (int r = 0; r < RINGS; ++r)
    {
        m_aRings[r].m_iSlot = slots[r];
        m_aRings[r].m_iCounter = counters[r];
    }
    m_iRotation = rotation;
}

void CStatisticArchive::Reset()
{
    SetUpRings();
    std::memset(m_Data, 0, sizeof m_Data);
    std::memset(m_aiExtra, 0, sizeof m_aiExtra);
}

void CStatisticArchive::TakeSample()
{
    for (SRing& ring : m_aRings)
    {
        ++ring.m_iCounter;
        // A slot of -1 makes the first sample open slot 0 in all rings, whatever the interval;
        // without this the slower rings would be written at index -1. With interval 3, samples 1
        // to 3 share slot 0, and sample 4 brings the counter to 3 and opens slot 1.
        if (ring.m_iCounter >= ring.m_iInterval || ring.m_iSlot == -1)
        {
            ring.m_iCounter = 0;
            ring.m_iSlot = (ring.m_iSlot + 1) % ring.m_iLength;
        }
    }
    const int count = g_cPlayerManager.GetPlayerCount();
    for (int p = 1; p <= count && p < PLAYERS; ++p)
    {
        // Has to come before the reads below, as Get returns the stored counter only.
        g_cStatistic.UpdateLandShare(p);
        int32_t values[SERIES];
        values[SERIES_LAND] = g_cStatistic.Get(p, StatPos::LAND_SHARE);
        values[SERIES_BUILDING_VALUE] = g_cStatistic.Get(p, StatPos::BUILDING_VALUE);
        values[SERIES_WORKERS] = g_cStatistic.Get(p, StatPos::WORKERS_ALIVE);
        values[SERIES_SOLDIERS] = g_cStatistic.Get(p, StatPos::SOLDIERS_ALIVE);
        values[SERIES_DESTROYED] = g_cStatistic.Get(p, StatPos::SETTLERS_DESTROYED_TOTAL);
        values[SERIES_LOST] = g_cStatistic.Get(p, StatPos::SETTLERS_LOST_TOTAL);
        values[SERIES_MILITARY_LOST] = g_cStatistic.Get(p, StatPos::MILITARY_LOST);
        // Good 0 is left out, so good 1 lands in series 7 and good 37 in series 43.
        for (int good = 1; good <= SERIES - SERIES_GOODS; ++good)
            values[SERIES_GOODS + good - 1] = g_cStatistic.Get(p, StatPos::GOODS_HELD + good);
        // A slot is overwritten until its ring moves on, so a slower ring keeps the last sample of
        // each interval, not a sum or a mean.
        for (int r = 0; r < RINGS; ++r)
            for (int s = 0; s < SERIES; ++s)
                m_Data[r][p][s][m_aRings[r].m_iSlot] = values[s];
    }
    // Runs from 10 in tens up to 100 and then drops to 0, which makes a cycle of eleven samples.
    m_iRotation += 10;
    if (m_iRotation > 100)
        m_iRotation = 0;
    if (g_pSignalry)
        g_pSignalry->SendAMessage(CSgn_Event(REDRAW_EVENT, 0, 0));
}

void CStatisticArchive::Save(IKZChunk& chunk)
{
    chunk.WriteTag(GUARD);
    for (const uint32_t value : {VERSION, uint32_t(PLAYERS), uint32_t(SERIES), uint32_t(SLOTS), uint32_t(SLOTS),
                                 uint32_t(SLOTS)})
        chunk.WriteInt(value);
    // Ring, player, series, slot is also the memory order of m_Data, and Load depends on it to
    // read the samples as one flat run. Row 0 is written too.
    for (const auto& ring : m_Data)
        for (const auto& player : ring)
            for (const auto& series : player)
                for (const int32_t value : series)
                    chunk.WriteInt(uint32_t(value));
    for (const int32_t value : m_aiExtra)
        chunk.WriteInt(uint32_t(value));
}

void CStatisticArchive::Load(IKZChunk& chunk)
{
    chunk.ReadTag(GUARD);
    if (chunk.ReadInt() != VERSION)
        throw CKZInvalidMapException();
    // The stored sizes must be ours: the data that follows is read by them.
    for (const uint32_t expected : {uint32_t(PLAYERS), uint32_t(SERIES), uint32_t(SLOTS), uint32_t(SLOTS),
                                    uint32_t(SLOTS)})
        chunk.ReadIntInRange(expected, expected);
    // Both blocks are read into buffers first, so a throw halfway leaves the archive as it was.
    // The samples are 3 * 9 * 44 * 16 = 19008 values, about 76 KB, and are held on the heap.
    auto data = std::make_unique<int32_t[]>(sizeof(m_Data) / sizeof(int32_t));
    const size_t values = sizeof(m_Data) / sizeof(int32_t);
    for (size_t i = 0; i < values; ++i)
        data[i] = int32_t(chunk.ReadInt());
    int32_t extra[EXTRA];
    for (int32_t& value : extra)
        value = int32_t(chunk.ReadInt());
    std::memcpy(m_Data, data.get(), sizeof(m_Data));
    std::memcpy(m_aiExtra, extra, sizeof(extra));
}
