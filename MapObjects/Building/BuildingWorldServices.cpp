/*
 * Looks buildings up by id, or walks the manager's lists per player and type, and passes the
 * results on through three interfaces. The object keeps no data of its own, so each answer
 * reflects the buildings at the time of the call.
 */
#include "MapObjects/Building/BuildingWorldServices.h"

#include "BaseLib/ServiceSlot.h"
#include "MapObjects/Building/BuildingMgr.h"
#include "logic/PlayerTables.h"

void CBuildingWorldServices::DestroyBuildingAt(int x, int y, int mode) { GetBuildingMgr().DestroyBuildingAt(x, y, mode); }

bool CBuildingWorldServices::IsManned(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    // An id without a building gives false, and the worker is asked about only when the building
    // is in operation.
    return b && b->HasStateFlags(BuildingFlag::IN_OPERATION) && b->GetRole()->IsWorkerPresent();
}

void CBuildingWorldServices::Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const
{
    // Players and types in order, each list in its order: the same on every machine.
    const CBuildingMgr& mgr = GetBuildingMgr();
    for (int player = 1; player <= MAX_PLAYERS; ++player)
    {
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            if (!IsMilitaryBuildingType(type))
                continue;
            // The chain ends at the first id that yields no building, so an empty list is skipped
            // at once.
            for (const CBuilding* b = GetBuilding(mgr.GetFirstBuildingId(player, type)); b;
                 b = GetBuilding(b->GetNextInList()))
            {
                // All four borders belong to the area.
                if (b->GetX() < x0 || b->GetX() > x1 || b->GetY() < y0 || b->GetY() > y1)
                    continue;
                if (b->HasStateFlags(BuildingFlag::IN_OPERATION) && b->GetRole()->IsWorkerPresent())
                    out.push_back({b->GetX(), b->GetY(), type, player});
            }
        }
    }
}

void CBuildingWorldServices::Install()
{
    TServiceSlot<IWorldBuildingService>::Install(this);
    TServiceSlot<IFogBuildingService>::Install(this);
    g_WorldManager.SetMilitarySource(this);
}

void CBuildingWorldServices::Remove()
{
    // Undoes each of the three registrations made in Install.
    TServiceSlot<IWorldBuildingService>::Remove(this);
    TServiceSlot<IFogBuildingService>::Remove(this);
    g_WorldManager.SetMilitarySource(nullptr);
}

CBuildingWorldServices& GetBuildingWorldServices()
{
    static CBuildingWorldServices s_Services;
    return s_Services;
}
