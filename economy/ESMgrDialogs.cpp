// The sector manager's dialog records: the goods statistic, the good
// distribution and the transport priority of the sector near the view.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/GoodDistributionInfo.h"
#include "WorldCore/InfoRecords/GoodsStatisticInfo.h"
#include "WorldCore/InfoRecords/TransportpriorityInfo.h"
#include "WorldCore/PlayerTables.h"
#include "economy/ESMgr.h"

namespace
{
// The economy sector's amount of a good in its storages and piles.
constexpr int SECTOR_STOCK = 2;
}  // namespace

// The record is published whichever branch fills it. In sector mode with no sector near the view,
// the amount is 0 for all goods; in player mode a span shorter than the goods gives 0 past its
// end.
void CESMgr::FillGoodsStatisticInfo(CGoodsStatisticInfo& record, bool refresh, bool sectorMode,
                                    std::span<const int32_t> playerGoods) const
{
    record.Clear();
    record.m_iKind = CGoodsStatisticInfo::KIND;
    record.m_bySectorMode = sectorMode ? 1 : 0;
    const CEcoSector* sector = sectorMode ? GetSectorNearViewPoint() : nullptr;
    // Slot g - 1 holds good g; the last slot stays empty.
    for (int good = 1; good < CGoodsStatisticInfo::SLOTS; ++good)
    {
        CGoodsStatisticInfo::SSlot& slot = record.m_aSlots[good - 1];
        slot.m_iGood = good;
        if (sectorMode)
            slot.m_iAmount = sector ? sector->GetGoodAmount(good, SECTOR_STOCK) : 0;
        else
            slot.m_iAmount = size_t(good) < playerGoods.size() ? playerGoods[size_t(good)] : 0;
    }
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

void CESMgr::FillGoodDistributionInfo(CGoodDistributionInfo& record) const
{
    record.m_iKind = CGoodDistributionInfo::KIND;
    const int local = LocalPlayer;
    record.m_iPeople = local >= 1 && local <= MAX_PLAYERS ? GetPlayerPeople(local) : 0;
    const int id = FindSectorNearViewPoint();
    // Having no sector gets its own value, so that it too can be remembered as shown and compared
    // on the next call.
    const int32_t shown = id != 0 ? id : CGoodDistributionInfo::NO_SECTOR;
    // An unchanged sector ends the call without a message and leaves the entries alone; the kind
    // and the people above are already written by then. Changed shares within the same sector
    // therefore do not pass this test.
    if (shown == record.m_iShownSector)
        return;
    // A sector near the view that is not the local player's gives null here. The count then stays
    // 0 and the record is still sent, so the dialog hears that there is nothing to list.
    CEcoSector* sector = GetPlayerSector(id, local);
    record.m_iCount = 0;
    if (sector)
    {
        CBuildingSupplyPriority::SConsumer consumers[CGoodDistributionInfo::ENTRIES];
        record.m_iCount = sector->GetSupplyPriority().GetConsumersOfGood(record.m_iGood, consumers,
                                                                        CGoodDistributionInfo::ENTRIES);
        // Entries past the count are reset, so that consumers of the sector shown before do not
        // linger in the record.
        for (int i = 0; i < CGoodDistributionInfo::ENTRIES; ++i)
            record.m_aEntries[i] = i < record.m_iCount
                                       ? CGoodDistributionInfo::SEntry{consumers[i].m_iBuildingType, consumers[i].m_iShare}
                                       : CGoodDistributionInfo::SEntry{};
    }
    record.m_iShownSector = shown;
    Service<IGameMessages>().Publish(InfoEvent::REFRESH, record);
}

void CESMgr::FillTransportPriorityInfo(CTransportpriorityInfo& record, bool refresh) const
{
    record.Clear();
    record.m_iKind = CTransportpriorityInfo::KIND;
    // The valid mark is set only together with an order read from a sector; without one the
    // cleared record goes out.
    if (CEcoSector* sector = GetSectorNearViewPoint())
    {
        record.m_iCount = sector->GetTransportPriority().GetOrder(record.m_aiGoods, CTransportpriorityInfo::GOODS);
        record.m_byValid = 1;
    }
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}
