/*
 * Checks player and sector numbers before it passes them to the sector lists in CPlayerManager's
 * game data; AddSector and RemoveSector drop a number out of range without a word.
 */
#include "logic/PlayerSectorList.h"

#include "logic/PlayerManager.h"

CPlayerSectorList g_PlayerSectorList(g_cPlayerManager);

namespace
{
// Sector ids are 1..16383: anything else cannot stand in a 16-bit list
// that ends at 0.
bool IsListed(int player, int sector)
{
    return player >= 1 && player <= CPlayerManager::MAX_PLAYERS && sector >= 1 && sector <= 0x3FFF;
}
}  // namespace

void CPlayerSectorList::AddSector(int player, int sector)
{
    if (IsListed(player, sector))
        m_Players.GetGameData(player).AddSector(uint16_t(sector));
}

void CPlayerSectorList::RemoveSector(int player, int sector)
{
    if (IsListed(player, sector))
        m_Players.GetGameData(player).RemoveSector(uint16_t(sector));
}

std::vector<int> CPlayerSectorList::GetSectors(int player)
{
    if (player < 1 || player > CPlayerManager::MAX_PLAYERS)
        return {};
    const std::vector<uint16_t>& list = m_Players.GetGameData(player).GetSectors();
    // A copy widened to int, so the caller may add or remove sectors while walking through it.
    return std::vector<int>(list.begin(), list.end());
}
