/*
 * Hands out tile ids from a fixed table and keeps tiles in use findable by block and by owner.
 * Free records form a doubly linked chain through m_uSector (previous) and m_uPosition (next),
 * fields that mean something else once a tile is in use. CreateTile and CloneTile take an id, fill
 * the record, then enter it in its block list and the owner masks; FreeTile takes it out again. A
 * bulk build goes from ResetTiles through ReserveTiles to FinishTileBuild, after which
 * RebuildBlockOwnerMasks can read the block lists.
 */
#include "Pathing/Tiles.h"

#include "Pathing/TilingReport.h"

uint32_t CTiles::WithCellCount(uint32_t kind, int count)
{
    if (count < 0)
        count = 0;
    // 256 still fits the nine-bit count field, but a count of 512 would shift into bit 22, which
    // is COLUMN_PARITY.
    if (count > TileKind::MAX_CELLS)
        count = TileKind::MAX_CELLS;
    return (kind & ~TileKind::COUNT_MASK) | uint32_t(count) << TileKind::COUNT_SHIFT;
}

void CTiles::ResetTiles(uint32_t emptyLinks)
{
    m_aTiles[0] = {TileKind::TERRITORY_BASE, 0, 0, 0, 0, emptyLinks};
    // Entries 1 to 8 stand for the owners: entry 3 gets kind 0x83, owner 3 plus territory bit 0x10
    // << 3. Such kinds lie below HEAD, so IsTile accepts these ids while IsRealTile does not.
    for (uint32_t p = 1; p <= 8; ++p)
        m_aTiles[p] = {p | TileKind::TERRITORY_BASE << p, 0, 0, 0, 0, emptyLinks};
    m_aTiles[FREE_HEAD] = {TileKind::HEAD, 0, FIRST_TILE, 0, 0, emptyLinks};
    for (uint32_t id = FIRST_TILE; id <= LAST_TILE; ++id)
        m_aTiles[id] = {TileKind::FREE, id - 1, id + 1, 0, 0, emptyLinks};
    m_aTiles[FREE_TAIL] = {TileKind::TAIL, LAST_TILE, 0, 0, 0, emptyLinks};
    m_iTilesInUse = 0;
    m_iHighestId = FREE_HEAD;
    m_bRebuild = true;
}

// Unlinks the first free record without checking it: the caller makes sure beforehand that the
// head is a real free tile, and sets the kind and the counters afterwards.
uint16_t CTiles::TakeFreeHead()
{
    const uint16_t id = uint16_t(m_aTiles[FREE_HEAD].m_uPosition);
    const uint16_t next = uint16_t(m_aTiles[id].m_uPosition);
    m_aTiles[FREE_HEAD].m_uPosition = next;
    if (next < TILE_COUNT)
        m_aTiles[next].m_uSector = FREE_HEAD;
    return id;
}

void CTiles::PutFreeHead(uint16_t id)
{
    const uint32_t head = m_aTiles[FREE_HEAD].m_uPosition;
    m_aTiles[id].m_uSector = FREE_HEAD;
    m_aTiles[id].m_uPosition = head;
    if (head < TILE_COUNT)
        m_aTiles[head].m_uSector = id;
    m_aTiles[FREE_HEAD].m_uPosition = id;
}

uint16_t CTiles::PushTileUndef()
{
    if (m_iTilesInUse >= MAX_TILES)
    {
        TilingTrace("CTiles::PushTileUndef(): Tile limit exceeded. Rebuilding list of free tiles!");
        // The rebuild recounts tiles from their kinds, so a counter that had run too high is
        // corrected before giving up. Id 0 means failure, as it is never handed out.
        RebuildFreeList();
        if (m_iTilesInUse >= MAX_TILES)
        {
            TilingReport("Tiling: Out of tiles!", 358);
            return 0;
        }
    }
    uint32_t head = m_aTiles[FREE_HEAD].m_uPosition;
    if (!IsRealId(head) || m_aTiles[head].m_uKind != TileKind::FREE)
    {
        TilingTrace("CTiles::PushTileUndef(): Invalid free tile id. Rebuilding list of free tiles!");
        RebuildFreeList();
        head = m_aTiles[FREE_HEAD].m_uPosition;
        if (!IsRealId(head) || m_aTiles[head].m_uKind != TileKind::FREE)
        {
            TilingReport("Tiling: No free tile found!", 380);
            return 0;
        }
    }
    const uint16_t id = TakeFreeHead();
    // Kind 0 already counts as in use, so a free-list rebuild before the caller fills the record
    // will not take the id back.
    m_aTiles[id].m_uKind = 0;
    ++m_iTilesInUse;
    if (id > m_iHighestId)
        m_iHighestId = id;
    return id;
}

