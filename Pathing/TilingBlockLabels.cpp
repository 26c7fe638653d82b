// The tiling's class words of single cells, and the full build's labelling
// of one 16 by 16 block: class words, groups of equal class, tile ids and
// the tiles themselves.

#include <cstring>

#include "WorldCore/GroundTypes.h"
#include "WorldCore/SpiralTable.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"
#include "Pathing/TilingReport.h"

namespace
{
constexpr int SHORT_SPIRAL_COUNT = 721;  // rings 0..15

// Bit 0 of eight flag bytes (the blocked bit) packed into bits 0..7, byte
// k to bit k: the multiplication gathers each byte's bit 0 in the top byte.
inline uint32_t BlockedBits8(const uint8_t* flags)
{
    uint64_t v;
    std::memcpy(&v, flags, sizeof v);
    return uint32_t(((v & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// Land class word of one cell from its ground type, flag byte and
// clearance-map word; `parity` holds the block parity bits of its kind.
// The full build reads the layers row by row and calls this directly; the
// cell updates come through LandClassAt.
inline uint32_t LandClassOf(uint8_t ground, uint8_t flag, uint16_t word, int owner, uint32_t parity)
{
    const uint8_t nibble = GroundType::GetProperty(ground) & 0x0F;
    const uint32_t kind = uint32_t(owner) | TileKind::TERRITORY_BASE << owner | uint32_t(nibble) << 28 | parity;
    if (nibble & GroundType::LAND)
        return (flag & 0x01) ? 0 : kind;
    // Ground that is neither land nor water follows the land rule, so that
    // blocking it cell by cell and building it whole agree.
    if (!GroundType::IsWater(ground) && (flag & 0x01))
        return 0;
    if (word >= ShipWater::WATER)
    {
        if (word & ShipWater::LANDING)
            return (kind & ~TileKind::WATER) | TileKind::COAST;
        if (word & (ShipWater::COAST | ShipWater::BLOCKED))
            return 0;
    }
    return kind;
}
}  // namespace

uint32_t CTiling::LandClassAt(int x, int y, int owner) const
{
    const int cell = CellIndex(x, y);
    return LandClassOf(m_pRender[cell].m_byGroundType, m_pFlags[cell], m_pClearanceMap[cell], owner,
                       uint32_t(x & 16) << 18 | uint32_t(y & 16) << 19);
}

bool CTiling::HasBlockedWithin2(int x, int y) const
{
    if (x >= 2 && y >= 2 && x < m_iWidth - 2 && y < m_iWidth - 2)
    {
        const uint8_t* centre = m_pFlags + CellIndex(x, y);
        for (int i = 0; i < NEAR_COUNT; ++i)
            if (centre[m_aiNear[i]] & 0x01)
                return true;
        return false;
    }
    for (int i = 0; i < NEAR_COUNT; ++i)
    {
        const int nx = x + NEAR_DX[i];
        const int ny = y + NEAR_DY[i];
        if (!IsInside(nx, ny) || (m_pFlags[CellIndex(nx, ny)] & 0x01))
            return true;
    }
    return false;
}

uint32_t CTiling::ClearanceClassAt(int x, int y) const
{
    if (HasBlockedWithin2(x, y))
        return 0;
    return TileKind::CLEARANCE | uint32_t(x & 16) << 18 | uint32_t(y & 16) << 19;
}

void CTiling::BlockClearanceClasses(int bx, int by, uint32_t (&cls)[256]) const
{
    // Blocked cells of the block and a frame of two cells, one bit a column
    // (bit k is column ox - 2 + k); cells off the map count as blocked.
    const int ox = bx * 16;
    const int oy = by * 16;
    uint32_t rows[20];
    for (int r = 0; r < 20; ++r)
    {
        const int y = oy - 2 + r;
        uint32_t mask = 0;
        if (y < 0 || y >= m_iWidth)
        {
            mask = 0xFFFFF;
        }
        else if (ox >= 2 && ox + 20 <= m_iWidth)
        {
            // All 20 columns lie on the map (and 20 bytes from ox - 2 lie in
            // the row): the blocked bits of eight flag bytes at a time.
            const uint8_t* flags = m_pFlags + CellIndex(ox - 2, y);
            mask = BlockedBits8(flags) | BlockedBits8(flags + 8) << 8 | (BlockedBits8(flags + 12) >> 4) << 16;
        }
        else
        {
            const uint8_t* flags = m_pFlags + CellIndex(0, y);
            for (int k = 0; k < 20; ++k)
            {
                const int x = ox - 2 + k;
                if (x < 0 || x >= m_iWidth || (flags[x] & 0x01))
                    mask |= 1u << k;
            }
        }
        rows[r] = mask;
    }
    const uint32_t parity = uint32_t(ox & 16) << 18 | uint32_t(oy & 16) << 19;
    for (int ly = 0; ly < 16; ++ly)
    {
        // Within grid distance 2 of (x, y) lie columns x-2..x of row y-2,
        // x-2..x+1 of y-1, x-2..x+2 of y, x-1..x+2 of y+1 and x..x+2 of y+2.
        const uint32_t* m = rows + ly;
        const uint32_t near = (m[0] | m[0] >> 1 | m[0] >> 2) | (m[1] | m[1] >> 1 | m[1] >> 2 | m[1] >> 3) |
                              (m[2] | m[2] >> 1 | m[2] >> 2 | m[2] >> 3 | m[2] >> 4) |
                              (m[3] >> 1 | m[3] >> 2 | m[3] >> 3 | m[3] >> 4) | (m[4] >> 2 | m[4] >> 3 | m[4] >> 4);
        for (int lx = 0; lx < 16; ++lx)
            cls[ly * 16 + lx] = (near >> lx & 1) ? 0 : (TileKind::CLEARANCE | parity);
    }
}

// The cells of one block gathered into groups of equal class: the tiles
// that the block will hold, numbered in the order of their first cells.
struct CTiling::SBlockGroups
{
    int m_iCount = 0;
    int m_aiCells[256];      // cells of each group
    int m_aiFirstCell[256];  // its first cell in row order
    int m_aiSumX[256];       // sums of its cells' block columns and rows
    int m_aiSumY[256];
    int m_aiGroupOf[256];    // group of each cell, -1 for none
};

namespace
{
constexpr int NO_LABEL = -1;

// Provisional labels of a block's classed cells: one pass joins each cell
// to its left neighbour and the two cells above it of the same class
// (union-find); parent[] then leads every label to its group's root.
// Unclassed cells get NO_LABEL. Returns the number of labels.
int LabelCells(const uint32_t (&cls)[256], int (&provisional)[256], int (&parent)[256])
{
    int labels = 0;
    auto root = [&parent](int l) {
        while (parent[l] != l)
        {
            parent[l] = parent[parent[l]];
            l = parent[l];
        }
        return l;
    };
    // Joins the group of `other` to that of `label` (NO_LABEL: none yet);
    // the labels of one group are mostly equal already, which needs no search.
    auto join = [&](int label, int other) {
        if (label == NO_LABEL || label == other)
            return other;
        const int a = root(label);
        const int b = root(other);
        if (a != b)
            parent[a > b ? a : b] = a < b ? a : b;
        return a < b ? a : b;
    };
    for (int ly = 0; ly < 16; ++ly)
    {
        int left = NO_LABEL;  // label of the cell to the left when of the same class
        for (int lx = 0; lx < 16; ++lx)
        {
            const int i = ly * 16 + lx;
            const uint32_t c = cls[i];
            if (!c)
            {
                provisional[i] = left = NO_LABEL;
                continue;
            }
            int label = lx > 0 && cls[i - 1] == c ? left : NO_LABEL;
            if (ly > 0)
            {
                if (lx > 0 && cls[i - 17] == c)
                    label = join(label, provisional[i - 17]);
                if (cls[i - 16] == c)
                    label = join(label, provisional[i - 16]);
            }
            if (label == NO_LABEL)
            {
                label = labels++;
                parent[label] = label;
            }
            provisional[i] = left = label;
        }
    }
    for (int l = 0; l < labels; ++l)
        parent[l] = root(l);
    return labels;
}
}  // namespace

int CTiling::ClassifyBlock(int bx, int by, EMap which, uint32_t (&cls)[256]) const
{
    if (which == EMap::CLEARANCE)
    {
        BlockClearanceClasses(bx, by, cls);
        return 0;
    }
    // Row by row through the layers; before the build the land map holds
    // each cell's owner.
    const int ox = bx * 16;
    const int oy = by * 16;
    const uint16_t* map = MapOf(which);
    const uint32_t parity = uint32_t(ox & 16) << 18 | uint32_t(oy & 16) << 19;
    int nonLand = 0;
    for (int ly = 0; ly < 16; ++ly)
    {
        const int row = CellIndex(ox, oy + ly);
        const T_GFX_MAP_ELEMENT* render = m_pRender + row;
        const uint8_t* flags = m_pFlags + row;
        const uint16_t* owners = map + row;
        const uint16_t* words = m_pClearanceMap + row;
        uint32_t* out = cls + ly * 16;
        for (int lx = 0; lx < 16; ++lx)
        {
            const uint8_t ground = render[lx].m_byGroundType;
            nonLand += (GroundType::GetProperty(ground) & GroundType::LAND) ? 0 : 1;
            const int owner = owners[lx] <= 8 ? owners[lx] : 0;
            out[lx] = LandClassOf(ground, flags[lx], words[lx], owner, parity);
        }
    }
    return nonLand;
}

void CTiling::GroupBlock(const uint32_t (&cls)[256], SBlockGroups& groups)
{
    // A block of one class throughout (open land of one owner, open water,
    // a wholly clear block) is one tile; this is what the general grouping
    // below gives it, without its passes.
    uint32_t differs = 0;
    for (int i = 1; i < 256; ++i)
        differs |= cls[i] ^ cls[0];
    if (differs == 0 && cls[0] != 0)
    {
        // Group 0 from cell 0; the column and row sums are 16 * (0 + ... + 15).
        groups.m_iCount = 1;
        groups.m_aiCells[0] = 256;
        groups.m_aiFirstCell[0] = 0;
        groups.m_aiSumX[0] = groups.m_aiSumY[0] = 16 * 120;
        for (int& g : groups.m_aiGroupOf)
            g = 0;
        return;
    }

    int provisional[256];
    int rootOf[256];
    const int labels = LabelCells(cls, provisional, rootOf);

    // Group numbers in the order of the groups' first cells; counts and
    // coordinate sums are gathered per run of one group along a row.
    int numberOf[256];
    for (int l = 0; l < labels; ++l)
        numberOf[l] = -1;
    groups.m_iCount = 0;
    for (int ly = 0; ly < 16; ++ly)
    {
        int runGroup = -1;
        int runCount = 0;
        int runSumX = 0;
        auto flush = [&]() {
            if (runGroup < 0)
                return;
            groups.m_aiCells[runGroup] += runCount;
            groups.m_aiSumX[runGroup] += runSumX;
            groups.m_aiSumY[runGroup] += runCount * ly;
        };
        for (int lx = 0; lx < 16; ++lx)
        {
            const int i = ly * 16 + lx;
            if (provisional[i] == NO_LABEL)
            {
                groups.m_aiGroupOf[i] = -1;
                continue;
            }
            const int r = rootOf[provisional[i]];
            if (numberOf[r] < 0)
            {
                const int n = groups.m_iCount++;
                numberOf[r] = n;
                groups.m_aiFirstCell[n] = i;
                groups.m_aiCells[n] = groups.m_aiSumX[n] = groups.m_aiSumY[n] = 0;
            }
            const int g = numberOf[r];
            groups.m_aiGroupOf[i] = g;
            if (g != runGroup)
            {
                flush();
                runGroup = g;
                runCount = 0;
                runSumX = 0;
            }
            ++runCount;
            runSumX += lx;
        }
        flush();
    }
}

void CTiling::WriteBlockTileIds(int bx, int by, EMap which, const SBlockGroups& groups, uint16_t first)
{
    const int ox = bx * 16;
    const int oy = by * 16;
    uint16_t* map = MapOf(which);
    for (int ly = 0; ly < 16; ++ly)
    {
        const int row = CellIndex(ox, oy + ly);
        uint16_t* out = map + row;
        const T_GFX_MAP_ELEMENT* render = m_pRender + row;
        const int* groupOf = groups.m_aiGroupOf + ly * 16;
        for (int lx = 0; lx < 16; ++lx)
        {
            if (groupOf[lx] >= 0)
                out[lx] = uint16_t(first + groupOf[lx]);
            else if (which == EMap::CLEARANCE &&
                     (GroundType::GetProperty(render[lx].m_byGroundType) & GroundType::LAND))
                out[lx] = 0;  // land without clearance
        }
    }
}

void CTiling::CreateBlockTiles(int bx, int by, const uint32_t (&cls)[256], const SBlockGroups& groups,
                               uint16_t first)
{
    const int ox = bx * 16;
    const int oy = by * 16;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int g = 0; g < groups.m_iCount; ++g)
    {
        // The tile's position is its group's centre, or the group's cell
        // nearest to it along the spiral when the centre lies outside.
        const uint16_t id = uint16_t(first + g);
        const int cx = groups.m_aiSumX[g] / groups.m_aiCells[g];
        const int cy = groups.m_aiSumY[g] / groups.m_aiCells[g];
        int px = ox + cx;
        int py = oy + cy;
        if (groups.m_aiGroupOf[cy * 16 + cx] != g)
        {
            for (int s = 1; s < SHORT_SPIRAL_COUNT; ++s)
            {
                const int lx = cx + spiral[s].m_cDx;
                const int ly = cy + spiral[s].m_cDy;
                if (lx < 0 || ly < 0 || lx > 15 || ly > 15)
                    continue;
                if (groups.m_aiGroupOf[ly * 16 + lx] == g)
                {
                    px = ox + lx;
                    py = oy + ly;
                    break;
                }
            }
        }
        STile& tile = m_aTiles[id];
        tile.m_uKind = WithCellCount(cls[groups.m_aiFirstCell[g]], groups.m_aiCells[g]);
        tile.m_uSector = 0;
        tile.m_uPosition = PackMapPos(px, py);
        tile.m_uLinks = EMPTY_LIST;
        tile.m_wPrev = tile.m_wNext = 0;
    }
}

int CTiling::LabelBlock(int bx, int by, EMap which)
{
    uint32_t cls[256];
    const int nonLand = ClassifyBlock(bx, by, which, cls);
    SBlockGroups groups;
    GroupBlock(cls, groups);
    if (groups.m_iCount > 0 && m_iHighestId + groups.m_iCount > LAST_TILE)
    {
        TilingReport("Tiling: Out of tiles!", 358);
        groups.m_iCount = 0;
        for (int& g : groups.m_aiGroupOf)
            g = -1;
    }
    const uint16_t first = groups.m_iCount ? ReserveTiles(groups.m_iCount) : 0;
    WriteBlockTileIds(bx, by, which, groups, first);
    CreateBlockTiles(bx, by, cls, groups, first);
    return nonLand;
}
