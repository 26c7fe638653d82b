/*
 * Condenses the world's cells into one record per block and answers questions about a block mostly
 * from that record. CInit builds own amounts, ground flags and terrain counts first and the area
 * sums from them; afterwards ScanStep walks the blocks, while OnResourceChange and OnGroundChange
 * update single ones. Marks per block tie these together: a change to a block's amounts or flags
 * marks the areas around it stale, and RefreshBlock later sums them again. StoreState and
 * LoadState carry the records and the scan position, and LoadState needs a map that CInit has
 * built.
 */
#include "AI/AIResourceMap.h"

#include <algorithm>
#include <cstdlib>

#include "BaseLib/ConfigManager.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "libs/support/Tallowkit.h"

CAIResourceMap g_cAIResourceMap;

namespace
{
constexpr int BLOCK_CELLS = 16;
constexpr uint8_t UNBLOCKED_MASK = CellFlag::BLOCKED | CellFlag::BUILDING | CellFlag::DECO_RING;  // 0x49
constexpr int NO_CLASS = 7;
constexpr int FLAT_GRASS = 5;
constexpr int STEEP_GRASS = 6;
constexpr int MAX_FLAT_STEEPNESS = 7;

int GroundKind(int cell) { return g_WorldManager.GetGroundType(cell) >> 4; }

int HeightAt(int x, int y) { return g_WorldManager.GetRenderLayer()->At(x, y).m_byHeight; }
}  // namespace

void CAIResourceMap::ReadTreeThresholds(IConfigManager& config)
{
    SetTreeThresholds(config.PeekInt("ANIMAL_DATA", "PLAIN_TREES", 1), config.PeekInt("ANIMAL_DATA", "LIGHT_TREES", 6),
                      config.PeekInt("ANIMAL_DATA", "DEEP_TREES", 15));
}

// TestBlock compares against these bounds at each call, so new ones take effect without a rebuild.
// The four tree tests split the amounts without gap or overlap only while the bounds rise from
// plain to deep.
void CAIResourceMap::SetTreeThresholds(int plainTrees, int lightTrees, int deepTrees)
{
    m_iPlainTrees = plainTrees;
    m_iLightTrees = lightTrees;
    m_iDeepTrees = deepTrees;
}

// Darkness wins over the ground: a dark cell is class 0 whatever its kind. The kind is the ground
// type without its low four bits, so type 0x12 is kind 1 and class 1. Classes 5 and 6 do not come
// from here; ComputeTerrainCounts adds them for class 1 cells.
int CAIResourceMap::TerrainClassOf(int cell)
{
    if (g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND))
        return 0;
    switch (GroundKind(cell))
    {
    case 1:
        return 1;
    case 2:
        return 4;
    case 4:
        return 2;
    case 9:
        return 3;
    default:
        return NO_CLASS;
    }
}

// The largest height difference over the three pairs. Heights of 10 on the left and 18 on the
// right give at least 8, one above MAX_FLAT_STEEPNESS and so steep. In a corner of the map each
// pair has a cell outside, and the result is 0.
int CAIResourceMap::SteepnessOf(int x, int y)
{
    // Opposite neighbours: left and right, upper and lower, upper-left and
    // lower-right. A pair with a cell outside the map is not read.
    static constexpr int PAIRS[3][4] = {{-1, 0, 1, 0}, {0, -1, 0, 1}, {-1, -1, 1, 1}};
    int steepness = 0;
    for (const auto& p : PAIRS)
    {
        const int ax = x + p[0], ay = y + p[1], bx = x + p[2], by = y + p[3];
        if (!g_WorldManager.IsInside(ax, ay) || !g_WorldManager.IsInside(bx, by))
            continue;
        steepness = std::max(steepness, std::abs(HeightAt(ax, ay) - HeightAt(bx, by)));
    }
    return steepness;
}

void CAIResourceMap::ComputeOwnAmounts(int bx, int by)
{
    // Remembers the write count this recount answers to, so RefreshBlock can skip the block until
    // the count moves or an event patches it.
    m_auCountedWrites[Slot(bx, by)] = g_WorldManager.GetResourceWrites(bx, by);
    m_abOwnPatched[Slot(bx, by)] = false;
    std::array<uint16_t, RESOURCE_KINDS> amounts{};
    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
    {
        const int row = g_WorldManager.GetCellIndex(bx * 16, by * 16 + dy);
        for (int dx = 0; dx < BLOCK_CELLS; ++dx)
        {
            const uint8_t value = g_WorldManager.GetResource(row + dx);
            // Bits 4 to 6 are the kind and the low four the amount: 0x73 adds 3 to kind 7. A full
            // block gives at most 256 * 15 = 3840, well inside 16 bits.
            amounts[value >> 4 & 7] = uint16_t(amounts[value >> 4 & 7] + (value & 15));
        }
    }
    SBlock& block = Record(bx, by);
    if (amounts != block.m_awOwnAmount)
    {
        block.m_awOwnAmount = amounts;
        MarkAreasStale(bx, by);
    }
}

