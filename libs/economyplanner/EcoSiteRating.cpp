// How the evaluator rates a place for a new building and where it moves
// the work area of a standing one. All map knowledge comes from the
// manager.
#include <algorithm>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/EcoTables.h"
#include "libs/economyplanner/SiteGeometry.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

using SiteGeometry::GridDistance;
using SiteGeometry::Pack;
using SiteGeometry::XOf;
using SiteGeometry::YOf;

namespace {

// The farm codes -6, -3 and -2 are negative too, so a test for a missing area code must compare
// with this value and not ask for a number below 0.
constexpr int32_t NO_AREA_CODE = -1;

// The area code of a type of the people; a type without a row works no
// map resource.
int32_t AreaCode(int32_t nPeople, int32_t nType) {
    if (EcoTables::BuildingRowOf(nPeople, nType) == 0) return NO_AREA_CODE;
    return EcoTables::AreaCodeOf(nType, nPeople);
}

bool IsOneOf(int32_t nValue, std::initializer_list<int32_t> values) {
    return std::find(values.begin(), values.end(), nValue) != values.end();
}

// FarmCellsAround tests the same three codes on its own, so a new farm code has to be added there
// as well.
bool IsFarmCode(int32_t nCode) { return nCode == -6 || nCode == -3 || nCode == -2; }

}  // namespace

// The type picks one of several formulas, so scores compare places for one type and mean nothing
// between types. ChooseBestCandidate accepts only a score above 0: a formula refuses a place by
// falling to 0 or below, and a type that no branch names gets 0 and is never placed through it.
int32_t CEcoSectorEvaluator::ScoreSite(int32_t nType, int32_t /*nMode: always 1, blocks from cells*/,
                                       uint32_t nPosition, uint32_t nReference, uint32_t nNear, int32_t nNearFlag,
                                       int32_t nPlacementByte) {
    const int32_t nX = XOf(nPosition);
    const int32_t nY = YOf(nPosition);
    const int32_t nBlockX = nX / SiteGeometry::BLOCK_CELLS;
    const int32_t nBlockY = nY / SiteGeometry::BLOCK_CELLS;

    // Resource and penalty are set against each other before the factor 10. A resource score of 40
    // with a penalty of 2 gives (40 - 2) * 10 = 380, and with a penalty of 32 it gives 80.
    if (IsOneOf(nType, {1, 4, 6, 7, 11, 14, 15, 16, 17, 18, 35, 36, 38}))
        return (ResourceScore(nType, nPosition, 1) - SitePenalty(nType, nBlockX, nBlockY)) * 10;

    // These types go by closeness to the reference and by the placement byte, where a lower byte
    // is better. With no penalty, byte 10 and distance 30 the base is (200 - 10) * 10 + (100 - 30)
    // * 10 = 2600.
    if (IsOneOf(nType, {2, 3, 8, 9, 10, 12, 19, 20, 21, 22, 25, 37, 39, 43})) {
        // The penalty is taken at the cell coordinates as they are.
        int32_t nScore = (200 - 3 * SitePenalty(nType, nX, nY) - nPlacementByte) * 10 +
                         (100 - GridDistance(nPosition, nReference)) * 10;
        // A packed position of 0 stands for no near place, and then the base score is final.
        if (nNear != 0) {
            const int32_t nToNear = GridDistance(nNear, nPosition);
            const int32_t nReferenceToNear = GridDistance(nNear, nReference);
            // Only the distance by which the place lies farther from the near place than the
            // reference does is charged. With 25 against 20 the score loses 5 * 200 = 1000; a
            // place at 20 or closer loses nothing. Flag 1 adds a pull on top, here (100 - 25) * 10
            // = 750.
            if (nReferenceToNear < nToNear) nScore -= (nToNear - nReferenceToNear) * 200;
            if ((nNearFlag & 0xFF) == 1) nScore += (100 - nToNear) * 10;
        }
        return nScore;
    }

    if (nType == 5) {
        const bool bWater = m_manager.GetBlockFlagA2(nBlockX, nBlockY) != 0;
        // The ground cell is looked up only in a block that has the flag; any other block counts
        // as 25 away.
        const int32_t nToWater =
            bWater ? GridDistance(nPosition, m_manager.FindGroundKind6InBlock(nBlockX, nBlockY)) : 25;
        const int32_t nToReference = GridDistance(nReference, nPosition);
        int32_t nScore = 0;
        // The water formula comes second because it has to replace this one when both flags are
        // set. Without water the value is (60 - 25) * 25 = 875 less the reference distance; with
        // water at distance 10 it is (80 - 10) * 25 = 1750 less that distance. A block with
        // neither flag keeps 0 and is refused.
        if (m_manager.GetBlockFlagB2(nBlockX, nBlockY) != 0) nScore = (60 - nToWater) * 25 - nToReference;
        if (bWater) nScore = (80 - nToWater) * 25 - nToReference;
        return nScore;
    }

    // The placement byte alone decides: 12 still gives 1000 - 960 = 40, while 13 gives -40 and is
    // refused.
    if (IsOneOf(nType, {24, 40, 41, 42, 44})) return 1000 - 80 * nPlacementByte;

    if (nType == 46 || nType == 47) {
        int32_t nScore = 1000 - 3 * nPlacementByte;
        SEcoIdList towers;
        towers.nCount = 0;
        // The returned count bounds the loop over a fixed array, so it is clamped to the array's
        // size first.
        const int32_t nTowers = std::clamp(m_manager.ListSectorBuildings(nType, &towers), 0, ECO_MAX_IDS);
        for (int32_t i = 0; i < nTowers; ++i) {
            int32_t nTowerX = 0;
            int32_t nTowerY = 0;
            m_manager.GetBuildingPosition(towers.aIds[i], &nTowerX, &nTowerY);
            // The score starts at 1000 at most, so a single building of the same type closer than
            // 20 takes it to 0 or below and rules the place out. Only the type asked for is
            // listed: a 46 does not keep a 47 away.
            if (GridDistance(nTowerX, nTowerY, nX, nY) < 20) nScore -= 1000;
        }
        return nScore - 5 * GridDistance(nNear, nPosition);
    }
    return 0;
}

