// The settler manager's dialog records: the settler statistic, the
// specialists free carriers can become, the sector's carriers and workers,
// and the selected soldiers and specialists. Drawing and dialogs only read:
// nothing here changes the world.

#include <algorithm>
#include <iterator>

#include "BaseLib/GoodTypes.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/InfoRecords/SoldierInfo.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"

using SUnitGroup = ISettlerInfoRecords::SUnitGroup;

namespace
{
// Each Fill method gathers figures for the local player from the manager's counts, the info
// service or the selection, and ends by publishing the record. The production and carrier records
// depend on a sector of the local player near the view; without one they are published in their
// reset state. The soldier and specialist records instead walk the selection and sum health per
// group through AddToGroup. The statistic record is not reset, because its row types come from the
// caller and decide what is counted.
constexpr int VIEW_SPIRAL_ENTRIES = 100;
// The soldier kinds of the statistic: three levels each, from swordsmen to
// blowgun warriors.
constexpr int FIRST_SOLDIER = SETTLER_SWORDSMAN_01;
constexpr int LAST_LEVELLED_SOLDIER = SETTLER_BLOWGUNWARRIOR_03;
// The group arithmetic below relies on the soldier types being numbered without gaps, three levels
// per kind, from FIRST_SOLDIER to LAST_LEVELLED_SOLDIER.
constexpr int LEVELS = 3;
// The production record's specialists, in the record's order.
constexpr int PRODUCTION_TYPES[ISettlerInfoRecords::SSettlerProductionInfo::ENTRIES] = {
    SETTLER_THIEF, SETTLER_GARDENER, SETTLER_GEOLOGIST, SETTLER_SABOTEUR, SETTLER_PIONEER};
// The specialists record's groups, in the record's order.
constexpr int SPECIALIST_TYPES[ISettlerInfoRecords::SSpecialistsInfo::GROUPS] = {
    SETTLER_GARDENER, SETTLER_GEOLOGIST, SETTLER_SABOTEUR, SETTLER_PIONEER, SETTLER_THIEF};

// The mask keeps the race within 0..3, and a player outside 1..MAX_PLAYERS gets race 0 instead of
// an access beyond the records.
int RaceOf(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace & 3 : 0;
}

// Group of a soldier type in the soldier record: swordsmen, bowmen and the
// people's third kind (medics, axe and blowgun warriors share it) by level,
// then squad leaders and priests; -1 for any other type.
int SoldierGroup(int type)
{
    if (type >= FIRST_SOLDIER && type <= LAST_LEVELLED_SOLDIER)
    {
        // Offset 4 is kind 1, level 1, so group 4. Offset 10 is kind 3, capped to 2, and lands in
        // group 7 together with offset 7. The levelled soldiers thus fill groups 0 to 8.
        const int kind = std::min((type - FIRST_SOLDIER) / LEVELS, 2);
        return kind * LEVELS + (type - FIRST_SOLDIER) % LEVELS;
    }
    // The two single types follow directly after the nine level groups.
    if (type == SETTLER_SQUADLEADER)
        return 9;
    if (type == SETTLER_PRIEST)
        return 10;
    return -1;
}

void AddToGroup(SUnitGroup& group, const CSettler& settler)
{
    // The maximum comes from the type values of the settler's own race. Health is capped to it, so
    // the missing part cannot go negative: with a maximum of 40, health 45 adds 40 and 0, health
    // 30 adds 30 and 10.
    const int maximum = GetSettlerTypeInfo(settler.GetRace(), settler.GetType()).m_byHealth;
    const int health = std::min<int>(settler.GetHealth(), maximum);
    group.m_iHealth += health;
    group.m_iMissingHealth += maximum - health;
    ++group.m_iCount;
}

// The local player's selection, each settler once for every time it is
// listed; none without an input processor.
template <class TVisit>
void ForEachSelectedSettler(TVisit visit)
{
    const std::vector<uint16_t>* selection = Service<IGameSelection>().GetSelectedIds();
    if (selection == nullptr)
        return;
    // Ids that do not resolve to a settler are passed over, so the visitors need no null test.
    for (uint16_t id : *selection)
        if (const CSettler* settler = SettlerWorld::LookUpSettler(id))
            visit(*settler);
}

// All figures are for one sector, which the caller must already have found to be non-zero. The
// tool flag is derived from the stock, so the two always agree.
void FillWorkers(ISettlerInfoRecords::SFreeCarrierInfo::SWorkers& workers, int sector, int type, int tool)
{
    ISettlerInfoRecords& info = Service<ISettlerInfoRecords>();
    workers.m_iCount = info.GetSettlerAmount(sector, type);
    workers.m_iOrder = info.GetWorkerOrder(sector, type);
    workers.m_iToolStock = info.GetGoodAmountInPiles(sector, tool);
    workers.m_byToolThere = workers.m_iToolStock > 0 ? 1 : 0;
}
}  // namespace

