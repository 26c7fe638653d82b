#pragma once
// The persistent classes in their registration order: the class id of
// PERSISTENT_CLASS_NAMES[i] is i + 1. The ids are written into saved games,
// so this order never changes; new classes go at the end.

#include <array>
#include <cstdint>
#include <string_view>

constexpr std::array<std::string_view, 75> PERSISTENT_CLASS_NAMES = {
    "CBuilding", "CSettler", "CPile", "CLandAnimal", "CPlant", "CStone", "CTree", "CShadowHerb", "CDecoObject",
    "CAnyWherePileRole", "CBuildingSitePileRole", "CDeliverPileRole", "CProductionPileRole", "CStoragePileRole",
    "CTradePileRole", "CAnimalRanchRole", "CBarrackRole", "CBigTempleRole", "CBuildingSiteRole", "CCastleRole",
    "CDarkTempleRole", "CEyeCatcherRole", "CFarmBuildingRole", "CGatherBuildingRole", "CLookoutTowerRole",
    "CMilitaryBuildingRole", "CMineRole", "CProductionBuildingRole", "CResidenceBuildingRole", "CSimpleBuildingRole",
    "CSmallTempleRole", "CStorageBuildingRole", "CTradingBuildingRole", "CWorkshopBuildingRole",
    "CWorkUpBuildingRole", "CBuilderRole", "CCarrierRole", "CDarkGardenerRole", "CDiggerRole", "CHunterRole",
    "CDonkeyRole", "CDoorRole", "CFleeRole", "CFreeWorkerRole", "CGardenerRole", "CGeologistRole",
    "CHouseWorkerRole", "CMushroomFarmerRole", "CPioneerRole", "CPriestRole", "CSaboteurRole", "CShamanRole",
    "CSlaveRole", "CSoldierRole", "CThiefRole", "CTowerSoldier", "CCart", "CRomanCatapult", "CMayaCatapult",
    "CVikingCatapult", "CFerryShip", "CTransportShip", "CWarShip", "CEntityTask", "CEntityEvent", "CEcoSector",
    "CGoodTransportPriority", "CBuildingSupplyPriority", "CDarkMushroomFarmRole", "CRomanWarShip", "CMayaWarShip",
    "CVikingWarShip", "CSquadLeaderRole", "CMushroom", "CHive",
};

// The fixed id of a class of the table, 0 for a name it does not hold.
constexpr uint32_t GetPersistentClassID(std::string_view className)
{
    for (uint32_t i = 0; i < PERSISTENT_CLASS_NAMES.size(); ++i)
        if (PERSISTENT_CLASS_NAMES[i] == className)
            return i + 1;
    return 0;
}
