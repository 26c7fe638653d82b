#include "Pathing/ShipOccupancyGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

CShipOccupancyGrid g_ShipGrid;

namespace
{
constexpr int BLOCK = 16;          // the tiling's blocks
constexpr int REACH = 8;           // a word reads the map this far: two passes of 2, the AND of 4
constexpr int MARGIN = REACH + 2;  // what the passes read around a strip's cells within reach
constexpr int NEAR_ENTRIES = 19;   // spiral entries 0..18: grid distance 2
constexpr int COAST_ENTRIES = 61;  // spiral entries 0..60: grid distance 4
constexpr int MARK_ENTRIES = 271;  // spiral entries 0..270: grid distance 9

// Eight class bytes as one word, for the passes over the work buffer.
constexpr uint64_t EIGHT_BYTES = 0x0101010101010101ull;
constexpr uint64_t LOW7 = EIGHT_BYTES * 0x7F;
constexpr uint64_t HIGH_BITS = EIGHT_BYTES * 0x80;
inline uint64_t Load8(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

uint32_t* CShipOccupancyGrid::SlotsOf(uint32_t pos)
{
    return m_auSlots[((pos >> 20) + 1) * 64 + ((pos >> 4) & 0xFFF)];
}

const uint32_t* CShipOccupancyGrid::SlotsOf(uint32_t pos) const
{
    return m_auSlots[((pos >> 20) + 1) * 64 + ((pos >> 4) & 0xFFF)];
}

void CShipOccupancyGrid::InitShipGrid(uint16_t* words, int width, const T_GFX_MAP_ELEMENT* render,
                                      const uint8_t* flags)
{
    DoneShipGrid();
    m_pWords = words;
    m_iWidth = width;
    BuildWaterWords(render, flags);
    for (auto& block : m_auSlots)
        for (uint32_t& slot : block)
            slot = 0;
    m_bActive = true;
    m_bInitialised = true;
}

void CShipOccupancyGrid::DoneShipGrid()
{
    if (!m_bInitialised)
        return;
    m_bActive = false;
    m_pWords = nullptr;
    m_bInitialised = false;
}

bool CShipOccupancyGrid::BlockHasWater(const T_GFX_MAP_ELEMENT* render, int x0, int x1, int y0, int y1) const
{
    // Two cells of four bytes at a time, their ground types in bytes 1 and
    // 5. In each 32-bit half, 0x100 + ground - (LAST_WATER + 1) keeps bit 8
    // exactly when the ground is not water, and borrows from nothing.
    static_assert(sizeof(T_GFX_MAP_ELEMENT) == 4 && offsetof(T_GFX_MAP_ELEMENT, m_byGroundType) == 1);
    constexpr uint64_t HALVES = 0x0000000100000001ull;
    constexpr uint64_t GROUND = HALVES * 0xFF;
    constexpr uint64_t BIT8 = HALVES * 0x100;
    uint64_t dry = BIT8;
    for (int y = y0; y < y1; ++y)
    {
        const T_GFX_MAP_ELEMENT* ground = render + y * m_iWidth;
        int x = x0;
        for (; x + 2 <= x1; x += 2)
        {
            uint64_t two;
            std::memcpy(&two, ground + x, sizeof two);
            dry &= BIT8 + ((two >> 8) & GROUND) - HALVES * (GroundType::LAST_WATER + 1);
        }
        if (x < x1 && GroundType::IsWater(ground[x].m_byGroundType))
            return true;
    }
    return (dry & BIT8) != BIT8;
}

void CShipOccupancyGrid::BuildWaterWords(const T_GFX_MAP_ELEMENT* render, const uint8_t* flags)
{
    // Only water cells get a word, so only blocks with water are built, a
    // run of such blocks along a block row as one strip.
    const int w = m_iWidth;
    for (int y0 = 0; y0 < w; y0 += BLOCK)
    {
        const int y1 = std::min(w, y0 + BLOCK);
        for (int x0 = 0; x0 < w; x0 += BLOCK)
        {
            if (!BlockHasWater(render, x0, std::min(w, x0 + BLOCK), y0, y1))
                continue;
            int x1 = std::min(w, x0 + BLOCK);
            while (x1 < w && BlockHasWater(render, x1, std::min(w, x1 + BLOCK), y0, y1))
                x1 = std::min(w, x1 + BLOCK);
            BuildWaterStrip(render, flags, x0, x1, y0, y1);
            x0 = x1;  // the block at x1, if any, has no water
        }
    }
}

void CShipOccupancyGrid::BuildWaterStrip(const T_GFX_MAP_ELEMENT* render, const uint8_t* flags, int x0, int x1, int y0,
                                         int y1)
{
    // Class bytes: bit 0 water, bit 1 land, bit 2 marked water; bits 3 and 4
    // near land or marks, bit 6 something of land within reach.
    //
    // A water cell's word reads class bytes up to four cells away, each of
    // which the two passes made from bytes up to four cells further: the
    // strip's work buffer holds the cells within REACH of it, beside a
    // margin that the passes read but whose results nobody uses. Cells
    // outside the map are open water (0x81) and no pass changes them.
    const int w = m_iWidth;
    const int span = (x1 - x0 + 7) & ~7;
    const int stride = span + 2 * MARGIN;
    const int rows = (y1 - y0) + 2 * MARGIN;
    std::vector<uint8_t>& cls = m_abyClass;
    cls.assign(size_t(stride) * size_t(rows), 0x81);
    m_abyRow.assign(size_t(stride), 0);
    auto at = [&](int x, int y) { return cls.data() + (y - y0 + MARGIN) * stride + (x - x0 + MARGIN); };
    const int fx0 = std::max(0, x0 - REACH);
    const int fx1 = std::min(w, x1 + REACH);
    for (int y = std::max(0, y0 - REACH); y < std::min(w, y1 + REACH); ++y)
    {
        const bool edgeRow = y < 2 || y >= w - 2;
        const T_GFX_MAP_ELEMENT* ground = render + y * w;
        const uint8_t* flag = flags + y * w;
        uint8_t* out = at(fx0, y);
        for (int x = fx0; x < fx1; ++x)
        {
            const bool edge = edgeRow || x < 2 || x >= w - 2;
            if (!GroundType::IsWater(ground[x].m_byGroundType))
                out[x - fx0] = edge || (flag[x] & 0x01) ? 0xC2 : 0x42;
            else
                out[x - fx0] = edge || (flag[x] & 0x02) ? 0xC5 : 0x81;
        }
    }
    // Spiral entries as offsets in the work buffer.
    const CSpiralTable& spiral = CSpiralTable::Get();
    std::ptrdiff_t offset[COAST_ENTRIES];
    for (int s = 0; s < COAST_ENTRIES; ++s)
        offset[s] = std::ptrdiff_t(spiral[s].m_cDy) * stride + spiral[s].m_cDx;
    // The passes run on whole words from REACH cells left of the strip; a
    // byte of a cell outside the map is kept as it is.
    const int wordX0 = x0 - REACH;
    const int words = (span + 2 * REACH) / 8;
    std::vector<uint64_t>& inside = m_auInside;
    inside.resize(size_t(words));
    for (int k = 0; k < words; ++k)
    {
        inside[k] = 0;
        for (int j = 0; j < 8; ++j)
        {
            const int x = wordX0 + 8 * k + j;
            inside[k] |= uint64_t(x >= 0 && x < w ? 0xFF : 0) << (8 * j);
        }
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        // Pass 1 looks for land or marks, pass 2 also for what pass 1 found;
        // neither adds a bit that it looks for, so each runs in place.
        const uint8_t add = pass == 0 ? 0x48 : 0x50;
        // Eight cells at a time, one byte each in a 64-bit word. Only open
        // water (0x81) passes the test, and it has none of the bits of
        // `add`, so adding is an OR. Per byte, (v & mask) + 0x7F sets bit 7
        // exactly when v & mask is not 0, with no carry into the next byte
        // (mask <= 0x0E).
        const uint64_t busyMask = EIGHT_BYTES * 0x0E;
        const uint64_t bitsMask = EIGHT_BYTES * (pass == 0 ? 0x06 : 0x0E);
        // Pass 1 must be right within REACH - 2 of the strip, pass 2 within
        // REACH - 4.
        const int reach = REACH - 2 - 2 * pass;
        uint8_t* next = m_abyRow.data();
        for (int y = std::max(0, y0 - reach); y < std::min(w, y1 + reach); ++y)
        {
            // A row's new bytes go to `next` and are copied back when the
            // row is done: storing each word in place would stall the loads
            // of the next word, which overlap it.
            uint8_t* c = at(wordX0, y);
            for (int k = 0; k < words; ++k)
            {
                const uint8_t* cx = c + 8 * k;
                uint64_t seen = 0;
#pragma GCC unroll 18
                for (int s = 1; s < NEAR_ENTRIES; ++s)
                    seen |= Load8(cx + offset[s]);
                const uint64_t self = Load8(cx);
                const uint64_t busy = ((self & busyMask) + LOW7) & HIGH_BITS;
                const uint64_t found = ((seen & bitsMask) + LOW7) & HIGH_BITS & inside[k];
                Store8(next + 8 * k, self | ((found & ~busy) >> 7) * add);
            }
            std::memcpy(c, next, size_t(8 * words));
        }
    }

    // Bit 0 of a class byte is set exactly for water cells (the passes do
    // not touch it), so the render layer need not be read again.
    for (int y = y0; y < y1; ++y)
    {
        const uint8_t* row = at(x0, y);
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* c = row + (x - x0);
            if (!(*c & 0x01))
                continue;
            uint16_t word = ShipWater::COAST_WATER;
            if (!(*c & 0x40))
                word = ShipWater::OPEN;
            else if (*c & 0x04)
                word = ShipWater::MARKED_NEAR_LAND;
            else if (*c & 0x18)
            {
                uint8_t all = 0xFF;
                for (int s = 1; s < COAST_ENTRIES; ++s)
                    all &= c[offset[s]];
                word = (all & 0xC0) ? ShipWater::COAST_WATER : ShipWater::LANDING_PLACE;
            }
            m_pWords[x + y * w] = word;
        }
    }
}

int CShipOccupancyGrid::FindFreeShipSlot(uint32_t pos) const
{
    const uint32_t* slots = SlotsOf(pos);
    for (int i = 0; i < 3; ++i)
        if (slots[i] == 0)
            return i;
    if (slots[3] != 0)
        return -1;
    const int bx = int((pos >> 4) & 0xFFF);
    const int by = int(pos >> 20);
    static const int BDX[6] = {1, 1, 0, -1, -1, 0};
    static const int BDY[6] = {0, 1, 1, 0, -1, -1};
    for (int d = 0; d < 6; ++d)
    {
        const int nx = bx + BDX[d];
        const int ny = by + BDY[d];
        if ((BDX[d] < 0 && bx == 0) || (BDX[d] > 0 && bx > 62) || ny < -1 || ny > 64)
            continue;
        if (m_auSlots[(ny + 1) * 64 + nx][3] != 0)
            return -1;
    }
    return 3;
}

bool CShipOccupancyGrid::CanOccupyShipPosition(uint32_t pos) const
{
    const int x = MapPosX(pos);
    const int y = MapPosY(pos);
    if (!m_bActive || !IsInside(x, y))
        return false;
    if ((m_pWords[x + y * m_iWidth] & 0xCB00) != ShipWater::WATER)
        return false;
    return FindFreeShipSlot(pos) >= 0;
}

bool CShipOccupancyGrid::OccupyShipPosition(uint32_t pos)
{
    if (!CanOccupyShipPosition(pos))
        return false;
    SlotsOf(pos)[FindFreeShipSlot(pos)] = pos;
    MarkShip(pos);
    return true;
}

bool CShipOccupancyGrid::RestoreShipSlot(uint32_t pos)
{
    const int x = MapPosX(pos);
    const int y = MapPosY(pos);
    if (!m_bActive || !IsInside(x, y) || (m_pWords[x + y * m_iWidth] & ShipWater::SHIP) == 0 || IsShipRegistered(pos))
        return false;
    const int slot = FindFreeShipSlot(pos);
    if (slot < 0)
        return false;
    SlotsOf(pos)[slot] = pos;
    return true;
}

bool CShipOccupancyGrid::IsShipRegistered(uint32_t pos) const
{
    if (!m_bActive || !IsInside(MapPosX(pos), MapPosY(pos)))
        return false;
    const uint32_t* slots = SlotsOf(pos);
    for (int i = 0; i < SLOTS; ++i)
        if (slots[i] == pos)
            return true;
    return false;
}

bool CShipOccupancyGrid::ReleaseShipPosition(uint32_t pos)
{
    if (!IsShipRegistered(pos))
        return false;
    uint32_t* slots = SlotsOf(pos);
    int i = 0;
    while (slots[i] != pos)
        ++i;
    for (; i + 1 < SLOTS; ++i)
        slots[i] = slots[i + 1];
    slots[SLOTS - 1] = 0;
    UnmarkShip(pos);
    return true;
}

bool CShipOccupancyGrid::MoveShipPosition(uint32_t newPos, uint32_t oldPos)
{
    const bool released = ReleaseShipPosition(oldPos);
    if (OccupyShipPosition(newPos))
        return true;
    if (released)
        OccupyShipPosition(oldPos);
    return false;
}

bool CShipOccupancyGrid::HasEntityAt(uint32_t pos) const
{
    const int x = MapPosX(pos);
    const int y = MapPosY(pos);
    return IsInside(x, y) && g_WorldManager.HasLayers() && g_WorldManager.GetMovingEntityId(x + y * m_iWidth) != 0;
}

bool CShipOccupancyGrid::OccupyIfEntity(uint32_t pos)
{
    return HasEntityAt(pos) && OccupyShipPosition(pos);
}

bool CShipOccupancyGrid::ReleaseIfEntity(uint32_t pos)
{
    return HasEntityAt(pos) && ReleaseShipPosition(pos);
}

template <typename F>
void CShipOccupancyGrid::ForEachWaterCellNear(int x, int y, F&& f)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int s = 0; s < MARK_ENTRIES; ++s)
    {
        const int nx = x + spiral[s].m_cDx;
        const int ny = y + spiral[s].m_cDy;
        if (!IsInside(nx, ny))
            continue;
        uint16_t& word = m_pWords[nx + ny * m_iWidth];
        if (word >= ShipWater::WATER)
            f(word, spiral[s].m_byDistance, nx, ny);
    }
}

