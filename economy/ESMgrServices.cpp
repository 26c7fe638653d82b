// The sector manager's housing figures, the sector commands of the players
// and the services that the piles, settlers and buildings call by sector id.

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IStatistic.h"
#include "economy/ESMgr.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// Accepts 1 to 8. Entry 0 of the player tables stands for no player and is refused too, so the
// methods below can index with the number directly once this holds.
bool IsPlayer(int player)
{
    return player >= 1 && player < CESMgr::PLAYERS;
}

int High16(int value)
{
    // The cast to unsigned makes the shift bring in zeros: 0x00050007 gives 5, and 0x80010007
    // gives 32769 rather than a negative number.
    return int(uint32_t(value) >> 16);
}

int Low16(int value)
{
    return int(uint32_t(value) & 0xFFFF);
}
}  // namespace

void CESMgr::InitPlayerBaseCapacity()
{
    for (int player = 1; player < PLAYERS; ++player)
    {
        const int carriers = std::max(GetPlayerCarriers(player), 0);
        // Rounds the carriers up to full tens and adds ten spare places: 0 carriers give 10, 1 to
        // 10 give 20, and 11 give 30. The result is stored, so carriers that come or go later do
        // not move it until this runs again.
        m_aiBaseCapacity[size_t(player)] = 10 * ((carriers + 9) / 10) + 10;
    }
}

int CESMgr::GetPlayerBaseCapacity(int player) const
{
    return IsPlayer(player) ? m_aiBaseCapacity[size_t(player)] : 0;
}

int CESMgr::GetPlayerSettlerCapacity(int player) const
{
    if (!IsPlayer(player))
        return 0;
    // The beds are counted anew at each call, while the base part is the stored figure, so a
    // finished or lost residence shows at once.
    return GetResidenceBeds(player) + m_aiBaseCapacity[size_t(player)];
}

int CESMgr::GetPlayerCarriers(int player)
{
    // Without a settler manager the count is 0, which leaves a player the smallest base capacity
    // of 10.
    return g_pSettlerMgr ? g_pSettlerMgr->GetSettlerCount(player, CEcoSector::CARRIER) : 0;
}

// Each finished residence holds the beds that the building data gives its
// type for the player's people.
int CESMgr::GetResidenceBeds(int player)
{
    constexpr int PEOPLES = 4;
    constexpr int RESIDENCE_SMALL = 40;
    constexpr int RESIDENCE_BIG = 42;
    constexpr int READY = 1;  // the building manager's count of finished buildings
    const int people = GetPlayerPeople(player);
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    // The people is an index into the building data, so it is checked before the lookup; with a
    // people out of range or no data loaded, the residences count for no beds.
    if (people < 0 || people >= PEOPLES || !table.IsLoaded())
        return 0;
    int beds = 0;
    // Relies on the residence types being consecutive: the loop takes 40, 41 and 42, including the
    // one between the two named ends. Two finished buildings of a type with 20 beds add 40.
    for (int type = RESIDENCE_SMALL; type <= RESIDENCE_BIG; ++type)
        beds += GetBuildingMgr().GetBuildingAmount(player, type, READY) * table.GetInfo(people, type).m_iDummyValue;
    return beds;
}

int CESMgr::GetInactiveSettlerCount(int player) const
{
    return IsPlayer(player) ? int(m_aInactive[size_t(player)].size()) : 0;
}

void CESMgr::AddInactiveSettler(int player, int settlerId)
{
    // The id is kept in 16 bits, as the chunk stores it. Nothing here looks for duplicates, so an
    // id added twice counts twice and needs two removals.
    if (IsPlayer(player))
        m_aInactive[size_t(player)].push_back(uint16_t(settlerId));
}

void CESMgr::RemoveInactiveSettler(int player, int settlerId)
{
    if (!IsPlayer(player))
        return;
    std::vector<uint16_t>& list = m_aInactive[size_t(player)];
    // The last id is moved into the gap instead of shifting the rest, so the order of the list is
    // not kept: removing 5 from 5, 8, 9 leaves 9, 8. Only the first match goes, and an id that is
    // not listed changes nothing.
    const auto found = std::find(list.begin(), list.end(), uint16_t(settlerId));
    if (found == list.end())
        return;
    *found = list.back();
    list.pop_back();
}

// Command 5027: sector id in the high half, settler type in the low half.
void CESMgr::ChangeSettlerProduction(int player, int param1, int delta)
{
    if (CEcoSector* sector = GetPlayerSector(High16(param1), player))
        sector->ChangeSettlerProduction(Low16(param1), delta);
}

