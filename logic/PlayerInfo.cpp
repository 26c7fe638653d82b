/*
 * Empties one player's record and moves its people and slot through a chunk, in the same order
 * both ways.
 */
#include "logic/PlayerInfo.h"

#include "BaseLib/IKZChunk.h"

namespace
{
constexpr uint32_t HIGHEST_PEOPLE = 3;
constexpr uint32_t HIGHEST_SLOT = 8;
}  // namespace

// m_byActive keeps its value; a caller that retires the player clears it.
void CPlayerInfo::Reset()
{
    m_iPeople = m_iStartX = m_iStartY = 0;
    m_uNetAddress = 0;
    m_iMapPlayer = 0;
    m_iKind = 0;
    m_Name.clear();
}

void CPlayerInfo::Load(IKZChunk& chunk)
{
    m_iPeople = int32_t(chunk.ReadIntInRange(0, HIGHEST_PEOPLE));
    m_iMapPlayer = int32_t(chunk.ReadIntInRange(0, HIGHEST_SLOT));
}

void CPlayerInfo::Save(IKZChunk& chunk)
{
    chunk.WriteInt(uint32_t(m_iPeople));
    chunk.WriteInt(uint32_t(m_iMapPlayer));
}
