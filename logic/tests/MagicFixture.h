#pragma once
// A small game for the spells: a Roman (1), a Viking (2) and a Maya (3)
// player, each hostile to the others, on grass with a lake in the south
// west, a mountain of stone in the south east, snow in the north and
// ground of group 0x50 in the west with snow beside it; units and piles are placed by the
// tests.

#include "BaseLib/KZMemChunk.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerRole.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MagicTable.h"
#include "logic/Magic.h"
#include "logic/PlayerManager.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"

#include <gtest/gtest.h>

#include <vector>

class MagicFixture : public GameFixture
{
protected:
    static constexpr int ROMAN = 1;
    static constexpr int ENEMY_VIKING = 2;
    static constexpr int MAYA = 3;

    void SetUp() override
    {
        CMagicTable::Freeze(CMagicTable());
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("magic", R"(
size 64
players 3
fill ground 16
rect ground 0 44 19 63 4
rect ground 44 44 63 63 32
rect resource 44 44 63 63 82
rect ground 28 0 35 5 35
rect ground 0 28 5 35 80
rect ground 8 30 9 32 35
player 1 roman 8 8 "A"
player 2 viking 56 8 "B"
player 3 maya 32 56 "C"
setup 0 "s" human:0 human:1 human:2
)")));
        // Every test starts without mana and with the built-in costs.
        for (int player = 1; player <= 3; ++player)
            GetMagic().ResetPlayerMagic(player);
    }

    int Settler(int player, int type, int x, int y)
    {
        const int id = g_pSettlerMgr->CreateSettler(x, y, player, type, 0);
        EXPECT_GT(id, 0) << "settler of type " << type << " at " << x << "," << y;
        return id;
    }
    int Soldier(int player, int type, int x, int y) { return Settler(player, type, x, y); }

    IEntity* Entity(int id) const { return g_pMapObjectMgr->GetEntity(id); }
    int Health(int id) const
    {
        const IEntity* e = Entity(id);
        return e && !e->IsKilled() ? e->GetHealth() : 0;
    }
    bool IsPriest(int id) const
    {
        const IEntity* e = Entity(id);
        const CSettler* s = e && e->GetKind() == EntityKind::SETTLER ? static_cast<const CSettler*>(e) : nullptr;
        return s && s->GetRole() && s->GetRole()->GetRoleType() == RoleKind::PRIEST;
    }

    // The stored form of the player records (chunk 140's payload).
    std::vector<uint8_t> PlayerDataBytes()
    {
        CKZMemChunk chunk;
        chunk.BeginMeasure();
        g_cPlayerManager.Save(chunk);
        chunk.BeginWrite(true);
        g_cPlayerManager.Save(chunk);
        return std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetSize());
    }
};
