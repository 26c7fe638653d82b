/*
 * Finds places for a building type in a sector, a small step per Update call. Every type has its
 * own SState: Collect or Seed lists suitable blocks, Sample tests the cells of one listed block
 * after another, and the hits are filed in that type's CPlacementTree. The query methods read this
 * tree, also while it is still growing, and find nothing before it exists. Update has to be called
 * until it stops answering SEARCH_RUNNING; a failure throws the whole state away.
 */
#include "AI/PlacementSearch.h"

#include "AI/IPlacementWorld.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

#include <algorithm>

namespace
{

constexpr int32_t RACE_DARK_TRIBE = 3;
constexpr int32_t RACE_VIKING = 1;
constexpr int32_t RACE_MAYA = 2;
constexpr int32_t KIND_TREES = 0x70;
constexpr int32_t KIND_STONE = 0x60;
constexpr int32_t KIND_FISH = 0x00;
constexpr int32_t CELLS_PER_BLOCK = 256;

bool IsMine(int32_t nType) { return nType >= 14 && nType <= 18; }

// The row goes into the upper 16 bits: (5, 3) becomes 0x30005. Both coordinates must be
// non-negative and below 65536.
uint32_t Pack(int32_t nX, int32_t nY) { return static_cast<uint32_t>(nX) | (static_cast<uint32_t>(nY) << 16); }

}  // namespace

CPlacementSearch::CPlacementSearch(IAIEcoManager& manager, IPlacementWorld& world) : m_manager(manager), m_world(world)
{
}

CPlacementSearch::~CPlacementSearch() = default;

const CPlacementTree* CPlacementSearch::GetTree(int32_t nType) const { return m_states[Index(nType)].pTree.get(); }

bool CPlacementSearch::IsMarked(const SState& state, int32_t nX, int32_t nY)
{
    // One bit per block, eight bytes per row, so a column must be below 64. Block (10, 2) is bit 2
    // of byte 17.
    return (state.aConsidered[nX / 8 + nY * 8] >> (nX & 7)) & 1;
}

void CPlacementSearch::Mark(SState& state, int32_t nX, int32_t nY)
{
    state.aConsidered[nX / 8 + nY * 8] |= static_cast<uint8_t>(1 << (nX & 7));
}

// Replaces the whole state, the active flag included, and answers whether a tree was there. A
// pointer obtained from GetTree before is invalid afterwards.
bool CPlacementSearch::Reset(int32_t nType)
{
    SState& state = m_states[Index(nType)];
    const bool bHadTree = state.pTree != nullptr;
    state = SState();
    return bHadTree;
}

int32_t CPlacementSearch::Update(int32_t nType)
{
    SState& state = m_states[Index(nType)];
    // A finished search is inactive too, so calling Update again after SEARCH_DONE drops its tree
    // and starts over.
    if (!state.bActive)
    {
        Reset(nType);
        state.bActive = true;
    }
    const int32_t nResult = Step(nType, state);
    if (nResult == SEARCH_RUNNING)
        return SEARCH_RUNNING;
    // Running out of blocks is a success only if the tree holds a level-64 node; otherwise the
    // search counts as failed and is reset.
    if (nResult == SEARCH_DONE && state.pTree && state.pTree->Count(64) > 0)
    {
        state.bActive = false;
        return SEARCH_DONE;
    }
    Reset(nType);
    return SEARCH_FAILED;
}

int32_t CPlacementSearch::Step(int32_t nType, SState& state)
{
    if (!m_world.SectorExists())
        return SEARCH_FAILED;
    if (!state.pTree)
        state.pTree = std::make_unique<CPlacementTree>();
    // A search begun by Seed has its list marked complete from the start and goes straight to
    // sampling.
    return state.bListComplete ? Sample(nType, state) : Collect(nType, state);
}

