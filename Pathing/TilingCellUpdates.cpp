// Keeping the tiling exact while the game runs: a cell that is blocked,
// unblocked or changes owner leaves its tile and joins one again; tiles and
// sectors that the change splits or joins are split or merged.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/GroundTypes.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"

#include <algorithm>

namespace
{
// Largest blocked region that ClaimEnclosedBlockedLand follows. It sizes an array on the stack,
// and a region that would need a 4097th cell counts as open.
constexpr int MAX_ENCLOSED = 4096;
}

// Goes round the six neighbours in direction order and opens a new run wherever the tile differs
// from the one before. Neighbours off the map or without a tile give runs of tile 0, which count
// as well. One tile may fill several runs, and that is how callers see that it may have fallen
// apart.
CTiling::SRuns CTiling::GatherRuns(EMap which, int cell) const
{
    const uint16_t* map = MapOf(which);
    const int x = cell % m_iWidth;
    const int y = cell / m_iWidth;
    SRuns runs;
    for (int d = 0; d < 6; ++d)
    {
        const uint16_t tile = IsInside(x + DX[d], y + DY[d]) ? RealTileAt(map, cell + m_aiNeighbour[d]) : 0;
        if (runs.m_iCount == 0 || runs.m_awTile[runs.m_iCount - 1] != tile)
        {
            runs.m_awTile[runs.m_iCount] = tile;
            runs.m_aiDirection[runs.m_iCount] = d;
            ++runs.m_iCount;
        }
    }
    // The ring closes on itself: neighbours A A 0 B B A first give the runs A, 0, B, A, and
    // dropping the last leaves three. Run 0 keeps direction 0, still a cell of A. A single run all
    // round is left alone.
    if (runs.m_iCount > 1 && runs.m_awTile[0] == runs.m_awTile[runs.m_iCount - 1])
        --runs.m_iCount;
    return runs;
}

// Searches the cells of `tile` for a neighbour holding `other`, so the cost is one pass over the
// block of `tile`. The pass itself can't be cut short; after a hit the inner loop merely stops
// testing.
bool CTiling::TileTouches(EMap which, uint16_t tile, uint16_t other) const
{
    const uint16_t* map = MapOf(which);
    bool touches = false;
    ForEachCellOfTile(which, tile, [&](int cell) {
        const int x = cell % m_iWidth;
        const int y = cell / m_iWidth;
        for (int d = 0; d < 6 && !touches; ++d)
            touches = IsInside(x + DX[d], y + DY[d]) && map[cell + m_aiNeighbour[d]] == other;
    });
    return touches;
}

// Takes the partners from the map alone and ignores the old links. The ids in the map must
// therefore be final before the call, with no temporary label left in or around the tile.
void CTiling::RebuildTileLinks(EMap which, uint16_t tile)
{
    const uint16_t* map = MapOf(which);
    STempList temp;
    temp.m_wOwner = tile;
    ForEachCellOfTile(which, tile, [&](int cell) {
        const int x = cell % m_iWidth;
        const int y = cell / m_iWidth;
        for (int d = 0; d < 6; ++d)
        {
            if (!IsInside(x + DX[d], y + DY[d]))
                continue;
            const uint16_t other = RealTileAt(map, cell + m_aiNeighbour[d]);
            if (other && other != tile)
                temp.Add(other);
        }
    });
    SetLinks(tile, temp);
}

// Returns the number of cells relabelled. `toTile` must differ from `fromTile`: a cell is
// relabelled before it is queued, so it enters the queue once and 256 entries are enough for the
// block.
int CTiling::RelabelFrom(EMap which, int startCell, uint16_t fromTile, uint16_t toTile)
{
    // Breadth-first over the cells of one tile, which never leaves its block.
    uint16_t* map = MapOf(which);
    const int ox = (startCell % m_iWidth) & ~15;
    const int oy = (startCell / m_iWidth) & ~15;
    uint8_t queue[256];
    int head = 0;
    int tail = 0;
    map[startCell] = toTile;
    // Row in the high four bits, column in the low four: cell (37, 50) lies in the block at (32,
    // 48) and is stored as 2 << 4 | 5 = 37.
    queue[tail++] = uint8_t(((startCell / m_iWidth) - oy) << 4 | ((startCell % m_iWidth) - ox));
    while (head < tail)
    {
        const int local = queue[head++];
        const int x = ox + (local & 15);
        const int y = oy + (local >> 4);
        for (int d = 0; d < 6; ++d)
        {
            const int nx = x + DX[d];
            const int ny = y + DY[d];
            if (nx < ox || ny < oy || nx >= ox + 16 || ny >= oy + 16 || !IsInside(nx, ny))
                continue;
            const int n = CellIndex(nx, ny);
            if (map[n] != fromTile)
                continue;
            map[n] = toTile;
            queue[tail++] = uint8_t((ny - oy) << 4 | (nx - ox));
        }
    }
    return tail;
}