// Walks outward from the view position and stops at the first cell that lies in a sector and
// belongs to the local player. If none does, sector and owner are those of the last cell on the
// map that was tried, which is why the owner is returned too.
int CSettlerMgr::FindSectorNearView(int& owner) const
{
    owner = 0;
    int x = 0;
    int y = 0;
    // Without a view position both the sector and the owner are 0.
    if (!Service<ISettlerInfoRecords>().GetViewMapPosition(x, y))
        return 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    int sector = 0;
    for (int i = 0; i < VIEW_SPIRAL_ENTRIES; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        // Cells beyond the map edge leave the sector and owner of the previous cell standing.
        if (!SettlerWorld::IsOnMap(cx, cy))
            continue;
        const int32_t position = int32_t(PackMapPos(cx, cy));
        // A sector's cells all belong to its player.
        sector = SettlerWorld::GetEcoSector(position);
        owner = SettlerWorld::GetCellOwner(position);
        if (sector != 0 && owner == LocalPlayer)
            break;
    }
    return sector;
}

int CSettlerMgr::FindOwnSectorNearView() const
{
    int owner = 0;
    return FindSectorNearView(owner);
}

int CSettlerMgr::LocalSectorNearView() const
{
    int owner = 0;
    const int sector = FindSectorNearView(owner);
    // Turns the leftover sector of a failed search into 0, so the callers can use a plain non-zero
    // test.
    return sector != 0 && owner == LocalPlayer ? sector : 0;
}

int CSettlerMgr::CountForStatistic(int type, bool sectorMode, int sector) const
{
    if (type <= 0 || type >= TYPES)
        return 0;
    // This comes before the sector test, so soldiers are counted for the whole player even in
    // sector mode.
    if (type >= FIRST_SOLDIER && type <= LAST_LEVELLED_SOLDIER)
    {
        // Rounds down to the first level of the kind: offset 4 gives 4 / 3 * 3 = 3, and offsets 3,
        // 4 and 5 are summed. A row may therefore name any level of its kind.
        const int first = FIRST_SOLDIER + (type - FIRST_SOLDIER) / LEVELS * LEVELS;
        int count = 0;
        for (int level = 0; level < LEVELS; ++level)
            count += GetSettlerCount(LocalPlayer, first + level);
        return count;
    }
    // Only workers are counted by sector; other types fall through to the player's total. With no
    // sector found, a worker row shows 0 rather than that total.
    if (sectorMode && GetSettlerCategory(type) == SettlerCategory::WORKER)
        return sector != 0 ? Service<ISettlerInfoRecords>().GetSettlerAmount(sector, type) : 0;
    return GetSettlerCount(LocalPlayer, type);
}

void CSettlerMgr::FillSettlerStatisticInfo(ISettlerInfoRecords::SSettlerStatisticInfo& record, bool send,
                                           bool sectorMode) const
{
    ISettlerInfoRecords& info = Service<ISettlerInfoRecords>();
    const int player = LocalPlayer;
    // The sector comes from the info service's own search, not from LocalSectorNearView; 0 stands
    // for none.
    const int sector = sectorMode ? info.FindSectorNearViewPoint() : 0;
    record.m_iInfoType = ISettlerInfoRecords::SSettlerStatisticInfo::INFO_TYPE;
    record.m_bySectorMode = sectorMode ? 1 : 0;
    // Reads each row's type as the caller set it and writes only the count.
    for (ISettlerInfoRecords::SSettlerStatisticInfo::SRow& row : record.m_aRows)
        row.m_iCount = CountForStatistic(row.m_iType, sectorMode, sector);
    record.m_iCapacity = info.GetPlayerSettlerCapacity(player);
    record.m_iBaseCapacity = info.GetPlayerBaseCapacity(player);
    // A capacity of 120 with a base of 20 leaves 100 beds.
    record.m_iResidenceBeds = record.m_iCapacity - record.m_iBaseCapacity;
    record.m_iInactiveCarriers = info.GetInactiveSettlerCount(player);
    // Needs the inactive number from the line before: 50 carriers with 15 inactive make 35 active.
    record.m_iActiveCarriers = GetSettlerCount(player, SETTLER_CARRIER) - record.m_iInactiveCarriers;
    record.m_iShownActiveCarriers = record.m_iActiveCarriers;
    record.m_iShownInactiveCarriers = record.m_iInactiveCarriers;
    // The shown pair starts as the player's totals and is replaced here by the sector's. Without a
    // sector both become 0, while the player-wide pair stays as it was.
    if (sectorMode)
    {
        const int inactive = sector != 0 ? info.CountInactiveSettlersInSector(sector) : 0;
        const int carriers = sector != 0 ? info.GetSettlerAmount(sector, SETTLER_CARRIER) : 0;
        record.m_iShownActiveCarriers = carriers - inactive;
        record.m_iShownInactiveCarriers = inactive;
    }
    info.Publish(record, send);
}