void CAIResourceMap::MarkAreasStale(int bx, int by)
{
    for (int ny = by - 1; ny <= by + 1; ++ny)
        for (int nx = bx - 1; nx <= bx + 1; ++nx)
            if (IsBlockInside(nx, ny))
                m_abAreaStale[Slot(nx, ny)] = true;
}

void CAIResourceMap::ComputeGroundFlags(int bx, int by)
{
    static constexpr uint8_t KIND_FLAGS[16] = {0, 0, 0, 0, GROUND_KIND_4, GROUND_KIND_5, GROUND_KIND_6,
                                               GROUND_KIND_7, GROUND_KIND_8, 0, 0, 0, 0, 0, 0, 0};
    uint8_t flags = 0;
    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
        for (int dx = 0; dx < BLOCK_CELLS; ++dx)
        {
            const int kind = GroundKind(g_WorldManager.GetCellIndex(bx * 16 + dx, by * 16 + dy));
            // Water and other ground set separate bits, so a block holding both kinds carries
            // both. CInit relies on this to tell a block of water alone.
            flags |= kind == 0 ? GROUND_WATER : GROUND_NOT_WATER;
            flags |= KIND_FLAGS[kind];
        }
    if (flags != Record(bx, by).m_byGroundFlags)
    {
        Record(bx, by).m_byGroundFlags = flags;
        MarkAreasStale(bx, by);
    }
}

void CAIResourceMap::ComputeTerrainCounts(int bx, int by)
{
    int counts[TERRAIN_CLASSES] = {};
    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
        for (int dx = 0; dx < BLOCK_CELLS; ++dx)
        {
            const int x = bx * 16 + dx, y = by * 16 + dy;
            const int cell = g_WorldManager.GetCellIndex(x, y);
            if (g_WorldManager.GetFlags(cell) & UNBLOCKED_MASK)
                continue;
            const int terrain = TerrainClassOf(cell);
            if (terrain == NO_CLASS)
                continue;
            ++counts[terrain];
            // A class 1 cell is counted twice, once as itself and once as flat or steep, so before
            // the cap classes 5 and 6 add up to class 1.
            if (terrain == 1)
                ++counts[SteepnessOf(x, y) <= MAX_FLAT_STEEPNESS ? FLAT_GRASS : STEEP_GRASS];
        }
    SBlock& block = Record(bx, by);
    // A block has 256 cells, one more than a byte can count; without the cap a block of a single
    // class would be stored as 0.
    for (int i = 0; i < TERRAIN_CLASSES; ++i)
        block.m_abyTerrainCount[size_t(i)] = uint8_t(std::min(counts[i], 255));
}

void CAIResourceMap::ComputeArea(int bx, int by)
{
    m_abAreaStale[Slot(bx, by)] = false;
    std::array<uint32_t, RESOURCE_KINDS> sums{};
    uint8_t flags = 0;
    for (int ny = by - 1; ny <= by + 1; ++ny)
        for (int nx = bx - 1; nx <= bx + 1; ++nx)
        {
            // Only the columns need a test: the array has a spare row above and below, so ny of -1
            // or 64 still lands inside it.
            if (nx < 0 || nx >= BLOCK_SIDE)
                continue;
            const SBlock& other = GetRecord(nx, ny);
            for (int k = 0; k < RESOURCE_KINDS; ++k)
                sums[size_t(k)] += other.m_awOwnAmount[size_t(k)];
            flags |= other.m_byGroundFlags;
        }
    SBlock& block = Record(bx, by);
    // Nine freshly counted blocks of at most 3840 make 34560, so the cast loses nothing.
    for (int k = 0; k < RESOURCE_KINDS; ++k)
        block.m_awAreaAmount[size_t(k)] = uint16_t(sums[size_t(k)]);
    block.m_byAreaGroundFlags = flags;
}

