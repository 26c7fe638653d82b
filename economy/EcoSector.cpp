/*
 * Keeps the books of one economy sector: its free settlers, its piles, its waiting buildings and
 * the player's orders. Free settlers and piles hang in linked lists whose links sit in the objects
 * themselves, and adding or removing goes through Link and Unlink, which share one flag per
 * object. The settler and good totals are separate counters that the lists do not update, so
 * callers must keep both in step. Orders are found through slot look-ups or the goods lists set up
 * by the constructor, and two rules bound each change.
 */
#include "economy/EcoSector.h"

#include <algorithm>

#include "BaseLib/TraceF.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/GridGeometry.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerWorld.h"

uint32_t CEcoSector::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr int BUILDING_TOOLSMITH = 21;
constexpr int BUILDING_WEAPONSMITH = 22;
constexpr int DIGGER = 2;
constexpr int BUILDER = 3;
constexpr uint32_t READY_FOR_WORK = 0x1000;
constexpr int CLEAR_SOLDIER_ORDERS = 61;
constexpr int MAX_SMITH_GOODS = 32;

// Gives nullptr for id 0, which marks the end of a list, and for an id without an animated entity,
// so the list walks below stop at either.
IAnimatedEntity* Animated(int id)
{
    if (!g_pMapObjectMgr || id <= 0)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    return entity ? entity->AsAnimatedEntity() : nullptr;
}

template <class T>
bool AppendUnique(std::vector<T>& list, const T& entry)
{
    if (std::find(list.begin(), list.end(), entry) != list.end())
        return false;
    list.push_back(entry);
    return true;
}

// Moves the last entry into the gap, as the registries are unordered.
template <class T>
bool RemoveSwapLast(std::vector<T>& list, const T& entry)
{
    const auto found = std::find(list.begin(), list.end(), entry);
    if (found == list.end())
        return false;
    *found = list.back();
    // If the entry found is itself the last one, the line above copies it onto itself and only
    // this shortening has an effect.
    list.pop_back();
    return true;
}

// The value comes in as 64 bits so that callers can add first and narrow afterwards; a sum that
// had already wrapped could not be put right here.
int Clamp(int64_t value, int64_t low, int64_t high)
{
    return int(value < low ? low : value > high ? high : value);
}

// The goods of the building type's production piles (pile kind 0) for the
// people, in the order of the building data; at most capacity written.
int GetProductionGoods(int people, int buildingType, uint8_t* goods, int capacity)
{
    constexpr int PEOPLES = 4;
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    // When the building data is not loaded, or the people or type is out of range, the count is 0.
    // The sector then has no weapon or tool goods, and orders for them find no entry and are
    // dropped.
    if (!table.IsLoaded() || people < 0 || people >= PEOPLES || buildingType < 0 || buildingType > BuildingType::LAST)
        return 0;
    const SBuildingInfo& info = table.GetInfo(people, buildingType);
    int count = 0;
    // An entry with good 0 is passed over, so the count can be smaller than m_byPileNumber.
    for (int i = 0; i < info.m_byPileNumber && i < int(info.m_aPile.size()) && count < capacity; ++i)
        if (info.m_aPile[size_t(i)].m_byType == PileKind::PRODUCTION && info.m_aPile[size_t(i)].m_byGood != 0)
            goods[count++] = info.m_aPile[size_t(i)].m_byGood;
    return count;
}

// The settler role's conversion type: 0 for none.
void SetConversionType(int settlerId, int settlerType)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (settler && settler->GetRole())
        settler->GetRole()->SetConversionType(settlerType);
}
}  // namespace

CEcoSector::CEcoSector(int player, int sectorId)
    : m_wId(uint16_t(sectorId)), m_byPlayer(uint8_t(player))
{
    const int people = GetPlayerPeople(player);
    m_pSupplyPriority = std::make_unique<CBuildingSupplyPriority>(people);
    m_pTransportPriority = std::make_unique<CGoodTransportPriority>(people);
    SetUpWeaponsAndTools(people);
}

