/*
 * Holds the one set of published records and turns the kind carried by an interface event into a
 * pointer to the matching record. The records are members of g_cInfoRecords, so Find allocates
 * nothing and the caller must not delete the result. The pointer leads to the shared record
 * itself: what is written through it is what the next reader sees.
 */
#include "WorldCore/InfoRecords/InfoRecords.h"

CInfoRecords g_cInfoRecords;

CInfoExchange* CInfoRecords::Find(int32_t kind)
{
    // The labels are the records' own KIND constants, so two records with the same number do not
    // compile. A new record needs its case here, or its kind yields null.
    switch (kind)
    {
    case CBuildingInfoEx::KIND: return &m_BuildingInfoEx;
    case CBuildingSiteInfo::KIND: return &m_BuildingSiteInfo;
    case CResourceCollectorInfo::KIND: return &m_ResourceCollectorInfo;
    case CResourceUpgradeInfo::KIND: return &m_ResourceUpgradeInfo;
    case CMilitaryBuildingInfo::KIND: return &m_MilitaryBuildingInfo;
    // CInfoExchange is the second base of this record, so the conversion may shift the address;
    // the way back to CPortInfo is a static_cast, not a reinterpreted pointer.
    case CPortInfo::KIND: return &m_PortInfo;
    case CStorageInfo::KIND: return &m_StorageInfo;
    case CBarracksInfo::KIND: return &m_BarracksInfo;
    case CSmallTempleInfo::KIND: return &m_SmallTempleInfo;
    case CVehicleProductionInfo::KIND: return &m_VehicleProductionInfo;
    case CInfoExchangeInt::KIND: return &m_InfoExchangeInt;
    case CWeaponSideBarInfo::KIND: return &m_WeaponSideBarInfo;
    case CAddToolSideBarInfo::KIND: return &m_AddToolSideBarInfo;
    case CPortGoodsTradeBarInfo::KIND: return &m_PortGoodsTradeBarInfo;
    case CPortGoodsOutBarInfo::KIND: return &m_PortGoodsOutBarInfo;
    case CStorageSideBarInfo::KIND: return &m_StorageSideBarInfo;
    case CAddSoldierSideBarInfo::KIND: return &m_AddSoldierSideBarInfo;
    case CAddVehicleBarInfo::KIND: return &m_AddVehicleBarInfo;
    case CSoldierInfo::KIND: return &m_SoldierInfo;
    case CSpecialistsInfo::KIND: return &m_SpecialistsInfo;
    case CVehicleInfo::KIND: return &m_VehicleInfo;
    // The pointer is the same for 21, 22 and 24, so it does not tell which vehicle was meant.
    case CVehicleLoadInfo::KIND_CART:
    case CVehicleLoadInfo::KIND_TRANSPORT_SHIP:
    case CVehicleLoadInfo::KIND_DONKEY: return &m_VehicleLoadInfo;
    case CFerryLoadInfo::KIND: return &m_FerryLoadInfo;
    case CGroupSideBarInfo::KIND: return &m_GroupSideBarInfo;
    case CMagicSpellSideBarInfo::KIND: return &m_MagicSpellSideBarInfo;
    case CEyeCatcherBarInfo::KIND: return &m_EyeCatcherBarInfo;
    case SBuildingMenu::KIND: return &m_BuildingMenu;
    case CSettlerStatisticInfo::KIND: return &m_SettlerStatisticInfo;
    case CSettlerProductionInfo::KIND: return &m_SettlerProductionInfo;
    case CFreeCarrierInfo::KIND: return &m_FreeCarrierInfo;
    case CGoodsStatisticInfo::KIND: return &m_GoodsStatisticInfo;
    case CTransportpriorityInfo::KIND: return &m_TransportpriorityInfo;
    case CGoodDistributionInfo::KIND: return &m_GoodDistributionInfo;
    case CEconomyGameInfo::KIND: return &m_EconomyGameInfo;
    case CExtendedMenuInfo::KIND: return &m_ExtendedMenuInfo;
    // A kind without a record ends here, so callers have to allow for null.
    default: return nullptr;
    }
}