// Gives separate walk sectors to listed tiles that no longer reach each other. For each sector
// among them, the part around its first listed tile keeps the id and every other part is flooded
// with a fresh one. With A, B and C in sector 7 and only B still reachable from A, C's part gets
// the new id.
void CTiling::SplitWalkSectors(const uint16_t* tiles, int tileCount)
{
    uint16_t listed[12];
    int count = 0;
    for (int i = 0; i < tileCount; ++i)
        if (IsRealTile(tiles[i]) && WalkSector(m_aTiles[tiles[i]].m_uSector))
            listed[count++] = tiles[i];
    for (int i = 0; i < count; ++i)
    {
        const uint16_t sector = WalkSector(m_aTiles[listed[i]].m_uSector);
        bool earlier = false;
        for (int j = 0; j < i && !earlier; ++j)
            earlier = WalkSector(m_aTiles[listed[j]].m_uSector) == sector;
        if (earlier)
            continue;
        NextMarkGeneration();
        MarkWalkPart(listed[i], sector);
        const uint32_t gen = m_uMarkGeneration;
        for (int j = i + 1; j < count; ++j)
        {
            const uint16_t tile = listed[j];
            // Skips tiles still connected to the first one, and also those that a flood for an
            // earlier tile of this list has already moved to a fresh sector.
            if (m_auMark[tile] == gen || WalkSector(m_aTiles[tile].m_uSector) != sector)
                continue;
            const uint16_t fresh = AllocWalkSector(
                (m_aTiles[tile].m_uKind & TileKind::CLEARANCE) ? WALK_KIND_CLEARANCE : WALK_KIND_LAND);
            // Without a free id the part stays in the old sector, though nothing links it to the
            // rest any more.
            if (!fresh)
                continue;
            FloodWalkSector(tile, sector, fresh);
        }
    }
}

// Divides one owner's sector into its connected parts. The largest part keeps the id, so the
// economy side sees the smaller change; of equal parts the first wins. Sizes 40, 12 and 40 leave
// the id with part 0 and give parts 1 and 2 new ones.
void CTiling::SplitEcoSector(const uint16_t* tiles, int tileCount, uint16_t sector, int owner)
{
    uint16_t listed[12];
    int count = 0;
    for (int i = 0; i < tileCount; ++i)
    {
        const uint16_t tile = tiles[i];
        if (IsRealTile(tile) && GetOwner(m_aTiles[tile].m_uKind) == owner && EcoSector(m_aTiles[tile].m_uSector) == sector)
            listed[count++] = tile;
    }
    if (count < 2)
        return;
    uint16_t partStart[12];
    int partSize[12];
    int parts = 0;
    const uint32_t gen = NextMarkGeneration();
    for (int i = 0; i < count; ++i)
    {
        // Counts on MeasureEcoPart marking the tiles it reaches with the current generation; a
        // listed tile already marked belongs to a part measured before.
        if (m_auMark[listed[i]] == gen)
            continue;
        partStart[parts] = listed[i];
        partSize[parts] = MeasureEcoPart(listed[i], sector);
        ++parts;
    }
    if (parts < 2)
        return;
    int largest = 0;
    for (int p = 1; p < parts; ++p)
        if (partSize[p] > partSize[largest])
            largest = p;
    for (int p = 0; p < parts; ++p)
    {
        if (p == largest)
            continue;
        const uint16_t fresh = NewEcoSector(owner, true);
        if (!fresh)
            continue;
        // The tiles move to the new sector first; the listener hears of the split when the tiling
        // already shows it.
        FloodEcoSector(partStart[p], sector, fresh, true);
        Service<IEcoSectorListener>().SplitSector(sector, fresh);
    }
}

