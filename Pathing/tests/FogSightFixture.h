#pragma once
// The fog's sight in a test world: player 1 is the local player, alone in
// his team, and a map object of the entity table stands at a cell with the
// kind, owner, state flags and type the test gives it.

#include <cstdint>

#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"

inline void SeeAsPlayerOne()
{
    const int32_t ownTeams[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(ownTeams);
    LocalPlayer = 1;
}

class CSightObject final : public IEntity
{
public:
    CSightObject(uint8_t kind, int player, uint32_t stateFlags, uint8_t type, int x, int y)
        : IEntity(g_pMapObjectMgr->GetFreeEntityId())
    {
        m_byKind = kind;
        m_byType = type;
        m_uStateFlags = stateFlags;
        m_iPosition = int32_t(PackMapPos(x, y));
        SetPlayerAndRace(player, 0);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
};

// A soldier (category 2) of the player, shown on the map.
inline CSightObject* NewSoldier(int player, int x, int y)
{
    return new CSightObject(EntityKind::SETTLER, player, EntityFlag::COMMANDABLE | 2, 29, x, y);
}
