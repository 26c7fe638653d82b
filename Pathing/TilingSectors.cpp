// Walkable and economy sectors of the tiling: allocation, floods over the
// links, merges, and the sector queries.

#include "BaseLib/ServiceSlot.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/Tiling.h"
#include "Pathing/TilingReport.h"

#include <algorithm>

// Hands out the next free id after the cursor, going round the table, and returns 0 when none is
// left. Id 0 means no sector, so the search steps over it.
uint16_t CTiling::AllocWalkSector(uint8_t kind)
{
    // One less than the table size because id 0 is never given out. The search below has no end of
    // its own and relies on this check to leave it a free id.
    if (m_iWalkSectorsInUse >= WALK_SECTOR_COUNT - 1)
    {
        TilingReport("Tiling: Out of walk sectors!", 0);
        return 0;
    }
    ++m_iWalkSectorsInUse;
    while (m_iWalkCursor == 0 || m_abyWalkSectorKind[m_iWalkCursor])
        m_iWalkCursor = (m_iWalkCursor + 1) % WALK_SECTOR_COUNT;
    // The kind doubles as the in-use mark: the set low bit keeps it non-zero even for kind 0.
    m_abyWalkSectorKind[m_iWalkCursor] = uint8_t(kind | 1);
    m_auWalkSectorWord[m_iWalkCursor] = 0;
    m_aiWalkSectorCells[m_iWalkCursor] = 0;
    return uint16_t(m_iWalkCursor);
}

// An id that is 0 or already free is ignored, so freeing twice does not lower the count twice.
// Tiles are not touched; they must have left the sector before.
void CTiling::FreeWalkSector(uint16_t id)
{
    if (id == 0 || m_iWalkSectorsInUse == 0 || !m_abyWalkSectorKind[id])
        return;
    m_abyWalkSectorKind[id] = 0;
    m_aiWalkSectorCells[id] = 0;
    --m_iWalkSectorsInUse;
}

// The walk sector is the low half of the tile's sector word and the economy sector the high half,
// so each setter keeps the other half. The tile's cells move from the old sector's count to the
// new one's.
void CTiling::SetWalkSectorOfTile(uint16_t tile, uint16_t sector)
{
    STile& t = m_aTiles[tile];
    const uint16_t old = WalkSector(t.m_uSector);
    const int cells = TileCells(t.m_uKind);
    if (old)
        m_aiWalkSectorCells[old] -= cells;
    if (sector)
        m_aiWalkSectorCells[sector] += cells;
    t.m_uSector = (t.m_uSector & 0xFFFF0000u) | sector;
}

void CTiling::SetEcoSectorOfTile(uint16_t tile, uint16_t sector, bool report)
{
    STile& t = m_aTiles[tile];
    const uint16_t old = EcoSector(t.m_uSector);
    const int cells = TileCells(t.m_uKind);
    if (old && m_aiEcoSectorCells[old] >= 0)
        m_aiEcoSectorCells[old] -= cells;
    if (sector)
    {
        // A negative count marks a free id. It must go to 0 first, or a tile of 16 cells added to
        // -1 would count as 15.
        if (m_aiEcoSectorCells[sector] < 0)
            m_aiEcoSectorCells[sector] = 0;
        m_aiEcoSectorCells[sector] += cells;
        // Only a hint for GetEcoSectorPosition, which checks it again: the tile may change sector
        // later.
        m_awEcoSectorTile[sector] = tile;
    }
    t.m_uSector = (t.m_uSector & 0xFFFFu) | uint32_t(sector) << 16;
    if (report)
        ForEachCellOfTile(EMap::LAND, tile, [&](int cell) { Service<IEcoSectorListener>().OnCellSectorChanged(cell, old, sector); });
}

// Breadth-first over the links from a start tile: every linked tile that
// `joins` accepts is taken (and must stop being accepted once taken).
template <typename Joins, typename Take>
void CTiling::FloodLinks(uint16_t start, Joins&& joins, Take&& take)
{
    // The queue is a member shared by all floods, so `joins` and `take` must not start another
    // one.
    m_awQueue.clear();
    take(start);
    m_awQueue.push_back(start);
    // Indexed because push_back may move the queue's storage while it is being read.
    for (size_t head = 0; head < m_awQueue.size(); ++head)
    {
        const uint32_t list = m_aTiles[m_awQueue[head]].m_uLinks;
        const int n = GetLinkCount(list);
        for (int i = 0; i < n; ++i)
        {
            const uint16_t other = GetLink(list, i);
            if (!joins(m_aTiles[other], other))
                continue;
            // Taken before it is queued, so a second link to the same tile finds it refused and
            // each tile is queued once.
            take(other);
            m_awQueue.push_back(other);
        }
    }
}

