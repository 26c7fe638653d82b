// Where the sector's buildings of a kind stand, how many of a type it
// needs, and its residences.
#include <algorithm>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/SiteGeometry.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

namespace {

// These are the second numbers of the (id, status) pairs. They decide whether a position is asked
// from the site's task or from the manager.
constexpr int32_t STATUS_UNPLACED = 1;
constexpr int32_t STATUS_STANDING = 3;

bool IsOpenTask(const CEcoTask& task) { return task.m_nState != TASK_DONE; }

// The per-axis mean of up to two positions; 0 for none.
struct SMean {
    int32_t nSumX = 0;
    int32_t nSumY = 0;
    int32_t nCount = 0;
    void Add(int32_t nX, int32_t nY) {
        nSumX += nX;
        nSumY += nY;
        ++nCount;
    }
    // Each axis is averaged on its own and rounded down: (10, 20) and (15, 30) give (12, 25). The
    // count is tested first to avoid a division by zero, and the 0 it yields is what ScoreSite
    // reads as no near place.
    uint32_t Packed() const { return nCount == 0 ? 0 : SiteGeometry::Pack(nSumX / nCount, nSumY / nCount); }
};

}  // namespace

// Each good handled here is tied to one building type, and the answer is the mean place of the
// first two entries listed for that type. Other goods answer 0, the same as a good without any
// usable entry.
uint32_t CEcoSectorEvaluator::GetGoodPosition(int32_t nGood) {
    int32_t nType = 0;
    switch (nGood) {
        case 7: nType = 3; break;
        case 9: nType = 17; break;
        case 11: nType = 16; break;
        case 22: nType = 1; break;
        case 24: nType = 15; break;
        default: return 0;
    }
    // Two pairs and the closing 0 pair need six numbers; raising the limit passed below means
    // enlarging this array too.
    int32_t aPairs[2 * 2 + 2];
    const int32_t nPairs = ListBuildingTasksOfType(nType, aPairs, 2);
    SMean mean;
    for (int32_t i = 0; i < nPairs; ++i) {
        const int32_t nBuilding = aPairs[2 * i];
        // A site not placed yet carries no building id of the game; it has
        // no position of its own and stays out of the mean.
        if (!m_manager.IsOwnBuilding(nBuilding)) continue;
        int32_t nX = 0;
        int32_t nY = 0;
        if (aPairs[2 * i + 1] == STATUS_UNPLACED)
            GetSiteTaskPosition(nBuilding, &nX, &nY);
        else
            m_manager.GetBuildingPosition(nBuilding, &nX, &nY);
        mean.Add(nX, nY);
    }
    return mean.Packed();
}

// Standing buildings are entered first, so when the room runs out it is the unplaced sites that
// are left out. With room for two pairs, building 57 and an unplaced site 4 give 57, 3, 4, 1, 0,
// 0.
int32_t CEcoSectorEvaluator::ListBuildingsAndPlans(int32_t nType, int32_t* pPairs, int32_t nPairs) {
    int32_t nCount = 0;
    SEcoIdList buildings;
    buildings.nCount = 0;
    const int32_t nBuildings = std::clamp(m_manager.ListSectorBuildings(nType, &buildings), 0, ECO_MAX_IDS);
    for (int32_t i = 0; i < nBuildings && nCount < nPairs; ++i) {
        pPairs[2 * nCount] = buildings.aIds[i];
        pPairs[2 * nCount + 1] = STATUS_STANDING;
        ++nCount;
    }
    for (CListItem* pItem = m_tasks.GetHead(); pItem && nCount < nPairs; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        // Only an open construction task still at step 1 counts as unplaced.
        if (pTask->m_nKind != TASK_KIND_CONSTRUCTION || !IsOpenTask(*pTask) || pTask->m_keys.nBuildingType != nType ||
            pTask->m_keys.nStep != 1)
            continue;
        pPairs[2 * nCount] = pTask->m_keys.nBuildingId;
        pPairs[2 * nCount + 1] = STATUS_UNPLACED;
        ++nCount;
    }
    // The end pair is written even when the list is full, so the array must hold 2 * nPairs + 2
    // numbers.
    pPairs[2 * nCount] = 0;
    pPairs[2 * nCount + 1] = 0;
    return nCount;
}

// Type 21 is drawn to type 20, and the residences 40 to 42 to type 3. An answer of 0 means no
// preference.
uint32_t CEcoSectorEvaluator::GetPreferredPosition(int32_t nType) {
    int32_t nNearType = 0;
    if (nType == 21)
        nNearType = 20;
    else if ((nType == 40 || nType == 41 || nType == 42) && m_nPeople >= 0 && m_nPeople <= 2)
        nNearType = 3;
    else
        return 0;
    int32_t aPairs[2 * 2 + 2];
    const int32_t nPairs = ListBuildingsAndPlans(nNearType, aPairs, 2);
    SMean mean;
    for (int32_t i = 0; i < nPairs; ++i) {
        int32_t nX = 0;
        int32_t nY = 0;
        if (aPairs[2 * i + 1] == STATUS_STANDING)
            m_manager.GetBuildingPosition(aPairs[2 * i], &nX, &nY);
        else
            GetSiteTaskPosition(aPairs[2 * i], &nX, &nY);
        mean.Add(nX, nY);
    }
    // Type 21 stops here even with an empty mean and answers 0; only the residences go on to the
    // tower.
    if (mean.nCount > 0 || nType == 21) return mean.Packed();
    // A residence of a sector without sawmills goes by its first small
    // guard tower.
    SEcoIdList towers;
    towers.nCount = 0;
    // The first id may be read only once the count is known to be above 0.
    if (m_manager.ListSectorBuildings(46, &towers) <= 0) return 0;
    int32_t nX = 0;
    int32_t nY = 0;
    m_manager.GetBuildingPosition(towers.aIds[0], &nX, &nY);
    return SiteGeometry::Pack(nX, nY);
}

