// The class registry's one list: every persistent class of the saved-game
// table in its fixed order. A class joins by replacing its Unbuilt row with
// its own entry; its id never changes. The roles of kinds not built yet are
// stored under their own classes' ids and read back by the settler
// manager's role loader, so their rows stay unbuilt here.

#include "logic/PersistentClassList.h"

#include "BaseLib/PersistentClassTable.h"
#include "MapObjects/Animal/LandAnimal.h"
#include "MapObjects/Building/Building.h"
#include "MapObjects/Building/BuildingSiteRole.h"
#include "MapObjects/Deco/DecoObject.h"
#include "MapObjects/Deco/Hive.h"
#include "MapObjects/Deco/Mushroom.h"
#include "MapObjects/Deco/Plant.h"
#include "MapObjects/Deco/ShadowHerb.h"
#include "MapObjects/Deco/Stone.h"
#include "MapObjects/Deco/Tree.h"
#include "MapObjects/EntityEvent.h"
#include "MapObjects/EntityTask.h"
#include "MapObjects/Pile/AnyWherePileRole.h"
#include "MapObjects/Pile/BuildingSitePileRole.h"
#include "MapObjects/Pile/DeliverPileRole.h"
#include "MapObjects/Pile/Pile.h"
#include "MapObjects/Pile/ProductionPileRole.h"
#include "MapObjects/Pile/StoragePileRole.h"
#include "MapObjects/Pile/TradePileRole.h"
#include "MapObjects/Settler/BuilderRole.h"
#include "MapObjects/Settler/CarrierRole.h"
#include "MapObjects/Settler/DiggerRole.h"
#include "MapObjects/Settler/DoorRole.h"
#include "MapObjects/Settler/FleeRole.h"
#include "MapObjects/Settler/FreeWorkerRole.h"
#include "MapObjects/Settler/HouseWorkerRole.h"
#include "MapObjects/Settler/HunterRole.h"
#include "MapObjects/Settler/Settler.h"
#include "economy/BuildingSupplyPriority.h"
#include "economy/EcoSector.h"
#include "economy/GoodTransportPriority.h"
#include "libs/support/Tallowkit.h"

namespace
{
// A built class: its id variable and its loading constructor.
template <class T>
constexpr CPersistence::SClassEntry TClass()
{
    return {T::CLASS_NAME, &T::s_uClassID, &CPersistence::Create<T>};
}

constexpr CPersistence::SClassEntry Unbuilt(std::string_view name)
{
    return {name, nullptr, &CPersistence::CreateUnbuilt};
}

const CPersistence::SClassEntry PERSISTENT_CLASSES[] = {
    TClass<CBuilding>(),
    TClass<CSettler>(),
    TClass<CPile>(),
    TClass<CLandAnimal>(),
    TClass<CPlant>(),
    TClass<CStone>(),
    TClass<CTree>(),
    TClass<CShadowHerb>(),
    TClass<CDecoObject>(),
    TClass<CAnyWherePileRole>(),
    TClass<CBuildingSitePileRole>(),
    TClass<CDeliverPileRole>(),
    TClass<CProductionPileRole>(),
    TClass<CStoragePileRole>(),
    TClass<CTradePileRole>(),
    Unbuilt("CAnimalRanchRole"),
    Unbuilt("CBarrackRole"),
    Unbuilt("CBigTempleRole"),
    TClass<CBuildingSiteRole>(),
    Unbuilt("CCastleRole"),
    Unbuilt("CDarkTempleRole"),
    Unbuilt("CEyeCatcherRole"),
    Unbuilt("CFarmBuildingRole"),
    Unbuilt("CGatherBuildingRole"),
    Unbuilt("CLookoutTowerRole"),
    Unbuilt("CMilitaryBuildingRole"),
    Unbuilt("CMineRole"),
    Unbuilt("CProductionBuildingRole"),
    Unbuilt("CResidenceBuildingRole"),
    Unbuilt("CSimpleBuildingRole"),
    Unbuilt("CSmallTempleRole"),
    Unbuilt("CStorageBuildingRole"),
    Unbuilt("CTradingBuildingRole"),
    Unbuilt("CWorkshopBuildingRole"),
    Unbuilt("CWorkUpBuildingRole"),
    TClass<CBuilderRole>(),
    TClass<CCarrierRole>(),
    Unbuilt("CDarkGardenerRole"),
    TClass<CDiggerRole>(),
    TClass<CHunterRole>(),
    Unbuilt("CDonkeyRole"),
    TClass<CDoorRole>(),
    TClass<CFleeRole>(),
    TClass<CFreeWorkerRole>(),
    Unbuilt("CGardenerRole"),
    Unbuilt("CGeologistRole"),
    TClass<CHouseWorkerRole>(),
    Unbuilt("CMushroomFarmerRole"),
    Unbuilt("CPioneerRole"),
    Unbuilt("CPriestRole"),
    Unbuilt("CSaboteurRole"),
    Unbuilt("CShamanRole"),
    Unbuilt("CSlaveRole"),
    Unbuilt("CSoldierRole"),
    Unbuilt("CThiefRole"),
    Unbuilt("CTowerSoldier"),
    Unbuilt("CCart"),
    Unbuilt("CRomanCatapult"),
    Unbuilt("CMayaCatapult"),
    Unbuilt("CVikingCatapult"),
    Unbuilt("CFerryShip"),
    Unbuilt("CTransportShip"),
    Unbuilt("CWarShip"),
    TClass<CEntityTask>(),
    TClass<CEntityEvent>(),
    TClass<CEcoSector>(),
    TClass<CGoodTransportPriority>(),
    TClass<CBuildingSupplyPriority>(),
    Unbuilt("CDarkMushroomFarmRole"),
    Unbuilt("CRomanWarShip"),
    Unbuilt("CMayaWarShip"),
    Unbuilt("CVikingWarShip"),
    Unbuilt("CSquadLeaderRole"),
    TClass<CMushroom>(),
    TClass<CHive>(),
};
static_assert(std::size(PERSISTENT_CLASSES) == PERSISTENT_CLASS_NAMES.size());
}  // namespace

std::span<const CPersistence::SClassEntry> GetPersistentClassList()
{
    return PERSISTENT_CLASSES;
}

void RegisterPersistentClasses()
{
    if (!CPersistence::RegisterClassList(PERSISTENT_CLASSES))
        TALLOWKIT_FATAL("the persistent class list differs from the class table");
}
