#pragma once
// The fog's sight from the running game: the entity table's map objects
// and the local player's allies.

#include "Pathing/Fogging.h"

class CMapObjectSight : public IFogSightSource
{
public:
    int GetEntityCount() const override;
    bool GetEntity(int id, SFogEntity& entity) const override;
    uint32_t GetLocalAlliesMask() const override;
};

extern const CMapObjectSight g_MapObjectSight;