// The index written refers to candidate.aPositions. It is 0 both for the first placement and when
// nothing was found, so callers must look at the returned bool before they use it.
bool CEcoSectorEvaluator::ChooseBestCandidate(int32_t nType, const SPlacementCandidate& candidate,
                                              const SPathEntry* pEntries, int32_t* pScore, int32_t* pIndex,
                                              uint32_t nReference, uint32_t nNear, int32_t nNearFlag) {
    const int32_t nCount = std::clamp(candidate.nPositionCount, 0, ECO_MAX_POSITIONS);
    if (nType == 5) nNear = m_manager.FindGroundKind6InBlock(candidate.nNodeX, candidate.nNodeY);
    // At most 20 placements are rated, however large the node.
    const int32_t nStride = nCount / 20 + 1;
    // Starting at 0 with a strict comparison below refuses scores of 0 or less and lets the
    // earliest of equal placements win.
    int32_t nBest = 0;
    int32_t nBestIndex = -1;
    // With 45 positions the stride is 45 / 20 + 1 = 3, so the indices 0, 3, up to 42 are tried, 15
    // in all. The path test comes before the rating, so a blocked placement is skipped and no
    // neighbour is tried in its stead.
    for (int32_t i = 0; i < nCount; i += nStride) {
        const SEcoRatedPosition& placement = candidate.aPositions[i];
        if (!m_stepTree.IsSiteFreeOfPath(m_manager, nType, placement.nPosition, pEntries)) continue;
        const int32_t nScore = ScoreSite(nType, 1, placement.nPosition, nReference, nNear, nNearFlag,
                                         static_cast<int32_t>(placement.nRating & 0xFF));
        if (nScore > nBest) {
            nBest = nScore;
            nBestIndex = i;
        }
    }
    *pScore = nBest;
    *pIndex = nBestIndex < 0 ? 0 : nBestIndex;
    return nBestIndex >= 0;
}