// Takes a cell out of its tile and repairs what the gap breaks. `owner` is the number left behind
// in the land map, and 0 for clearance cells. Cells without a tile are ignored, so callers may
// pass any cell of the map.
void CTiling::RemoveCell(EMap which, int cell, int owner)
{
    uint16_t* map = MapOf(which);
    const uint16_t tile = RealTileAt(map, cell);
    if (!tile)
        return;
    const SRuns runs = GatherRuns(which, cell);
    // Read now because the tile may be deleted below, while SplitEcoSector still needs the number.
    const uint16_t eco = EcoSector(m_aTiles[tile].m_uSector);
    TakeCellFromTile(which, cell, owner, tile);

    // No run of the tile's own around the cell is taken to mean that the cell was its last one.
    // This rests on a tile being connected.
    const int tileRuns = runs.RunsOf(tile);
    const bool deleted = tileRuns == 0;
    if (deleted)
        DeleteEmptiedTile(tile, runs);
    else
        MoveTilePositionOffCell(tile, cell, runs);

    // Fewer than four runs keep every neighbour touching the next one around
    // the cell, so links, tiles and sectors stay connected.
    if (runs.m_iCount < 4)
        return;

    // Room for six runs and the clones: of six neighbours at most three runs can belong to one
    // tile, so no more than three parts are added.
    uint16_t affected[12];
    int affectedCount = 0;
    for (int i = 0; i < runs.m_iCount; ++i)
        if (runs.m_awTile[i])
            affected[affectedCount++] = runs.m_awTile[i];

    // With one run the tile is still whole, but the cell may have been its contact with a
    // neighbour. With two or three runs the tile itself may be in pieces.
    if (!deleted && tileRuns == 1)
        UnlinkSeparatedNeighbours(which, tile, runs);
    else if (!deleted)
        affectedCount = SplitFallenApartTile(which, cell, tile, runs, affected, affectedCount);

    // Needed for a deleted tile too, since it may have been the bridge between its neighbours. It
    // comes after the tile split, so that the new parts are in the list and their links are up to
    // date.
    SplitWalkSectors(affected, affectedCount);
    if (which == EMap::LAND && owner != 0 && eco)
        SplitEcoSector(affected, affectedCount, eco, owner);
}

// Does the bookkeeping for one leaving cell, while the tile and its sectors still exist. On the
// land map the entry becomes the plain owner number, from which UnblockCell later recovers the
// owner.
void CTiling::TakeCellFromTile(EMap which, int cell, int owner, uint16_t tile)
{
    STile& t = m_aTiles[tile];
    MapOf(which)[cell] = uint16_t(which == EMap::LAND ? owner : 0);
    t.m_uKind = WithCellCount(t.m_uKind, TileCells(t.m_uKind) - 1);
    const uint16_t walk = WalkSector(t.m_uSector);
    const uint16_t eco = EcoSector(t.m_uSector);
    if (walk)
        --m_aiWalkSectorCells[walk];
    if (which == EMap::LAND && (t.m_uKind & TileKind::LAND))
        --m_aiOwnerLandCells[GetOwner(t.m_uKind)];
    if (owner != 0 && eco)
    {
        // A count of -1 marks an id that is not in use, so a count in use must not drop below 0.
        if (m_aiEcoSectorCells[eco] > 0)
            --m_aiEcoSectorCells[eco];
        // Sent before DeleteEmptiedTile can report the sector as deleted, so the listener sees the
        // cell leave a sector it still knows.
        Service<IEcoSectorListener>().OnCellSectorChanged(cell, eco, 0);
    }
}

// A tile's position has to lie on one of its cells, because ForEachCellOfTile finds the block from
// it. If the removed cell held the position, the first neighbour of the same tile takes over; the
// caller has made sure that there is one.
void CTiling::MoveTilePositionOffCell(uint16_t tile, int cell, const SRuns& runs)
{
    STile& t = m_aTiles[tile];
    if (t.m_uPosition != PackMapPos(cell % m_iWidth, cell / m_iWidth))
        return;
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        if (runs.m_awTile[i] != tile)
            continue;
        const int n = cell + m_aiNeighbour[runs.m_aiDirection[i]];
        t.m_uPosition = PackMapPos(n % m_iWidth, n / m_iWidth);
        break;
    }
}

// Looking at the neighbours is enough: the tile was down to this one cell, and a sector is
// connected, so any other tile of the sector would have to border the cell.
void CTiling::DeleteEmptiedTile(uint16_t tile, const SRuns& runs)
{
    // The tile's sectors go with it unless a neighbour still belongs to them.
    const uint16_t walk = WalkSector(m_aTiles[tile].m_uSector);
    const uint16_t eco = EcoSector(m_aTiles[tile].m_uSector);
    bool walkShared = false;
    bool ecoShared = false;
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        if (!runs.m_awTile[i])
            continue;
        const uint32_t sector = m_aTiles[runs.m_awTile[i]].m_uSector;
        walkShared |= WalkSector(sector) == walk;
        ecoShared |= EcoSector(sector) == eco;
    }
    // A sector number of 0 means none. Two tiles without a sector also compare as shared, which
    // does no harm as 0 is ruled out here.
    if (walk && !walkShared)
        FreeWalkSector(walk);
    if (eco && !ecoShared)
    {
        m_aiEcoSectorCells[eco] = -1;
        Service<IEcoSectorListener>().DeleteSectorById(eco);
    }
    DeleteTile(tile);
}

