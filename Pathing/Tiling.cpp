#include "Pathing/Tiling.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/SpiralTable.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/TilingReport.h"
#include "Pathing/WalkingBase.h"

CTiling g_Tiling;

CTiling::CTiling()
{
    m_auLinkPairs.reserve(1 << 16);
    m_awQueue.reserve(TILE_COUNT);
    m_auMark.assign(TILE_COUNT, 0);
}

CTiling::~CTiling() = default;

int CTiling::SRuns::RunsOf(uint16_t tile) const
{
    int n = 0;
    for (int i = 0; i < m_iCount; ++i)
        if (m_awTile[i] == tile)
            ++n;
    return n;
}

int CTiling::GetTileOwner(uint16_t tileId) const
{
    return IsTile(tileId) ? GetOwner(GetTile(tileId).m_uKind) : 0;
}

void CTiling::Done()
{
    if (!m_bInitialised)
        return;
    g_Fogging.Done();
    g_ShipGrid.DoneShipGrid();
    m_pLandMap = nullptr;
    m_pClearanceMap = nullptr;
    ClearWorld();
    m_bInitialised = false;
}

void CTiling::Tick()
{
    if (m_bInitialised)
        CompactLinks(16);
    g_Fogging.Tick();
}

void CTiling::Init(int width, T_GFX_MAP_ELEMENT* render, uint8_t* flags, uint16_t* landMap, uint16_t* clearanceMap,
                   uint8_t* scratch, bool notifyEconomy)
{
    const std::shared_ptr<SSavedState> saved = std::move(m_pPendingState);
    m_pPendingState.reset();
    Done();
    // The block grids and tile tables hold maps up to 1024 cells a side.
    if (width < 16 || width > 1024 || width % 16 || !render || !flags || !landMap || !clearanceMap || !scratch)
        return;
    SetWorld(width, render, flags, scratch);
    m_pLandMap = landMap;
    m_pClearanceMap = clearanceMap;
    m_bNotifyEconomy = notifyEconomy;
    // Marks of an earlier build of the same size are all older than the
    // next generation, so they need not be cleared.
    if (m_auCellMark.size() != size_t(width) * size_t(width))
    {
        m_auCellMark.assign(size_t(width) * size_t(width), 0);
        m_uCellMarkGeneration = 0;
    }

    // Water and the map's outermost ring are blocked.
    for (int y = 0; y < width; ++y)
    {
        uint8_t* flag = flags + CellIndex(0, y);
        const T_GFX_MAP_ELEMENT* ground = render + CellIndex(0, y);
        if (y == 0 || y == width - 1)
        {
            for (int x = 0; x < width; ++x)
                flag[x] |= 0x01;
            continue;
        }
        flag[0] |= 0x01;
        for (int x = 1; x < width - 1; ++x)
            flag[x] |= GroundType::IsWater(ground[x].m_byGroundType) ? 0x01 : 0x00;
        flag[width - 1] |= 0x01;
    }

    g_Fogging.Init(render, scratch, width, flags);
    g_ShipGrid.InitShipGrid(clearanceMap, width, render, flags);

    ResetTiles(EMPTY_LIST);
    for (int& n : m_aiOwnerLandCells)
        n = 0;
    for (uint8_t& n : m_abyBlockNonLand)
        n = 0;
    m_iNonLandCells = 0;

    const int blocks = width / 16;
    for (int by = 0; by < blocks; ++by)
    {
        for (int bx = 0; bx < blocks; ++bx)
        {
            const int nonLand = LabelBlock(bx, by, EMap::LAND);
            m_iNonLandCells += nonLand;
            m_abyBlockNonLand[BlockIndex(bx, by)] = uint8_t(nonLand / 2);
            if (nonLand < 256)
                LabelBlock(bx, by, EMap::CLEARANCE);
        }
    }

    FinishTileBuild();
    // Cells of land tiles per owner: every cell of a tile holds its id right
    // after the build, so these are the tiles' cell counts.
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
        if (IsRealTile(uint32_t(id)) && (m_aTiles[id].m_uKind & TileKind::LAND))
            m_aiOwnerLandCells[GetOwner(m_aTiles[id].m_uKind)] += TileCells(m_aTiles[id].m_uKind);

    BuildLinks();
    BuildSectors(notifyEconomy);
    CountSectorCells(notifyEconomy);
    RebuildBlockOwnerMasks(width);
    RefreshAllBorderFlags();
    m_bInitialised = true;
    // The build has set up the fog and the ship grid from the layers; the
    // tiles, links and sectors then become the saved game's own.
    if (saved && !notifyEconomy)
        ApplyState(*saved);
}

