#pragma once
// The fog's sight from the running game: the entity table's map objects
// and the local player's allies.

#include "Pathing/IFogSightSource.h"

class CMapObjectSight : public IFogSightSource
{
public:
    int GetEntityCount() const override;
    bool GetEntity(int id, SFogEntity& entity) const override;
    uint32_t GetLocalAlliesMask() const override;
};

// Installed by the fog while it is set up.
extern CMapObjectSight g_MapObjectSight;