CEcoSector::~CEcoSector()
{
    m_iSerial = -1;
}

void CEcoSector::SetUpWeaponsAndTools(int people)
{
    // One buffer serves both smiths, so the weapon goods must be copied out before the second call
    // writes the tool goods over them.
    uint8_t goods[MAX_SMITH_GOODS] = {};
    const int weapons =
        std::clamp(GetProductionGoods(people, BUILDING_WEAPONSMITH, goods, MAX_SMITH_GOODS), 0, MAX_SMITH_GOODS);
    // Goods, orders and shares are parallel lists: one index means the same good in all three, so
    // they must be sized and ordered together.
    m_WeaponGoods.assign(goods, goods + weapons);
    m_WeaponOrders.assign(size_t(weapons), 0);
    m_WeaponShares.assign(size_t(weapons), 0);
    if (weapons == 4)
    {
        std::fill(m_WeaponShares.begin(), m_WeaponShares.end(), 25);
    }
    else
    {
        // Three weapons get 34 + 33 + 33, which makes 100, just as four get 25 each.
        constexpr uint8_t shares[] = {34, 33, 33};
        for (int i = 0; i < weapons && i < 3; ++i)
            m_WeaponShares[size_t(i)] = shares[i];
    }
    const int tools =
        std::clamp(GetProductionGoods(people, BUILDING_TOOLSMITH, goods, MAX_SMITH_GOODS), 0, MAX_SMITH_GOODS);
    m_ToolGoods.assign(goods, goods + tools);
    m_ToolOrders.assign(size_t(tools), 0);
}

// The intrusive lists: link word 0 is the previous id, word 1 the next.
// The listed flag guards both directions, so a second add cannot close the
// list into a cycle and a second remove cannot move a head.
void CEcoSector::Link(uint16_t& head, int id)
{
    IAnimatedEntity* entity = Animated(id);
    if (!entity || entity->HasStateFlags(LISTED))
        return;
    // New members go in at the front. With 7 at the head, adding 9 sets word 0 of 7 to 9 and word
    // 1 of 9 to 7, and 9 becomes the head. The old head has to be used before head is overwritten.
    if (IAnimatedEntity* first = Animated(head))
        first->m_awAnimWords[0] = uint16_t(id);
    entity->m_awAnimWords[0] = 0;
    entity->m_awAnimWords[1] = head;
    entity->SetStateFlags(LISTED);
    head = uint16_t(id);
}

bool CEcoSector::Unlink(uint16_t& head, int id)
{
    IAnimatedEntity* entity = Animated(id);
    // The flag says that the object is in some list, not in which one. The caller must pass the
    // head of the right list, or a removed first member would stay the head of its old one.
    if (!entity || !entity->HasStateFlags(LISTED))
        return false;
    const uint16_t prev = entity->m_awAnimWords[0];
    const uint16_t next = entity->m_awAnimWords[1];
    // The first member has no previous id and the last has no next one; Animated then gives
    // nullptr and that side needs no repair.
    if (IAnimatedEntity* before = Animated(prev))
        before->m_awAnimWords[1] = next;
    if (IAnimatedEntity* after = Animated(next))
        after->m_awAnimWords[0] = prev;
    if (head == id)
        head = next;
    entity->m_awAnimWords[0] = 0;
    entity->m_awAnimWords[1] = 0;
    entity->ClearStateFlags(LISTED);
    return true;
}

void CEcoSector::AddFreeSettler(int settlerType, int settlerId)
{
    if (settlerType >= 0 && settlerType < SETTLER_TYPES)
        Link(m_awFreeSettlers[size_t(settlerType)], settlerId);
}

// For a settler who is new to the sector: listed as free and counted. AddFreeSettler alone suits
// one who is counted already and becomes free again, as in the housing balance.
void CEcoSector::AddSettler(int settlerType, int settlerId)
{
    AddFreeSettler(settlerType, settlerId);
    ChangeSettlerAmount(settlerType, +1);
}

