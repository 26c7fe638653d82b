// The tiling's state as a saved game keeps it, so that a loaded game hands
// out the same tile, link and sector ids as the game that never stopped.

#include <memory>
#include <vector>

#include <algorithm>
#include "BaseLib/KZInvalidMapException.h"
#include "Pathing/Tiling.h"

// Staging copy of the fields that StoreState writes. ReadPendingState fills and checks one, and
// ApplyState copies it over the live tiling, so a chunk that throws halfway changes no live table.
// The two maps are sized by the saved width; the other tables have fixed sizes and must match the
// live arrays they are copied to.
struct CTiling::SSavedState
{
    int m_iWidth = 0;
    std::vector<uint16_t> m_awLandMap;
    std::vector<uint16_t> m_awClearanceMap;
    std::unique_ptr<STile[]> m_pTiles;
    int m_iTilesInUse = 0;
    int m_iHighestId = 0;
    std::vector<uint16_t> m_awLinks;
    uint32_t m_uFirstFree = 0;
    uint32_t m_uHighWater = 0;
    bool m_bBulk = false;
    std::vector<uint16_t> m_awBlockLists;
    std::vector<uint8_t> m_abyOwnerMasks;
    std::vector<uint8_t> m_abyBlockNonLand;
    int m_iNonLandCells = 0;
    int m_aiOwnerLandCells[9] = {};
    int m_iWalkSectorsInUse = 0;
    int m_iWalkCursor = 0;
    std::unique_ptr<uint8_t[]> m_pWalkKind;
    std::unique_ptr<uint32_t[]> m_pWalkWord;
    std::unique_ptr<int[]> m_pWalkCells;
    int m_iEcoScanCursor = 0;
    std::unique_ptr<int[]> m_pEcoCells;
    std::unique_ptr<uint16_t[]> m_pEcoTile;
};

namespace
{
// A run-time check in every build, unlike assert: the bytes come from a saved game, so a wrong
// value has to end the load.
void Expect(bool condition)
{
    if (!condition)
        throw CKZInvalidMapException();
}

// Little-endian words, whatever the machine's order.
class CStateWriter
{
public:
    explicit CStateWriter(std::vector<uint8_t>& out) : m_Out(out) {}
    void WriteInt(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Out.push_back(uint8_t(value >> (8 * i)));
    }
    void Write(const uint8_t* bytes, size_t count) { m_Out.insert(m_Out.end(), bytes, bytes + count); }
    void WriteWords(const uint16_t* words, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            m_Out.push_back(uint8_t(words[i]));
            m_Out.push_back(uint8_t(words[i] >> 8));
        }
    }

private:
    std::vector<uint8_t>& m_Out;
};

// Every read past the end or out of its range throws.
class CStateReader
{
public:
    CStateReader(const uint8_t* bytes, size_t count) : m_pAt(bytes), m_pEnd(bytes + count) {}
    uint32_t ReadInt()
    {
        Expect(m_pEnd - m_pAt >= 4);
        // Each byte is widened to uint32_t before the shift, because a plain byte promotes to int,
        // and one of 0x80 or more shifted by 24 would not fit.
        const uint32_t value = uint32_t(m_pAt[0]) | uint32_t(m_pAt[1]) << 8 | uint32_t(m_pAt[2]) << 16 |
                               uint32_t(m_pAt[3]) << 24;
        m_pAt += 4;
        return value;
    }
    // Both bounds are inclusive and the comparison is unsigned, so a stored -1 reads as 0xFFFFFFFF
    // and fails an upper bound such as MAX_TILES.
    uint32_t ReadIntInRange(uint32_t min, uint32_t max)
    {
        const uint32_t value = ReadInt();
        Expect(value >= min && value <= max);
        return value;
    }
    void Read(uint8_t* bytes, size_t count)
    {
        Expect(size_t(m_pEnd - m_pAt) >= count);
        std::copy(m_pAt, m_pAt + count, bytes);
        m_pAt += count;
    }
    void ReadWords(uint16_t* words, size_t count)
    {
        // Halving what is left instead of doubling count cannot overflow; with 5 bytes left, 2
        // words pass and 3 throw.
        Expect(size_t(m_pEnd - m_pAt) / 2 >= count);
        for (size_t i = 0; i < count; ++i, m_pAt += 2)
            words[i] = uint16_t(m_pAt[0] | m_pAt[1] << 8);
    }
    bool AtEnd() const { return m_pAt == m_pEnd; }

private:
    const uint8_t* m_pAt;
    const uint8_t* m_pEnd;
};