// Claims n consecutive ids above the highest, starting at 10 after a reset, without touching the
// free chain. Its head is therefore stale until FinishTileBuild.
uint16_t CTiles::ReserveTiles(int n)
{
    const uint16_t first = uint16_t(m_iHighestId + 1);
    m_iHighestId += n;
    m_iTilesInUse += n;
    return first;
}

void CTiles::RebuildFreeList()
{
    uint16_t prev = FREE_HEAD;
    m_iTilesInUse = 0;
    m_iHighestId = FREE_HEAD;
    for (uint32_t id = FIRST_TILE; id <= LAST_TILE; ++id)
    {
        if (m_aTiles[id].m_uKind < TileKind::HEAD)
        {
            ++m_iTilesInUse;
            m_iHighestId = int(id);
            continue;
        }
        m_aTiles[id].m_uKind = TileKind::FREE;
        m_aTiles[id].m_uSector = prev;
        m_aTiles[prev].m_uPosition = id;
        prev = uint16_t(id);
    }
    // If no tile was free, prev is still FREE_HEAD and the head leads straight to FREE_TAIL, which
    // IsRealId rejects.
    m_aTiles[prev].m_uPosition = FREE_TAIL;
    m_aTiles[FREE_TAIL].m_uSector = prev;
}

void CTiles::LowerHighestId()
{
    while (m_iHighestId >= FIRST_TILE && m_aTiles[m_iHighestId].m_uKind >= TileKind::HEAD)
        --m_iHighestId;
    if (m_iHighestId < FREE_HEAD)
        m_iHighestId = FREE_HEAD;
}

// ---------------------------------------------------------------------------

void CTilesEx::InsertIntoBlock(uint16_t id)
{
    // Kind and position must be set by now, since they choose the end of the list and the block.
    // Id 0 marks the end of a list.
    STile& tile = m_aTiles[id];
    uint16_t* list = m_aBlockLists[BlockIndex(tile.m_uPosition)];
    // Clearance tiles go to the tail so that a block's land tiles come first.
    if (tile.m_uKind & TileKind::CLEARANCE)
    {
        tile.m_wPrev = list[1];
        tile.m_wNext = 0;
        if (list[1])
            m_aTiles[list[1]].m_wNext = id;
        else
            list[0] = id;
        list[1] = id;
    }
    else
    {
        tile.m_wPrev = 0;
        tile.m_wNext = list[0];
        if (list[0])
            m_aTiles[list[0]].m_wPrev = id;
        else
            list[1] = id;
        list[0] = id;
    }
}

void CTilesEx::RemoveFromBlock(uint16_t id)
{
    STile& tile = m_aTiles[id];
    uint16_t* list = m_aBlockLists[BlockIndex(tile.m_uPosition)];
    if (tile.m_wPrev)
        m_aTiles[tile.m_wPrev].m_wNext = tile.m_wNext;
    else if (list[0] == id)
        list[0] = tile.m_wNext;
    if (tile.m_wNext)
        m_aTiles[tile.m_wNext].m_wPrev = tile.m_wPrev;
    else if (list[1] == id)
        list[1] = tile.m_wPrev;
    tile.m_wPrev = tile.m_wNext = 0;
}

uint16_t CTilesEx::CreateTile(uint32_t kind, uint32_t position)
{
    const uint16_t id = PushTileUndef();
    if (id == 0)
        return 0;
    STile& tile = m_aTiles[id];
    tile.m_uKind = kind;
    tile.m_uPosition = position;
    tile.m_uSector = 0;
    tile.m_uLinks = 0;
    InsertIntoBlock(id);
    MarkBlockOwner(position, GetOwner(kind));
    return id;
}

uint16_t CTilesEx::CloneTile(uint16_t source)
{
    const STile copy = m_aTiles[source];
    const uint16_t id = PushTileUndef();
    if (id == 0)
        return 0;
    STile& tile = m_aTiles[id];
    // The copy brings along the source's block links and link list. InsertIntoBlock overwrites the
    // former; the latter is reset so that the two tiles do not share one list.
    tile = copy;
    tile.m_uKind = WithCellCount(copy.m_uKind, 0);
    tile.m_uLinks = 0;
    InsertIntoBlock(id);
    MarkBlockOwner(tile.m_uPosition, GetOwner(tile.m_uKind));
    return id;
}