void CAIResourceMap::CInit()
{
    m_bRunning = false;
    const int width = g_WorldManager.GetWidth();
    const int height = g_WorldManager.GetHeight();
    m_iBlocksPerSide = width / BLOCK_CELLS;
    for (auto& row : m_aBlocks)
        row.fill(SBlock{});
    // The areas next to the map's blocks read them but are summed first by
    // the scan.
    m_abAreaStale.fill(true);
    m_abOwnPatched.fill(true);
    // Rounded up so that a pass ends within SCAN_TICKS ticks: 64 blocks a side give (4096 + 47) /
    // 48 = 86 per step, and 48 steps then cover 4128, enough for all 4096.
    m_iBlocksPerStep = (m_iBlocksPerSide * m_iBlocksPerSide + SCAN_TICKS - 1) / SCAN_TICKS;
    m_iScanColumn = 0;
    m_iScanRow = 0;
    if (width != height || width > CWorldManager::MAX_MAP_SIZE || width % BLOCK_CELLS != 0 ||
        !g_WorldManager.HasLayers())
    {
        TallowkitDbgReport(TALLOWKIT_REPORT_WARNING, __FILE__, __LINE__, "CInit(): Invalid map width or height!");
        return;
    }
    for (int by = 0; by < m_iBlocksPerSide; ++by)
        for (int bx = 0; bx < m_iBlocksPerSide; ++bx)
        {
            ComputeOwnAmounts(bx, by);
            ComputeGroundFlags(bx, by);
            if (Record(bx, by).m_byGroundFlags & GROUND_NOT_WATER)
                ComputeTerrainCounts(bx, by);
        }
    // A second pass is needed because an area reads the own amounts and flags of blocks to its
    // east and south, which the first pass fills later.
    for (int by = 0; by < m_iBlocksPerSide; ++by)
        for (int bx = 0; bx < m_iBlocksPerSide; ++bx)
            ComputeArea(bx, by);
    m_bRunning = true;
}

namespace
{
// Low byte first whatever the machine's byte order, as Get16 expects: 0x0140 is stored as 40 01.
void Put16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

uint32_t Get16(std::span<const uint8_t> bytes, size_t& at)
{
    const uint32_t value = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
    at += 2;
    return value;
}

// The map's blocks and the column east of them, whose area the scan sums
// too; the rows above and below are kept as well.
int StoredColumns(int side) { return side < CAIResourceMap::BLOCK_SIDE ? side + 1 : side; }

// A block's fields in their stored order.
constexpr size_t BLOCK_BYTES =
    2 * CAIResourceMap::RESOURCE_KINDS * 2 + CAIResourceMap::TERRAIN_CLASSES + 2;
}  // namespace

void CAIResourceMap::StoreState(std::vector<uint8_t>& bytes) const
{
    bytes.clear();
    if (!m_bRunning)
        return;
    Put16(bytes, uint32_t(m_iBlocksPerSide));
    Put16(bytes, uint32_t(m_iScanColumn));
    Put16(bytes, uint32_t(m_iScanRow));
    // Array row 0 is block row -1, so side + 2 rows take in the one above the map and the one
    // below. LoadState walks the same order field by field; a change here has to be made there and
    // in BLOCK_BYTES too.
    for (int row = 0; row < m_iBlocksPerSide + 2; ++row)
        for (int bx = 0; bx < StoredColumns(m_iBlocksPerSide); ++bx)
        {
            const SBlock& block = m_aBlocks[size_t(row)][size_t(bx)];
            for (const uint16_t amount : block.m_awOwnAmount)
                Put16(bytes, amount);
            for (const uint16_t amount : block.m_awAreaAmount)
                Put16(bytes, amount);
            bytes.insert(bytes.end(), block.m_abyTerrainCount.begin(), block.m_abyTerrainCount.end());
            bytes.push_back(block.m_byGroundFlags);
            bytes.push_back(block.m_byAreaGroundFlags);
        }
}

bool CAIResourceMap::FitsState(std::span<const uint8_t> bytes, int mapWidth)
{
    if (bytes.size() < 6 || mapWidth <= 0 || mapWidth % BLOCK_CELLS != 0 || mapWidth / BLOCK_CELLS > BLOCK_SIDE)
        return false;
    size_t at = 0;
    const int side = int(Get16(bytes, at));
    const int column = int(Get16(bytes, at));
    const int row = int(Get16(bytes, at));
    // The size must match exactly. BLOCK_BYTES is 2 * 8 * 2 + 7 + 2 = 41, so a map 128 cells wide,
    // with 8 blocks a side, needs 6 + 10 * 9 * 41 = 3696 bytes.
    return side == mapWidth / BLOCK_CELLS && column < side && row < side &&
           bytes.size() == 6 + size_t(side + 2) * size_t(StoredColumns(side)) * BLOCK_BYTES;
}

