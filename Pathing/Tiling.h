#pragma once
// The tiling: the map's cells grouped into tiles, neighbouring tiles linked,
// and two kinds of connected regions numbered over them: walkable sectors
// (tiles of one kind that reach each other) and economy sectors (touching
// tiles of one owner). Built in full at game start, then kept exact cell by
// cell; economy-sector changes go to the economy-sector manager.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "WorldCore/ITiling.h"
#include "Pathing/TilesAndLinks.h"
#include "Pathing/TilingLinkScan.h"
#include "Pathing/TilingWorld.h"

class CTiling : public ITiling, public CTilingWorld, public CTilesAndLinks
{
public:
    static constexpr int WALK_SECTOR_COUNT = 32768;
    static constexpr int ECO_SECTOR_COUNT = 16384;
    static constexpr uint8_t WALK_KIND_LAND = 3;
    static constexpr uint8_t WALK_KIND_CLEARANCE = 9;

    CTiling();
    ~CTiling() override;

    void Init(int width, T_GFX_MAP_ELEMENT* render, uint8_t* flags, uint16_t* landMap, uint16_t* clearanceMap,
              uint8_t* scratch, bool notifyEconomy) override;
    void Done() override;
    void Tick() override;
    void BlockCell(int x, int y) override;
    void BlockWaterCell(int x, int y) override;
    void UnblockCell(int x, int y) override;
    void UnblockWaterCell(int x, int y) override;
    void SetCellOwner(int x, int y, int owner) override;
    bool AreBlocksLandLinked(int bx, int by, int bx2, int by2) const override;
    int GetWalkSectorSize(int id) const override;
    int GetEcoSectorSize(int id) const override;
    uint32_t GetEcoSectorPosition(int id) override;
    int GetCellCount() const override { return m_iCellCount > 0 ? m_iCellCount : 1; }
    int GetLandCellCount() const override { return m_iCellCount - m_iNonLandCells; }
    int GetNonLandCellCount() const override { return m_iNonLandCells; }
    int GetOwnerLandCells(int owner) const override;
    bool IsFootprintFree(int x, int y, int rows, const uint32_t* patterns, uint8_t flagMask) const override;
    void Rebuild() override;
    int GetTileOwner(uint16_t tileId) const override;
    bool IsBuilt() const override { return m_bInitialised; }
    int GetCellWalkSector(int cell) const override { return GetWalkSector(cell); }
    int GetCellClearanceSector(int cell) const override { return GetClearanceSector(cell); }
    // Every walker kind of path finding.
    std::unique_ptr<CWalking> LoadWalking(std::istream& stream) override;

    bool IsInitialised() const { return m_bInitialised; }
    // The cell queries sit on every walker's and searcher's path: inline.
    int GetCellOwner(int cell) const
    {
        const uint16_t id = m_pLandMap[cell];
        return IsTile(id) ? GetOwner(m_aTiles[id].m_uKind) : 0;
    }
    uint16_t GetLandTile(int cell) const { return m_pLandMap[cell]; }
    uint16_t GetClearanceTile(int cell) const { return m_pClearanceMap[cell]; }
    uint16_t GetWalkSector(int cell) const
    {
        const uint16_t id = RealTileAt(m_pLandMap, cell);
        return id ? WalkSector(m_aTiles[id].m_uSector) : 0;
    }
    uint16_t GetEcoSector(int cell) const
    {
        const uint16_t id = RealTileAt(m_pLandMap, cell);
        return id ? EcoSector(m_aTiles[id].m_uSector) : 0;
    }
    uint16_t GetClearanceSector(int cell) const
    {
        const uint16_t id = RealTileAt(m_pClearanceMap, cell);
        return id ? WalkSector(m_aTiles[id].m_uSector) : 0;
    }
    int GetWalkSectorsInUse() const { return m_iWalkSectorsInUse; }
    void UpdateBorderFlag(int x, int y);
    void UpdateBorderFlags(int x, int y);