// Runs after the cell has left the map, so the lost contact no longer counts. Each linked
// neighbour is searched for another cell touching the tile, and the link goes if none is found. A
// neighbour in two runs is already unlinked the second time.
void CTiling::UnlinkSeparatedNeighbours(EMap which, uint16_t tile, const SRuns& runs)
{
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        const uint16_t other = runs.m_awTile[i];
        if (other && other != tile && AreLinked(tile, other) && !TileTouches(which, other, tile))
            UnlinkBoth(tile, other);
    }
}

int CTiling::SplitFallenApartTile(EMap which, int cell, uint16_t tile, const SRuns& runs, uint16_t (&affected)[12],
                                  int affectedCount)
{
    // The part around the tile's position keeps the id, every other part
    // becomes a tile of its own.
    uint16_t* map = MapOf(which);
    STile& t = m_aTiles[tile];
    int posCell = CellIndex(MapPosX(t.m_uPosition), MapPosY(t.m_uPosition));
    // The position may be the very cell that was removed; the kept part then starts at the first
    // run of the tile.
    if (map[posCell] != tile)
    {
        for (int i = 0; i < runs.m_iCount; ++i)
        {
            if (runs.m_awTile[i] == tile)
            {
                posCell = cell + m_aiNeighbour[runs.m_aiDirection[i]];
                t.m_uPosition = PackMapPos(posCell % m_iWidth, posCell / m_iWidth);
                break;
            }
        }
    }
    constexpr uint16_t KEPT = 0xFFFF;  // temporary label of the kept part
    // From here on, a cell next to the gap that still reads `tile` lies in a part cut off from the
    // kept one. Without the temporary label the two could not be told apart.
    RelabelFrom(which, posCell, tile, KEPT);
    const int firstClone = affectedCount;
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        if (runs.m_awTile[i] != tile)
            continue;
        const int start = cell + m_aiNeighbour[runs.m_aiDirection[i]];
        // The run belongs to the kept part or to a clone made for an earlier run, joined to it
        // somewhere away from the gap.
        if (map[start] != tile)
            continue;
        const uint16_t clone = CloneTile(tile);
        if (!clone)
            break;  // out of tiles: the part stays with the old tile
        STile& c = m_aTiles[clone];
        // The flood's result is the clone's cell count, replacing the one copied from the old
        // tile.
        c.m_uKind = WithCellCount(c.m_uKind, RelabelFrom(which, start, tile, clone));
        c.m_uPosition = PackMapPos(start % m_iWidth, start / m_iWidth);
        affected[affectedCount++] = clone;
    }
    const int ox = MapPosX(t.m_uPosition) & ~15;
    const int oy = MapPosY(t.m_uPosition) & ~15;
    int remaining = 0;
    for (int y = oy; y < oy + 16; ++y)
    {
        for (int x = ox; x < ox + 16; ++x)
        {
            // Turns the temporary label back into the id and counts what the tile still holds,
            // including parts that got no clone. Of 39 cells left after the removal, a clone with
            // 12 leaves 27.
            uint16_t& entry = map[CellIndex(x, y)];
            if (entry == KEPT)
                entry = tile;
            remaining += entry == tile;
        }
    }
    t.m_uKind = WithCellCount(t.m_uKind, remaining);
    // Links are read from the map, so they wait until every part has its final id and no temporary
    // label is left.
    RebuildTileLinks(which, tile);
    for (int i = firstClone; i < affectedCount; ++i)
        RebuildTileLinks(which, affected[i]);
    return affectedCount;
}

