#include "Units/Building/BuildingSettlerService.h"

#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"

// The creator id of settlers that a building brings into the world: no
// entity made them.
constexpr int NO_CREATOR = 0;

int CBuildingSettlerService::CreateSettler(int x, int y, int player, int settlerType)
{
    return g_pSettlerMgr ? g_pSettlerMgr->CreateSettler(x, y, player, settlerType, NO_CREATOR) : 0;
}

int CBuildingSettlerService::GetSettlerCategory(int settlerType)
{
    return ::GetSettlerCategory(settlerType);
}

bool CBuildingSettlerService::FindFreeTileInSector(int sector, int& x, int& y)
{
    return g_pSettlerMgr && g_pSettlerMgr->FindFreeTileInSector(x, y, sector);
}

CBuildingSettlerService& GetBuildingSettlerService()
{
    static CBuildingSettlerService s_Service;
    return s_Service;
}
