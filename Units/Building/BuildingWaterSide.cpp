// The choice of the water-side variant of a port or shipyard at a shore cell.

#include "Pathing/Tiling.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"

namespace
{
// A cell counts as taken as soon as one of these bits is set in its flags.
constexpr uint8_t FLAGS_TAKEN = 0x5F;
// Both bits together mean water. IsWater compares against the full mask, so a word with just one
// of them set is not water.
constexpr uint16_t WATER = 0xC000;
constexpr uint16_t HARBOUR = 0x0200;
// The tiling marks every water cell near land with 0x0100 (coast water),
// so that mark cannot keep a shore building away; the harbour and ship
// marks do.
constexpr uint16_t MARKS_AT_WORK = HARBOUR;
constexpr uint16_t MARKS_KEPT_FREE = 0x0800 | HARBOUR;
// The two variant lists and SHORE_DIRECTION share one index from 0 to 7. The type numbers have a
// gap, so index 6 is shipyard 76 or port 78; code below passes the index around, not the type.
constexpr int SHIPYARD_VARIANTS[8] = {58, 59, 60, 61, 62, 63, 76, 77};
constexpr int PORT_VARIANTS[8] = {52, 53, 54, 55, 56, 57, 78, 79};
constexpr int SHORE_DIRECTION[8] = {2, 3, 3, 5, 5, 0, 4, 1};
// The six neighbours in order round the cell, so that adding 1 modulo 6 turns to the next one.
// SHORE_DIRECTION holds indices into this table.
const int DIRECTIONS[6][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}};

int Flags(int x, int y) { return g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(x, y)); }
int Class(int x, int y) { return GroundType::ClassOf(g_WorldManager.GetRenderLayer()->At(x, y).m_byGroundType); }
uint16_t Word(int x, int y) { return (*g_WorldManager.GetTilingWorkLayer())[size_t(g_WorldManager.GetCellIndex(x, y))]; }
bool IsWater(int x, int y) { return (Word(x, y) & WATER) == WATER; }

// Neighbours beyond the map edge count as free; the inside test must come before the flags are
// read.
bool NeighboursFree(int x, int y)
{
    for (const auto& d : DIRECTIONS)
    {
        if (g_WorldManager.IsInside(x + d[0], y + d[1]) && (Flags(x + d[0], y + d[1]) & FLAGS_TAKEN))
            return false;
    }
    return true;
}

// Tests owner and ground class, but not the cell's own taken flags. Callers have to check those
// separately.
bool IsBuildableLand(int x, int y, int player)
{
    const int cls = Class(x, y);
    return GetCellTerritoryOwner(g_WorldManager.GetCellIndex(x, y)) == player &&
           (cls == GroundType::CLASS_GRASS || (cls == GroundType::CLASS_NEEDS_FREE_NEIGHBOURS && NeighboursFree(x, y)));
}

// Runs the test over the set cells of a row mask placed at x, y. After the first failure the
// remaining cells are still visited but no longer tested, so a count kept by the test is valid
// only when the result is true. A mask without cells passes.
template <class F>
bool AllCells(const SBuildingInfo& r, const TBitRows& rows, int x, int y, F&& test)
{
    bool ok = true;
    ForEachCell(r, rows, [&](int dx, int dy) {
        ok = ok && g_WorldManager.IsInside(x + dx, y + dy) && test(x + dx, y + dy);
    });
    return ok;
}
}  // namespace

