#pragma once
// What the working roles (carriers, builders, diggers) reach above the
// settler layer: the building sites and the buildings' roles and the
// vehicles a carrier loads or boards. Installed like the services of SettlerServices.h;
// without one the named null answers "nothing there" and says so once.

#include <cstdint>

// The buildings' roles and the building manager's digger table.
class ISettlerSiteService
{
public:
    static constexpr int NO_ROLE = -1;
    static constexpr int SITE_ROLE = 0;
    virtual ~ISettlerSiteService() = default;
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
    static ISettlerSiteService& Null();
};