int32_t CEcoSectorEvaluator::ChooseResidenceType() {
    if (m_manager.CountSectorBuildings(41) > 2) return 42;
    // Type 41 is chosen while either type 3 or type 4 has fewer than two building tasks. Two of
    // type 41, three of type 3 and one of type 4 still give 41; a second of type 4 turns the
    // answer to 42.
    return CountBuildingTasks(3) < 2 || CountBuildingTasks(4) < 2 ? 41 : 42;
}

// At most one residence goes per call, and true means that the command was sent. The larger
// surplus is tried first: 50 free looks at type 42 and then at type 41, while 30 free looks at
// type 41 only. Just the first residence of each type is considered, so if that one is not working
// the type is passed over.
bool CEcoSectorEvaluator::DemolishSpareResidence() {
    const int32_t nFree = m_manager.GetPlayerHousingCapacity() - m_manager.GetPlayerStatCounter();
    SEcoIdList residences;
    int32_t nChosen = 0;
    residences.nCount = 0;
    if (nFree > 40 && m_manager.ListSectorBuildings(42, &residences) > 0 &&
        m_manager.IsBuildingWorking(residences.aIds[0]) != 0)
        nChosen = residences.aIds[0];
    residences.nCount = 0;
    if (nChosen == 0 && nFree > 15 && m_manager.ListSectorBuildings(41, &residences) > 0 &&
        m_manager.IsBuildingWorking(residences.aIds[0]) != 0)
        nChosen = residences.aIds[0];
    if (nChosen == 0) return false;
    m_manager.SendCommand5002(nChosen);
    return true;
}

int32_t CEcoSectorEvaluator::GetRequiredCount(int32_t nType) {
    switch (nType) {
        // Five tasks of type 1 ask for 5 / 2 + 1 = 3, and none at all still asks for 1.
        case 2: return CountBuildingTasks(1) / 2 + 1;
        case 5:
            // The four counts are added before halving, so single buildings of different types add
            // up: 1 + 1 + 1 + 0 gives 3 / 2 + 1 = 2.
            return (CountBuildingTasks(39) + CountBuildingTasks(37) + CountBuildingTasks(12) + CountBuildingTasks(10)) / 2 +
                   1;
        case 7: return 2;
        case 11: return CountBuildingTasks(12) + CountBuildingTasks(9) + 1;
        case 14: return m_nPeople == 2 ? 2 : m_nPeople == 0 ? 1 : 0;
        case 25: return m_nPeople == 1 ? 2 : 0;
        default: return 0;
    }
}

bool CEcoSectorEvaluator::HasRequiredCount(int32_t nType) {
    // A type without a rule requires 0, so this holds for it even when no such building exists.
    return GetRequiredCount(nType) <= CountBuildingTasks(nType);
}

// Blocks are entered once per building and duplicates are kept on purpose of the count:
// CountBlockInList reads from them how many buildings reach a block. The answer is the number of
// buildings, not of blocks.
int32_t CEcoSectorEvaluator::CollectBlocksAroundBuildings(int32_t nType, SEcoPackedList* pOut) {
    pOut->nCount = 0;
    int32_t nBuildings = 0;
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind != TASK_KIND_BUILDING || !IsOpenTask(*pTask) || pTask->m_keys.nBuildingType != nType)
            continue;
        ++nBuildings;
        const int32_t nBlockX = SiteGeometry::XOf(pTask->m_keys.nPosition) / SiteGeometry::BLOCK_CELLS;
        const int32_t nBlockY = SiteGeometry::YOf(pTask->m_keys.nPosition) / SiteGeometry::BLOCK_CELLS;
        // Each building adds 4 * 4 = 16 blocks, from two below its own to one above on both axes.
        // Once the list is full further blocks are dropped, while the buildings are still counted.
        for (int32_t nX = nBlockX - 2; nX <= nBlockX + 1; ++nX)
            for (int32_t nY = nBlockY - 2; nY <= nBlockY + 1; ++nY)
                if (pOut->nCount < ECO_MAX_BLOCKS) pOut->aValues[pOut->nCount++] = SiteGeometry::PackBlock(nX, nY);
    }
    return nBuildings;
}

int32_t CEcoSectorEvaluator::CountBlockInList(int32_t nAreaCode, uint32_t nBlock, const SEcoPackedList& list) {
    // The weight turns the number of hits into an amount that depends on the area code. A block
    // listed twice gives 40 for code 96, 10 for code 112 and 2 for other codes.
    const int32_t nWeight = nAreaCode == 96 ? 20 : nAreaCode == 112 ? 5 : 1;
    const int32_t nCount = std::clamp(list.nCount, 0, ECO_MAX_BLOCKS);
    return nWeight * static_cast<int32_t>(std::count(list.aValues, list.aValues + nCount, nBlock));
}
