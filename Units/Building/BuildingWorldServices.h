#pragma once
// The buildings' answers to the layers below them: the world objects'
// building service, the territory recalculation's manned military
// buildings and its destroy-at-cell, the fog's manned flag, and what the
// settlers ask of their buildings and construction sites. The world's
// set-up installs them once the building manager exists and removes them
// at tear-down.

#include <cstdint>
#include <vector>

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IBuildingService.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "WorldCore/WorldManager.h"

class CServiceInstallations;

class CBuildingWorldServices : public IBuildingService,
                               public IBuildingWorkService
{
public:
    // The answer of GetCurrentProduct for a building without a production
    // role: only that role chooses a good.
    static constexpr int NO_PRODUCT = 0;

    // The world objects.
    int GetBuildingType(int buildingId) override;
    int GetEcoSectorId(int buildingId) override;
    void OnGoodDelivered(int buildingId, int good) override;
    void Crush(int buildingId) override;
    void LinkEntity(int buildingId, int entityId) override;
    void OnPileSectorChanged(int buildingId, int pileId, int fromSector, int toSector) override;
    void OnStoragePileGoodChanged(int buildingId, int pileId, int oldGood, int newGood) override;
    void UnregisterPile(int buildingId, int pileId) override;
    void OnStoragePileEmptied(int buildingId, int pileId) override;
    void OnTradingPileGoodChanged(int buildingId, int pileId, int oldGood, int newGood) override;

    // The settlers: role slots 19 and 20, entity slot 30, triggers, the flag.
    bool OnWorkerArrived(int buildingId, int settlerId) override;
    void OnWorkerLost(int buildingId, int settlerId) override;
    void AddInhabitant(int buildingId, int settlerId) override;
    void ActivateTrigger(int buildingId, int trigger) override;
    int32_t GetFlagPosition(int buildingId) override;
    int GetAttackSpots(int buildingId, int32_t* positions, int capacity) override;
    void CheckLoadedSettlers() override;
    int GetBuildingRoleKind(int buildingId) override;
    int32_t GetDoorPosition(int buildingId) override;
    bool GetWorkArea(int buildingId, int32_t& centre, int& radius, int& workerType) override;
    int GetPileForGood(int buildingId, int good) override;
    int GetCurrentProduct(int buildingId) override;
    // The builders and diggers of a construction site; false, 0 or -1 when
    // the id names no site.
    bool HasBuildingMaterial(int buildingId) override;
    bool GetNextBuilderPos(int buildingId, int& x, int& y, int& direction) override;
    void AddBuildProgress(int buildingId, int amount) override;
    void RemoveWorker(int buildingId, int settlerId) override;
    int GetDiggerSlot(int buildingId) override;
    int GetDiggerCount(int buildingId) override;
    void OnDigStep(int buildingId) override;
    void EndDigging(int buildingId, int player) override;
    // The building manager's digger table; outside its players, slots or
    // cells reads 0 and writes nothing.
    uint8_t GetDiggerTarget(int player, int slot, int index) override;
    void SetDiggerTarget(int player, int slot, int index, uint8_t height) override;
    // One levelling step done: the cell's target height from the player's
    // digger table, -1 when the site holds none for it.
    int GetDigTarget(int buildingId, int x, int y);

    void DestroyBuildingAt(int x, int y, int mode) override;
    bool IsManned(int buildingId) override;
    bool HasHitPlayer(int buildingId, int player) override;
    void Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const override;

    // Installed in the world's list, whose end removes them.
    void InstallServices(CServiceInstallations& installed);

private:
    // What reaches a role that this build does not have yet, said once each.
};

// The program's instance.
CBuildingWorldServices& GetBuildingWorldServices();