void CSettlerMgr::FillSettlerProductionInfo(ISettlerInfoRecords::SSettlerProductionInfo& record, bool send) const
{
    ISettlerInfoRecords& info = Service<ISettlerInfoRecords>();
    // Clears what an earlier fill left behind, so a missing sector cannot show old figures.
    record = ISettlerInfoRecords::SSettlerProductionInfo{};
    const int sector = LocalSectorNearView();
    if (sector != 0)
    {
        // Held at 0 when more carriers are busy than the sector counts: 5 carriers with 7 busy
        // give 0 free.
        record.m_iFreeCarriers =
            std::max(info.GetSettlerAmount(sector, SETTLER_CARRIER) - info.GetBusyCarriers(sector), 0);
        const int race = RaceOf(LocalPlayer);
        for (int i = 0; i < ISettlerInfoRecords::SSettlerProductionInfo::ENTRIES; ++i)
        {
            ISettlerInfoRecords::SSettlerProductionInfo::SEntry& entry = record.m_aEntries[i];
            const int type = PRODUCTION_TYPES[i];
            entry.m_iType = type;
            // The count covers the whole player, whereas the order and the tool stock next to it
            // belong to the sector.
            entry.m_iCount = GetSettlerCount(LocalPlayer, type);
            entry.m_iOrder = info.GetSpecialistOrder(sector, type);
            // Tool 0 means the type needs none; the piles are then not asked, and stock and flag
            // stay 0.
            const int tool = GetSettlerTypeInfo(race, type).m_byTool;
            entry.m_iToolStock = tool != 0 ? info.GetGoodAmountInPiles(sector, tool) : 0;
            entry.m_byToolThere = entry.m_iToolStock > 0 ? 1 : 0;
        }
        // Set only when a sector was found; the record is published either way.
        record.m_byValid = 1;
    }
    info.Publish(record, send);
}

void CSettlerMgr::FillFreeCarrierInfo(ISettlerInfoRecords::SFreeCarrierInfo& record, bool send) const
{
    ISettlerInfoRecords& info = Service<ISettlerInfoRecords>();
    record = ISettlerInfoRecords::SFreeCarrierInfo{};
    const int sector = LocalSectorNearView();
    // Carriers, diggers and builders are all read for this same sector.
    if (sector != 0)
    {
        record.m_iCarriers = info.GetSettlerAmount(sector, SETTLER_CARRIER);
        record.m_iBusyCarriers = info.GetBusyCarriers(sector);
        record.m_iFreeCarriers = record.m_iCarriers - record.m_iBusyCarriers;
        FillWorkers(record.m_Diggers, sector, SETTLER_DIGGER, GOOD_SHOVEL);
        FillWorkers(record.m_Builders, sector, SETTLER_BUILDER, GOOD_HAMMER);
        record.m_byValid = 1;
    }
    info.Publish(record, send);
}

void CSettlerMgr::FillSoldierInfo(ISettlerInfoRecords::SSoldierInfo& record, bool send) const
{
    ISettlerInfoRecords& info = Service<ISettlerInfoRecords>();
    record = ISettlerInfoRecords::SSoldierInfo{};
    ForEachSelectedSettler([&record](const CSettler& settler) {
        const int group = SoldierGroup(settler.GetType());
        // The test keeps the -1 of types without a group from being used as an index.
        if (group >= 0)
            AddToGroup(record.m_aGroups[group], settler);
    });
    // The flag selects the strength at home when true and abroad when false; both are converted to
    // percent.
    record.m_iStrengthAbroad = CSoldierInfo::StrengthPercent(info.GetCombatStrength(LocalPlayer, false));
    record.m_iStrengthAtHome = CSoldierInfo::StrengthPercent(info.GetCombatStrength(LocalPlayer, true));
    record.m_iStatisticValue = info.GetPlayerCounterD(LocalPlayer);
    info.Publish(record, send);
}

void CSettlerMgr::FillSpecialistsInfo(ISettlerInfoRecords::SSpecialistsInfo& record, bool send) const
{
    record = ISettlerInfoRecords::SSpecialistsInfo{};
    ForEachSelectedSettler([&record](const CSettler& settler) {
        const int* last = std::end(SPECIALIST_TYPES);
        // The position in the list is the group index: a gardener goes to group 0, a thief to
        // group 4. Other selected settlers are left out.
        const int* found = std::find(std::begin(SPECIALIST_TYPES), last, settler.GetType());
        if (found != last)
            AddToGroup(record.m_aGroups[found - std::begin(SPECIALIST_TYPES)], settler);
    });
    Service<ISettlerInfoRecords>().Publish(record, send);
}
