/*
 * Keeps the published records as plain members of one object and offers two ways to them: by
 * member name with the full type, or through Find by kind as a CInfoExchange. Both lead to the
 * same object, so a record filled by name is the one Find returns for its kind. Since there is one
 * record per class, filling it again replaces what it held before. A further record takes an
 * include and a member here and a case in Find.
 */
#pragma once
// The published records, one of each class, for the whole run: a new game
// or a loaded one keeps them as they are. An interface event carries a
// record by its kind (a 32-bit parameter cannot hold its address), which
// Find turns back into the record.

#include <cstdint>

#include "WorldCore/InfoRecords/AddSoldierSideBarInfo.h"
#include "WorldCore/InfoRecords/AddToolSideBarInfo.h"
#include "WorldCore/InfoRecords/AddVehicleBarInfo.h"
#include "WorldCore/InfoRecords/BarracksInfo.h"
#include "WorldCore/InfoRecords/BuildingInfoEx.h"
#include "WorldCore/InfoRecords/BuildingMenu.h"
#include "WorldCore/InfoRecords/BuildingSiteInfo.h"
#include "WorldCore/InfoRecords/EconomyGameInfo.h"
#include "WorldCore/InfoRecords/ExtendedMenuInfo.h"
#include "WorldCore/InfoRecords/EyeCatcherBarInfo.h"
#include "WorldCore/InfoRecords/FerryLoadInfo.h"
#include "WorldCore/InfoRecords/FreeCarrierInfo.h"
#include "WorldCore/InfoRecords/GoodDistributionInfo.h"
#include "WorldCore/InfoRecords/GoodsStatisticInfo.h"
#include "WorldCore/InfoRecords/GroupSideBarInfo.h"
#include "WorldCore/InfoRecords/InfoExchangeEx.h"
#include "WorldCore/InfoRecords/InfoExchangeInt.h"
#include "WorldCore/InfoRecords/MagicSpellSideBarInfo.h"
#include "WorldCore/InfoRecords/MilitaryBuildingInfo.h"
#include "WorldCore/InfoRecords/PortGoodsOutBarInfo.h"
#include "WorldCore/InfoRecords/PortGoodsTradeBarInfo.h"
#include "WorldCore/InfoRecords/PortInfo.h"
#include "WorldCore/InfoRecords/ResourceCollectorInfo.h"
#include "WorldCore/InfoRecords/ResourceUpgradeInfo.h"
#include "WorldCore/InfoRecords/SettlerProductionInfo.h"
#include "WorldCore/InfoRecords/SettlerStatisticInfo.h"
#include "WorldCore/InfoRecords/SmallTempleInfo.h"
#include "WorldCore/InfoRecords/SoldierInfo.h"
#include "WorldCore/InfoRecords/CommandedUnitsInfo.h"
#include "WorldCore/InfoRecords/StorageInfo.h"
#include "WorldCore/InfoRecords/StorageSideBarInfo.h"
#include "WorldCore/InfoRecords/TransportpriorityInfo.h"
#include "WorldCore/InfoRecords/VehicleInfo.h"
#include "WorldCore/InfoRecords/VehicleLoadInfo.h"
#include "WorldCore/InfoRecords/VehicleProductionInfo.h"
#include "WorldCore/InfoRecords/WeaponSideBarInfo.h"

// The records are built and destroyed with this object, and nothing in it resets them in between.
// Whoever fills a record therefore has to clear or overwrite what an earlier filling left in it.
class CInfoRecords
{
public:
    // The largest kind.
    static constexpr int32_t LAST_KIND = 37;

    CInfoRecords() = default;
    // A copy would hold records of its own, which Find on g_cInfoRecords would never return.
    CInfoRecords(const CInfoRecords&) = delete;
    CInfoRecords& operator=(const CInfoRecords&) = delete;

    // The record that a kind names (the three load kinds share theirs);
    // null for kind 35 and any number outside 0..37.
    CInfoExchange* Find(int32_t kind);

    // Find hands out the addresses of these members; they stay the same as long as the object
    // lives, so their order here does not matter to it.
    CBuildingInfoEx m_BuildingInfoEx;
    CBuildingSiteInfo m_BuildingSiteInfo;
    CResourceCollectorInfo m_ResourceCollectorInfo;
    CResourceUpgradeInfo m_ResourceUpgradeInfo;
    CMilitaryBuildingInfo m_MilitaryBuildingInfo;
    CPortInfo m_PortInfo;
    CStorageInfo m_StorageInfo;
    CBarracksInfo m_BarracksInfo;
    CSmallTempleInfo m_SmallTempleInfo;
    CVehicleProductionInfo m_VehicleProductionInfo;
    CInfoExchangeInt m_InfoExchangeInt;
    CWeaponSideBarInfo m_WeaponSideBarInfo;
    CAddToolSideBarInfo m_AddToolSideBarInfo;
    CPortGoodsTradeBarInfo m_PortGoodsTradeBarInfo;
    CPortGoodsOutBarInfo m_PortGoodsOutBarInfo;
    CStorageSideBarInfo m_StorageSideBarInfo;
    CAddSoldierSideBarInfo m_AddSoldierSideBarInfo;
    CAddVehicleBarInfo m_AddVehicleBarInfo;
    CSoldierInfo m_SoldierInfo;
    CSpecialistsInfo m_SpecialistsInfo;
    CVehicleInfo m_VehicleInfo;
    // One record for the kinds 21, 22 and 24: filling it for a donkey replaces the load of a cart.
    CVehicleLoadInfo m_VehicleLoadInfo;
    CFerryLoadInfo m_FerryLoadInfo;
    CGroupSideBarInfo m_GroupSideBarInfo;
    CMagicSpellSideBarInfo m_MagicSpellSideBarInfo;
    CEyeCatcherBarInfo m_EyeCatcherBarInfo;
    // Find returns this one as a CInfoExchange like the others, in spite of its S prefix.
    SBuildingMenu m_BuildingMenu;
    CSettlerStatisticInfo m_SettlerStatisticInfo;
    CSettlerProductionInfo m_SettlerProductionInfo;
    CFreeCarrierInfo m_FreeCarrierInfo;
    CGoodsStatisticInfo m_GoodsStatisticInfo;
    CTransportpriorityInfo m_TransportpriorityInfo;
    CGoodDistributionInfo m_GoodDistributionInfo;
    CEconomyGameInfo m_EconomyGameInfo;
    CExtendedMenuInfo m_ExtendedMenuInfo;
    // Its class has no KIND and Find no case for it, so it is reached by name alone.
    CInfoExchangeEx m_InfoExchangeEx;
};

// Defined in InfoRecords.cpp. The order in which globals of different files are constructed is not
// fixed, so the constructor of another global should not count on the records being ready.
extern CInfoRecords g_cInfoRecords;
