// A scripted economy manager for the library's tests: a few buildings with
// their sector, owner, state and position, goods on the sector's piles,
// a queue of events and a log of every command the library sends.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

// One object plays both the manager and its event queue. Tests fill the public fields directly,
// and each query reads them afresh, so a change shows at the next call. Commands are logged
// without being carried out: nothing the library sends alters the buildings or the piles.
class CFakeEcoManager : public IAIEcoManager, public IAIEcoEventQueue {
public:
    // The defaults describe an own, finished, working building in sector 1, which is also the
    // manager's default sector, so a test sets just what differs.
    struct SBuilding {
        int32_t nType = 0;
        int32_t nSector = 1;
        // When false, the building drops out of the sector's counts and lists and out of
        // IsOwnBuilding, but its type, position and sector can still be queried by id.
        bool bOwn = true;
        bool bWorking = true;
        int32_t nX = 0;
        int32_t nY = 0;
        // 100 counts as finished; below that IsBuildingWorking answers 0 whatever bWorking says.
        int32_t nProgress = 100;
    };
    // One logged call. Arguments a command doesn't have are logged as 0, so an expected entry
    // needs 0 in those places.
    struct SCommand {
        int32_t nCommand;
        int32_t nA;
        int32_t nB;
        int32_t nC;
        // Memberwise equality lets a test compare the whole log with a list of expected commands.
        bool operator==(const SCommand&) const = default;
    };

    int32_t m_nVersion = TRADEWIT_MANAGER_VERSION;
    int32_t m_nPlayer = 2;
    int32_t m_nPeople = 0;
    // Serves both as the answer to GetEcoSectorId and as the filter for counting, listing and
    // owning buildings, so changing it changes which buildings are seen.
    int32_t m_nSector = 1;
    std::map<int32_t, SBuilding> m_buildings;  // by id, walked in id order
    std::map<int32_t, int32_t> m_piles;        // good -> amount in the sector
    // Oldest event at the front; tests push at the back and Take removes from the front.
    std::deque<SEcoEvent> m_events;
    // When false, GetEventQueue returns null, for the case of a manager without a queue.
    bool m_bHasQueue = true;
    std::vector<SCommand> m_commands;
    std::vector<std::string> m_calls;  // the identity queries, in order
    // Its address is what matters, not its value: it gives GetOwnerSectorAI a non-null pointer
    // that is unique to this fake and valid as long as the fake lives.
    int32_t m_nOwnerMark = 0;

    // An id used twice replaces the earlier building, which is how a test can change one in
    // mid-run.
    void AddBuilding(int32_t nId, const SBuilding& building) { m_buildings[nId] = building; }

    // With no event waiting, *pEvent is left as it was, so the caller must go by the return value.
    bool Take(SEcoEvent* pEvent) override {
        if (m_events.empty()) return false;
        *pEvent = m_events.front();
        // Popped after the copy, since popping destroys the front element.
        m_events.pop_front();
        return true;
    }