// Five 32-bit words for a tile, in the order ReadRecord takes them. m_wPrev and m_wNext share the
// fourth: 3 and 5 are packed as 0x00030005.
template <class TWriter>
void WriteRecord(TWriter& chunk, const STile& tile)
{
    chunk.WriteInt(tile.m_uKind);
    chunk.WriteInt(tile.m_uSector);
    chunk.WriteInt(tile.m_uPosition);
    chunk.WriteInt(uint32_t(tile.m_wPrev) << 16 | tile.m_wNext);
    chunk.WriteInt(tile.m_uLinks);
}

// Only m_uLinks is checked here. Its upper limit keeps the word after the list's start, which
// ReadPendingState reads to find the owner, below END_MARK. The kind is left to the caller, since
// fixed records and tiles in use allow different ones.
STile ReadRecord(CStateReader& chunk)
{
    STile tile{};
    tile.m_uKind = chunk.ReadInt();
    tile.m_uSector = chunk.ReadInt();
    tile.m_uPosition = chunk.ReadInt();
    const uint32_t block = chunk.ReadInt();
    tile.m_wPrev = uint16_t(block >> 16);
    tile.m_wNext = uint16_t(block);
    tile.m_uLinks = chunk.ReadIntInRange(0, CLinks::END_MARK - 2);
    return tile;
}

// The ids of the tiling's fixed records: no player and the players 1 to 8,
// the free list's head and its tail.
constexpr uint16_t FIXED_IDS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, CTiles::FREE_HEAD, CTiles::FREE_TAIL};
}  // namespace