    // A build from the layers numbers tiles and sectors in build order, a
    // running game in the order of its history. A saved game therefore keeps
    // the tiling as it stands: the maps' tile ids, every tile, the free-id
    // orders, the links as laid out, and both sector tables. The stored form
    // is read, and checked in itself, before the saved game's layers: the
    // next build from loaded layers (no economy told) then takes it in place
    // of its own numbering, before the sectors and everything standing on
    // them ask for ids. Any other build drops it. Damage throws the
    // invalid-map exception and leaves nothing pending.
    void StoreState(std::vector<uint8_t>& out) const;
    void ReadPendingState(const uint8_t* bytes, size_t count);
    void DropPendingState() { m_pPendingState.reset(); }
    bool HasPendingState() const { return m_pPendingState != nullptr; }
    // Real tile id of a map entry, 0 for none (owner numbers, ship words).
    uint16_t RealTileAt(const uint16_t* map, int cell) const
    {
        const uint16_t id = map[cell];
        return IsRealTile(id) ? id : 0;
    }

private:
    enum class EMap { LAND, CLEARANCE };
    struct SSavedState;
    void ApplyState(const SSavedState& state);
    std::shared_ptr<SSavedState> m_pPendingState;

    // Distinct tiles around a cell in direction order, first and last run
    // joined when they are the same tile.
    struct SRuns
    {
        int m_iCount = 0;
        uint16_t m_awTile[6] = {};
        int m_aiDirection[6] = {};
        int RunsOf(uint16_t tile) const;
    };

    // Full build.
    uint32_t LandClass(int cell, int owner) const { return LandClassAt(cell % m_iWidth, cell / m_iWidth, owner); }
    uint32_t ClearanceClass(int cell) const { return ClearanceClassAt(cell % m_iWidth, cell / m_iWidth); }
    uint32_t LandClassAt(int x, int y, int owner) const;
    uint32_t ClearanceClassAt(int x, int y) const;
    // Clearance class words of a block's 256 cells, from row masks of the
    // blocked cells around it.
    void BlockClearanceClasses(int bx, int by, uint32_t (&cls)[256]) const;
    // One block of the full build, phase by phase: class words of its
    // cells (returns the cells that are not land), groups of equal class,
    // the groups' tile ids written to the map, the tiles made.
    struct SBlockGroups;
    int LabelBlock(int bx, int by, EMap which);
    int ClassifyBlock(int bx, int by, EMap which, uint32_t (&cls)[256]) const;
    static void GroupBlock(const uint32_t (&cls)[256], SBlockGroups& groups);
    void WriteBlockTileIds(int bx, int by, EMap which, const SBlockGroups& groups, uint16_t first);
    void CreateBlockTiles(int bx, int by, const uint32_t (&cls)[256], const SBlockGroups& groups, uint16_t first);
    void BuildLinks();
    void BuildSectors(bool notifyEconomy);
    void CountSectorCells(bool notifyEconomy);
    void RefreshAllBorderFlags();

    // Sectors.
    uint16_t AllocWalkSector(uint8_t kind);
    void FreeWalkSector(uint16_t id);
    template <typename Joins, typename Take> void FloodLinks(uint16_t start, Joins&& joins, Take&& take);
    void FloodWalkSector(uint16_t start, uint16_t oldSector, uint16_t newSector);
    void FloodEcoSector(uint16_t start, uint16_t oldSector, uint16_t newSector, bool report);
    int MeasureEcoPart(uint16_t start, uint16_t sector);
    void MarkWalkPart(uint16_t start, uint16_t sector);
    uint32_t NextMarkGeneration();
    bool TileTouches(EMap which, uint16_t tile, uint16_t other) const;
    void MergeEcoSectors(uint16_t first, uint16_t second);
    void MergeWalkSectors(uint16_t keep, uint16_t other);
    void SetWalkSectorOfTile(uint16_t tile, uint16_t sector);
    void SetEcoSectorOfTile(uint16_t tile, uint16_t sector, bool report);
    uint16_t NewEcoSector(int owner, bool notifyEconomy);