int32_t CEcoSectorEvaluator::ResourceScore(int32_t nType, uint32_t nPosition, int32_t nScale) {
    const int32_t nCode = AreaCode(m_nPeople, nType);
    if (nCode == NO_AREA_CODE) return 0;
    int32_t nX = XOf(nPosition);
    int32_t nY = YOf(nPosition);
    // A scale of 1 means the position is already in cells. Any other scale takes it as a coarser
    // grid and moves to the middle of the square: 3 at scale 16 becomes 3 * 16 + 8 = 56.
    if (nScale != 1) {
        nX = nX * nScale + nScale / 2;
        nY = nY * nScale + nScale / 2;
    }
    if (IsOneOf(nType, {1, 4, 6, 7})) {
        // The area tasks' best spots come first once an area task keeps
        // them; until then the block's own sum answers.
        return m_manager.SumBlockResource(nCode, nX / SiteGeometry::BLOCK_CELLS, nY / SiteGeometry::BLOCK_CELLS);
    }
    if (nType == 5) return m_manager.GetBlockFlagA2(nX, nY) != 0 ? 1000 : 0;
    // These types sum the resource cell by cell around the exact position, so two places in the
    // same block can score differently, unlike the block sum above.
    if (nType >= 14 && nType <= 18) {
        const int32_t nOffsets = m_manager.GetSpiralCount(3);
        int32_t nSum = 0;
        for (int32_t i = 0; i < nOffsets; ++i) {
            int32_t nDX = 0;
            int32_t nDY = 0;
            m_manager.GetSpiralOffset(i, &nDX, &nDY);
            nSum += m_manager.GetCellResource(nCode, nX + nDX, nY + nDY);
        }
        return nSum;
    }
    // The farms (11, 35, 36, 38) rate by their area task's spots alone.
    return 0;
}

// The answer is 0, 2, 30 or 32. The two flags do not add up, as each sets the same 2, and types 5,
// 6 and 46 ignore them; the 30 for the block value applies to every type.
int32_t CEcoSectorEvaluator::SitePenalty(int32_t nType, int32_t nX, int32_t nY) {
    int32_t nPenalty = 0;
    if (nType < 5 || (nType > 6 && nType != 46)) {
        if (m_manager.GetBlockFlagB2(nX, nY) != 0) nPenalty = 2;
        if (m_manager.GetBlockFlagB1(nX, nY) != 0) nPenalty = 2;
    }
    if (m_manager.GetBlockValue(2, nX, nY) > 0) nPenalty += 30;
    return nPenalty;
}

int32_t CEcoSectorEvaluator::ResourceAtBuilding(int32_t nBuilding, int32_t nType) {
    int32_t nX = 0;
    int32_t nY = 0;
    // MoveFarmWorkArea uses this same call for the work area and GetBuildingPosition for the
    // building, so the resource is measured where the building works and not where it stands.
    m_manager.GetEntityPosition(nBuilding, &nX, &nY);
    const int32_t nCode = AreaCode(m_nPeople, nType);
    const int32_t nBlockX = nX / SiteGeometry::BLOCK_CELLS;
    const int32_t nBlockY = nY / SiteGeometry::BLOCK_CELLS;
    if (IsFarmCode(nCode)) return FarmCellsAround(nType, nX, nY);
    if (IsOneOf(nCode, {0, 16, 32, 80})) return m_manager.GetBlockResourceA(nCode, nBlockX, nBlockY);
    if (nCode == 96 || nCode == 112) return m_manager.SumBlockResource(nCode, nBlockX, nBlockY);
    return 0;
}