// Appends the state without field tags or table lengths, so the order here and in ReadPendingState
// must change together. Sparse tables are written as a count and the entries that differ from
// their default. A tiling that is not initialised is a single 0 for the width.
void CTiling::StoreState(std::vector<uint8_t>& out) const
{
    CStateWriter chunk(out);
    chunk.WriteInt(uint32_t(m_bInitialised ? m_iWidth : 0));
    if (!m_bInitialised)
        return;
    chunk.WriteWords(m_pLandMap, size_t(m_iCellCount));
    chunk.WriteWords(m_pClearanceMap, size_t(m_iCellCount));

    chunk.WriteInt(uint32_t(m_iTilesInUse));
    chunk.WriteInt(uint32_t(m_iHighestId));
    for (const uint16_t id : FIXED_IDS)
        WriteRecord(chunk, m_aTiles[id]);
    // Ids go out in rising order, which the reader insists on. No count of their own precedes
    // them: the reader takes m_iTilesInUse records, so that number has to equal the real tiles
    // found up to m_iHighestId.
    for (int id = FIRST_TILE; id <= m_iHighestId; ++id)
    {
        if (!IsRealTile(uint32_t(id)))
            continue;
        chunk.WriteInt(uint32_t(id));
        WriteRecord(chunk, m_aTiles[id]);
    }
    // The free list in its order, as runs of consecutive ids: the list of a
    // fresh build is one run, and each freed tile adds a run or two.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    int free = 0;
    // The list is chained through m_uPosition from FREE_HEAD and ends at the first id that is not
    // real. The bound of MAX_TILES ends the walk even if the chain ran in a circle.
    for (uint32_t id = m_aTiles[FREE_HEAD].m_uPosition; IsRealId(id) && free < MAX_TILES;
         id = m_aTiles[id].m_uPosition, ++free)
    {
        // An id extends the last run only when it directly follows it: the order 20, 21, 22, 9, 10
        // gives the runs (20, 3) and (9, 2), while 22, 21 gives two runs of one.
        if (!runs.empty() && runs.back().first + runs.back().second == id)
            ++runs.back().second;
        else
            runs.emplace_back(id, 1);
    }
    chunk.WriteInt(uint32_t(runs.size()));
    for (const auto& [first, count] : runs)
    {
        chunk.WriteInt(first);
        chunk.WriteInt(count);
    }

    chunk.WriteInt(m_uFirstFree);
    chunk.WriteInt(m_uHighWater);
    chunk.WriteInt(m_bBulk ? 1 : 0);
    // Above the high water the arena is free words up to the end mark; only
    // an arena that is not (which no operation leaves) is stored in full.
    bool freeAbove = true;
    for (uint32_t w = m_uHighWater; w < END_MARK && freeAbove; ++w)
        freeAbove = m_awLinks[w] == FREE_WORD;
    freeAbove = freeAbove && m_awLinks[END_MARK] == uint16_t(MARK_END << 8) && m_awLinks[END_MARK + 1] == 0;
    // With a high water of 500 and nothing but free words below the end mark, 500 words are stored
    // instead of ARENA_WORDS.
    const uint32_t stored = freeAbove ? m_uHighWater : ARENA_WORDS;
    chunk.WriteInt(stored);
    chunk.WriteWords(m_awLinks, stored);

    chunk.WriteWords(&m_aBlockLists[0][0], std::size(m_aBlockLists) * 2);
    chunk.Write(&m_aOwnerMasks[0][0], sizeof m_aOwnerMasks);
    chunk.Write(m_abyBlockNonLand, sizeof m_abyBlockNonLand);
    chunk.WriteInt(uint32_t(m_iNonLandCells));
    for (const int cells : m_aiOwnerLandCells)
        chunk.WriteInt(uint32_t(cells));

    chunk.WriteInt(uint32_t(m_iWalkSectorsInUse));
    chunk.WriteInt(uint32_t(m_iWalkCursor));
    int walkEntries = 0;
    for (int id = 0; id < WALK_SECTOR_COUNT; ++id)
        walkEntries += (m_abyWalkSectorKind[id] || m_auWalkSectorWord[id] || m_aiWalkSectorCells[id]) ? 1 : 0;
    chunk.WriteInt(uint32_t(walkEntries));
    for (int id = 0; id < WALK_SECTOR_COUNT; ++id)
    {
        if (!m_abyWalkSectorKind[id] && !m_auWalkSectorWord[id] && !m_aiWalkSectorCells[id])
            continue;
        chunk.WriteInt(uint32_t(id));
        chunk.WriteInt(m_abyWalkSectorKind[id]);
        chunk.WriteInt(m_auWalkSectorWord[id]);
        chunk.WriteInt(uint32_t(m_aiWalkSectorCells[id]));
    }

    chunk.WriteInt(uint32_t(m_iEcoScanCursor));
    int ecoEntries = 0;
    // The default is -1 cells and tile 0, so an entry with 0 cells is stored too, and so is one
    // with -1 cells and a tile.
    for (int id = 0; id < ECO_SECTOR_COUNT; ++id)
        ecoEntries += (m_aiEcoSectorCells[id] != -1 || m_awEcoSectorTile[id]) ? 1 : 0;
    chunk.WriteInt(uint32_t(ecoEntries));
    for (int id = 0; id < ECO_SECTOR_COUNT; ++id)
    {
        if (m_aiEcoSectorCells[id] == -1 && !m_awEcoSectorTile[id])
            continue;
        chunk.WriteInt(uint32_t(id));
        chunk.WriteInt(uint32_t(m_aiEcoSectorCells[id]));
        chunk.WriteInt(m_awEcoSectorTile[id]);
    }
}