bool CEcoSector::RemoveFreeSettler(int settlerId)
{
    IAnimatedEntity* entity = Animated(settlerId);
    if (!entity || entity->GetType() >= SETTLER_TYPES)
        return false;
    // The list is chosen by the type the settler has now, so he must be taken off before his type
    // changes. The settler count stays as it is.
    return Unlink(m_awFreeSettlers[entity->GetType()], settlerId);
}

int CEcoSector::GetFirstFreeSettler(int settlerType) const
{
    return settlerType >= 0 && settlerType < SETTLER_TYPES ? m_awFreeSettlers[size_t(settlerType)] : 0;
}

int CEcoSector::GetSettlerAmount(int settlerType) const
{
    return settlerType >= 0 && settlerType < SETTLER_TYPES ? m_awSettlerCounts[size_t(settlerType)] : 0;
}

int CEcoSector::ChangeSettlerAmount(int settlerType, int delta)
{
    if (settlerType < 0 || settlerType >= SETTLER_TYPES)
        return 0;
    uint16_t& count = m_awSettlerCounts[size_t(settlerType)];
    // The count stops at the ends of its 16 bits: 3 with a delta of -5 gives 0 and does not wrap
    // to 65534.
    count = uint16_t(Clamp(int64_t(count) + delta, 0, 65535));
    return count;
}

void CEcoSector::StartSettlerConversion(int settlerId, int newType)
{
    // The settler leaves the free list at once but stays in the settler count. The conversion
    // counter makes up for this, as HasCarriersAboveReserve adds it to what must be kept.
    RemoveFreeSettler(settlerId);
    SetConversionType(settlerId, newType);
    ++m_wConversions;
}

void CEcoSector::EndSettlerConversion(int settlerId)
{
    SetConversionType(settlerId, 0);
    // An end without a counted start must not wrap the counter to 65535, which would look like a
    // huge reserve of carriers.
    if (m_wConversions > 0)
        --m_wConversions;
}

void CEcoSector::PostSettlerEvent(int settlerId, const CEntityEvent& event)
{
    IEntity* settler = g_pMapObjectMgr && settlerId > 0 ? g_pMapObjectMgr->GetEntity(settlerId) : nullptr;
    if (settler)
        settler->PostEvent(event);
}

const CBuilding* CEcoSector::GetLiveBuilding(int buildingId)
{
    const CBuilding* building = GetBuilding(buildingId);
    return building && !building->IsKilled() ? building : nullptr;
}

void CEcoSector::ChangeConversions(int delta)
{
    m_wConversions = uint16_t(Clamp(int64_t(m_wConversions) + delta, 0, 65535));
}

int CEcoSector::FindNearestFreeSettler(int settlerType, int x, int y) const
{
    int best = 0;
    int bestDistance = 0;
    for (IAnimatedEntity* settler = Animated(GetFirstFreeSettler(settlerType)); settler;
         settler = Animated(settler->m_awAnimWords[1]))
    {
        // Being on the free list is not enough to be chosen: without this flag the settler is
        // passed over, and the walk goes on behind him.
        if (!settler->HasStateFlags(READY_FOR_WORK))
            continue;
        const int distance = GetHexDistance(settler->GetX() - x, settler->GetY() - y);
        // On a tie the settler met first stays the best. As Link adds at the front, that is the
        // one who was listed last.
        if (best == 0 || distance < bestDistance)
        {
            best = settler->GetId();
            bestDistance = distance;
        }
    }
    return best;
}

void CEcoSector::AddPile(int good, int pileId)
{
    if (good >= 0 && good < GOODS)
        Link(m_awPiles[size_t(good)], pileId);
}

bool CEcoSector::RemovePile(int pileId)
{
    IAnimatedEntity* pile = Animated(pileId);
    if (!pile)
        return false;
    // The list is found by the good the pile holds now, so a pile has to be removed before its
    // good changes and added again afterwards.
    const int good = pile->GetGoodType();
    if (good < 0 || good >= GOODS)
        return false;
    return Unlink(m_awPiles[size_t(good)], pileId);
}

