#pragma once
// The players' sector lists for the economy: each player's list is the one
// its game data keeps (CPlayerGameData of the player manager). Installed by
// the world's life cycle for as long as a world exists.

#include "economy/IPlayerSectorList.h"

class CPlayerManager;

class CPlayerSectorList final : public IPlayerSectorList
{
public:
    explicit CPlayerSectorList(CPlayerManager& players) : m_Players(players) {}

    // Players outside 1..8 keep no list: their sectors are not entered.
    void AddSector(int player, int sector) override;
    void RemoveSector(int player, int sector) override;
    std::vector<int> GetSectors(int player) override;

private:
    CPlayerManager& m_Players;
};

// The lists of the program's player manager.
extern CPlayerSectorList g_PlayerSectorList;