void CTiling::FloodWalkSector(uint16_t start, uint16_t oldSector, uint16_t newSector)
{
    // With equal sectors a taken tile would still be accepted, and the flood would never end.
    if (oldSector == newSector)
        return;
    // A tile joins if it shares a walk kind with the start tile, not with the neighbour it was
    // reached from. If the start has none, only the start changes sector.
    const uint32_t kinds = m_aTiles[start].m_uKind & TileKind::WALK_KINDS;
    FloodLinks(
        start,
        [&](const STile& t, uint16_t) { return WalkSector(t.m_uSector) == oldSector && (t.m_uKind & kinds); },
        [&](uint16_t tile) { SetWalkSectorOfTile(tile, newSector); });
}

void CTiling::FloodEcoSector(uint16_t start, uint16_t oldSector, uint16_t newSector, bool report)
{
    if (oldSector == newSector)
        return;
    const int owner = GetOwner(m_aTiles[start].m_uKind);
    FloodLinks(
        start,
        [&](const STile& t, uint16_t) { return EcoSector(t.m_uSector) == oldSector && GetOwner(t.m_uKind) == owner; },
        [&](uint16_t tile) { SetEcoSectorOfTile(tile, newSector, report); });
}

// A tile counts as marked when its mark equals the current generation, so raising the number
// clears all marks at once. When it wraps to 0 the old marks are wiped, since they could match a
// later generation.
uint32_t CTiling::NextMarkGeneration()
{
    if (++m_uMarkGeneration == 0)
    {
        std::fill(m_auMark.begin(), m_auMark.end(), 0);
        m_uMarkGeneration = 1;
    }
    return m_uMarkGeneration;
}

// Counts the cells reachable from the start within one sector and owner, changing marks but no
// sectors. It uses the current generation, so NextMarkGeneration must come before a fresh
// measurement; marks of earlier floods in that generation block this one.
int CTiling::MeasureEcoPart(uint16_t start, uint16_t sector)
{
    const int owner = GetOwner(m_aTiles[start].m_uKind);
    const uint32_t gen = m_uMarkGeneration;
    int cells = 0;
    FloodLinks(
        start,
        [&](const STile& t, uint16_t id) {
            return m_auMark[id] != gen && EcoSector(t.m_uSector) == sector && GetOwner(t.m_uKind) == owner;
        },
        [&](uint16_t tile) {
            m_auMark[tile] = gen;
            cells += TileCells(m_aTiles[tile].m_uKind);
        });
    return cells;
}

void CTiling::MarkWalkPart(uint16_t start, uint16_t sector)
{
    const uint32_t kinds = m_aTiles[start].m_uKind & TileKind::WALK_KINDS;
    const uint32_t gen = m_uMarkGeneration;
    FloodLinks(
        start,
        [&](const STile& t, uint16_t id) {
            return m_auMark[id] != gen && WalkSector(t.m_uSector) == sector && (t.m_uKind & kinds);
        },
        [&](uint16_t tile) { m_auMark[tile] = gen; });
}

uint16_t CTiling::NewEcoSector(int owner, bool notifyEconomy)
{
    int sector = 0;
    if (notifyEconomy)
    {
        sector = Service<IEcoSectorListener>().CreateSectorFor(owner);
    }
    else
    {
        for (int id = 1; id < ECO_SECTOR_COUNT && !sector; ++id)
            if (m_aiEcoSectorCells[id] < 0)
                sector = id;
    }
    if (sector <= 0 || sector >= ECO_SECTOR_COUNT)
        return 0;
    // Zero cells claims the id: left negative, it would still look free to the next search.
    m_aiEcoSectorCells[sector] = 0;
    return uint16_t(sector);
}

// The sector with more cells survives, which leaves fewer tiles to change; on a tie, such as 40
// and 40, the second tile's sector does. The listener hears of the merge before the flood reports
// its cells, and the loser is deleted only after its tiles have moved.
void CTiling::MergeEcoSectors(uint16_t first, uint16_t second)
{
    const uint16_t a = EcoSector(m_aTiles[first].m_uSector);
    const uint16_t b = EcoSector(m_aTiles[second].m_uSector);
    if (a == b || !a || !b)
        return;
    const bool firstWins = m_aiEcoSectorCells[a] > m_aiEcoSectorCells[b];
    const uint16_t survivor = firstWins ? a : b;
    const uint16_t loser = firstWins ? b : a;
    const uint16_t loserTile = firstWins ? second : first;
    Service<IEcoSectorListener>().SetMergePending(survivor, loser);
    FloodEcoSector(loserTile, loser, survivor, true);
    Service<IEcoSectorListener>().MergeSectors(survivor, loser);
    m_aiEcoSectorCells[loser] = -1;
    Service<IEcoSectorListener>().DeleteSectorById(loser);
}

