// The class registry's one list: every persistent class of the saved-game
// table in its fixed order, each with its own entry; an id never changes.
// A role saved in the stand-in form is stored under its class's id and read
// back by the settler or building manager's role loader.

#include "logic/PersistentClassList.h"

#include "BaseLib/PersistentClassTable.h"
#include "WorldObjects/Animal/LandAnimal.h"
#include "Units/Building/AnimalRanchRole.h"
#include "Units/Building/Building.h"
#include "Units/Building/BarrackRole.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BigTempleRole.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/EyeCatcherRole.h"
#include "Units/Building/FarmBuildingRole.h"
#include "Units/Building/GatherBuildingRole.h"
#include "Units/Building/LookoutTowerRole.h"
#include "Units/Building/MineRole.h"
#include "Units/Building/ProductionBuildingRole.h"
#include "Units/Building/ResidenceBuildingRole.h"
#include "Units/Building/SimpleBuildingRole.h"
#include "Units/Building/SmallTempleRole.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/CastleRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Building/WorkUpBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "WorldObjects/Deco/DecoObject.h"
#include "WorldObjects/Deco/Hive.h"
#include "WorldObjects/Deco/Mushroom.h"
#include "WorldObjects/Deco/Plant.h"
#include "WorldObjects/Deco/ShadowHerb.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTask.h"
#include "WorldObjects/Pile/AnyWherePileRole.h"
#include "WorldObjects/Pile/BuildingSitePileRole.h"
#include "WorldObjects/Pile/DeliverPileRole.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/ProductionPileRole.h"
#include "WorldObjects/Pile/StoragePileRole.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "Units/Settler/BuilderRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/TowerSoldier.h"
#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/DiggerRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/DoorRole.h"
#include "Units/Settler/FleeRole.h"
#include "Units/Settler/FreeWorkerRole.h"
#include "Units/Settler/GardenerRole.h"
#include "Units/Settler/GeologistRole.h"
#include "Units/Settler/HouseWorkerRole.h"
#include "Units/Settler/MushroomFarmerRole.h"
#include "Units/Settler/HunterRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/PioneerRole.h"
#include "Units/Settler/PriestRole.h"
#include "Units/Settler/SaboteurRole.h"
#include "Units/Settler/ShamanRole.h"
#include "Units/Settler/SlaveRole.h"
#include "Units/Settler/SoldierRole.h"
#include "Units/Settler/ThiefRole.h"
#include "Units/Settler/SquadLeaderRole.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/MayaWarShip.h"
#include "Units/Vehicle/RomanWarShip.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/VikingWarShip.h"
#include "Units/Vehicle/WarShip.h"
#include "Units/Vehicle/MayaCatapult.h"
#include "Units/Vehicle/RomanCatapult.h"
#include "Units/Vehicle/VikingCatapult.h"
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
    // The entry holds the address of the class's id variable, not its value, and a pointer to
    // Create<T>, which is not called here. Both are known at compile time, so the function can be
    // constexpr and no id has to be set before the list exists. T must have CLASS_NAME and
    // s_uClassID and fit Create<T>; a class that lacks one of them fails to compile at this line.
    return {T::CLASS_NAME, &T::s_uClassID, &CPersistence::Create<T>};
}

// The order is that of the class table, not one by kind: CHunterRole stands between CDiggerRole
// and CDonkeyRole, and CRomanWarShip comes seven places after CWarShip. Do not sort or regroup it.
// A new class needs its header included above, an entry here and its name at the same place in
// PERSISTENT_CLASS_NAMES.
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
    TClass<CAnimalRanchRole>(),
    TClass<CBarrackRole>(),
    TClass<CBigTempleRole>(),
    TClass<CBuildingSiteRole>(),
    TClass<CCastleRole>(),
    TClass<CDarkTempleRole>(),
    TClass<CEyeCatcherRole>(),
    TClass<CFarmBuildingRole>(),
    TClass<CGatherBuildingRole>(),
    TClass<CLookoutTowerRole>(),
    TClass<CMilitaryBuildingRole>(),
    TClass<CMineRole>(),
    TClass<CProductionBuildingRole>(),
    TClass<CResidenceBuildingRole>(),
    TClass<CSimpleBuildingRole>(),
    TClass<CSmallTempleRole>(),
    TClass<CStorageBuildingRole>(),
    TClass<CTradingBuildingRole>(),
    TClass<CWorkshopBuildingRole>(),
    TClass<CWorkUpBuildingRole>(),
    TClass<CBuilderRole>(),
    TClass<CCarrierRole>(),
    TClass<CDarkGardenerRole>(),
    TClass<CDiggerRole>(),
    TClass<CHunterRole>(),
    TClass<CDonkeyRole>(),
    TClass<CDoorRole>(),
    TClass<CFleeRole>(),
    TClass<CFreeWorkerRole>(),
    TClass<CGardenerRole>(),
    TClass<CGeologistRole>(),
    TClass<CHouseWorkerRole>(),
    TClass<CMushroomFarmerRole>(),
    TClass<CPioneerRole>(),
    TClass<CPriestRole>(),
    TClass<CSaboteurRole>(),
    TClass<CShamanRole>(),
    TClass<CSlaveRole>(),
    TClass<CSoldierRole>(),
    TClass<CThiefRole>(),
    TClass<CTowerSoldier>(),
    TClass<CCart>(),
    TClass<CRomanCatapult>(),
    TClass<CMayaCatapult>(),
    TClass<CVikingCatapult>(),
    TClass<CFerryShip>(),
    TClass<CTransportShip>(),
    TClass<CWarShip>(),
    TClass<CEntityTask>(),
    TClass<CEntityEvent>(),
    TClass<CEcoSector>(),
    TClass<CGoodTransportPriority>(),
    TClass<CBuildingSupplyPriority>(),
    TClass<CDarkMushroomFarmRole>(),
    TClass<CRomanWarShip>(),
    TClass<CMayaWarShip>(),
    TClass<CVikingWarShip>(),
    TClass<CSquadLeaderRole>(),
    TClass<CMushroom>(),
    TClass<CHive>(),
};
// Compares the counts while compiling: 75 entries here need 75 names in the table, so a 76th entry
// without its name stops the build. Two swapped entries still give 75 and pass; comparing the
// contents is left to RegisterClassList at run time.
static_assert(std::size(PERSISTENT_CLASSES) == PERSISTENT_CLASS_NAMES.size());
}  // namespace

// Hands out a view of the static array, without a copy and without registering anything. The array
// lives as long as the program, so a caller may keep the span, but does not own the entries and
// cannot change them through it.
std::span<const CPersistence::SClassEntry> GetPersistentClassList()
{
    // The span takes its length from the array's type, so a new entry needs no change here.
    return PERSISTENT_CLASSES;
}

// Keeps no flag of its own: a second call hands the same list to RegisterClassList again, which
// has to cope with the repetition.
void RegisterPersistentClasses()
{
    // A mismatch ends in a fatal error because the function returns nothing a caller could test.
    // Going on would be worse: saved objects are found by class id, and an id tied to the wrong
    // entry would build the wrong class.
    if (!CPersistence::RegisterClassList(PERSISTENT_CLASSES))
        TALLOWKIT_FATAL("the persistent class list differs from the class table");
}