void CTiling::Rebuild()
{
    if (!m_bInitialised)
        return;
    for (int cell = 0; cell < m_iCellCount; ++cell)
        m_pLandMap[cell] = uint16_t(GetCellOwner(cell));
    const int width = m_iWidth;
    T_GFX_MAP_ELEMENT* render = m_pRender;
    uint8_t* flags = m_pFlags;
    uint8_t* scratch = m_pScratch;
    uint16_t* landMap = m_pLandMap;
    uint16_t* clearanceMap = m_pClearanceMap;
    // Clearance tile ids of land cells go; the ship-water words of water
    // cells are rebuilt by the ship grid.
    for (int cell = 0; cell < m_iCellCount; ++cell)
        if (clearanceMap[cell] < ShipWater::WATER)
            clearanceMap[cell] = 0;
    Done();
    Init(width, render, flags, landMap, clearanceMap, scratch, true);
}

void CTiling::BuildLinks()
{
    // Every id from 10 to the highest is a tile right after the build.
    const uint32_t highest = uint32_t(m_iHighestId);
    m_auLinkPairs.clear();
    for (const uint16_t* map : {m_pLandMap, m_pClearanceMap})
        m_LinkScan.CollectPairs(map, m_iWidth, FIRST_TILE, uint16_t(highest), m_auLinkPairs);
    // Pairs by their first tile (a counting sort), each tile's partners
    // then sorted and made unique: the lists hold their links in id order.
    // After the scatter, end[id] is the end of tile id's partners and
    // end[id - 1] their start.
    std::vector<uint32_t>& end = m_auLinkStart;
    end.assign(size_t(highest) + 2, 0);
    for (const uint32_t pair : m_auLinkPairs)
        ++end[(pair >> 16) + 1];
    for (size_t id = 1; id < end.size(); ++id)
        end[id] += end[id - 1];
    m_awLinkPartners.resize(m_auLinkPairs.size());
    for (const uint32_t pair : m_auLinkPairs)
        m_awLinkPartners[end[pair >> 16]++] = uint16_t(pair);

    ResetLinks();
    bool cut = false;
    bool full = false;
    STempList temp;
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
    {
        temp.m_iCount = 0;
        temp.m_wOwner = uint16_t(id);
        uint16_t* first = m_awLinkPartners.data() + end[size_t(id) - 1];
        uint16_t* last = m_awLinkPartners.data() + end[size_t(id)];
        std::sort(first, last);
        last = std::unique(first, last);
        for (const uint16_t* other = first; other != last; ++other)
            cut |= !temp.Add(*other);  // partners are unique: false means full
        m_aTiles[id].m_uLinks = EMPTY_LIST;
        if (temp.m_iCount == 0 || !IsTile(uint32_t(id)))
            continue;
        full |= !AppendLinkList(temp, m_aTiles[id].m_uLinks);
    }
    EndBulkLinks();
    if (full)
        TilingReport("Tiling: Out of links!", 1367);
    if (!cut && !full)
        return;
    // Lists that did not fit or were cut at 255 links leave one-sided
    // entries; drop them so that links stay symmetric.
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
    {
        if (!IsTile(uint32_t(id)))
            continue;
        int i = 0;
        while (i < GetLinkCount(m_aTiles[id].m_uLinks))
        {
            const uint16_t other = GetLink(m_aTiles[id].m_uLinks, i);
            if (AreLinked(other, uint16_t(id)))
                ++i;
            else
                RemoveLink(m_aTiles[id].m_uLinks, other);
        }
    }
}

