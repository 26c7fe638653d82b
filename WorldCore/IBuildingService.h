#pragma once
// The buildings as everything below them reaches them: the world objects'
// delivery notice, the crush, taking a pile into a building's member list,
// the building type, the storage-area and marketplace roles' pile notices;
// the territory's manned military buildings and the buildings it destroys;
// the fog's manned buildings and dark flames. The buildings' world
// services implement it; without buildings nothing happens.

#include <vector>

#include "BaseLib/TraceOnce.h"

class IBuildingService
{
public:
    struct SBuilding
    {
        int m_iX;
        int m_iY;
        int m_iType;
        int m_iPlayer;
    };

    virtual ~IBuildingService() = default;

    // Building type, -1 when the id names no building.
    virtual int GetBuildingType(int buildingId) = 0;
    // Economy sector of the building's flag cell, 0 for none.
    virtual int GetEcoSectorId(int buildingId) = 0;
    // One of the building's piles received a good.
    virtual void OnGoodDelivered(int buildingId, int good) = 0;
    // Removes the building at once.
    virtual void Crush(int buildingId) = 0;
    // Appends the entity to the building's member list, which links the
    // member back to the building (link kind 0).
    virtual void LinkEntity(int buildingId, int entityId) = 0;
    // The storage-area role.
    virtual void OnPileSectorChanged(int buildingId, int pileId, int fromSector, int toSector) = 0;
    virtual void OnStoragePileGoodChanged(int buildingId, int pileId, int oldGood, int newGood) = 0;
    virtual void UnregisterPile(int buildingId, int pileId) = 0;
    // A storage pile with no goods lying and nothing pending or announced
    // becomes a free place of its storage again.
    virtual void OnStoragePileEmptied(int buildingId, int pileId) = 0;
    // The marketplace role.
    virtual void OnTradingPileGoodChanged(int buildingId, int pileId, int oldGood, int newGood) = 0;

    // The territory: a building on a cell its player lost goes (mode as the
    // building manager's), and the manned military buildings in the
    // rectangle, appended to out in the order of players, types and lists.
    virtual void DestroyBuildingAt(int x, int y, int mode) = 0;
    virtual void Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const = 0;
    // The fog: whether the building has soldiers inside.
    virtual bool IsManned(int buildingId) = 0;
    // The fog: whether the building's dark flames hit a unit of the player
    // in its last two updates; kept apart from the saved state, so every
    // machine answers alike for every player.
    virtual bool HasHitPlayer(int buildingId, int player) = 0;

    static IBuildingService& Null();
};

// The named null for a program or test without buildings; each of its
// users' notices is said once in the trace.
class CNullBuildingService final : public IBuildingService
{
public:
    int GetBuildingType(int) override { return m_Trace(), -1; }
    int GetEcoSectorId(int) override { return m_Trace(), 0; }
    void OnGoodDelivered(int, int) override { m_Trace(); }
    void Crush(int) override { m_Trace(); }
    void LinkEntity(int, int) override { m_Trace(); }
    void OnPileSectorChanged(int, int, int, int) override { m_Trace(); }
    void OnStoragePileGoodChanged(int, int, int, int) override { m_Trace(); }
    void UnregisterPile(int, int) override { m_Trace(); }
    void OnStoragePileEmptied(int, int) override { m_Trace(); }
    void OnTradingPileGoodChanged(int, int, int, int) override { m_Trace(); }
    void DestroyBuildingAt(int, int, int) override { m_DestroyTrace(); }
    void Collect(int, int, int, int, std::vector<SBuilding>&) const override { m_MilitaryTrace(); }
    bool IsManned(int) override { return m_FogTrace(), false; }
    bool HasHitPlayer(int, int) override { return m_FlameTrace(), false; }

private:
    CTraceOnce m_Trace{"no buildings installed: nothing there"};
    CTraceOnce m_DestroyTrace{"no building manager: no building to destroy on a territory change"};
    CTraceOnce m_MilitaryTrace{"no building manager: no military building is manned"};
    CTraceOnce m_FogTrace{"no building manager: no building is manned for the fog"};
    CTraceOnce m_FlameTrace{"no building manager: no dark flame hit anyone for the fog"};
};