// Moves all cells and links of `other` to `keep` and deletes `other`. The sectors are united
// first, while both tiles still exist to lead to them; callers must not use the id of `other`
// afterwards.
void CTiling::MergeTileInto(EMap which, uint16_t keep, uint16_t other)
{
    if (WalkSector(m_aTiles[keep].m_uSector) != WalkSector(m_aTiles[other].m_uSector))
        MergeWalkSectors(keep, other);
    if (EcoSector(m_aTiles[keep].m_uSector) != EcoSector(m_aTiles[other].m_uSector))
        MergeEcoSectors(keep, other);
    uint16_t* map = MapOf(which);
    int moved = 0;
    ForEachCellOfTile(which, other, [&](int cell) {
        map[cell] = keep;
        ++moved;
    });
    STile& k = m_aTiles[keep];
    k.m_uKind = WithCellCount(k.m_uKind, TileCells(k.m_uKind) + moved);
    MergeLinks(keep, other);
    DeleteTile(other);
}

// Puts a cell without a tile into the tiling. A kind of 0 means that the cell has no class, for
// example blocked land, and nothing happens. Further neighbours of the same type are merged by
// JoinCellToTile.
void CTiling::AddCell(EMap which, int cell, uint32_t kind)
{
    uint16_t* map = MapOf(which);
    if (!kind || RealTileAt(map, cell))
        return;
    const SRuns runs = GatherRuns(which, cell);

    uint16_t tile = 0;
    // The kind carries block parity: x = 15 gives 0, x = 16 gives 16 << 18 = 1 << 22. Neighbours
    // across a block edge thus differ in kind, and SameType has to respect that for a tile to stay
    // within its block.
    for (int i = 0; i < runs.m_iCount && !tile; ++i)
        if (runs.m_awTile[i] && SameType(m_aTiles[runs.m_awTile[i]].m_uKind, kind))
            tile = runs.m_awTile[i];

    if (tile)
        JoinCellToTile(which, cell, kind, tile, runs);
    else
        CreateCellTile(which, cell, kind, runs);
}

void CTiling::CreateCellTile(EMap which, int cell, uint32_t kind, const SRuns& runs)
{
    const uint16_t tile = CreateTile(WithCellCount(kind, 1), PackMapPos(cell % m_iWidth, cell / m_iWidth));
    // Without a free tile id nothing has been changed yet: the land map still holds the owner
    // number and no count has moved.
    if (!tile)
        return;
    const int owner = which == EMap::LAND ? GetOwner(kind) : 0;
    MapOf(which)[cell] = tile;
    if (which == EMap::LAND && (kind & TileKind::LAND))
        ++m_aiOwnerLandCells[owner];
    for (int i = 0; i < runs.m_iCount; ++i)
        if (runs.m_awTile[i])
            LinkBoth(tile, runs.m_awTile[i]);
    // Coast tiles are linked to their neighbours and can join an economy sector, but get no walk
    // sector here.
    if (!(kind & TileKind::COAST))
        JoinWalkSectorOfNeighbours(tile, kind, runs);
    if (owner)
        JoinEcoSectorOfNeighbours(tile, owner, runs);
}

void CTiling::JoinWalkSectorOfNeighbours(uint16_t tile, uint32_t kind, const SRuns& runs)
{
    // That of the first neighbour of a shared kind, joined with every other
    // such neighbour; a new one otherwise.
    const uint32_t kinds = kind & TileKind::WALK_KINDS;
    // Kinds match when they share any of the walk bits; they need not be equal. A matching
    // neighbour without a sector is passed over: with neighbours in sectors 0, 5 and 9 the tile
    // takes 5, and 9 is then merged with it.
    uint16_t walk = 0;
    for (int i = 0; i < runs.m_iCount && !walk; ++i)
    {
        const uint16_t n = runs.m_awTile[i];
        if (n && (m_aTiles[n].m_uKind & kinds))
            walk = WalkSector(m_aTiles[n].m_uSector);
    }
    if (!walk)
        walk = AllocWalkSector((kind & TileKind::CLEARANCE) ? WALK_KIND_CLEARANCE : WALK_KIND_LAND);
    SetWalkSectorOfTile(tile, walk);
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        const uint16_t n = runs.m_awTile[i];
        // Both sectors are read afresh for every neighbour, because the merge before may have
        // changed them.
        if (n && (m_aTiles[n].m_uKind & kinds) && WalkSector(m_aTiles[n].m_uSector) &&
            WalkSector(m_aTiles[n].m_uSector) != WalkSector(m_aTiles[tile].m_uSector))
            MergeWalkSectors(tile, n);
    }
}