int32_t CEcoSectorEvaluator::FarmCellsAround(int32_t nType, int32_t nX, int32_t nY) {
    const int32_t nCode = AreaCode(m_nPeople, nType);
    if (nCode != -6 && nCode != -3 && nCode != -2)
        return m_manager.SumBlockResource(nCode, nX / SiteGeometry::BLOCK_CELLS, nY / SiteGeometry::BLOCK_CELLS);
    const bool bAgave = nCode == -6;
    // Code -6 searches a fixed 20, while the other farm codes take the reach from the building
    // type's own data.
    const int32_t nOffsets = m_manager.GetSpiralCount(bAgave ? 20 : m_manager.GetBuildingInfoValueB(nType));
    int32_t nCells = 0;
    for (int32_t i = 0; i < nOffsets; ++i) {
        int32_t nDX = 0;
        int32_t nDY = 0;
        m_manager.GetSpiralOffset(i, &nDX, &nDY);
        const int32_t nCX = nX + nDX;
        const int32_t nCY = nY + nDY;
        // The conditional binds weaker than the &&, so the sector test belongs to the second
        // branch only: cells of ground kind 5 count outside the sector too.
        if (bAgave ? m_manager.IsGroundKind(5, nCX, nCY)
                   : m_manager.IsGroundKind(2, nCX, nCY) && m_manager.IsCellInSector(nCX, nCY))
            ++nCells;
    }
    return nCells;
}

bool CEcoSectorEvaluator::MoveResourceWorkArea(int32_t nBuilding, int32_t nType) {
    int32_t nX = 0;
    int32_t nY = 0;
    m_manager.GetBuildingPosition(nBuilding, &nX, &nY);
    const int32_t nCode = AreaCode(m_nPeople, nType);
    // The current work area's value is the mark to beat, so the area moves only for a strictly
    // better block. Type 5 without an area code starts from 0 here, and any block with a positive
    // value can win.
    int32_t nBest = ResourceAtBuilding(nBuilding, nType);
    bool bMoved = false;
    uint32_t nTarget = 0;
    const int32_t nBlockX = nX / SiteGeometry::BLOCK_CELLS;
    const int32_t nBlockY = nY / SiteGeometry::BLOCK_CELLS;
    // The scan covers the 3 by 3 blocks around the building itself, not around its present work
    // area, so repeated moves cannot drift away from it.
    for (int32_t nBX = nBlockX - 1; nBX <= nBlockX + 1; ++nBX) {
        for (int32_t nBY = nBlockY - 1; nBY <= nBlockY + 1; ++nBY) {
            int32_t nValue = 0;
            // The target defaults to the middle of the block: block 3 gives cell 3 * 16 + 8 = 56.
            // Type 5 replaces it with a ground cell below.
            uint32_t nCell = Pack(nBX * 16 + 8, nBY * 16 + 8);
            if (IsFarmCode(nCode)) {
                nValue = m_manager.GetBlockValue(nCode == -6 ? 2 : nCode == -3 ? 5 : 6, nBX, nBY);
            } else if (nCode == 0) {
                // A fishing block needs the water flag; the expansion task's
                // border blocks are not kept yet, so they do not count.
                if (m_manager.GetBlockFlagA2(nBX, nBY) == 0) continue;
                nValue = m_manager.GetBlockResourceA(0, nBX, nBY);
            } else if (nCode == 16 || nCode == 32 || nCode == 80) {
                nValue = m_manager.GetBlockResourceA(nCode, nBX, nBY);
            } else if (nCode == 96 || nCode == 112) {
                nValue = m_manager.SumBlockResource(nCode, nBX, nBY);
            } else if (nCode == NO_AREA_CODE && nType == 5) {
                const bool bA2 = m_manager.GetBlockFlagA2(nBX, nBY) != 0;
                if (!bA2 && m_manager.GetBlockFlagB2(nBX, nBY) == 0) continue;
                nCell = m_manager.FindGroundKind6InBlock(nBX, nBY);
                // The base of 1000 against 500 puts blocks with the first flag ahead, and the
                // distance then decides among equals: 980 at distance 20 with the flag beats 498
                // at distance 2 without it.
                nValue = (bA2 ? 1000 : 500) - GridDistance(nX, nY, XOf(nCell), YOf(nCell));
            } else {
                continue;
            }
            if (nValue > nBest) {
                nBest = nValue;
                nTarget = nCell;
                bMoved = true;
            }
        }
    }
    if (bMoved) m_manager.SetWorkArea(nBuilding, XOf(nTarget), YOf(nTarget));
    return bMoved;
}

