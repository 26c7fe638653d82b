#pragma once
// The Dark Tribe's land rules: dark land spreads from shadow herbs and dark
// gardeners and is turned green again by the other peoples' gardeners.
// Dark land is bit 0x04 of the flag layer. So far this holds the spreading
// and greening of cells; the rules for temples, farms and slaves, and for
// the objects standing on a changed cell, join it with the buildings and
// decorations.

class CDarkTribe
{
public:
    // Darkens the cell (and, with spread, of its six neighbours the sixth
    // always and each other one three times in four, drawn from the game
    // random generator).
    void SpreadDarkLand(int x, int y, bool spread);
    // Turns the cell green again.
    void MakeLandGreen(int x, int y, int player);

    void SetDarkLandCell(int x, int y, bool dark, int player);
    // Neighbours that are enclosed by cells of the state follow it.
    void FillEnclosedNeighbours(int x, int y, bool dark, int player);
};

extern CDarkTribe g_DarkTribe;