void CShipOccupancyGrid::MarkShip(uint32_t pos)
{
    const int x = MapPosX(pos);
    const int y = MapPosY(pos);
    uint16_t& centre = m_pWords[x + y * m_iWidth];
    if (centre < ShipWater::WATER)
        return;
    centre |= ShipWater::SHIP;
    ForEachWaterCellNear(x, y, [](uint16_t& word, int ring, int, int) {
        const int k = 10 - ring;
        const int a = word & 0x0F;
        const int b = (word >> 4) & 0x0F;
        if (k >= a)
            word = uint16_t((word & 0xFF00) | k | a << 4);
        else if (k >= b)
            word = uint16_t((word & 0xFF00) | a | k << 4);
    });
}

void CShipOccupancyGrid::UnmarkShip(uint32_t pos)
{
    const int x = MapPosX(pos);
    const int y = MapPosY(pos);
    uint16_t& centre = m_pWords[x + y * m_iWidth];
    if (centre < ShipWater::WATER)
        return;
    // Every ship that can share a marked cell with this one lies within 18
    // cells; the blocks searched must cover that whole reach, which may be
    // two blocks away on either side.
    uint32_t ships[64 * SLOTS];
    int shipCount = 0;
    const int bx0 = std::max(0, (x - UNMARK_SEARCH) >> 4);
    const int bx1 = std::min(63, (x + UNMARK_SEARCH) >> 4);
    const int by0 = std::max(0, (y - UNMARK_SEARCH) >> 4);
    const int by1 = std::min(63, (y + UNMARK_SEARCH) >> 4);
    for (int by = by0; by <= by1; ++by)
    {
        for (int bx = bx0; bx <= bx1; ++bx)
        {
            for (uint32_t ship : m_auSlots[(by + 1) * 64 + bx])
            {
                if (!ship || ship == pos)
                    continue;
                if (GetHexDistance(MapPosX(ship) - x, MapPosY(ship) - y) <= UNMARK_SEARCH)
                    ships[shipCount++] = ship;
            }
        }
    }
    centre &= uint16_t(~ShipWater::SHIP);
    ForEachWaterCellNear(x, y, [&](uint16_t& word, int, int nx, int ny) {
        int nearest = 10;
        int second = 10;
        for (int i = 0; i < shipCount; ++i)
        {
            const int d = GetHexDistance(MapPosX(ships[i]) - nx, MapPosY(ships[i]) - ny);
            if (d < nearest)
            {
                second = nearest;
                nearest = d;
            }
            else if (d < second)
            {
                second = d;
            }
        }
        word = uint16_t((word & 0xFF00) | (10 - second) << 4 | (10 - nearest));
    });
}
