#pragma once
// Whether a cell may take another ground type (worn paths and their
// regrowth, levelled building land, converted land). The answer changes the
// simulation, so it is one rule of the simulation, read from the ground
// layer alone, the same on every machine and with every graphics back end:
// the back ends are handed WorldGraphics::CanChangeGround and answer with it.
//
// A change turns walkable land into walkable land. The outermost rows and
// columns keep their ground, and so does a shore cell (one with a water
// neighbour): the landscape draws the map's edge and its coastlines from the
// ground the map gave them.

struct T_GFX_MAP_ELEMENT;

bool IsGroundChangeAllowed(const T_GFX_MAP_ELEMENT* cells, int width, int height, int x, int y, int groundType);
