#pragma once
// The game description: what the game about to be played is made of. So
// far it carries the map size (the side of the square map), read when the
// world is built from a map file.

class CGameType
{
public:
    CGameType() = default;
    virtual ~CGameType() = default;

    int m_iMapSize = 0;
};

// The current game description; null when no game is being set up.
extern CGameType* g_pGameType;