    // Cell updates.
    uint16_t* MapOf(EMap which) const { return which == EMap::LAND ? m_pLandMap : m_pClearanceMap; }
    SRuns GatherRuns(EMap which, int cell) const;
    // A cell leaves its tile: the counts, then the tile's position or the
    // emptied tile itself, then links and tiles that the gap separates.
    void RemoveCell(EMap which, int cell, int owner);
    void TakeCellFromTile(EMap which, int cell, int owner, uint16_t tile);
    void MoveTilePositionOffCell(uint16_t tile, int cell, const SRuns& runs);
    void DeleteEmptiedTile(uint16_t tile, const SRuns& runs);
    void UnlinkSeparatedNeighbours(EMap which, uint16_t tile, const SRuns& runs);
    // Returns the affected count with the new parts' tiles appended.
    int SplitFallenApartTile(EMap which, int cell, uint16_t tile, const SRuns& runs, uint16_t (&affected)[12],
                             int affectedCount);
    // A cell joins a neighbouring tile of its type, or becomes a new tile
    // that takes the sectors of its neighbours.
    void AddCell(EMap which, int cell, uint32_t kind);
    void CreateCellTile(EMap which, int cell, uint32_t kind, const SRuns& runs);
    void JoinWalkSectorOfNeighbours(uint16_t tile, uint32_t kind, const SRuns& runs);
    void JoinEcoSectorOfNeighbours(uint16_t tile, int owner, const SRuns& runs);
    void JoinCellToTile(EMap which, int cell, uint32_t kind, uint16_t tile, const SRuns& runs);
    void LinkNewNeighbours(uint16_t tile, const SRuns& runs);
    void RebuildTileLinks(EMap which, uint16_t tile);
    int RelabelFrom(EMap which, int startCell, uint16_t fromTile, uint16_t toTile);
    void SplitWalkSectors(const uint16_t* tiles, int count);
    void SplitEcoSector(const uint16_t* tiles, int count, uint16_t sector, int owner);
    void MergeTileInto(EMap which, uint16_t keep, uint16_t other);
    void RemoveClearanceAround(int x, int y);
    void AddClearanceAround(int x, int y);
    bool HasBlockedWithin2(int x, int y) const;
    void ClaimEnclosedBlockedLand(int x, int y, int owner);
    void NotifyFogOwner(int x, int y, int owner);
    template <typename F> void ForEachCellOfTile(EMap which, uint16_t tile, F&& f) const;

    bool m_bInitialised = false;
    bool m_bNotifyEconomy = false;
    int m_iNonLandCells = 0;
    int m_aiOwnerLandCells[9] = {};
    uint16_t* m_pLandMap = nullptr;
    uint16_t* m_pClearanceMap = nullptr;

    // Walkable-sector allocator: kind byte per id (0 free), id 0 reserved.
    int m_iWalkSectorsInUse = 0;
    uint8_t m_abyWalkSectorKind[WALK_SECTOR_COUNT] = {};
    uint32_t m_auWalkSectorWord[WALK_SECTOR_COUNT] = {};
    int m_iWalkCursor = 1;
    int m_aiWalkSectorCells[WALK_SECTOR_COUNT] = {};
    int m_aiEcoSectorCells[ECO_SECTOR_COUNT] = {};  // -1: id not in use
    uint16_t m_awEcoSectorTile[ECO_SECTOR_COUNT] = {};
    int m_iEcoScanCursor = 10;
    uint8_t m_abyBlockNonLand[CTilesEx::BLOCK_COLUMNS * CTilesEx::BLOCK_ROWS] = {};

    // Work buffers kept between calls so that no build allocates per tile.
    CTilingLinkScan m_LinkScan;
    std::vector<uint32_t> m_auLinkPairs;
    std::vector<uint32_t> m_auLinkStart;     // where each tile's partners lie in the full build
    std::vector<uint16_t> m_awLinkPartners;  // partners of the full build, by tile
    std::vector<uint16_t> m_awQueue;
    std::vector<uint32_t> m_auMark;  // visited marks by generation
    uint32_t m_uMarkGeneration = 0;
    std::vector<uint32_t> m_auCellMark;  // per cell, for floods over blocked land
    uint32_t m_uCellMarkGeneration = 0;
};

extern CTiling g_Tiling;

template <typename F>
void CTiling::ForEachCellOfTile(EMap which, uint16_t tile, F&& f) const
{
    // A tile never leaves the block of its representative cell.
    const uint16_t* map = MapOf(which);
    const uint32_t pos = m_aTiles[tile].m_uPosition;
    const int ox = MapPosX(pos) & ~15;
    const int oy = MapPosY(pos) & ~15;
    for (int y = oy; y < oy + 16; ++y)
        for (int x = ox; x < ox + 16; ++x)
            if (map[CellIndex(x, y)] == tile)
                f(CellIndex(x, y));
}