bool CAIResourceMap::LoadState(std::span<const uint8_t> bytes)
{
    // Everything is tested before the first write, so a refusal leaves the records as they were
    // and the reads below need no length checks.
    if (!m_bRunning || !FitsState(bytes, m_iBlocksPerSide * BLOCK_CELLS))
        return false;
    size_t at = 0;
    const int side = int(Get16(bytes, at));
    const int column = int(Get16(bytes, at));
    const int row = int(Get16(bytes, at));
    for (int r = 0; r < side + 2; ++r)
        for (int bx = 0; bx < StoredColumns(side); ++bx)
        {
            SBlock& block = m_aBlocks[size_t(r)][size_t(bx)];
            for (uint16_t& amount : block.m_awOwnAmount)
                amount = uint16_t(Get16(bytes, at));
            for (uint16_t& amount : block.m_awAreaAmount)
                amount = uint16_t(Get16(bytes, at));
            for (uint8_t& count : block.m_abyTerrainCount)
                count = bytes[at++];
            block.m_byGroundFlags = bytes[at++];
            block.m_byAreaGroundFlags = bytes[at++];
        }
    m_iScanColumn = column;
    m_iScanRow = row;
    // What the stored game had counted since is not known here: the next
    // visit of every block counts and sums it again.
    m_abOwnPatched.fill(true);
    m_abAreaStale.fill(true);
    return true;
}

void CAIResourceMap::Release()
{
    // From here on ScanStep does nothing and StoreState gives no bytes, while resource and ground
    // changes still update the records.
    m_bRunning = false;
}

void CAIResourceMap::RefreshBlock(int bx, int by)
{
    if (!IsBlockInside(bx, by) || bx >= m_iBlocksPerSide || by >= m_iBlocksPerSide)
        return;
    if (m_bPlainScan || m_abOwnPatched[Slot(bx, by)] ||
        m_auCountedWrites[Slot(bx, by)] != g_WorldManager.GetResourceWrites(bx, by))
        ComputeOwnAmounts(bx, by);
    // The own amounts come first because a changed count marks the areas this loop then sums. The
    // loop is bounded by the array, not by the map's side, so it also sums areas one block past
    // the east and south edges.
    for (int nx = bx - 1; nx <= bx + 1; ++nx)
        for (int ny = by - 1; ny <= by + 1; ++ny)
            if (IsBlockInside(nx, ny) && (m_bPlainScan || m_abAreaStale[Slot(nx, ny)]))
                ComputeArea(nx, ny);
}

void CAIResourceMap::ScanStep()
{
    if (!m_bRunning)
        return;
    for (int i = 0; i < m_iBlocksPerStep; ++i)
    {
        RefreshBlock(m_iScanColumn, m_iScanRow);
        if (++m_iScanColumn >= m_iBlocksPerSide)
        {
            m_iScanColumn = 0;
            if (++m_iScanRow >= m_iBlocksPerSide)
                m_iScanRow = 0;
        }
    }
}

void CAIResourceMap::OnResourceChange(int x, int y, uint8_t oldValue, uint8_t newValue)
{
    const int bx = x / BLOCK_CELLS, by = y / BLOCK_CELLS;
    if (!IsBlockInside(bx, by))
        return;
    const int oldKind = oldValue >> 4 & 7, oldAmount = oldValue & 15;
    const int newKind = newValue >> 4 & 7, newAmount = newValue & 15;
    SBlock& own = Record(bx, by);
    // Subtracting would wrap the 16-bit amount, as 2 - 5 would give 65533, so the block goes to
    // RefreshBlock and no patch is made.
    if (own.m_awOwnAmount[size_t(oldKind)] < oldAmount)
    {
        RefreshBlock(bx, by);
        return;
    }
    // The patch need not match the cells. The areas it patches stay the
    // sums of the patched amounts, but a row cut short would not: they are
    // summed again rather than trusted.
    m_abOwnPatched[Slot(bx, by)] = true;
    MarkAreasStale(bx, by);
    // A change from 0x75 to 0x73 takes 5 from kind 7 and gives 3 back, a net loss of 2. With
    // different kinds the two lines touch two entries.
    own.m_awOwnAmount[size_t(oldKind)] = uint16_t(own.m_awOwnAmount[size_t(oldKind)] - oldAmount);
    own.m_awOwnAmount[size_t(newKind)] = uint16_t(own.m_awOwnAmount[size_t(newKind)] + newAmount);
    bool failed = false;
    for (int ny = by - 1; ny <= by + 1; ++ny)
        for (int nx = bx - 1; nx <= bx + 1; ++nx)
        {
            if (!IsBlockInside(nx, ny))
                continue;
            SBlock& area = Record(nx, ny);
            if (area.m_awAreaAmount[size_t(oldKind)] < oldAmount)
            {
                // The break leaves this row only; the rows after it are still patched. The marks
                // set above make the refresh below recount the block and sum its surrounding areas
                // again.
                failed = true;
                break;
            }
            area.m_awAreaAmount[size_t(oldKind)] = uint16_t(area.m_awAreaAmount[size_t(oldKind)] - oldAmount);
            area.m_awAreaAmount[size_t(newKind)] = uint16_t(area.m_awAreaAmount[size_t(newKind)] + newAmount);
        }
    if (failed)
        RefreshBlock(bx, by);
}