void CTiling::BuildSectors(bool notifyEconomy)
{
    m_iWalkSectorsInUse = 0;
    m_iWalkCursor = 1;
    for (int i = 0; i < WALK_SECTOR_COUNT; ++i)
    {
        m_abyWalkSectorKind[i] = 0;
        m_auWalkSectorWord[i] = 0;
        m_aiWalkSectorCells[i] = 0;
    }
    for (int i = 0; i < ECO_SECTOR_COUNT; ++i)
    {
        m_aiEcoSectorCells[i] = -1;
        m_awEcoSectorTile[i] = 0;
    }
    m_iEcoScanCursor = FIRST_TILE;
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
        m_aTiles[id].m_uSector = IsTile(uint32_t(id)) ? 0 : 0xFFFFFFFF;

    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
    {
        const STile& tile = m_aTiles[id];
        if (!IsTile(uint32_t(id)) || WalkSector(tile.m_uSector) || (tile.m_uKind & TileKind::COAST))
            continue;
        const uint16_t sector =
            AllocWalkSector((tile.m_uKind & TileKind::CLEARANCE) ? WALK_KIND_CLEARANCE : WALK_KIND_LAND);
        FloodWalkSector(uint16_t(id), 0, sector);
    }

    int nextEco = 1;
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
    {
        const STile& tile = m_aTiles[id];
        const int owner = GetOwner(tile.m_uKind);
        if (!IsTile(uint32_t(id)) || owner == 0 || EcoSector(tile.m_uSector))
            continue;
        const int sector = notifyEconomy ? Service<IEcoSectorListener>().CreateSectorFor(owner) : nextEco++;
        if (sector <= 0 || sector >= ECO_SECTOR_COUNT)
            continue;
        m_aiEcoSectorCells[sector] = 0;
        m_awEcoSectorTile[sector] = uint16_t(id);
        FloodEcoSector(uint16_t(id), 0, uint16_t(sector), false);
    }
}

void CTiling::CountSectorCells(bool notifyEconomy)
{
    for (int& cells : m_aiWalkSectorCells)
        cells = 0;
    for (int& cells : m_aiEcoSectorCells)
        if (cells > 0)
            cells = 0;
    // Right after the build every cell of a tile holds its id, and only
    // there: land tiles in the land map, clearance tiles in the clearance
    // map. So a sector's cells are the cell counts of its tiles; as in the
    // land map alone, clearance tiles count for walkable sectors only.
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
    {
        if (!IsRealTile(uint32_t(id)))
            continue;
        const STile& tile = m_aTiles[id];
        const int cells = TileCells(tile.m_uKind);
        if (const uint16_t walk = WalkSector(tile.m_uSector))
            m_aiWalkSectorCells[walk] += cells;
        const uint16_t eco = EcoSector(tile.m_uSector);
        if (eco && !(tile.m_uKind & TileKind::CLEARANCE))
            m_aiEcoSectorCells[eco] += cells;
    }
    if (!notifyEconomy)
        return;
    // The economy hears of every cell of an economy sector, in cell order.
    // Neighbouring cells mostly hold the same entry, so the sector of the
    // last entry is kept.
    uint16_t lastEntry = m_pLandMap[0];
    uint16_t lastEco = 0;
    for (int cell = 0; cell < m_iCellCount; ++cell)
    {
        if (cell == 0 || m_pLandMap[cell] != lastEntry)
        {
            lastEntry = m_pLandMap[cell];
            const uint16_t id = RealTileAt(m_pLandMap, cell);
            lastEco = id ? EcoSector(m_aTiles[id].m_uSector) : 0;
        }
        if (lastEco)
            Service<IEcoSectorListener>().OnCellSectorChanged(cell, 0, lastEco);
    }
}

void CTiling::UpdateBorderFlag(int x, int y)
{
    const int cell = CellIndex(x, y);
    bool border = false;
    if (x > 0 && y > 0 && x < m_iWidth - 1 && y < m_iWidth - 1)
    {
        const int owner = GetCellOwner(cell);
        if (owner != 0)
        {
            for (int d = 0; d < 6 && !border; ++d)
            {
                const int n = cell + m_aiNeighbour[d];
                border = GetCellOwner(n) != owner && m_pRender[n].m_byGroundType > GroundType::LAST_WATER;
            }
        }
    }
    if (border)
        m_pRender[cell].m_byGfxInfo |= 0x80;
    else
        m_pRender[cell].m_byGfxInfo &= 0x7F;
}

void CTiling::UpdateBorderFlags(int x, int y)
{
    if (IsInside(x, y))
        UpdateBorderFlag(x, y);
    for (int d = 0; d < 6; ++d)
        if (IsInside(x + DX[d], y + DY[d]))
            UpdateBorderFlag(x + DX[d], y + DY[d]);
}

void CTiling::RefreshAllBorderFlags()
{
    const int blocks = m_iWidth / 16;
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx)
            if (GetBlockOwners(BlockIndex(bx, by)))
                for (int y = by * 16; y < by * 16 + 16; ++y)
                    for (int x = bx * 16; x < bx * 16 + 16; ++x)
                        UpdateBorderFlag(x, y);
}

std::unique_ptr<CWalking> CTiling::LoadWalking(std::istream& stream) { return ::LoadWalking(stream); }
