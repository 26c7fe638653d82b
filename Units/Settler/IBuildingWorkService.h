#pragma once
// What the settlers ask of the buildings they work at, live in and build,
// answered by the buildings' role objects for a building id and by the
// building manager's digger table. The buildings install it when the world
// is built (Units/Building/BuildingWorldServices.h); without them the named
// null answers "nothing there" and says so once in the trace. What the core
// and the world objects ask of the buildings is IBuildingService.

#include <cstdint>

#include "BaseLib/TraceOnce.h"

class IBuildingWorkService
{
public:
    static constexpr int NO_ROLE = -1;
    static constexpr int SITE_ROLE = 0;
    virtual ~IBuildingWorkService() = default;

    // Workers and inhabitants.
    // Role slot 20: a settler linked to the building leaves it.
    virtual void OnWorkerLost(int buildingId, int settlerId) = 0;
    // Entity slot 30: the building lists the settler and becomes its home.
    virtual void AddInhabitant(int buildingId, int settlerId) = 0;
    // The building trigger that a job part names.
    virtual void ActivateTrigger(int buildingId, int trigger) = 0;
    // Packed position of the building's flag, 0 for none.
    virtual int32_t GetFlagPosition(int buildingId) = 0;
    // The cells from which units attack the building (its type's builder
    // places) as packed positions, at most `capacity`; their count.
    virtual int GetAttackSpots(int buildingId, int32_t* positions, int capacity) = 0;
    // The saved settlers have been read whole and the world has not taken
    // them in yet: every building checks the settler ids it holds against
    // them and throws CKZInvalidMapException when one does not fit.
    virtual void CheckLoadedSettlers() = 0;

    // Workplaces and construction sites.
    // Kind of the building's role (0 a building site), NO_ROLE for none.
    virtual int GetBuildingRoleKind(int buildingId) = 0;
    // Packed position of the building's door, 0 for none.
    virtual int32_t GetDoorPosition(int buildingId) = 0;
    // The building's work area: its third stored position (after door and
    // flag), the work radius and the worker type of its record; false
    // without a building.
    virtual bool GetWorkArea(int buildingId, int32_t& centre, int& radius, int& workerType) = 0;
    // Role slot 19: a worker linked to the building has arrived there.
    virtual bool OnWorkerArrived(int buildingId, int settlerId) = 0;
    // The building's pile that takes or gives the good, 0 for none.
    virtual int GetPileForGood(int buildingId, int good) = 0;
    // The good the building makes at the moment, 0 for none.
    virtual int GetCurrentProduct(int buildingId) = 0;
    // The site: one of its material piles has more goods lying than reserved.
    virtual bool HasBuildingMaterial(int siteId) = 0;
    virtual void AddBuildProgress(int siteId, int units) = 0;
    virtual void RemoveWorker(int siteId, int settlerId) = 0;
    // The next builder position around the site; false when it has none.
    virtual bool GetNextBuilderPos(int siteId, int& x, int& y, int& direction) = 0;
    // The site's slot in the digger table, -1 for none.
    virtual int GetDiggerSlot(int siteId) = 0;
    virtual int GetDiggerCount(int siteId) = 0;
    // One height step of the site's levelling is done.
    virtual void OnDigStep(int siteId) = 0;
    virtual void EndDigging(int siteId, int player) = 0;
    // Byte `index` (0..1023) of the digger table block of (player, slot);
    // the caller checks the ranges.
    virtual uint8_t GetDiggerTarget(int player, int slot, int index) = 0;
    virtual void SetDiggerTarget(int player, int slot, int index, uint8_t height) = 0;
    static IBuildingWorkService& Null();
};

// No buildings: every answer is "nothing there"; the buildings and the
// sites each say so once. A test's recorder derives from it and answers
// only what it watches.
class CNullBuildingWorkService : public IBuildingWorkService
{
public:
    void OnWorkerLost(int, int) override { m_Trace(); }
    void AddInhabitant(int, int) override { m_Trace(); }
    void ActivateTrigger(int, int) override { m_Trace(); }
    int32_t GetFlagPosition(int) override { return m_Trace(), 0; }
    int GetAttackSpots(int, int32_t*, int) override { return m_Trace(), 0; }
    void CheckLoadedSettlers() override { m_Trace(); }

    int GetBuildingRoleKind(int) override { return m_SiteTrace(), NO_ROLE; }
    int32_t GetDoorPosition(int) override { return m_SiteTrace(), 0; }
    bool GetWorkArea(int, int32_t&, int&, int&) override { return m_SiteTrace(), false; }
    bool OnWorkerArrived(int, int) override { return m_SiteTrace(), false; }
    int GetPileForGood(int, int) override { return m_SiteTrace(), 0; }
    int GetCurrentProduct(int) override { return m_SiteTrace(), 0; }
    bool HasBuildingMaterial(int) override { return m_SiteTrace(), false; }
    void AddBuildProgress(int, int) override { m_SiteTrace(); }
    void RemoveWorker(int, int) override { m_SiteTrace(); }
    bool GetNextBuilderPos(int, int&, int&, int&) override { return m_SiteTrace(), false; }
    int GetDiggerSlot(int) override { return m_SiteTrace(), -1; }
    int GetDiggerCount(int) override { return m_SiteTrace(), 0; }
    void OnDigStep(int) override { m_SiteTrace(); }
    void EndDigging(int, int) override { m_SiteTrace(); }
    uint8_t GetDiggerTarget(int, int, int) override { return m_SiteTrace(), 0; }
    void SetDiggerTarget(int, int, int, uint8_t) override { m_SiteTrace(); }

private:
    CTraceOnce m_Trace{"no building service installed: nothing there"};
    CTraceOnce m_SiteTrace{"no building site service installed: nothing there"};
};
