#pragma once
// The minimap as the graphics library draws it: the colour of one map cell,
// the dot of the entity standing there or else the colour of the
// territory's owner, from this machine's minimap tables. The game hands
// the callback over when its minimap exists and takes it back at its end.

#include <cstdint>

class CMinimapCells
{
public:
    // R, G, B of the cell, or null for plain land: no dot and no territory
    // shown, a cell off the map, or no running game.
    static const uint32_t* GetMiniMapCellColour(int x, int y);

    static void Connect();
    static void Disconnect();
};
