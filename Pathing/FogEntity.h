#pragma once
// What the fog of war needs to know of one map object to give its sight.

#include <cstdint>

struct SFogEntity
{
    uint8_t m_byKind = 0;      // 1 settler, 2 land vehicle, 4 ship, 8 building
    uint8_t m_byOwner = 0;
    uint32_t m_uStateFlags = 0;
    int m_iCategory = 0;       // settler category (state bits 0-3)
    int m_iType = 0;           // settler type or building type
    bool m_bManned = false;    // a military building's occupied mark
    bool m_bHitLocal = false;  // its dark flames hit the local player lately
    int m_iX = 0;
    int m_iY = 0;
};
