#pragma once
// The players' lists of their economy sectors, which live with the players'
// game data above the economy: the sector manager adds a sector to its
// player's list when it creates it and takes it out when it deletes it; the
// housing balance walks a player's sectors in the list's order. The game
// session installs the players' lists; the named null keeps no list.

#include <vector>

class IPlayerSectorList
{
public:
    virtual ~IPlayerSectorList() = default;

    // Appends the sector to the player's list.
    virtual void AddSector(int player, int sector) = 0;
    // Takes every entry of the sector out of the player's list.
    virtual void RemoveSector(int player, int sector) = 0;
    // The player's sectors in the list's order; empty for no such player.
    virtual std::vector<int> GetSectors(int player) = 0;

    static IPlayerSectorList& Null();
};