bool CEcoSectorEvaluator::MoveFarmWorkArea(int32_t nBuilding, int32_t nType) {
    const int32_t nRadius = m_manager.GetBuildingInfoValueB(nType);
    int32_t nX = 0;
    int32_t nY = 0;
    m_manager.GetBuildingPosition(nBuilding, &nX, &nY);
    int32_t nWorkX = 0;
    int32_t nWorkY = 0;
    m_manager.GetEntityPosition(nBuilding, &nWorkX, &nWorkY);
    const int32_t nCurrent = m_manager.CountFarmCells(nType, nWorkX, nWorkY);
    // A work area that is still good enough is left alone, which also saves the scan below. Type
    // 38 has no limit here and is scanned on every call.
    if (nCurrent != 0 &&
        ((nType == 11 && nCurrent > 50) || (nType == 35 && nCurrent > 7) || (nType == 36 && nCurrent > 110)))
        return false;
    if (!IsFarmCode(AreaCode(m_nPeople, nType))) return false;
    // A radius below 2 would give a step of 0 and a scan that never ends.
    const int32_t nStep = std::max(1, nRadius / 2);
    int32_t nBest = nCurrent;
    bool bMoved = false;
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    // The grid is centred on the building and reaches 16 cells each way. A radius of 8 gives a
    // step of 4, so 9 * 9 = 81 spots are counted; a smaller radius makes the scan costlier.
    for (int32_t nCX = nX - 16; nCX <= nX + 16; nCX += nStep) {
        for (int32_t nCY = nY - 16; nCY <= nY + 16; nCY += nStep) {
            const int32_t nValue = m_manager.CountFarmCells(nType, nCX, nCY);
            if (nValue > nBest) {
                nBest = nValue;
                nTargetX = nCX;
                nTargetY = nCY;
                bMoved = true;
            }
        }
    }
    if (bMoved) m_manager.SetWorkArea(nBuilding, nTargetX, nTargetY);
    return bMoved;
}

bool CEcoSectorEvaluator::IsSupplyShareGood(int32_t nGood) { return IsOneOf(nGood, {7, 9, 10, 11, 16, 20, 24, 36}); }

bool CEcoSectorEvaluator::NearestSameTypeDistance(int32_t nType, int32_t nX, int32_t nY, int32_t* pDistance) {
    int32_t nNearest = 0;
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        if ((pTask->m_nKind != TASK_KIND_BUILDING && pTask->m_nKind != TASK_KIND_CONSTRUCTION) ||
            pTask->m_nState == TASK_DONE || pTask->m_keys.nBuildingType != nType)
            continue;
        const int32_t nDistance = GridDistance(nX, nY, XOf(pTask->m_keys.nPosition), YOf(pTask->m_keys.nPosition));
        // Distance 0 is taken for the place asked about and skipped, which also lets 0 serve as
        // the mark for nothing found yet. Distances of 0, 12 and 7 give 7.
        if (nDistance != 0 && (nNearest == 0 || nDistance < nNearest)) nNearest = nDistance;
    }
    *pDistance = nNearest;
    return nNearest != 0;
}