int CEcoSector::GetFirstPileOfGood(int good) const
{
    return good >= 0 && good < GOODS ? m_awPiles[size_t(good)] : 0;
}

int CEcoSector::GetGoodAmountInPiles(int good) const
{
    int sum = 0;
    // This walks the list and asks each pile for its amount, where GetGoodAmount reads kept
    // counters. An id that PileMgr does not know as a pile adds nothing.
    for (IAnimatedEntity* pile = Animated(GetFirstPileOfGood(good)); pile; pile = Animated(pile->m_awAnimWords[1]))
        if (const CPile* real = PileMgr::GetPile(pile->GetId()))
            sum += real->GetAmount();
    return sum;
}

void CEcoSector::ChangeGoodAmount(int good, int delta)
{
    // The counters serve goods 1 to 37, the last index of the 38 entries. Good 0 is refused here
    // although the pile lists accept it.
    if (good < 1 || good > 37)
        return;
    uint16_t& amount = m_awGoodAmounts[size_t(good)];
    amount = uint16_t(Clamp(int64_t(amount) + delta, 0, 65535));
}

int CEcoSector::GetGoodAmount(int good, int mode) const
{
    if (good < 1 || good > 37)
        return 0;
    // Mode 0 reads the first counter and mode 1 the second; any other value gives their sum, which
    // as an int may exceed 65535.
    if (mode == 0)
        return m_awGoodAmounts[size_t(good)];
    if (mode == 1)
        return m_awSecondGoodAmounts[size_t(good)];
    return m_awGoodAmounts[size_t(good)] + m_awSecondGoodAmounts[size_t(good)];
}

int CEcoSector::PopWaitingPile(int good)
{
    // The outer list has a size of its own, not fixed by GOODS, so the good is tested against that
    // size.
    if (good < 0 || size_t(good) >= m_WaitingLists.size() || m_WaitingLists[size_t(good)].empty())
        return 0;
    const int id = m_WaitingLists[size_t(good)].back();
    m_WaitingLists[size_t(good)].pop_back();
    return id;
}

bool CEcoSector::AddFreeStoragePlace(int buildingId, int pileId)
{
    return AppendUnique(m_FreeStoragePlaces, SPlace{buildingId, pileId});
}

bool CEcoSector::RemoveFreeStoragePlace(int buildingId, int pileId)
{
    return RemoveSwapLast(m_FreeStoragePlaces, SPlace{buildingId, pileId});
}

bool CEcoSector::AddStoragePile(int buildingId, int pileId, int good)
{
    return AppendUnique(m_StoragePiles, SStoragePile{buildingId, pileId, good});
}

bool CEcoSector::RemoveStoragePile(int buildingId, int pileId, int good)
{
    return RemoveSwapLast(m_StoragePiles, SStoragePile{buildingId, pileId, good});
}

bool CEcoSector::AddStorageGood(int buildingId, int good)
{
    return AppendUnique(m_StorageGoods, SStorageGood{buildingId, good});
}

bool CEcoSector::RemoveStorageGood(int buildingId, int good)
{
    return RemoveSwapLast(m_StorageGoods, SStorageGood{buildingId, good});
}

int CEcoSector::AddBuildingNeed(int buildingId, int good)
{
    if (good < 0 || good >= GOODS)
        return 0;
    // Duplicates are not tested for, so a building can stand in the same queue several times. The
    // result is the queue's new length, or 0 for a refused good.
    m_aNeeds[size_t(good)].push_back(uint16_t(buildingId));
    return int(m_aNeeds[size_t(good)].size());
}

const std::vector<uint16_t>& CEcoSector::GetNeedQueue(int good) const
{
    // Being static, the empty list outlives the call, so the returned reference stays valid for a
    // number outside the goods.
    static const std::vector<uint16_t> s_None;
    return good >= 0 && good < GOODS ? m_aNeeds[size_t(good)] : s_None;
}