void CTilesEx::FreeTile(uint16_t id)
{
    if (!IsRealTile(id))
        return;
    // Needs the tile's position, which PutFreeHead later overwrites with the next free id. It also
    // has to precede UnmarkBlockOwner, whose walk would otherwise meet this tile with kind FREE,
    // where every territory bit is set.
    RemoveFromBlock(id);
    const uint32_t position = m_aTiles[id].m_uPosition;
    const int owner = GetOwner(m_aTiles[id].m_uKind);
    m_aTiles[id].m_uKind = TileKind::FREE;
    m_aTiles[id].m_uLinks = 0;
    UnmarkBlockOwner(position, owner);
    PutFreeHead(id);
    if (--m_iTilesInUse < 0)
        RebuildFreeList();
    if (id == m_iHighestId)
        LowerHighestId();
}

void CTilesEx::FinishTileBuild()
{
    if (!m_bRebuild)
        return;
    // True only without gaps: 100 tiles with ids 10 to 109 give 100 + 9 = 109.
    if (m_iTilesInUse + FREE_HEAD == m_iHighestId)
    {
        // Tiles 10..highest are all in use: the free chain from the reset
        // still runs on above them.
        const uint16_t next = uint16_t(m_iHighestId + 1);
        m_aTiles[FREE_HEAD].m_uPosition = next;
        if (next < TILE_COUNT)
            m_aTiles[next].m_uSector = FREE_HEAD;
    }
    else
    {
        RebuildFreeList();
    }
    RebuildBlockLists();
    m_bRebuild = false;
}

void CTilesEx::RebuildBlockLists()
{
    for (auto& list : m_aBlockLists)
        list[0] = list[1] = 0;
    // Going up through the ids leaves a block's land tiles in descending order at the front and
    // its clearance tiles in ascending order behind them.
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
        if (IsTile(uint32_t(id)))
            InsertIntoBlock(uint16_t(id));
}

void CTilesEx::RecomputeOwnersAround(int block)
{
    uint8_t mask = 0;
    ForEachBlockAround(block, [&](int around) { mask |= m_aOwnerMasks[around][0]; });
    m_aOwnerMasks[block][1] = mask;
}

void CTilesEx::RebuildBlockOwnerMasks(int width)
{
    for (auto& mask : m_aOwnerMasks)
        mask[0] = mask[1] = 0;
    const int blocks = width / 16;
    for (int by = 0; by < blocks; ++by)
    {
        for (int bx = 0; bx < blocks; ++bx)
        {
            const int block = BlockIndex(bx, by);
            uint8_t mask = 0;
            for (uint16_t id = m_aBlockLists[block][0]; id; id = m_aTiles[id].m_wNext)
            {
                const int owner = GetOwner(m_aTiles[id].m_uKind);
                if (owner)
                    mask |= uint8_t(1 << (owner - 1));
            }
            m_aOwnerMasks[block][0] = mask;
        }
    }
    // Needs a second pass, because a block's surrounding mask combines the own masks of blocks
    // that the first pass may not have reached yet.
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx)
            RecomputeOwnersAround(BlockIndex(bx, by));
}

void CTilesEx::MarkBlockOwner(uint32_t position, int owner)
{
    if (owner <= 0 || owner > 8)
        return;
    const int block = BlockIndex(position);
    const uint8_t bit = uint8_t(1 << (owner - 1));
    // A bit set in the own mask has already been passed on to the neighbours, so there is nothing
    // left to do.
    if (m_aOwnerMasks[block][0] & bit)
        return;
    m_aOwnerMasks[block][0] |= bit;
    ForEachBlockAround(block, [&](int around) { m_aOwnerMasks[around][1] |= bit; });
}

void CTilesEx::UnmarkBlockOwner(uint32_t position, int owner)
{
    if (owner <= 0 || owner > 8)
        return;
    const int block = BlockIndex(position);
    const uint32_t territory = TileKind::TERRITORY_BASE << owner;
    for (uint16_t id = m_aBlockLists[block][0]; id; id = m_aTiles[id].m_wNext)
        if (m_aTiles[id].m_uKind & territory)
            return;
    m_aOwnerMasks[block][0] &= uint8_t(~(1 << (owner - 1)));
    // The bit cannot simply be cleared around here, as another block nearby may still hold the
    // owner; each surrounding mask is combined anew.
    ForEachBlockAround(block, [&](int around) { RecomputeOwnersAround(around); });
}
