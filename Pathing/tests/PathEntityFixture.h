#pragma once
// A running game for the path tests that need units (a share in the test
// world: clock record, map-object manager, entity position grid, every
// player his own team), and a plain moving entity that stands on a cell and
// may own a walker.

#include <memory>

#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/WalkingBase.h"
#include "TestWorld.h"

class CPathUnit : public IMovingEntity
{
public:
    CPathUnit(int id, uint8_t kind, int player, uint32_t flags) : IMovingEntity(id)
    {
        m_byKind = kind;
        SetPlayerAndRace(player, 0);
        SetStateFlags(flags);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
};

class CPathGame
{
public:
    CPathGame()
    {
        int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
    }

    // A unit placed on the map; the manager owns it.
    CPathUnit* Place(int x, int y, uint8_t kind = EntityKind::SETTLER, int player = 1, uint32_t flags = 0, uint8_t type = 0)
    {
        auto* unit = new CPathUnit(g_pMapObjectMgr->GetFreeEntityId(), kind, player, flags);
        unit->SetType(type);
        unit->PlaceOnMap(int32_t(uint32_t(x) | uint32_t(y) << 16));
        return unit;
    }

    // A unit with its own walker of the kind.
    CPathUnit* PlaceWalker(int x, int y, int walkKind, int player = 1)
    {
        CPathUnit* unit = Place(x, y, EntityKind::SETTLER, player);
        unit->SetWalker(CreateWalking(walkKind, player).release(), true);
        return unit;
    }

    static CWalkingBase& WalkerOf(CPathUnit* unit) { return *static_cast<CWalkingBase*>(unit->GetWalker()); }

    // One walk step of the unit: it moves when the walker names a direction
    // and the cell is free. Returns the walk result.
    static uint8_t Step(CPathUnit* unit)
    {
        const uint8_t r = WalkerOf(unit).Walk(unit->GetPosition());
        const int dir = r & 0x0F;
        if (dir < 6)
        {
            const int32_t next = int32_t(uint32_t(unit->GetPosition()) + g_auDirPackedStep[dir]);
            const int x = next & 0xFFFF, y = next >> 16;
            const int cell = g_WorldManager.GetCellIndex(x, y);
            if (g_WorldManager.GetMovingEntityId(cell) == 0 && !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED))
            {
                unit->RemoveFromMap();
                unit->PlaceOnMap(next);
            }
        }
        return r;
    }

private:
    CTestWorld m_World;
};
