#pragma once
// A cell a settler holds for its next work: the flag layer's reserved bit
// (0x20) is set while it is taken, so that no other settler picks it.

#include <cstdint>

#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldManager.h"

struct SReservedCell
{
    static constexpr uint8_t RESERVED_BIT = 0x20;

    bool IsHeld() const { return m_iX >= 0; }
    // Held with its bit set.
    void Take(int x, int y)
    {
        GiveBack();
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), RESERVED_BIT);
        m_iX = x;
        m_iY = y;
    }
    // Its bit cleared, and no cell held.
    void GiveBack()
    {
        if (IsHeld() && SettlerWorld::IsOnMap(m_iX, m_iY))
            g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(m_iX, m_iY), RESERVED_BIT);
        Forget();
    }
    void Forget()
    {
        m_iX = -1;
        m_iY = -1;
    }

    int32_t m_iX = -1;  // -1: none
    int32_t m_iY = -1;
};
