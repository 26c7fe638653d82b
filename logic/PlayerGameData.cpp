#include "logic/PlayerGameData.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/LittleEndian.h"

#include <algorithm>
#include <cstring>

void CPlayerGameData::Reset()
{
    SetGameState(0);
    m_Magic.Reset();
    m_iMushroomFarmsDestroyed = 0;
    m_iServantsFreed = 0;
    m_Sectors.clear();
    m_uCursor = 0;
}

void CPlayerGameData::RemoveSector(uint16_t id)
{
    m_Sectors.erase(std::remove(m_Sectors.begin(), m_Sectors.end(), id), m_Sectors.end());
    m_uCursor = std::min(m_uCursor, m_Sectors.size());
}

uint16_t CPlayerGameData::NextSector()
{
    if (m_uCursor >= m_Sectors.size())
    {
        m_uCursor = 0;
        return 0;
    }
    return m_Sectors[m_uCursor++];
}

void CPlayerGameData::Save(IKZChunk& chunk)
{
    chunk.WriteTag(GUARD);
    // The castable counts are a cache that only a machine showing the spell
    // bar fills: stored as stale, so that every machine saves the same.
    SMagicValues stored = m_Magic;
    stored.m_auStored[SMagicValues::FLAGS] |= SMagicValues::FLAG_CACHE_STALE;
    for (int i = SMagicValues::CACHE; i < SMagicValues::WORDS; ++i)
        stored.m_auStored[i] = 0xFFFFFFFFu;
    uint8_t magic[MAGIC_BYTES];
    for (int i = 0; i < SMagicValues::WORDS; ++i)
        LittleEndian::Store32(magic + 4 * i, stored.m_auStored[i]);
    chunk.WriteInt(MAGIC_BYTES);
    chunk.Write(magic, MAGIC_BYTES);
    uint8_t counters[COUNTER_BYTES];
    LittleEndian::Store32(counters, uint32_t(m_iMushroomFarmsDestroyed));
    LittleEndian::Store32(counters + 4, uint32_t(m_iServantsFreed));
    chunk.WriteInt(COUNTER_BYTES);
    chunk.Write(counters, COUNTER_BYTES);
}

void CPlayerGameData::Load(IKZChunk& chunk)
{
    chunk.ReadTag(GUARD);
    // Start from the reset state's bytes so that a shorter block keeps the
    // start values of the words it does not reach.
    SMagicValues start;
    start.Reset();
    uint8_t magic[MAGIC_BYTES];
    for (int i = 0; i < SMagicValues::WORDS; ++i)
        LittleEndian::Store32(magic + 4 * i, start.m_auStored[i]);
    const uint32_t magicLength = chunk.ReadIntInRange(1, MAGIC_BYTES);
    chunk.Read(magic, magicLength);
    uint8_t counters[COUNTER_BYTES] = {};
    const uint32_t counterLength = chunk.ReadIntInRange(1, COUNTER_BYTES);
    chunk.Read(counters, counterLength);
    for (int i = 0; i < SMagicValues::WORDS; ++i)
        m_Magic.m_auStored[i] = LittleEndian::Load32(magic + 4 * i);
    m_iMushroomFarmsDestroyed = int32_t(LittleEndian::Load32(counters));
    m_iServantsFreed = int32_t(LittleEndian::Load32(counters + 4));
    m_Sectors.clear();
    m_uCursor = 0;
}