// Command 5028: good and building type in the first parameter, sector id
// and a signed byte delta in the second.
void CESMgr::ChangeBuildingSupplyPriority(int player, int param1, int param2)
{
    // The delta is the lowest byte of the second parameter, read as signed, and bits 8 to 15 are
    // ignored: 0x000300FF means sector 3 and a delta of -1. Without the narrowing to int8_t it
    // would arrive as 255.
    if (CEcoSector* sector = GetPlayerSector(High16(param2), player))
        sector->ChangeBuildingSupplyPriority(High16(param1), Low16(param1), int8_t(uint8_t(param2)));
}

void CESMgr::ChangeTransportPriority(int good, int delta, int sectorId)
{
    if (CEcoSector* sector = GetSector(sectorId))
        sector->ChangeTransportPriority(good, delta);
}

// Command 5039: sector id in the high half, settler type in the low half.
void CESMgr::ChangeSpecialistOrder(int player, int param1, int delta)
{
    if (CEcoSector* sector = GetPlayerSector(High16(param1), player))
        sector->ChangeSpecialistOrder(Low16(param1), delta);
}

// This and the calls below share one pattern: GetSector gives null for an id outside 1 to 16383
// and for an empty table entry. A command then does nothing, and a query answers 0, false or null.
void CESMgr::AddPile(int sector, int good, int pileId)
{
    if (CEcoSector* found = GetSector(sector))
        found->AddPile(good, pileId);
}

void CESMgr::RemovePile(int sector, int, int pileId)
{
    // The good is not passed on; the sector removes the pile by its id alone.
    if (CEcoSector* found = GetSector(sector))
        found->RemovePile(pileId);
}

int CESMgr::GetFirstPileOfGood(int sector, int good)
{
    const CEcoSector* found = GetSector(sector);
    return found ? found->GetFirstPileOfGood(good) : 0;
}

bool CESMgr::AddFreeStoragePlace(int sector, int buildingId, int pileId)
{
    CEcoSector* found = GetSector(sector);
    // False covers both an unknown sector and a refusal by the sector itself; the caller cannot
    // tell them apart. The three storage calls that follow answer in the same way.
    return found && found->AddFreeStoragePlace(buildingId, pileId);
}

bool CESMgr::RemoveFreeStoragePlace(int sector, int buildingId, int pileId)
{
    CEcoSector* found = GetSector(sector);
    return found && found->RemoveFreeStoragePlace(buildingId, pileId);
}

bool CESMgr::AddStoragePile(int sector, int buildingId, int pileId, int good)
{
    CEcoSector* found = GetSector(sector);
    return found && found->AddStoragePile(buildingId, pileId, good);
}

bool CESMgr::RemoveStoragePile(int sector, int buildingId, int pileId, int good)
{
    CEcoSector* found = GetSector(sector);
    return found && found->RemoveStoragePile(buildingId, pileId, good);
}

bool CESMgr::AddStorageGood(int sector, int buildingId, int good)
{
    CEcoSector* found = GetSector(sector);
    return found && found->AddStorageGood(buildingId, good);
}

bool CESMgr::RemoveStorageGood(int sector, int buildingId, int good)
{
    CEcoSector* found = GetSector(sector);
    return found && found->RemoveStorageGood(buildingId, good);
}

void CESMgr::AddBuildingNeed(int sector, int buildingId, int good)
{
    if (CEcoSector* found = GetSector(sector))
        found->AddBuildingNeed(buildingId, good);
}

// The statistics lie above the economy: they hear of the goods through
// their port, after the sector has counted them.
void CESMgr::ChangeGoodAmount(int sector, int good, int delta)
{
    if (CEcoSector* found = GetSector(sector))
        found->ChangeGoodAmount(good, delta);
    const int player = GetOwner(sector);
    // The statistics take amounts without a sign, so a delta of -3 is reported as 3 goods removed.
    // A delta of 0 reports nothing.
    if (delta > 0)
        Service<IStatistic>().AddGoods(player, good, delta);
    else if (delta < 0)
        Service<IStatistic>().RemoveGoods(player, good, -delta);
}

void CESMgr::AddFreeSettler(int sector, int settlerType, int settlerId)
{
    if (CEcoSector* found = GetSector(sector))
        found->AddFreeSettler(settlerType, settlerId);
}

void CESMgr::RemoveFreeSettler(int sector, int settlerId)
{
    if (CEcoSector* found = GetSector(sector))
        found->RemoveFreeSettler(settlerId);
}

void CESMgr::ChangeSettlerAmount(int sector, int settlerType, int delta)
{
    if (CEcoSector* found = GetSector(sector))
        found->ChangeSettlerAmount(settlerType, delta);
}