int32_t CPlacementSearch::Collect(int32_t nType, SState& state)
{
    // The first call only sets up the walker and examines no block.
    if (!state.bWalkerStarted)
    {
        state.bWalkerStarted = true;
        state.bSamplingStarted = false;
        state.walker.Init(m_world);
        state.nBlocksWithCandidates = state.nBlocksSampled = 0;
        state.nCurrent = 0;
        return SEARCH_RUNNING;
    }
    int32_t nExamined = 0;
    while (!state.walker.AtEnd())
    {
        const int32_t nBlock = state.walker.Next(m_world);
        if (nBlock < 0)
            break;
        // The column is in the low byte and the row above it: 0x0503 is column 3, row 5.
        const int32_t nX = nBlock & 0xFF;
        const int32_t nY = nBlock >> 8;
        // Blocks already listed or not of this sector do not use up the allowance of two per call.
        if (IsMarked(state, nX, nY) || !HoldsSector(nX, nY))
            continue;
        if (Suits(nType, nX, nY))
        {
            state.blocks.push_back(static_cast<uint16_t>(nBlock));
            Mark(state, nX, nY);
        }
        // Unsuitable blocks count as well, since the cost lies in the tests. If the walker ends
        // just here, the next call completes the list.
        if (++nExamined == 2)
            return SEARCH_RUNNING;
    }
    state.bListComplete = true;
    return SEARCH_RUNNING;
}

int32_t CPlacementSearch::Sample(int32_t nType, SState& state)
{
    if (state.nCurrent >= static_cast<int32_t>(state.blocks.size()))
        return SEARCH_DONE;
    const int32_t nX = state.blocks[state.nCurrent] & 0xFF;
    const int32_t nY = state.blocks[state.nCurrent] >> 8;
    if (!state.bSamplingStarted)
        StartSampling(nType, state, nX, nY);
    // One pass per call. The samples are filed in the call after the last pass, so a block with 13
    // passes takes 14 calls.
    if (!state.bSampled)
    {
        SamplePass(nType, state, nX, nY);
        return SEARCH_RUNNING;
    }
    // A block without hits leaves the tree unchanged, which is how a search can end with nothing
    // in it.
    if (!state.samples.empty())
    {
        state.pTree->AddBlock(m_world, nType, nX, nY, state.samples);
        ++state.nBlocksWithCandidates;
    }
    state.bSamplingStarted = false;
    ++state.nBlocksSampled;
    ++state.nCurrent;
    return SEARCH_RUNNING;
}

int32_t CPlacementSearch::TerrainIndex(int32_t nType)
{
    if (IsMine(nType))
        return 4;
    return m_world.GetRace() == RACE_DARK_TRIBE ? 0 : 1;
}

void CPlacementSearch::StartSampling(int32_t nType, SState& state, int32_t nBlockX, int32_t nBlockY)
{
    state.samples.clear();
    state.bSamplingStarted = true;
    state.bSampled = false;
    const int32_t nCells = m_manager.GetBlockValue(TerrainIndex(nType), nBlockX, nBlockY);
    // A shape without cells counts as one cell, so that it still samples.
    const int32_t nFootprint = std::max(1, m_world.GetFootprintCount(nType));
    const int32_t nRoom = nCells / nFootprint;
    // With 120 usable cells and a footprint of 9 there is room for 13, so 13 passes of 256 / 13 =
    // 19 cells. A block with less room than one building gets a single pass over all 256 cells;
    // the upper limit keeps at least one cell in a pass.
    state.nPasses = nRoom < 1 ? 1 : std::min(nRoom, CELLS_PER_BLOCK);
    state.nCellsPerPass = CELLS_PER_BLOCK / state.nPasses;
    state.nPass = 0;
}

void CPlacementSearch::SamplePass(int32_t nType, SState& state, int32_t nBlockX, int32_t nBlockY)
{
    const int32_t nMapWidth = m_world.GetBlocksWide() * 16;
    const int32_t nMapHeight = m_world.GetBlocksHigh() * 16;
    const int32_t nMinX = m_world.GetBoundingMinX(nType);
    int32_t n = state.nCellsPerPass * state.nPass;
    // Skips may carry the cell number past the block's last cell; the pass
    // ends there rather than test cells of the block below.
    for (int32_t i = 0; i < state.nCellsPerPass && n < CELLS_PER_BLOCK; ++i)
    {
        const int32_t nX = nBlockX * 16 + n % 16;
        const int32_t nY = nBlockY * 16 + n / 16;
        ++n;
        if (nX >= nMapWidth || nY >= nMapHeight)
            continue;
        if (m_manager.GetCellResource(KIND_TREES, nX, nY) != 0 || m_manager.GetCellResource(KIND_STONE, nX, nY) != 0)
        {
            // Moves on until the shape's left edge clears the obstacle. With a left reach of -2
            // the next cell tried is x + 3, whose shape starts at x + 1. The skipped cells do not
            // count towards i.
            n += -nMinX;
            continue;
        }
        if (const int32_t nBuilding = m_manager.FindConflictingBuilding(nType, Pack(nX, nY)))
        {
            // Here the other building's right reach is added: with 3 there and -2 here the next
            // cell is x + 6.
            n += m_world.GetBoundingMaxX(m_manager.GetEntityType(nBuilding)) - nMinX;
            continue;
        }
        ++m_counters.nPlacementTests;
        const int32_t nRating = m_world.TestPlacement(nX, nY, nType);
        if (nRating > 0)
            state.samples.push_back({Pack(nX, nY), static_cast<uint32_t>(nRating & 0xFF)});
    }
    if (++state.nPass >= state.nPasses)
        state.bSampled = true;
}