// Parses and checks the whole chunk into a fresh SSavedState and touches no live table.
// m_pPendingState is emptied first and set only at the very end, so after a throw, or after a
// chunk with width 0, nothing is pending.
void CTiling::ReadPendingState(const uint8_t* bytes, size_t count)
{
    m_pPendingState.reset();
    CStateReader chunk(bytes, count);
    auto state = std::make_shared<SSavedState>();
    SSavedState& st = *state;
    const uint32_t width = chunk.ReadInt();
    if (width == 0)
    {
        Expect(chunk.AtEnd());
        return;
    }
    // Tested before any table is sized by it: the largest width gives 1024 * 1024 = 1048576 cells,
    // which bounds the allocation and fits an int.
    Expect(width >= 16 && width <= 1024 && width % 16 == 0);
    st.m_iWidth = int(width);
    const size_t cells = size_t(width) * width;
    st.m_awLandMap.resize(cells);
    st.m_awClearanceMap.resize(cells);
    chunk.ReadWords(st.m_awLandMap.data(), cells);
    chunk.ReadWords(st.m_awClearanceMap.data(), cells);

    st.m_pTiles = std::make_unique<STile[]>(TILE_COUNT);
    STile* tiles = st.m_pTiles.get();
    const int inUse = int(chunk.ReadIntInRange(0, MAX_TILES));
    // FREE_HEAD is allowed as the highest id because it stands for no tile in use; the check after
    // the loop then compares it with the starting value of previous.
    const int highest = int(chunk.ReadIntInRange(FREE_HEAD, LAST_TILE));
    for (const uint16_t id : FIXED_IDS)
        tiles[id] = ReadRecord(chunk);
    Expect(tiles[FREE_HEAD].m_uKind == TileKind::HEAD && tiles[FREE_TAIL].m_uKind == TileKind::TAIL);
    std::vector<bool> taken(TILE_COUNT, false);
    int previous = FREE_HEAD;
    for (int i = 0; i < inUse; ++i)
    {
        Expect(previous < highest);
        // The lower bound rises with each tile, so ids cannot repeat: after id 40 the next must be
        // 41 or more.
        const int id = int(chunk.ReadIntInRange(uint32_t(previous + 1), uint32_t(highest)));
        tiles[id] = ReadRecord(chunk);
        Expect(tiles[id].m_uKind < TileKind::HEAD && (tiles[id].m_uLinks & 1) == 0);
        taken[size_t(id)] = true;
        previous = id;
    }
    Expect(previous == highest);
    st.m_iTilesInUse = inUse;
    st.m_iHighestId = highest;

    const uint32_t runs = chunk.ReadIntInRange(0, MAX_TILES);
    uint16_t last = FREE_HEAD;
    int free = 0;
    for (uint32_t r = 0; r < runs; ++r)
    {
        const uint32_t first = chunk.ReadIntInRange(FIRST_TILE, LAST_TILE);
        // The limit shrinks as first grows, so the run ends at LAST_TILE at the latest and the
        // loop below cannot leave the table.
        const uint32_t length = chunk.ReadIntInRange(1, uint32_t(LAST_TILE) - first + 1);
        for (uint32_t id = first; id < first + length; ++id)
        {
            Expect(!taken[id]);
            taken[id] = true;
            // Rebuilds a record that StoreState did not write: the tile carries the id before it,
            // and the next line points that one's m_uPosition forward to this tile.
            tiles[id] = {TileKind::FREE, last, FREE_TAIL, 0, 0, 0};
            tiles[last].m_uPosition = id;
            last = uint16_t(id);
            ++free;
        }
    }
    // Every real id is a tile or on the free list, once.
    Expect(free + inUse == MAX_TILES);
    // Closes the chain. Without any run, last is still FREE_HEAD, and the head then points
    // straight at the tail.
    tiles[last].m_uPosition = FREE_TAIL;

    st.m_uFirstFree = chunk.ReadIntInRange(2, END_MARK);
    st.m_uHighWater = chunk.ReadIntInRange(2, END_MARK);
    st.m_bBulk = chunk.ReadIntInRange(0, 1) != 0;
    const uint32_t stored = chunk.ReadInt();
    Expect(stored == st.m_uHighWater || stored == ARENA_WORDS);
    // Filled before the read, so that the part above a short stored length is what StoreState
    // found there.
    st.m_awLinks.assign(ARENA_WORDS, FREE_WORD);
    st.m_awLinks[END_MARK] = uint16_t(MARK_END << 8);
    st.m_awLinks[END_MARK + 1] = 0;
    chunk.ReadWords(st.m_awLinks.data(), stored);
    // Each tile's list must be one that names the tile as its owner.
    for (int id = FIRST_TILE; id <= highest; ++id)
        if (tiles[id].m_uKind < TileKind::HEAD && tiles[id].m_uLinks != EMPTY_LIST)
            Expect(st.m_awLinks[tiles[id].m_uLinks + 1] == id);

    st.m_awBlockLists.resize(std::size(m_aBlockLists) * 2);
    chunk.ReadWords(st.m_awBlockLists.data(), st.m_awBlockLists.size());
    for (const uint16_t id : st.m_awBlockLists)
        Expect(id == 0 || (IsRealId(id) && tiles[id].m_uKind < TileKind::HEAD));
    st.m_abyOwnerMasks.resize(sizeof m_aOwnerMasks);
    chunk.Read(st.m_abyOwnerMasks.data(), st.m_abyOwnerMasks.size());
    st.m_abyBlockNonLand.resize(sizeof m_abyBlockNonLand);
    chunk.Read(st.m_abyBlockNonLand.data(), st.m_abyBlockNonLand.size());
    st.m_iNonLandCells = int(chunk.ReadIntInRange(0, uint32_t(cells)));
    for (int& n : st.m_aiOwnerLandCells)
        n = int(chunk.ReadIntInRange(0, uint32_t(cells)));

    st.m_iWalkSectorsInUse = int(chunk.ReadIntInRange(0, WALK_SECTOR_COUNT - 1));
    st.m_iWalkCursor = int(chunk.ReadIntInRange(0, WALK_SECTOR_COUNT - 1));
    st.m_pWalkKind = std::make_unique<uint8_t[]>(WALK_SECTOR_COUNT);
    st.m_pWalkWord = std::make_unique<uint32_t[]>(WALK_SECTOR_COUNT);
    st.m_pWalkCells = std::make_unique<int[]>(WALK_SECTOR_COUNT);
    const uint32_t walkEntries = chunk.ReadIntInRange(0, WALK_SECTOR_COUNT);
    int walkKinds = 0;
    int walkPrevious = -1;
    for (uint32_t i = 0; i < walkEntries; ++i)
    {
        Expect(walkPrevious < WALK_SECTOR_COUNT - 1);
        const int id = int(chunk.ReadIntInRange(uint32_t(walkPrevious + 1), WALK_SECTOR_COUNT - 1));
        st.m_pWalkKind[id] = uint8_t(chunk.ReadIntInRange(0, 255));
        st.m_pWalkWord[id] = chunk.ReadInt();
        st.m_pWalkCells[id] = int(chunk.ReadIntInRange(0, uint32_t(cells)));
        walkKinds += st.m_pWalkKind[id] ? 1 : 0;
        walkPrevious = id;
    }
    // Only entries with a kind count as sectors in use; one with kind 0 and a word or cell count
    // is accepted but not counted.
    Expect(walkKinds == st.m_iWalkSectorsInUse);

    st.m_iEcoScanCursor = int(chunk.ReadIntInRange(0, LAST_TILE));
    st.m_pEcoCells = std::make_unique<int[]>(ECO_SECTOR_COUNT);
    st.m_pEcoTile = std::make_unique<uint16_t[]>(ECO_SECTOR_COUNT);
    for (int id = 0; id < ECO_SECTOR_COUNT; ++id)
        st.m_pEcoCells[id] = -1;
    const uint32_t ecoEntries = chunk.ReadIntInRange(0, ECO_SECTOR_COUNT);
    int ecoPrevious = -1;
    for (uint32_t i = 0; i < ecoEntries; ++i)
    {
        Expect(ecoPrevious < ECO_SECTOR_COUNT - 1);
        const int id = int(chunk.ReadIntInRange(uint32_t(ecoPrevious + 1), ECO_SECTOR_COUNT - 1));
        // Read without a range and then checked as a signed number, because -1 is stored as
        // 0xFFFFFFFF.
        st.m_pEcoCells[id] = int(chunk.ReadInt());
        Expect(st.m_pEcoCells[id] >= -1 && st.m_pEcoCells[id] <= int(cells));
        st.m_pEcoTile[id] = uint16_t(chunk.ReadIntInRange(0, LAST_TILE));
        ecoPrevious = id;
    }
    Expect(chunk.AtEnd());
    // Every cell names a tile in use, or an owner, or a ship-water word.
    for (size_t cell = 0; cell < cells; ++cell)
    {
        Expect(!IsRealId(st.m_awLandMap[cell]) || tiles[st.m_awLandMap[cell]].m_uKind < TileKind::HEAD);
        Expect(!IsRealId(st.m_awClearanceMap[cell]) ||
               tiles[st.m_awClearanceMap[cell]].m_uKind < TileKind::HEAD);
    }
    m_pPendingState = std::move(state);
}

