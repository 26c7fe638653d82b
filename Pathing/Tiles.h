#pragma once
// The fixed table of tile records with its free list (CTiles) and the
// per-block tile lists and owner masks over it (CTilesEx).

#include <cstdint>

// One tile: a connected group of at most 256 cells of one kind in a block.
struct STile
{
    uint32_t m_uKind;      // owner, territory bit, cell count, parity, kind bits
    uint32_t m_uSector;    // walkable sector | economy sector << 16; free: previous free id
    uint32_t m_uPosition;  // packed representative cell; free: next free id
    uint16_t m_wPrev;      // block list
    uint16_t m_wNext;
    uint32_t m_uLinks;     // word index of the link list
};

namespace TileKind
{
constexpr uint32_t OWNER_MASK = 0x0000000F;
constexpr uint32_t TERRITORY_BASE = 0x10;
constexpr int COUNT_SHIFT = 13;
constexpr uint32_t COUNT_MASK = 0x1FF << COUNT_SHIFT;
constexpr uint32_t TYPE_MASK = 0xFFC01FFF;  // everything but the cell count
constexpr uint32_t COLUMN_PARITY = 1u << 22;
constexpr uint32_t ROW_PARITY = 1u << 23;
constexpr uint32_t COAST = 1u << 26;
constexpr uint32_t CLEARANCE = 1u << 27;
constexpr uint32_t LAND = 1u << 28;
constexpr uint32_t WATER = 1u << 29;
constexpr uint32_t SLOW = 1u << 30;
constexpr uint32_t WALK_KINDS = COAST | CLEARANCE | LAND | WATER;
constexpr uint32_t FREE = 0xFFFFFFFF;
constexpr uint32_t TAIL = 0xFFFFFFFE;
constexpr uint32_t HEAD = 0xFFFFFFFD;
constexpr int MAX_CELLS = 256;
}  // namespace TileKind

class CTiles
{
public:
    static constexpr int TILE_COUNT = 32768;
    static constexpr uint16_t FIRST_TILE = 10;
    static constexpr uint16_t LAST_TILE = 32766;
    static constexpr uint16_t FREE_HEAD = 9;
    static constexpr uint16_t FREE_TAIL = 32767;
    static constexpr int MAX_TILES = LAST_TILE - FIRST_TILE + 1;  // 32,757

    CTiles() = default;
    virtual ~CTiles() = default;

    void ResetTiles(uint32_t emptyLinks);
    uint16_t PushTileUndef();
    uint16_t ReserveTiles(int n);
    void RebuildFreeList();

    static bool IsRealId(uint32_t id) { return id >= FIRST_TILE && id <= LAST_TILE; }
    bool IsTile(uint32_t id) const { return id < TILE_COUNT && m_aTiles[id].m_uKind < TileKind::HEAD; }
    bool IsRealTile(uint32_t id) const { return IsRealId(id) && m_aTiles[id].m_uKind < TileKind::HEAD; }
    const STile& GetTile(uint32_t id) const { return m_aTiles[id]; }
    STile& GetTile(uint32_t id) { return m_aTiles[id]; }
    int GetTilesInUse() const { return m_iTilesInUse; }
    int GetHighestId() const { return m_iHighestId; }
    bool NeedsRebuild() const { return m_bRebuild; }

    static int TileCells(uint32_t kind) { return int((kind & TileKind::COUNT_MASK) >> TileKind::COUNT_SHIFT); }
    static uint32_t WithCellCount(uint32_t kind, int count);
    static bool SameType(uint32_t a, uint32_t b) { return (a & TileKind::TYPE_MASK) == (b & TileKind::TYPE_MASK); }
    static int GetOwner(uint32_t kind) { return int(kind & TileKind::OWNER_MASK); }
    static uint16_t WalkSector(uint32_t sector) { return uint16_t(sector); }
    static uint16_t EcoSector(uint32_t sector) { return uint16_t(sector >> 16); }

protected:
    // Takes the head of the free list without the block bookkeeping.
    uint16_t TakeFreeHead();
    void PutFreeHead(uint16_t id);
    void LowerHighestId();

    STile m_aTiles[TILE_COUNT] = {};
    int m_iTilesInUse = 0;
    int m_iHighestId = FREE_HEAD;
    bool m_bRebuild = false;
};

class CTilesEx : public CTiles
{
public:
    static constexpr int BLOCK_COLUMNS = 64;
    static constexpr int BLOCK_ROWS = 66;  // one margin row above and below

    static int BlockIndex(uint32_t position)
    {
        return int(((position >> 20) + 1) * BLOCK_COLUMNS + ((position >> 4) & 0xFFF));
    }
    static int BlockIndex(int bx, int by) { return (by + 1) * BLOCK_COLUMNS + bx; }

    uint16_t CreateTile(uint32_t kind, uint32_t position);
    uint16_t CloneTile(uint16_t source);
    void FreeTile(uint16_t id);
    void FinishTileBuild();
    void RebuildBlockLists();
    void RebuildBlockOwnerMasks(int width);
    void MarkBlockOwner(uint32_t position, int owner);
    void UnmarkBlockOwner(uint32_t position, int owner);

    uint16_t GetBlockFirstTile(int block) const { return m_aBlockLists[block][0]; }
    uint8_t GetBlockOwners(int block) const { return m_aOwnerMasks[block][0]; }
    uint8_t GetBlockOwnersAround(int block) const { return m_aOwnerMasks[block][1]; }

protected:
    // The block and its eight neighbours, columns clipped to the grid.
    template <typename F>
    static void ForEachBlockAround(int block, F&& f)
    {
        const int bx = block % BLOCK_COLUMNS;
        const int by = block / BLOCK_COLUMNS;
        for (int row = by - 1; row <= by + 1; ++row)
            for (int col = bx - 1; col <= bx + 1; ++col)
                if (row >= 0 && row < BLOCK_ROWS && col >= 0 && col < BLOCK_COLUMNS)
                    f(row * BLOCK_COLUMNS + col);
    }
    void InsertIntoBlock(uint16_t id);
    void RemoveFromBlock(uint16_t id);
    void RecomputeOwnersAround(int block);

    uint16_t m_aBlockLists[BLOCK_COLUMNS * BLOCK_ROWS][2] = {};  // first, last
    uint8_t m_aOwnerMasks[BLOCK_COLUMNS * BLOCK_ROWS][2] = {};
};