// The economy counterpart: here the same owner decides, not the walk kind, and a new cell may
// connect several sectors that were apart until now. If no sector id is free, the tile stays
// without one.
void CTiling::JoinEcoSectorOfNeighbours(uint16_t tile, int owner, const SRuns& runs)
{
    uint16_t first = 0;
    for (int i = 0; i < runs.m_iCount && !first; ++i)
    {
        const uint16_t n = runs.m_awTile[i];
        if (n && GetOwner(m_aTiles[n].m_uKind) == owner && EcoSector(m_aTiles[n].m_uSector))
            first = n;
    }
    if (!first)
    {
        if (const uint16_t fresh = NewEcoSector(owner, true))
            SetEcoSectorOfTile(tile, fresh, true);
        return;
    }
    SetEcoSectorOfTile(tile, EcoSector(m_aTiles[first].m_uSector), true);
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        const uint16_t n = runs.m_awTile[i];
        if (n && GetOwner(m_aTiles[n].m_uKind) == owner && EcoSector(m_aTiles[n].m_uSector) &&
            EcoSector(m_aTiles[n].m_uSector) != EcoSector(m_aTiles[tile].m_uSector))
            MergeEcoSectors(tile, n);
    }
}

// Adds the cell to the counts of the tile and its sectors first, then merges neighbouring tiles of
// the same type that the cell connects, and links the remaining neighbours last, when the merges
// have settled which tiles exist.
void CTiling::JoinCellToTile(EMap which, int cell, uint32_t kind, uint16_t tile, const SRuns& runs)
{
    const int owner = which == EMap::LAND ? GetOwner(kind) : 0;
    MapOf(which)[cell] = tile;
    STile& t = m_aTiles[tile];
    t.m_uKind = WithCellCount(t.m_uKind, TileCells(t.m_uKind) + 1);
    if (which == EMap::LAND && (kind & TileKind::LAND))
        ++m_aiOwnerLandCells[owner];
    if (const uint16_t walk = WalkSector(t.m_uSector))
        ++m_aiWalkSectorCells[walk];
    if (owner)
    {
        if (const uint16_t eco = EcoSector(t.m_uSector))
        {
            ++m_aiEcoSectorCells[eco];
            // This tile is the one kept in the merges below, so the sector's entry does not end up
            // naming a tile merged away.
            m_awEcoSectorTile[eco] = tile;
            Service<IEcoSectorListener>().OnCellSectorChanged(cell, 0, eco);
        }
    }
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        const uint16_t n = runs.m_awTile[i];
        // `runs` was gathered before any merge. A tile that touches the cell in two runs turns up
        // again after it was merged away, which is why IsRealTile is asked once more.
        if (n && n != tile && IsRealTile(n) && SameType(m_aTiles[n].m_uKind, m_aTiles[tile].m_uKind))
            MergeTileInto(which, tile, n);
    }
    LinkNewNeighbours(tile, runs);
}

void CTiling::LinkNewNeighbours(uint16_t tile, const SRuns& runs)
{
    // A neighbour that becomes linked shares the tile's sectors where their
    // kinds and owners allow.
    for (int i = 0; i < runs.m_iCount; ++i)
    {
        const uint16_t n = runs.m_awTile[i];
        // Tiles linked before had their sectors settled when that link was made.
        if (!n || n == tile || !IsRealTile(n) || AreLinked(tile, n))
            continue;
        // Sectors are joined only over a link that exists; otherwise two sectors would become one
        // with no way between their tiles.
        if (!LinkBoth(tile, n))
            continue;
        const STile& a = m_aTiles[tile];
        const STile& b = m_aTiles[n];
        if ((a.m_uKind & b.m_uKind & TileKind::WALK_KINDS) && WalkSector(a.m_uSector) && WalkSector(b.m_uSector) &&
            WalkSector(a.m_uSector) != WalkSector(b.m_uSector))
            MergeWalkSectors(tile, n);
        const int ownerA = GetOwner(m_aTiles[tile].m_uKind);
        if (ownerA && ownerA == GetOwner(m_aTiles[n].m_uKind) && EcoSector(m_aTiles[tile].m_uSector) &&
            EcoSector(m_aTiles[n].m_uSector) && EcoSector(m_aTiles[tile].m_uSector) != EcoSector(m_aTiles[n].m_uSector))
            MergeEcoSectors(tile, n);
    }
}

// A clearance cell may have no blocked cell within grid distance 2, so one blocked cell takes
// clearance from everything that near. Cells that had none are skipped by RemoveCell.
void CTiling::RemoveClearanceAround(int x, int y)
{
    for (int i = 0; i < NEAR_COUNT; ++i)
        if (IsInside(x + NEAR_DX[i], y + NEAR_DY[i]))
            RemoveCell(EMap::CLEARANCE, CellIndex(x + NEAR_DX[i], y + NEAR_DY[i]), 0);
}