// Copies a checked state over the live tables. The layers must be set already: m_pLandMap and
// m_pClearanceMap are written for the whole saved map, which the width test keeps within their
// size. On a mismatch it returns and leaves the tiling as it was.
void CTiling::ApplyState(const SSavedState& st)
{
    // A state of another map than the layers' is not this game's.
    if (st.m_iWidth != m_iWidth)
        return;
    std::copy(st.m_awLandMap.begin(), st.m_awLandMap.end(), m_pLandMap);
    std::copy(st.m_awClearanceMap.begin(), st.m_awClearanceMap.end(), m_pClearanceMap);
    std::copy(st.m_pTiles.get(), st.m_pTiles.get() + TILE_COUNT, m_aTiles);
    m_iTilesInUse = st.m_iTilesInUse;
    m_iHighestId = st.m_iHighestId;
    // The flag is not part of the saved state. The tables just copied are complete, and their ids
    // are the ones to keep.
    m_bRebuild = false;
    std::copy(st.m_awLinks.begin(), st.m_awLinks.end(), m_awLinks);
    m_uFirstFree = st.m_uFirstFree;
    m_uHighWater = st.m_uHighWater;
    m_bBulk = st.m_bBulk;
    std::copy(st.m_awBlockLists.begin(), st.m_awBlockLists.end(), &m_aBlockLists[0][0]);
    std::copy(st.m_abyOwnerMasks.begin(), st.m_abyOwnerMasks.end(), &m_aOwnerMasks[0][0]);
    std::copy(st.m_abyBlockNonLand.begin(), st.m_abyBlockNonLand.end(), m_abyBlockNonLand);
    m_iNonLandCells = st.m_iNonLandCells;
    std::copy(st.m_aiOwnerLandCells, st.m_aiOwnerLandCells + 9, m_aiOwnerLandCells);
    m_iWalkSectorsInUse = st.m_iWalkSectorsInUse;
    m_iWalkCursor = st.m_iWalkCursor;
    std::copy(st.m_pWalkKind.get(), st.m_pWalkKind.get() + WALK_SECTOR_COUNT, m_abyWalkSectorKind);
    std::copy(st.m_pWalkWord.get(), st.m_pWalkWord.get() + WALK_SECTOR_COUNT, m_auWalkSectorWord);
    std::copy(st.m_pWalkCells.get(), st.m_pWalkCells.get() + WALK_SECTOR_COUNT, m_aiWalkSectorCells);
    m_iEcoScanCursor = st.m_iEcoScanCursor;
    std::copy(st.m_pEcoCells.get(), st.m_pEcoCells.get() + ECO_SECTOR_COUNT, m_aiEcoSectorCells);
    std::copy(st.m_pEcoTile.get(), st.m_pEcoTile.get() + ECO_SECTOR_COUNT, m_awEcoSectorTile);
}