bool CPlacementSearch::HoldsSector(int32_t nBlockX, int32_t nBlockY)
{
    ++m_counters.nBlockTests;
    return m_world.BlockHoldsSector(nBlockX, nBlockY);
}

// Accepts the block itself or one of the 12 neighbours within distance 2, such as (1, 1) or (2, 0)
// but not (2, 1). Neighbours must also have both block flags set, and those beyond the map are
// passed over.
bool CPlacementSearch::IsFisherShore(int32_t nBlockX, int32_t nBlockY)
{
    if (m_world.IsShoreBlock(nBlockX, nBlockY))
        return true;
    for (int32_t dx = -2; dx <= 2; ++dx)
        for (int32_t dy = -2; dy <= 2; ++dy)
        {
            const int32_t nX = nBlockX + dx;
            const int32_t nY = nBlockY + dy;
            if ((dx == 0 && dy == 0) || dx * dx + dy * dy > 4 || nX < 0 || nY < 0 || nX >= m_world.GetBlocksWide() ||
                nY >= m_world.GetBlocksHigh())
                continue;
            if (m_manager.GetBlockFlagA0(nX, nY) && m_manager.GetBlockFlagA1(nX, nY) && m_world.IsShoreBlock(nX, nY))
                return true;
        }
    return false;
}

bool CPlacementSearch::Suits(int32_t nType, int32_t nBlockX, int32_t nBlockY)
{
    if (!m_manager.GetBlockFlagA0(nBlockX, nBlockY))
        return false;
    // Mines skip this terrain count and depend on their resource test below. For the others the
    // race decides which values count: Vikings and Mayas add a second one to the common one.
    if (!IsMine(nType))
    {
        const int32_t nIndex = TerrainIndex(nType);
        const int32_t nRace = m_world.GetRace();
        int32_t nCells = m_manager.GetBlockValue(nIndex, nBlockX, nBlockY);
        if (nRace == RACE_MAYA)
            nCells += m_manager.GetBlockValue(2, nBlockX, nBlockY);
        else if (nRace == RACE_VIKING)
            nCells += m_manager.GetBlockValue(3, nBlockX, nBlockY);
        if (nCells <= 0)
            return false;
    }
    // Types without a case of their own need nothing beyond the tests above.
    switch (nType)
    {
    case 1:
    case 7:
        return m_manager.IsResourceNear(KIND_TREES, nBlockX, nBlockY, 2);
    case 4:
        return m_manager.IsResourceNear(KIND_STONE, nBlockX, nBlockY, 2);
    case 5:
        return m_manager.GetBlockFlagB2(nBlockX, nBlockY) != 0;
    case 6:
        return m_manager.IsResourceNear(KIND_FISH, nBlockX, nBlockY, 2) && IsFisherShore(nBlockX, nBlockY);
    case 14:
        return m_manager.GetBlockResourceA(0x50, nBlockX, nBlockY) != 0;
    case 15:
        return m_manager.GetBlockResourceA(0x20, nBlockX, nBlockY) != 0;
    case 16:
        return m_manager.GetBlockResourceA(0x30, nBlockX, nBlockY) != 0;
    case 17:
        return m_manager.GetBlockResourceA(0x10, nBlockX, nBlockY) != 0;
    case 18:
        return m_manager.GetBlockResourceA(0x40, nBlockX, nBlockY) != 0;
    case 31:
    case 32:
        return m_manager.GetBlockFlagB1(nBlockX, nBlockY) != 0;
    case 35:
        return m_manager.IsBlockValueNear(6, nBlockX, nBlockY, 1);
    case 36:
        return m_manager.IsBlockValueNear(2, nBlockX, nBlockY, 1);
    default:
        return true;
    }
}