// The caller must have cleared the blocked flag already. Each cell is tested on its own, since
// another blocked cell may still be near it; cells off the map count as blocked, so clearance
// keeps away from the edge.
void CTiling::AddClearanceAround(int x, int y)
{
    for (int i = 0; i < NEAR_COUNT; ++i)
    {
        const int nx = x + NEAR_DX[i];
        const int ny = y + NEAR_DY[i];
        if (!IsInside(nx, ny) || HasBlockedWithin2(nx, ny))
            continue;
        const int cell = CellIndex(nx, ny);
        AddCell(EMap::CLEARANCE, cell, ClearanceClass(cell));
    }
}

void CTiling::NotifyFogOwner(int x, int y, int owner)
{
    g_Fogging.OnCellOwnerChanged(x, y, owner);
}

void CTiling::BlockCell(int x, int y)
{
    // Leaves out the two outermost rows and columns on each side: at a width of 64, x and y run
    // from 2 to 61.
    if (!m_bInitialised || x < 2 || y < 2 || x > m_iWidth - 3 || y > m_iWidth - 3)
        return;
    const int cell = CellIndex(x, y);
    if (m_pFlags[cell] & 0x01)
        return;
    // Read while the cell still has its tile. RemoveCell then writes this number to the land map,
    // so a blocked cell keeps its owner.
    const int owner = GetCellOwner(cell);
    m_pFlags[cell] |= 0x01;
    RemoveCell(EMap::LAND, cell, owner);
    RemoveClearanceAround(x, y);
    UpdateBorderFlags(x, y);
}

void CTiling::UnblockCell(int x, int y)
{
    if (!m_bInitialised || x < 2 || y < 2 || x > m_iWidth - 3 || y > m_iWidth - 3)
        return;
    const int cell = CellIndex(x, y);
    if (GroundType::IsWater(m_pRender[cell].m_byGroundType) || !(m_pFlags[cell] & 0x01))
        return;
    // Must come before the two additions: LandClass gives 0 for blocked land and the clearance
    // test would find the cell itself, so neither would add anything.
    m_pFlags[cell] &= uint8_t(~0x01);
    AddCell(EMap::LAND, cell, LandClass(cell, GetCellOwner(cell)));
    AddClearanceAround(x, y);
    UpdateBorderFlags(x, y);
}

// The water-cell and owner changes apply to every cell of the map; only the
// steps that read neighbours leave out those beyond the map's edge.
void CTiling::BlockWaterCell(int x, int y)
{
    if (!m_bInitialised || !IsInside(x, y))
        return;
    const int cell = CellIndex(x, y);
    uint16_t& word = m_pClearanceMap[cell];
    // Only open water can be blocked. Coast words and words already blocked stay as they are, so a
    // second call changes nothing.
    if ((word & ShipWater::WATER) != ShipWater::WATER || (word & (ShipWater::COAST | ShipWater::BLOCKED)))
        return;
    word |= ShipWater::BLOCKED;
    RemoveCell(EMap::LAND, cell, 0);
}

void CTiling::UnblockWaterCell(int x, int y)
{
    if (!m_bInitialised || !IsInside(x, y))
        return;
    const int cell = CellIndex(x, y);
    uint16_t& word = m_pClearanceMap[cell];
    if (word < ShipWater::WATER || !(word & ShipWater::BLOCKED))
        return;
    word &= uint16_t(~ShipWater::BLOCKED);
    // A cell that still carries a coast or ship bit stays without a tile, although its blocked bit
    // is now gone.
    if ((word & ShipWater::WATER) == ShipWater::WATER &&
        !(word & (ShipWater::COAST | ShipWater::BLOCKED | ShipWater::SHIP)))
        AddCell(EMap::LAND, cell, LandClass(cell, 0));
}

