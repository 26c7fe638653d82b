// The economy manager: the only window through which the economy planner
// library reads one economy sector and acts on it. The game implements it;
// every command operation posts a player command of the sector's own
// player, checked by the command executor like anyone's.
//
// The operations are declared in their fixed slot order; a new one goes at
// the end and raises nothing else. Nothing here throws and no standard
// library type crosses: lists are the fixed records of EcoTypes.h, filled
// by the callee.
#pragma once

#include <cstdint>

#include "libs/economyplanner/include/Tradewit/EcoTypes.h"

// The version GetVersion answers; a library built for another refuses.
inline constexpr int32_t TRADEWIT_MANAGER_VERSION = 2;

// The sector's queue of AI events, drained by the library in its event step.
class IAIEcoEventQueue {
public:
    // Takes the oldest event into *pEvent; false when the queue is empty.
    virtual bool Take(SEcoEvent* pEvent) = 0;

protected:
    ~IAIEcoEventQueue() = default;
};

class IAIEcoManager {
public:
    virtual int32_t GetVersion() = 0;
    virtual ~IAIEcoManager() = default;

    // Placement search (one per building type).
    virtual int32_t SeedPlacementSearch(int32_t nType, int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t UpdatePlacementSearch(int32_t nType) = 0;
    virtual bool ResetPlacementSearch(int32_t nType) = 0;
    virtual bool RemovePlacementCandidate(int32_t nType, const SPlacementCandidate* pCandidate) = 0;
    virtual bool FindPlacementNearBuildings(SPlacementCandidate* pOut, int32_t nLevel, int32_t nType, int32_t nBuilding1,
                                            int32_t nBuilding2, int32_t nBuilding3) = 0;
    virtual int32_t GetPlacementCandidatesAround(int32_t nType, const SPlacementCandidate* pCentre,
                                                 SPlacementCandidateList* pOut, int32_t nRadius) = 0;
    virtual int32_t GetPlacementCandidates(int32_t nLevel, int32_t nType, SPlacementCandidateList* pOut) = 0;
    virtual bool CanPlaceBuilding(int32_t nType, int32_t nX, int32_t nY) = 0;
    virtual bool FootprintsConflict(int32_t nTypeA, uint32_t nPositionA, int32_t nTypeB, uint32_t nPositionB) = 0;
    virtual int32_t FindConflictingBuilding(int32_t nType, uint32_t nPosition) = 0;

    // Buildings and entities.
    virtual int32_t GetBuildingAt(int32_t nX, int32_t nY) = 0;
    virtual bool GetBuildingPosition(int32_t nBuilding, int32_t* pX, int32_t* pY) = 0;
    virtual int32_t GetBuildingGoodAmount(int32_t nBuilding, int32_t nGood) = 0;
    virtual int32_t GetBuildingShapeValue(int32_t nType, int32_t nWhich) = 0;
    virtual int32_t QueryBuildingGood(int32_t nBuilding, int32_t nWhich) = 0;
    virtual int32_t GetConstructionProgress(int32_t nBuilding) = 0;
    virtual int32_t GetEntityType(int32_t nEntity) = 0;
    virtual int32_t IsBuildingWorking(int32_t nBuilding) = 0;
    virtual int32_t GetBuildingWorkFlag(int32_t nBuilding) = 0;
    virtual int32_t GetBuildingRoleState(int32_t nBuilding) = 0;
    virtual int32_t GetBuildingInfoValueA(int32_t nType) = 0;
    virtual int32_t GetFreeResidentPlaces(int32_t nBuilding) = 0;
    virtual int32_t GetBuildingEcoSector(int32_t nBuilding) = 0;
    virtual int32_t PlaceBuilding(int32_t nType, int32_t nX, int32_t nY) = 0;
    virtual int32_t SendCommand5002(int32_t nBuilding) = 0;
    virtual int32_t CountFarmCells(int32_t nType, int32_t nX, int32_t nY) = 0;
    virtual int32_t CountFarmCellsOfBuilding(int32_t nBuilding) = 0;
    virtual int32_t SetWorkArea(int32_t nBuilding, int32_t nX, int32_t nY) = 0;
    virtual bool GetEntityPosition(int32_t nEntity, int32_t* pX, int32_t* pY) = 0;
    virtual int32_t GetBuildingInfoValueB(int32_t nType) = 0;

    // The sector and its player.
    virtual int32_t GetPlayer() = 0;
    virtual int32_t GetEcoSectorId() = 0;
    virtual int32_t GetPlayerRace() = 0;
    virtual int32_t GetBuildingInfoValueC(int32_t nType) = 0;
    virtual int32_t GetSectorGoodInPiles(int32_t nGood) = 0;
    virtual int32_t GetSectorWorkerOrder(int32_t nSettlerType) = 0;
    virtual int32_t GetSectorSettlerCount(int32_t nSettlerType) = 0;
    virtual int32_t CountSectorBuildings(int32_t nType) = 0;
    virtual int32_t ListSectorBuildings(int32_t nType, SEcoIdList* pOut) = 0;

    // Blocks, cells and the resource map.
    virtual int32_t GetBlockResourceA(int32_t nKind, int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetBlockResourceB(int32_t nKind, int32_t nBlockX, int32_t nBlockY) = 0;
    virtual bool FindResourceCentre(int32_t nKind, int32_t nBlockX, int32_t nBlockY, int32_t* pX, int32_t* pY) = 0;
    virtual int32_t SumBlockResource(int32_t nKind, int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t ListSectorBlocksWithResourceA(int32_t nKind, SEcoBlockList* pOut) = 0;
    virtual int32_t ListSectorBlocksWithResourceB(int32_t nKind, SEcoBlockList* pOut) = 0;
    virtual int32_t ListForeignBlocksWithResourceA(int32_t nKind, SEcoBlockList* pOut) = 0;
    virtual int32_t ListForeignBlocksWithResourceB(int32_t nKind, SEcoBlockList* pOut) = 0;
    virtual bool IsCellInSector(int32_t nX, int32_t nY) = 0;
    virtual bool IsBorderBlock(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual bool IsResourceNear(int32_t nKind, int32_t nBlockX, int32_t nBlockY, int32_t nRadius) = 0;
    virtual bool IsBlockValueNear(int32_t nIndex, int32_t nBlockX, int32_t nBlockY, int32_t nRadius) = 0;
    virtual int32_t GetBlockFlagA0(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetBlockFlagB0(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetBlockFlagA1(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetBlockFlagB1(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetBlockFlagA2(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetBlockFlagB2(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetCellResource(int32_t nKind, int32_t nX, int32_t nY) = 0;
    virtual bool IsGroundKind(int32_t nClass, int32_t nX, int32_t nY) = 0;
    virtual int32_t GetBlockValue(int32_t nIndex, int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t ListSectorBlocksWithValue(int32_t nIndex, SEcoBlockList* pOut) = 0;
    virtual int32_t ListForeignBlocksWithValue(int32_t nIndex, SEcoBlockList* pOut) = 0;
    virtual int32_t ListBorderBlocks(SEcoPackedList* pOut) = 0;
    virtual uint32_t FindGroundKind6InBlock(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t ConvertPlacementCandidate(int32_t nType, int32_t nLevel, const SPlacementCandidate* pCandidate,
                                              SPlacementCandidateList* pOut) = 0;

    // Commands of the sector's player and player-wide queries.
    virtual int32_t SendCommand5033(int32_t nBuilding, int32_t nGood, int32_t nValue) = 0;
    virtual int32_t SendCommand5047(int32_t nBuilding, int32_t nSettlerType, int32_t nValue) = 0;
    virtual int32_t SendCommand5003(int32_t nBuilding) = 0;
    virtual int32_t PostLogicEvent(int32_t nCommand, int32_t nA, int32_t nB, int32_t nPlayer, int32_t nValue) = 0;
    virtual int32_t GetPlayerStatCounter() = 0;
    virtual int32_t GetPlayerHousingCapacity() = 0;
    virtual int32_t GetCurrentTick() = 0;
    virtual int32_t GetSpiralCount(int32_t nRadius) = 0;
    virtual void GetSpiralOffset(int32_t nIndex, int32_t* pDX, int32_t* pDY) = 0;
    virtual bool IsOwnBuilding(int32_t nBuilding) = 0;
    virtual int32_t GetCarrierReserve() = 0;
    virtual int32_t SetCarrierReserve(int32_t nValue) = 0;
    virtual int32_t GetExtraCarrierReserve() = 0;
    virtual int32_t SetExtraCarrierReserve(int32_t nValue) = 0;
    virtual int32_t GetStorageFreeSpace(int32_t nBuilding, int32_t nGood) = 0;

    // Handles the library keeps but never looks into.
    virtual const void* GetConfigManager() = 0;
    virtual const void* GetOwnerSectorAI() = 0;
    virtual IAIEcoEventQueue* GetEventQueue() = 0;

    // Which guard tower to put at a cell: *pChoice not 0 asks for the big
    // one; *pType is the answering side's type (32 for the small tower).
    virtual void ChooseGuardTowerType(int32_t nX, int32_t nY, int32_t* pChoice, int32_t* pType) = 0;
};