int32_t CPlacementSearch::Seed(int32_t nType, int32_t nBlockX, int32_t nBlockY)
{
    // Blocks beyond the map's own (32 on a 512-cell map) hold no sector.
    const int32_t nWide = m_world.GetBlocksWide();
    const int32_t nHigh = m_world.GetBlocksHigh();
    if (nBlockX < 0 || nBlockY < 0 || nBlockX >= nWide || nBlockY >= nHigh)
        return SEARCH_RUNNING;
    SState& state = m_states[Index(nType)];
    // Without a running search this starts one whose list is already complete, so the walker never
    // runs and only seeded blocks are sampled. A running search just gets the blocks appended.
    if (!state.bActive)
    {
        Reset(nType);
        state.bActive = true;
        state.bListComplete = true;
    }
    for (int32_t nY = nBlockY - 1; nY <= nBlockY + 1; ++nY)
        for (int32_t nX = nBlockX - 1; nX <= nBlockX + 1; ++nX)
        {
            // The mark keeps a block from being listed twice, by overlapping seeds or by Collect.
            if (nX < 0 || nY < 0 || nX >= nWide || nY >= nHigh || IsMarked(state, nX, nY))
                continue;
            if (HoldsSector(nX, nY) && Suits(nType, nX, nY))
            {
                // Same packing as Collect reads from the walker: column 3, row 5 is stored as
                // 1283.
                state.blocks.push_back(static_cast<uint16_t>(nX + nY * 256));
                Mark(state, nX, nY);
            }
        }
    return SEARCH_RUNNING;
}

// Without a tree there is nothing to remove and the answer is true, even for a null record; with a
// tree a null record gives false.
bool CPlacementSearch::RemoveCandidate(int32_t nType, const SPlacementCandidate* pRecord)
{
    CPlacementTree* pTree = m_states[Index(nType)].pTree.get();
    if (!pTree)
        return true;
    if (!pRecord)
        return false;
    return pTree->Remove(pTree->Find(pRecord->nLevel, pRecord->nNodeX, pRecord->nNodeY));
}

// Stores a copy with its level overwritten. Once the list is full, or if its count is negative,
// the record is dropped without notice, so a result may be incomplete.
void CPlacementSearch::Append(SPlacementCandidateList* pOut, const SPlacementCandidate& record, int32_t nLevel)
{
    if (pOut->nCount < 0 || pOut->nCount >= ECO_MAX_CANDIDATES)
        return;
    SPlacementCandidate& copy = pOut->aItems[pOut->nCount++];
    copy = record;
    copy.nLevel = nLevel;
}

// Looks for a candidate near the mean block of up to three buildings, where -1 marks an unused
// slot. One building without a position fails the whole query. The output is emptied first, so a
// failure leaves an empty record.
bool CPlacementSearch::FindNearBuildings(SPlacementCandidate* pOut, int32_t nLevel, int32_t nType, int32_t nBuilding1,
                                         int32_t nBuilding2, int32_t nBuilding3)
{
    *pOut = SPlacementCandidate{};
    const CPlacementTree* pTree = m_states[Index(nType)].pTree.get();
    const int32_t aBuildings[3] = {nBuilding1, nBuilding2, nBuilding3};
    int32_t nSumX = 0, nSumY = 0, nGiven = 0;
    for (const int32_t nBuilding : aBuildings)
    {
        if (nBuilding == -1)
            continue;
        int32_t nX = 0, nY = 0;
        if (!m_manager.GetBuildingPosition(nBuilding, &nX, &nY))
            return false;
        nSumX += nX / 16;
        nSumY += nY / 16;
        ++nGiven;
    }
    if (nGiven == 0 || !pTree)
        return false;
    // Tiles (40, 80) and (100, 48) are blocks (2, 5) and (6, 3), so the search centres on block
    // (4, 4).
    const CPlacementNode* pNode = pTree->FindNear(16, nSumX / nGiven, nSumY / nGiven, 1);
    if (!pNode)
        return false;
    *pOut = pNode->m_record;
    pOut->nLevel = 16;
    if (nLevel == 16)
        return true;
    auto pConverted = std::make_unique<SPlacementCandidateList>();
    pConverted->nCount = 0;
    const SPlacementCandidate leaf = *pOut;
    // Going up from level 16, Convert answers 0 even when it finds the node, so the list's count
    // decides here.
    Convert(nType, nLevel, &leaf, pConverted.get());
    *pOut = pConverted->nCount > 0 ? pConverted->aItems[0] : SPlacementCandidate{};
    return pConverted->nCount > 0;
}