void CAIResourceMap::OnGroundChange(int x, int y)
{
    const int bx = x / BLOCK_CELLS, by = y / BLOCK_CELLS;
    if (!IsBlockInside(bx, by) || bx >= m_iBlocksPerSide || by >= m_iBlocksPerSide)
        return;
    // The scan does not recompute terrain counts or ground flags, so after CInit they depend on
    // this call. Changed flags only mark the areas stale; their sums wait for the next refresh.
    ComputeTerrainCounts(bx, by);
    ComputeGroundFlags(bx, by);
}

SAIResourceMapBlock CAIResourceMap::GetBlock(int bx, int by) const
{
    if (!IsBlockInside(bx, by))
        return {};
    const SBlock& block = GetRecord(bx, by);
    SAIResourceMapBlock out;
    out.m_wFishValue = block.m_awOwnAmount[0];
    out.m_wTreeCount = block.m_awOwnAmount[7];
    out.m_byDarkLandValue = block.m_abyTerrainCount[0];
    out.m_byLandValue = block.m_abyTerrainCount[1];
    out.m_byTerrainFlags = block.m_byGroundFlags;
    return out;
}

bool CAIResourceMap::HasFlowerObject(int bx, int by) const
{
    if (!g_pMapObjectMgr || !g_WorldManager.HasLayers() || bx >= m_iBlocksPerSide || by >= m_iBlocksPerSide)
        return false;
    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
        for (int dx = 0; dx < BLOCK_CELLS; ++dx)
        {
            const int cell = g_WorldManager.GetCellIndex(bx * 16 + dx, by * 16 + dy);
            const IEntity* object = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(cell));
            if (object && object->GetKind() == EntityKind::DECORATION && IsFlowerObjectType(object->GetType()))
                return true;
        }
    return false;
}

bool CAIResourceMap::TestBlock(int kind, int bx, int by) const
{
    if (!IsBlockInside(bx, by))
        return false;
    const SBlock& block = GetRecord(bx, by);
    // With the default bounds an amount of 0 passes test 1, 1 to 5 test 2, 6 to 14 test 3, and 15
    // or more test 4.
    const int trees = block.m_awOwnAmount[7];
    const uint8_t flags = block.m_byGroundFlags;
    switch (kind)
    {
    case 1:
        return trees < m_iPlainTrees;
    case 2:
        return trees >= m_iPlainTrees && trees < m_iLightTrees;
    case 3:
        return trees >= m_iLightTrees && trees < m_iDeepTrees;
    case 4:
        return trees >= m_iDeepTrees;
    case 5:
        return (flags & GROUND_KIND_8) != 0;
    case 6:
        return (flags & GROUND_KIND_7) != 0;
    case 7:
        return (flags & GROUND_WATER) != 0;
    case 8:
        // More than 100 of the block's 256 cells must be dark and free of the blocking flags.
        return block.m_abyTerrainCount[0] > 100;
    case 9:
        return GetEntityGridCell(bx, by).m_awCount[GridList::SETTLERS] != 0;
    case 12:
        return HasFlowerObject(bx, by);
    case 13:
        return (flags & GROUND_WATER) != 0 && block.m_abyTerrainCount[1] != 0;
    case 14:
        return (flags & GROUND_KIND_6) != 0;
    case 15:
        return (flags & GROUND_KIND_4) != 0;
    case 16:
        return (flags & GROUND_KIND_5) != 0;
    default:
        return false;
    }
}