void CEcoSector::CleanUpBuildingNeed(int buildingId)
{
    for (std::vector<uint16_t>& queue : m_aNeeds)
    {
        // At most one entry, the first, is taken from each good's queue. Erasing it keeps the
        // others in their waiting order, which a swap with the last would not.
        const auto found = std::find(queue.begin(), queue.end(), uint16_t(buildingId));
        if (found == queue.end())
            continue;
        queue.erase(found);
        TraceF("CleanUpBuildingNeed  erase building %u\n", unsigned(buildingId));
    }
}

void CEcoSector::ClearSiteCounters()
{
    m_Sites = SUrgentSiteCounters{};
}

int CEcoSector::SpecialistSlot(int settlerType)
{
    switch (settlerType)
    {
    case 48: return 0;
    case 49: return 1;
    case 47: return 2;
    case 46: return 3;
    case 50: return 4;
    default: return -1;
    }
}

int CEcoSector::WorkerSlot(int settlerType)
{
    return settlerType == BUILDER ? 0 : settlerType == DIGGER ? 1 : -1;
}

int CEcoSector::SoldierSlot(int settlerType)
{
    if (settlerType >= 29 && settlerType <= 34)
        return settlerType - 29;
    // The nine types from 35 to 43 share three slots by their remainder: 36, 39 and 42 all give
    // slot 7, so an order for one of them is an order for all three.
    if (settlerType >= 35 && settlerType <= 43)
        return 6 + (settlerType - 35) % 3;
    return settlerType == 44 ? 9 : -1;
}

// Computed in 64 bits so that no delta from a command can overflow; the
// result is then kept in what the signed byte holds, so a large negative
// limit never wraps to a positive order.
int CEcoSector::ApplyWorkerOrderRule(int current, int delta, int limit)
{
    // A delta of 0 or 100 is not an amount but a command: 0 clears the order and 100 sets it to
    // the maximum of 99.
    if (delta == 0)
        return 0;
    if (delta == 100)
        return 99;
    const int64_t sum = int64_t(current) + delta;
    if (delta > 0)
        return Clamp(sum, INT8_MIN, 99);
    // A negative order may not ask back more settlers than limit. From 2 with a delta of -5 the
    // sum is -3; with a limit of 1 the order becomes -1, with a limit of 4 it stays -3.
    if (sum + limit < 0)
        return Clamp(-int64_t(limit), INT8_MIN, 99);
    return Clamp(sum, INT8_MIN, 99);
}

int CEcoSector::ApplyPercentOrderRule(int current, int delta)
{
    if (delta == 0)
        return 0;
    if (delta == 100)
        return 100;
    // Unlike the worker rule this one never goes below 0 and reaches the full 100: 90 with a delta
    // of 20 gives 100, and 10 with -30 gives 0.
    return Clamp(int64_t(current) + delta, 0, 100);
}

int CEcoSector::GetSpecialistOrder(int settlerType) const
{
    const int slot = SpecialistSlot(settlerType);
    return slot < 0 ? 0 : m_acSpecialistOrders[size_t(slot)];
}

int CEcoSector::ChangeSpecialistOrder(int settlerType, int delta)
{
    const int slot = SpecialistSlot(settlerType);
    if (slot < 0)
        return 0;
    int8_t& order = m_acSpecialistOrders[size_t(slot)];
    // The limit is the player's count from the settler manager, where ChangeWorkerOrder uses this
    // sector's own count. Without a manager it is 0, and the order cannot go negative.
    const int limit = g_pSettlerMgr ? g_pSettlerMgr->GetSettlerCount(m_byPlayer, settlerType) : 0;
    order = int8_t(ApplyWorkerOrderRule(order, delta, limit));
    return order;
}

int CEcoSector::GetWorkerOrder(int settlerType) const
{
    const int slot = WorkerSlot(settlerType);
    return slot < 0 ? 0 : m_acWorkerOrders[size_t(slot)];
}

int CEcoSector::ChangeWorkerOrder(int settlerType, int delta)
{
    const int slot = WorkerSlot(settlerType);
    if (slot < 0)
        return 0;
    int8_t& order = m_acWorkerOrders[size_t(slot)];
    order = int8_t(ApplyWorkerOrderRule(order, delta, GetSettlerAmount(settlerType)));
    return order;
}