void CTiling::MergeWalkSectors(uint16_t keep, uint16_t other)
{
    const uint16_t a = WalkSector(m_aTiles[keep].m_uSector);
    const uint16_t b = WalkSector(m_aTiles[other].m_uSector);
    if (a == b || !a || !b)
        return;
    FloodWalkSector(other, b, a);
    // Freed after the flood, which still subtracts each tile from this sector's count; freeing
    // first would zero it and drive it negative.
    FreeWalkSector(b);
}

// Looks for one direct link between land tiles of the two blocks; a path through a third block
// does not count.
bool CTiling::AreBlocksLandLinked(int bx, int by, int bx2, int by2) const
{
    if (bx < 0 || by < 0 || bx >= BLOCK_COLUMNS || by >= BLOCK_ROWS - 2 || bx2 < 0 || by2 < 0)
        return false;
    for (uint16_t id = m_aBlockLists[BlockIndex(bx, by)][0]; id; id = m_aTiles[id].m_wNext)
    {
        if (!(m_aTiles[id].m_uKind & TileKind::LAND))
            continue;
        const uint32_t list = m_aTiles[id].m_uLinks;
        const int n = GetLinkCount(list);
        for (int i = 0; i < n; ++i)
        {
            const STile& other = m_aTiles[GetLink(list, i)];
            // A block is 16 positions wide, so a tile at x 37 lies in block column 2.
            if ((other.m_uKind & TileKind::LAND) && MapPosX(other.m_uPosition) >> 4 == bx2 &&
                MapPosY(other.m_uPosition) >> 4 == by2)
                return true;
        }
    }
    return false;
}

int CTiling::GetWalkSectorSize(int id) const
{
    if (id < 0 || id >= WALK_SECTOR_COUNT)
        return 0;
    return m_aiWalkSectorCells[id] > 0 ? m_aiWalkSectorCells[id] : 0;
}

int CTiling::GetEcoSectorSize(int id) const
{
    if (id < 0 || id >= ECO_SECTOR_COUNT || m_aiEcoSectorCells[id] < 0)
        return 0;
    return m_aiEcoSectorCells[id];
}

// Tries the remembered tile first, then scans the tiles once round from the cursor. Returns 0 for
// a sector without cells or when no tile is found.
uint32_t CTiling::GetEcoSectorPosition(int id)
{
    if (id < 1 || id >= ECO_SECTOR_COUNT || m_aiEcoSectorCells[id] <= 0)
        return 0;
    const uint16_t cached = m_awEcoSectorTile[id];
    if (IsRealTile(cached) && EcoSector(m_aTiles[cached].m_uSector) == id)
        return m_aTiles[cached].m_uPosition;
    if (m_iEcoScanCursor < FIRST_TILE || m_iEcoScanCursor > m_iHighestId)
        m_iEcoScanCursor = FIRST_TILE;
    const int start = m_iEcoScanCursor;
    const int span = m_iHighestId - FIRST_TILE + 1;
    for (int k = 0; k < span; ++k)
    {
        // Wraps within the tile ids: with a span of 10 and a start 7 past the first, the offsets
        // run 7, 8, 9, 0 up to 6.
        const int tile = FIRST_TILE + (start - FIRST_TILE + k) % span;
        if (!IsTile(uint32_t(tile)))
            continue;
        const uint16_t sector = EcoSector(m_aTiles[tile].m_uSector);
        if (!sector)
            continue;
        // Every sector passed on the way gets its hint renewed, which can spare later calls a
        // scan.
        m_awEcoSectorTile[sector] = uint16_t(tile);
        if (sector == id)
        {
            m_iEcoScanCursor = tile;
            return m_aTiles[tile].m_uPosition;
        }
    }
    return 0;
}

int CTiling::GetOwnerLandCells(int owner) const
{
    return owner >= 0 && owner <= 8 ? m_aiOwnerLandCells[owner] : 0;
}

bool CTiling::IsFootprintFree(int x, int y, int rows, const uint32_t* patterns, uint8_t flagMask) const
{
    for (int i = 0; i < rows; ++i)
    {
        const uint32_t pattern = patterns[i];
        if (!pattern)
            continue;
        for (int k = 0; k < 32; ++k)
        {
            // The top bit is column x, so 0xC0000000 tests x and x + 1.
            if (!(pattern & (0x80000000u >> k)))
                continue;
            // The bounds test must come first, as it guards the flag read. A set bit off the map
            // makes the footprint not free, while clear bits may hang over the edge.
            if (!IsInside(x + k, y + i) || (m_pFlags[CellIndex(x + k, y + i)] & flagMask))
                return false;
        }
    }
    return true;
}