// An open cell moves by leaving its tile and joining one of the new owner. From owner 2 to 5 its
// map entry goes from a tile id to 2, to 5, and then to the id of a tile of owner 5.
void CTiling::SetCellOwner(int x, int y, int owner)
{
    if (!m_bInitialised || owner < 0 || owner > 8 || !IsInside(x, y))
        return;
    const int cell = CellIndex(x, y);
    const int old = GetCellOwner(cell);
    if (old == owner)
        return;
    const bool land = GroundType::GetProperty(m_pRender[cell].m_byGroundType) & GroundType::LAND;
    // A blocked land cell has no tile, so its map entry is the owner number itself and no tile or
    // sector changes.
    if (m_pFlags[cell] & 0x01)
    {
        if (!land)
            return;
        m_pLandMap[cell] = uint16_t(owner);
        UpdateBorderFlags(x, y);
        NotifyFogOwner(x, y, owner);
        return;
    }
    RemoveCell(EMap::LAND, cell, old);
    // AddCell replaces this number with a tile id. If the cell gets no tile, the number stays and
    // names the new owner.
    if (!RealTileAt(m_pLandMap, cell))
        m_pLandMap[cell] = uint16_t(owner);
    AddCell(EMap::LAND, cell, LandClass(cell, owner));
    UpdateBorderFlags(x, y);
    ClaimEnclosedBlockedLand(x, y, owner);
    NotifyFogOwner(x, y, owner);
}

// Passes blocked land next to a newly owned cell on to the same owner. Closed means that the flood
// meets neither the map border nor the size limit; who owns the land around the region is not
// checked.
void CTiling::ClaimEnclosedBlockedLand(int x, int y, int owner)
{
    const int cell = CellIndex(x, y);
    int blocked = 0;
    bool blockedLand = false;
    for (int d = 0; d < 6; ++d)
    {
        if (!IsInside(x + DX[d], y + DY[d]))
            continue;
        const int n = cell + m_aiNeighbour[d];
        if (m_pFlags[n] & 0x01)
        {
            ++blocked;
            blockedLand |= (GroundType::GetProperty(m_pRender[n].m_byGroundType) & GroundType::LAND) != 0;
        }
    }
    // Goes on with one to five blocked neighbours, at least one of them land. A cell with all six
    // blocked claims nothing.
    if (blocked < 1 || blocked > 5 || !blockedLand)
        return;

    // Each blocked land region next to the cell that is closed (it stays
    // clear of the map border and is small enough for the ring) goes to the
    // new owner.
    int ring[MAX_ENCLOSED];
    // Two neighbours may lie in the same region. The second flood then finds its cells already
    // with the new owner and changes nothing.
    for (int d = 0; d < 6; ++d)
    {
        if (!IsInside(x + DX[d], y + DY[d]))
            continue;
        const int start = cell + m_aiNeighbour[d];
        if (!(m_pFlags[start] & 0x01) || !(GroundType::GetProperty(m_pRender[start].m_byGroundType) & GroundType::LAND))
            continue;
        // A new generation makes all older marks stale without clearing them. When the counter
        // wraps to 0, old marks could match again, so they are wiped and counting restarts at 1.
        if (++m_uCellMarkGeneration == 0)
        {
            std::fill(m_auCellMark.begin(), m_auCellMark.end(), 0);
            m_uCellMarkGeneration = 1;
        }
        const uint32_t gen = m_uCellMarkGeneration;
        int count = 0;
        bool closed = true;
        ring[count++] = start;
        m_auCellMark[size_t(start)] = gen;
        for (int head = 0; head < count && closed; ++head)
        {
            const int c = ring[head];
            const int cx = c % m_iWidth;
            const int cy = c / m_iWidth;
            // This test also protects the loop below, which adds neighbour offsets without
            // checking the map's edge.
            if (cx == 0 || cy == 0 || cx == m_iWidth - 1 || cy == m_iWidth - 1)
            {
                closed = false;
                break;
            }
            for (int k = 0; k < 6; ++k)
            {
                const int n = c + m_aiNeighbour[k];
                if (m_auCellMark[size_t(n)] == gen || !(m_pFlags[n] & 0x01) ||
                    !(GroundType::GetProperty(m_pRender[n].m_byGroundType) & GroundType::LAND))
                    continue;
                if (count == MAX_ENCLOSED)
                {
                    closed = false;
                    // Leaves the neighbour loop; the cleared `closed` then ends the flood as well.
                    break;
                }
                m_auCellMark[size_t(n)] = gen;
                ring[count++] = n;
            }
        }
        // Nothing has been written so far, so an open region keeps its owners.
        if (!closed)
            continue;
        for (int i = 0; i < count; ++i)
        {
            const int c = ring[i];
            if (GetCellOwner(c) == owner)
                continue;
            // Writing the number directly is enough, as these cells are blocked land and belong to
            // no tile whose counts or links would need updating.
            m_pLandMap[c] = uint16_t(owner);
            UpdateBorderFlags(c % m_iWidth, c / m_iWidth);
            NotifyFogOwner(c % m_iWidth, c / m_iWidth, owner);
        }
    }
}