    int32_t GetVersion() override { return m_nVersion; }
    // The placement search keeps no state here: each of its calls gives a fixed answer, whatever
    // was seeded or removed before.
    int32_t SeedPlacementSearch(int32_t, int32_t, int32_t) override { return 2; }
    int32_t UpdatePlacementSearch(int32_t) override { return 1; }
    bool ResetPlacementSearch(int32_t) override { return false; }
    bool RemovePlacementCandidate(int32_t, const SPlacementCandidate*) override { return true; }
    // The candidate is not written, so a caller must not read it after this false.
    bool FindPlacementNearBuildings(SPlacementCandidate*, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return false;
    }
    int32_t GetPlacementCandidatesAround(int32_t, const SPlacementCandidate*, SPlacementCandidateList* pOut,
                                         int32_t) override {
        // The list stays as the caller passed it and its own count comes back, so nCount has to be
        // set before the call. GetPlacementCandidates does the same.
        return pOut->nCount;
    }
    int32_t GetPlacementCandidates(int32_t, int32_t, SPlacementCandidateList* pOut) override { return pOut->nCount; }
    bool CanPlaceBuilding(int32_t, int32_t, int32_t) override { return false; }
    // Positions within 4 cells of each other (by the larger of the axis
    // distances) conflict; enough for the step tree's site check.
    bool FootprintsConflict(int32_t, uint32_t nPositionA, int32_t, uint32_t nPositionB) override {
        // A position packs x into the low 16 bits and y into the high 16. Both halves are made
        // signed before subtracting, otherwise 10 - 14 would wrap to a huge unsigned value instead
        // of -4.
        const int32_t nDX = static_cast<int32_t>(nPositionA & 0xFFFF) - static_cast<int32_t>(nPositionB & 0xFFFF);
        const int32_t nDY = static_cast<int32_t>(nPositionA >> 16) - static_cast<int32_t>(nPositionB >> 16);
        // Both axes must be closer than 5, and the building types play no part. (10,10) and
        // (14,10) differ by 4 and 0 and conflict; (10,10) and (15,10) differ by 5 and don't.
        return (nDX < 0 ? -nDX : nDX) < 5 && (nDY < 0 ? -nDY : nDY) < 5;
    }
    int32_t FindConflictingBuilding(int32_t, uint32_t) override { return 0; }
    int32_t GetBuildingAt(int32_t, int32_t) override { return 0; }
    // Both outputs are written even for an unknown id, as 0 and 0, with false telling that apart
    // from a building standing at the origin.
    bool GetBuildingPosition(int32_t nBuilding, int32_t* pX, int32_t* pY) override {
        const SBuilding* pBuilding = Find(nBuilding);
        *pX = pBuilding ? pBuilding->nX : 0;
        *pY = pBuilding ? pBuilding->nY : 0;
        return pBuilding != nullptr;
    }
    int32_t GetBuildingGoodAmount(int32_t, int32_t) override { return 0; }
    int32_t GetBuildingShapeValue(int32_t, int32_t) override { return 0; }
    int32_t QueryBuildingGood(int32_t, int32_t) override { return 0; }
    int32_t GetConstructionProgress(int32_t nBuilding) override {
        const SBuilding* pBuilding = Find(nBuilding);
        // An unknown id reads as finished, unlike the type and sector queries, which answer 0 for
        // it.
        return pBuilding ? pBuilding->nProgress : 100;
    }
    int32_t GetEntityType(int32_t nEntity) override {
        const SBuilding* pBuilding = Find(nEntity);
        return pBuilding ? pBuilding->nType : 0;
    }
    // Needs a known building, bWorking and full progress together: one with bWorking true at
    // progress 99 answers 0.
    int32_t IsBuildingWorking(int32_t nBuilding) override {
        const SBuilding* pBuilding = Find(nBuilding);
        return pBuilding && pBuilding->bWorking && pBuilding->nProgress >= 100 ? 1 : 0;
    }
    int32_t GetBuildingWorkFlag(int32_t) override { return 0; }
    int32_t GetBuildingRoleState(int32_t) override { return 0; }
    int32_t GetBuildingInfoValueA(int32_t) override { return 0; }
    int32_t GetFreeResidentPlaces(int32_t) override { return 0; }
    // Ownership is not looked at, so a foreign building reports its sector too; 0 stands for an
    // unknown id.
    int32_t GetBuildingEcoSector(int32_t nBuilding) override {
        const SBuilding* pBuilding = Find(nBuilding);
        return pBuilding ? pBuilding->nSector : 0;
    }
    // Placing adds no building. A test that wants the new building to appear has to call
    // AddBuilding itself.
    int32_t PlaceBuilding(int32_t nType, int32_t nX, int32_t nY) override { return Log(5025, nType, nX, nY); }
    int32_t SendCommand5002(int32_t nBuilding) override { return Log(5002, nBuilding, 0, 0); }
    int32_t CountFarmCells(int32_t, int32_t, int32_t) override { return 0; }
    int32_t CountFarmCellsOfBuilding(int32_t) override { return 0; }
    int32_t SetWorkArea(int32_t nBuilding, int32_t nX, int32_t nY) override { return Log(5001, nBuilding, nX, nY); }
    bool GetEntityPosition(int32_t nEntity, int32_t* pX, int32_t* pY) override {
        // Goes through the virtual call, so here an entity's position is its building's own cell;
        // a derived fake can give the two different answers.
        return GetBuildingPosition(nEntity, pX, pY);
    }
    int32_t GetBuildingInfoValueB(int32_t) override { return 0; }
    int32_t GetPlayer() override {
        // Recorded so that a test can check which identity queries were made and in what order.
        // The sector id query below leaves no trace in this list.
        m_calls.push_back("GetPlayer");
        return m_nPlayer;
    }
    int32_t GetEcoSectorId() override { return m_nSector; }
    int32_t GetPlayerRace() override {
        m_calls.push_back("GetPlayerRace");
        return m_nPeople;
    }
    int32_t GetBuildingInfoValueC(int32_t) override { return 0; }
    int32_t GetSectorGoodInPiles(int32_t nGood) override {
        // Looked up with find, since indexing the map would add an entry for each good merely
        // asked about.
        const auto it = m_piles.find(nGood);
        return it == m_piles.end() ? 0 : it->second;
    }
    int32_t GetSectorWorkerOrder(int32_t) override { return 0; }
    int32_t GetSectorSettlerCount(int32_t) override { return 0; }
    // Progress is ignored, so building sites count as well as finished buildings.
    int32_t CountSectorBuildings(int32_t nType) override {
        int32_t nCount = 0;
        for (const auto& [nId, building] : m_buildings)
            if (building.nType == nType && building.bOwn && building.nSector == m_nSector) ++nCount;
        return nCount;
    }
    // Uses the same filter as CountSectorBuildings but stops at ECO_MAX_IDS, so with more matches
    // than that the list is shorter than the count. Ids come out in ascending order.
    int32_t ListSectorBuildings(int32_t nType, SEcoIdList* pOut) override {
        // Reset first, because nCount is also the write index and the caller may reuse a list.
        pOut->nCount = 0;
        for (const auto& [nId, building] : m_buildings)
            if (building.nType == nType && building.bOwn && building.nSector == m_nSector && pOut->nCount < ECO_MAX_IDS)
                pOut->aIds[pOut->nCount++] = nId;
        return pOut->nCount;
    }
    int32_t GetBlockResourceA(int32_t, int32_t, int32_t) override { return 0; }
    int32_t GetBlockResourceB(int32_t, int32_t, int32_t) override { return 0; }
    bool FindResourceCentre(int32_t, int32_t, int32_t, int32_t*, int32_t*) override { return false; }
    int32_t SumBlockResource(int32_t, int32_t, int32_t) override { return 0; }
    // The assignment empties the caller's list and its value, 0, is the return value; the other
    // block lists below work the same way.
    int32_t ListSectorBlocksWithResourceA(int32_t, SEcoBlockList* pOut) override { return pOut->nCount = 0; }
    int32_t ListSectorBlocksWithResourceB(int32_t, SEcoBlockList* pOut) override { return pOut->nCount = 0; }
    int32_t ListForeignBlocksWithResourceA(int32_t, SEcoBlockList* pOut) override { return pOut->nCount = 0; }
    int32_t ListForeignBlocksWithResourceB(int32_t, SEcoBlockList* pOut) override { return pOut->nCount = 0; }
    bool IsCellInSector(int32_t, int32_t) override { return false; }
    bool IsBorderBlock(int32_t, int32_t) override { return false; }
    bool IsResourceNear(int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool IsBlockValueNear(int32_t, int32_t, int32_t, int32_t) override { return false; }
    int32_t GetBlockFlagA0(int32_t, int32_t) override { return 0; }
    int32_t GetBlockFlagB0(int32_t, int32_t) override { return 0; }
    int32_t GetBlockFlagA1(int32_t, int32_t) override { return 0; }
    int32_t GetBlockFlagB1(int32_t, int32_t) override { return 0; }
    int32_t GetBlockFlagA2(int32_t, int32_t) override { return 0; }
    int32_t GetBlockFlagB2(int32_t, int32_t) override { return 0; }
    int32_t GetCellResource(int32_t, int32_t, int32_t) override { return 0; }
    bool IsGroundKind(int32_t, int32_t, int32_t) override { return false; }
    int32_t GetBlockValue(int32_t, int32_t, int32_t) override { return 0; }
    int32_t ListSectorBlocksWithValue(int32_t, SEcoBlockList* pOut) override { return pOut->nCount = 0; }
    int32_t ListForeignBlocksWithValue(int32_t, SEcoBlockList* pOut) override { return pOut->nCount = 0; }
    int32_t ListBorderBlocks(SEcoPackedList* pOut) override { return pOut->nCount = 0; }
    uint32_t FindGroundKind6InBlock(int32_t, int32_t) override { return 0; }
    // Unlike the block lists, the output list is not cleared here.
    int32_t ConvertPlacementCandidate(int32_t, int32_t, const SPlacementCandidate*, SPlacementCandidateList*) override {
        return 0;
    }
    int32_t SendCommand5033(int32_t nBuilding, int32_t nGood, int32_t nValue) override {
        return Log(5033, nBuilding, nGood, nValue);
    }
    int32_t SendCommand5047(int32_t nBuilding, int32_t nType, int32_t nValue) override {
        return Log(5047, nBuilding, nType, nValue);
    }
    int32_t SendCommand5003(int32_t nBuilding) override { return Log(5003, nBuilding, 0, 0); }
    // The caller's number is logged as the command. The last two arguments are dropped and the
    // third place is logged as 0, so a test can't tell from the log what they were.
    int32_t PostLogicEvent(int32_t nCommand, int32_t nA, int32_t nB, int32_t, int32_t) override {
        return Log(nCommand, nA, nB, 0);
    }
    int32_t GetPlayerStatCounter() override { return 0; }
    int32_t GetPlayerHousingCapacity() override { return 0; }
    int32_t GetCurrentTick() override { return 0; }
    int32_t GetSpiralCount(int32_t) override { return 0; }
    // Both outputs are set, so a caller that ignores the count of 0 reads a zero offset and not an
    // uninitialised one.
    void GetSpiralOffset(int32_t, int32_t* pDX, int32_t* pDY) override { *pDX = *pDY = 0; }
    // Own means owned and in this manager's sector: an owned building in sector 2 answers false
    // while m_nSector is 1.
    bool IsOwnBuilding(int32_t nBuilding) override {
        const SBuilding* pBuilding = Find(nBuilding);
        return pBuilding && pBuilding->bOwn && pBuilding->nSector == m_nSector;
    }
    int32_t GetCarrierReserve() override { return 0; }
    int32_t SetCarrierReserve(int32_t) override { return 0; }
    int32_t GetExtraCarrierReserve() override { return 0; }
    int32_t SetExtraCarrierReserve(int32_t) override { return 0; }
    int32_t GetStorageFreeSpace(int32_t, int32_t) override { return 0; }
    const void* GetConfigManager() override { return nullptr; }
    const void* GetOwnerSectorAI() override {
        m_calls.push_back("GetOwnerSectorAI");
        return &m_nOwnerMark;
    }
    // The queue is this same object seen through its second base, so it lives exactly as long as
    // the manager and Take draws on m_events.
    IAIEcoEventQueue* GetEventQueue() override { return m_bHasQueue ? this : nullptr; }
    // Gives the same choice and type for any input, and writes both outputs.
    void ChooseGuardTowerType(int32_t, int32_t, int32_t* pChoice, int32_t* pType) override {
        *pChoice = 0;
        *pType = 32;
    }

private:
    // Null for an unknown id; each caller picks its own fallback. The pointer leads into the map
    // and stays valid until that building is erased, even when others are added.
    const SBuilding* Find(int32_t nId) const {
        const auto it = m_buildings.find(nId);
        return it == m_buildings.end() ? nullptr : &it->second;
    }
    // Appends in call order and returns 0, which therefore becomes the result of every logged
    // command.
    int32_t Log(int32_t nCommand, int32_t nA, int32_t nB, int32_t nC) {
        m_commands.push_back({nCommand, nA, nB, nC});
        return 0;
    }
};