// Adds to what pOut already holds and answers the total, so the caller must set nCount beforehand.
// The radius counts nodes of the centre's own level, not tiles.
int32_t CPlacementSearch::GetCandidatesAround(int32_t nType, const SPlacementCandidate* pCentre,
                                              SPlacementCandidateList* pOut, int32_t nRadius)
{
    const CPlacementTree* pTree = m_states[Index(nType)].pTree.get();
    if (!pCentre || !pTree || nType == 0)
        return 0;
    for (int32_t dx = -nRadius; dx <= nRadius; ++dx)
        for (int32_t dy = -nRadius; dy <= nRadius; ++dy)
        {
            // The centre node is left out when its record carries a building type.
            if (dx == 0 && dy == 0 && pCentre->nBuildingType != 0)
                continue;
            const int32_t nX = pCentre->nNodeX + dx;
            const int32_t nY = pCentre->nNodeY + dy;
            if (nX < 0 || nY < 0 || nX > m_world.GetBlocksWide() || nY > m_world.GetBlocksHigh())
                continue;
            if (const CPlacementNode* pNode = pTree->Find(pCentre->nLevel, nX, nY))
                Append(pOut, pNode->m_record, pNode->m_record.nLevel);
        }
    return pOut->nCount;
}

// Appends like GetCandidatesAround, without emptying the list. A level other than 64 or 32 yields
// the level-16 leaves.
int32_t CPlacementSearch::GetCandidates(int32_t nLevel, int32_t nType, SPlacementCandidateList* pOut)
{
    const CPlacementTree* pTree = m_states[Index(nType)].pTree.get();
    if (!pTree || nType == 0)
        return 0;
    for (const auto& pTop : pTree->GetTopNodes())
    {
        if (nLevel == 64)
        {
            Append(pOut, pTop->m_record, 64);
            continue;
        }
        for (const auto& pChild : pTop->m_apChildren)
        {
            if (!pChild)
                continue;
            if (nLevel == 32)
            {
                Append(pOut, pChild->m_record, 32);
                continue;
            }
            for (const auto& pLeaf : pChild->m_apChildren)
                if (pLeaf)
                    Append(pOut, pLeaf->m_record, 16);
        }
    }
    return pOut->nCount;
}

// Replaces the contents of pOut, unlike the two queries above, but a refused call, such as one for
// the record's own level, leaves them as they were.
int32_t CPlacementSearch::Convert(int32_t nType, int32_t nLevel, const SPlacementCandidate* pRecord,
                                  SPlacementCandidateList* pOut)
{
    const CPlacementTree* pTree = m_states[Index(nType)].pTree.get();
    if (!pRecord || !pOut || !pTree || nLevel == pRecord->nLevel)
        return 0;
    pOut->nCount = 0;
    // From 16 to 64, node (13, 6) lands in (3, 1); from 16 to 32 in (6, 3). The answer is 0 in
    // this direction, so a caller has to read pOut->nCount.
    if (nLevel > pRecord->nLevel)
    {
        // One level up halves the coordinates; from 16 to 64 they are
        // quartered, so the record lands in the node that holds it.
        const int32_t nShift = nLevel / pRecord->nLevel == 4 ? 2 : 1;
        if (const CPlacementNode* pNode = pTree->Find(nLevel, pRecord->nNodeX >> nShift, pRecord->nNodeY >> nShift))
            Append(pOut, pNode->m_record, nLevel);
        return 0;
    }
    // The node is looked up afresh by level and coordinates, so a record whose node has since been
    // removed yields nothing.
    const CPlacementNode* pNode = pTree->Find(pRecord->nLevel, pRecord->nNodeX, pRecord->nNodeY);
    if (!pNode)
        return 0;
    for (const auto& pChild : pNode->m_apChildren)
    {
        if (!pChild)
            continue;
        // Two levels down the walk passes through the children to their leaves; one level down the
        // children themselves are the result.
        if (pRecord->nLevel == 64 && nLevel == 16)
        {
            for (const auto& pLeaf : pChild->m_apChildren)
                if (pLeaf)
                    Append(pOut, pLeaf->m_record, 16);
        }
        else
        {
            Append(pOut, pChild->m_record, nLevel);
        }
    }
    return pOut->nCount;
}