int CBuildingMgr::FindWaterSideVariant(int x, int y, int player, int firstVariant)
{
    if ((firstVariant != BuildingType::FIRST_SHIPYARD_VARIANT && firstVariant != BuildingType::FIRST_PORT_VARIANT) || !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return 0;
    return FindWaterSideVariantAt(x, y, player, firstVariant, 0);
}

// The index selects the mode. Below 10 all eight variants compete and the winner must pass the
// uniqueness check; 10 + v tries variant v alone and skips that check, which keeps the recursion
// one level deep. Index 13, for example, tries only entry 3.
int CBuildingMgr::FindWaterSideVariantAt(int x, int y, int player, int firstVariant, int index)
{
    const int* variants = firstVariant == BuildingType::FIRST_SHIPYARD_VARIANT ? SHIPYARD_VARIANTS : PORT_VARIANTS;
    if (!g_WorldManager.IsInside(x, y) || (Flags(x, y) & FLAGS_TAKEN) || !IsBuildableLand(x, y, player))
        return 0;
    const int people = player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace : 0;
    const int w = g_WorldManager.GetWidth();
    int best = -1;
    int bestCount = 0;
    const int from = index < 10 ? 0 : index - 10;
    const int to = index < 10 ? 7 : index - 10;
    for (int i = from; i <= to; ++i)
    {
        const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(people, variants[i]);
        // The variant's extent must leave a one-cell border on each side. The width limits y as
        // well, so the map is taken as square.
        if (!r.HasFootprint() || !(0 < x + r.m_cMinX && x + r.m_cMaxX < w - 1 && 0 < y + r.m_cMinY && y + r.m_cMaxY < w - 1))
            continue;
        const int wx = x + r.m_WorkingPos.m_cX;
        const int wy = y + r.m_WorkingPos.m_cY;
        if (!g_WorldManager.IsInside(wx, wy) || !IsWater(wx, wy) || (Word(wx, wy) & MARKS_AT_WORK))
            continue;
        // This is the test that keeps taken cells out of the footprint, since the land test
        // further down looks only at owner, ground class and neighbours.
        if (!g_Tiling.IsFootprintFree(x - r.m_cHotSpotX, y - r.m_cHotSpotY,
                                                     int(r.m_BuildingPosLines.size()), r.m_BuildingPosLines.data(),
                                                     FLAGS_TAKEN))
            continue;
        int count = 0;
        const bool shoreFits = AllCells(r, r.m_WaterPosLines, x, y, [&](int cx, int cy) {
            const int cls = Class(cx, cy);
            if (cls == GroundType::CLASS_WATER)
            {
                if (Word(cx, cy) & HARBOUR)
                    return false;
                // Water under a building is accepted here but does not count, so the count
                // measures the open water the variant would get.
                count += (Flags(cx, cy) & CellFlag::BUILDING) == 0 ? 1 : 0;
                return true;
            }
            return (cls == GroundType::CLASS_GRASS || cls == GroundType::CLASS_NEEDS_FREE_NEIGHBOURS) &&
                   !(Flags(cx, cy) & FLAGS_TAKEN);
        });
        // Only a strictly larger count goes on: with a tie the earlier variant stays, and a
        // variant with no open water can never win because bestCount starts at 0.
        if (!shoreFits || count <= bestCount)
            continue;
        const bool blockFits = AllCells(r, r.m_WaterBlockPosLines, x, y, [](int cx, int cy) {
            return !(Flags(cx, cy) & CellFlag::BUILDING) && IsWater(cx, cy) && !(Word(cx, cy) & HARBOUR);
        });
        const bool freeFits = AllCells(r, r.m_WaterFreePosLines, x, y, [](int cx, int cy) {
            return !(Flags(cx, cy) & CellFlag::BUILDING) && IsWater(cx, cy) && !(Word(cx, cy) & MARKS_KEPT_FREE);
        });
        const bool landFits =
            AllCells(r, r.m_BuildingPosLines, x, y, [&](int cx, int cy) { return IsBuildableLand(cx, cy, player); });
        if (blockFits && freeFits && landFits)
        {
            best = i;
            bestCount = count;
        }
    }
    if (best < 0)
        return 0;
    if (index < 10)
    {
        // A shore position must be unique: the same variant one cell along
        // the shore would stand just as well.
        const int d = SHORE_DIRECTION[best];
        // Tries the shore direction and the next one round. Variant index 0 has direction 2, so
        // the cells at (0, 1) and (-1, 0) are asked; if either takes the same variant, this
        // position gives way to it.
        for (int dir : {d, (d + 1) % 6})
        {
            if (FindWaterSideVariantAt(x + DIRECTIONS[dir][0], y + DIRECTIONS[dir][1], player, firstVariant, best + 10))
                return 0;
        }
    }
    return variants[best];
}