// The sectors link their free settlers through the listed entities' own
// link words; an entity that is no settler cannot be unlinked without
// touching it, so the sector keeps the id and the trace says so.
void CESMgr::DiscardFreeSettlerId(int, int) { m_ForeignId(); }

int CESMgr::FindNearestFreeSettler(int sector, int settlerType, int x, int y)
{
    const CEcoSector* found = GetSector(sector);
    return found ? found->FindNearestFreeSettler(settlerType, x, y) : 0;
}

void CESMgr::AddSettler(int sector, int settlerType, int settlerId)
{
    if (CEcoSector* found = GetSector(sector))
        found->AddSettler(settlerType, settlerId);
}

void CESMgr::EndSettlerConversion(int sector, int settlerId)
{
    if (CEcoSector* found = GetSector(sector))
        found->EndSettlerConversion(settlerId);
}

int CESMgr::GetSoldierOrder(int sector, int slot)
{
    const CEcoSector* found = GetSector(sector);
    // The slot is checked here, before the sector is asked; a slot out of range reads as 0, and
    // writing to one below is ignored.
    return found && slot >= 0 && slot < CEcoSector::SOLDIER_SLOTS ? found->GetSoldierOrder(slot) : 0;
}

void CESMgr::SetSoldierOrder(int sector, int slot, int value)
{
    if (CEcoSector* found = GetSector(sector); found && slot >= 0 && slot < CEcoSector::SOLDIER_SLOTS)
        found->SetSoldierOrder(slot, value);
}

bool CESMgr::HasCarriersAboveReserve(int sector)
{
    const CEcoSector* found = GetSector(sector);
    return found && found->HasCarriersAboveReserve(false);
}

int CESMgr::GetCarriersAboveReserve(int sector)
{
    const CEcoSector* found = GetSector(sector);
    // Clamped at 0, since the carriers can be fewer than the reserve: 12 carriers with a reserve
    // of 15 give 0, and 20 give 5.
    return found ? std::max(0, found->GetSettlerAmount(CEcoSector::CARRIER) - found->GetCarrierReserve()) : 0;
}

void CESMgr::StartSettlerConversion(int sector, int settlerId, int newType)
{
    if (CEcoSector* found = GetSector(sector))
        found->StartSettlerConversion(settlerId, newType);
}

// Only the builders' and diggers' orders come back this way; the carrier
// reserve that the sector's own production command also sets is not theirs.
void CESMgr::ChangeSectorWorkerOrder(int sector, int settlerType, int delta)
{
    if (CEcoSector* found = GetSector(sector))
        found->ChangeWorkerOrder(settlerType, delta);
}

void CESMgr::ChangeSectorSpecialistOrder(int sector, int settlerType, int delta)
{
    if (CEcoSector* found = GetSector(sector))
        found->ChangeSpecialistOrder(settlerType, delta);
}

void CESMgr::CleanUpBuildingNeed(int sector, int buildingId)
{
    if (CEcoSector* found = GetSector(sector))
        found->CleanUpBuildingNeed(buildingId);
}

void CESMgr::BringPileToStorage(int sector, int pileId)
{
    if (CEcoSector* found = GetSector(sector))
        found->BringPileToStorage(pileId);
}

int CESMgr::CallFreeSettler(int sector, int settlerType, int buildingId)
{
    CEcoSector* found = GetSector(sector);
    // The sector takes the building first and the settler type second, the reverse of this
    // method's parameters. Both are plain ints, so the compiler would not notice a mix-up.
    // RequestWorker swaps them in the same way.
    return found ? found->CallFreeSettler(buildingId, settlerType) : 0;
}

int CESMgr::RequestWorker(int sector, int settlerType, int buildingId)
{
    CEcoSector* found = GetSector(sector);
    return found ? found->RequestWorker(buildingId, settlerType) : 0;
}

int CESMgr::GetSettlerAmount(int sector, int settlerType)
{
    const CEcoSector* found = GetSector(sector);
    return found ? found->GetSettlerAmount(settlerType) : 0;
}

int CESMgr::GetGoodAmountInPiles(int sector, int good)
{
    const CEcoSector* found = GetSector(sector);
    return found ? found->GetGoodAmountInPiles(good) : 0;
}

SUrgentSiteCounters* CESMgr::GetUrgentSiteCounters(int sector)
{
    CEcoSector* found = GetSector(sector);
    // Hands out the address of the sector's counters rather than a copy, so callers must test for
    // null and should not keep the pointer beyond the life of the sector.
    return found ? &found->SiteCounters() : nullptr;
}