void CEcoSector::ChangeSettlerProduction(int settlerType, int delta)
{
    if (settlerType == CARRIER)
    {
        // The sector's carrier count caps the reserve only when the sum lies strictly between 5
        // and 999: a reserve of 20 raised by 10 with 24 carriers becomes 24. A delta of 0 has no
        // clearing effect here, unlike in the order rules.
        const int64_t r = int64_t(m_wCarrierReserve) + delta;
        if (r <= 5)
            m_wCarrierReserve = 5;
        else if (r >= 999)
            m_wCarrierReserve = 999;
        else
            m_wCarrierReserve = uint16_t(std::min<int64_t>(r, GetSettlerAmount(CARRIER)));
        return;
    }
    if (settlerType == DIGGER || settlerType == BUILDER)
        ChangeWorkerOrder(settlerType, delta);
}

void CEcoSector::SetExtraCarrierReserve(int value)
{
    m_byExtraCarrierReserve = uint8_t(std::clamp(value, 0, 99));
}

bool CEcoSector::HasCarriersAboveReserve(bool withExtraReserve) const
{
    // The comparison below is strict. With a reserve of 5 and 2 conversions it takes 8 carriers to
    // pass, and with an extra reserve of 3 it takes 11.
    int kept = m_wCarrierReserve + m_wConversions;
    if (withExtraReserve)
        kept += m_byExtraCarrierReserve;
    return GetSettlerAmount(CARRIER) > kept;
}

void CEcoSector::ChangeSoldierOrder(int settlerType, int delta)
{
    // The value 61 lies one past the last settler type, so it cannot clash with a real one. It
    // clears all slots, but only with a delta of 0; with another delta nothing happens.
    if (settlerType == CLEAR_SOLDIER_ORDERS)
    {
        if (delta == 0)
            m_acSoldierOrders.fill(0);
        return;
    }
    const int slot = SoldierSlot(settlerType);
    if (slot >= 0)
        m_acSoldierOrders[size_t(slot)] = int8_t(ApplyPercentOrderRule(m_acSoldierOrders[size_t(slot)], delta));
}

void CEcoSector::ChangeWeaponOrder(int good, int delta)
{
    // The good's position in the goods list is also the index of its order. A good that is not in
    // the list is ignored.
    const auto found = std::find(m_WeaponGoods.begin(), m_WeaponGoods.end(), good);
    if (found == m_WeaponGoods.end())
        return;
    uint8_t& order = m_WeaponOrders[size_t(found - m_WeaponGoods.begin())];
    order = uint8_t(ApplyPercentOrderRule(order, delta));
}

void CEcoSector::ChangeToolOrder(int good, int delta)
{
    const auto found = std::find(m_ToolGoods.begin(), m_ToolGoods.end(), good);
    if (found == m_ToolGoods.end())
        return;
    uint8_t& order = m_ToolOrders[size_t(found - m_ToolGoods.begin())];
    order = uint8_t(ApplyPercentOrderRule(order, delta));
}

void CEcoSector::SetWeaponShares(uint32_t packed)
{
    // The lowest byte belongs to the first weapon: 0x00212122 gives 34, 33 and 33. The top byte is
    // used only when there are exactly four weapons.
    for (size_t i = 0; i < m_WeaponShares.size() && i < 3; ++i)
        m_WeaponShares[i] = uint8_t(packed >> (8 * i));
    if (m_WeaponShares.size() == 4)
        m_WeaponShares[3] = uint8_t(packed >> 24);
}

int CEcoSector::GetWeaponShare(int index) const
{
    return index >= 0 && size_t(index) < m_WeaponShares.size() ? m_WeaponShares[size_t(index)] : 0;
}

void CEcoSector::ChangeBuildingSupplyPriority(int good, int buildingType, int delta)
{
    m_pSupplyPriority->ChangePriority(good, buildingType, delta);
}

void CEcoSector::ChangeTransportPriority(int good, int delta)
{
    m_pTransportPriority->MoveGood(good, delta);
}
