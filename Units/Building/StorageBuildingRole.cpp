/*
 * Keeps a storage's piles and accepted goods in step with the economy sectors. Init makes the
 * piles, or the stream constructor reads their ids and AfterLoad follows; both then enter the
 * piles and flagged goods through RegisterPilesInSector. From there Register and Unregister move
 * single pile entries, while OfferGoods and WithdrawGoods move the accepted goods as a whole. The
 * pile list and the list of their sectors share one index and must stay equally long. An entry is
 * found again by the pile's current state and good, so it has to be withdrawn before either
 * changes.
 */
#include "Units/Building/StorageBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/InfoRecords/StorageInfo.h"
#include "WorldCore/InfoRecords/StorageSideBarInfo.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"

uint32_t CStorageBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// The second number of the stream: always written as 1, read and ignored.
constexpr int32_t CONSTANT = 1;

IEcoSectorService& Sectors() { return Service<IEcoSectorService>(); }

bool IsPlace(int state) { return state == CTradePileRole::FREE; }

// Both states share one kind of sector entry, kept per good, whereas a free place is entered
// without a good.
bool HoldsOrReserved(int state)
{
    return state == CTradePileRole::STORAGE_HOLDS || state == CTradePileRole::STORAGE_RESERVED;
}
}  // namespace

// One field list serves loading and saving, so the order here is the stream's format: version,
// next good, constant, flag count, flags, pile ids.
template <class TSelf, class TVisitor>
void CStorageBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION);
    v.Field(self.m_nNextGood);
    int32_t constant = CONSTANT;
    v.Field(constant);
    if constexpr (TVisitor::LOADING)
    {
        // Surplus flags are still read, because the pile list follows them: with a count of 40,
        // flags 38 and 39 are dropped but the stream stands at the right byte. A count below 38
        // leaves the rest at 0.
        const uint32_t count = v.template Read<uint32_t>();
        self.m_abyStored.fill(0);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint8_t flag = v.template Read<uint8_t>();
            if (i < uint32_t(FLAGS))
                self.m_abyStored[i] = flag;
        }
    }
    else
    {
        v.template FieldAs<uint32_t>(FLAGS);
        for (uint8_t flag : self.m_abyStored)
            v.Field(flag);
    }
    v.template Sequence<uint32_t>(self.m_vPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES),
                                  [](auto& r, auto& id) { r.Field(id); });
    // Zero marks each loaded pile as not entered anywhere, which is what makes
    // RegisterPilesInSector enter it later.
    if constexpr (TVisitor::LOADING)
        self.m_vPileSectors.assign(self.m_vPiles.size(), 0);
}

// The base class takes its part of the stream first, in the same order in which Store writes it.
CStorageBuildingRole::CStorageBuildingRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CStorageBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

CStorageBuildingRole* CStorageBuildingRole::Of(int buildingId)
{
    CBuilding* building = GetBuilding(buildingId);
    return building ? dynamic_cast<CStorageBuildingRole*>(building->GetRole()) : nullptr;
}



// A building that can no longer be looked up counts as stopped.
bool CStorageBuildingRole::Works() const
{
    const CBuilding* building = GetBuilding(m_wBuildingId);
    return building && building->HasStateFlags(BuildingFlag::WORK);
}

// Id 0 means no pile and gives -1 whatever the list holds. Callers test the index before using it
// on m_vPileSectors.
int CStorageBuildingRole::IndexOf(int pileId) const
{
    const auto at = std::find(m_vPiles.begin(), m_vPiles.end(), uint16_t(pileId));
    return pileId != 0 && at != m_vPiles.end() ? int(at - m_vPiles.begin()) : -1;
}

// The pile's present state and good decide which entry is taken out, so this must run before they
// change. A pile without a sector has no entry, and one in any other state only loses its recorded
// sector.
void CStorageBuildingRole::Unregister(size_t index, const CPile& pile)
{
    const int sector = m_vPileSectors[index];
    m_vPileSectors[index] = 0;
    if (sector == 0)
        return;
    const int state = CTradePileRole::StateOf(pile);
    if (IsPlace(state))
        Sectors().RemoveFreeStoragePlace(sector, m_wBuildingId, pile.GetId());
    else if (HoldsOrReserved(state))
        Sectors().RemoveStoragePile(sector, m_wBuildingId, pile.GetId(), pile.GetGood());
}

// Expects the old entry to be gone already, since the recorded sector is overwritten. With sector
// 0, or a state that is neither free nor storage, nothing is entered and the record stays as it
// was.
void CStorageBuildingRole::Register(size_t index, const CPile& pile, int sector)
{
    const int state = CTradePileRole::StateOf(pile);
    if (sector == 0 || !(IsPlace(state) || HoldsOrReserved(state)))
        return;
    m_vPileSectors[index] = sector;
    if (IsPlace(state))
        Sectors().AddFreeStoragePlace(sector, m_wBuildingId, pile.GetId());
    else
        Sectors().AddStoragePile(sector, m_wBuildingId, pile.GetId(), pile.GetGood());
}

void CStorageBuildingRole::CreatePiles(CBuilding& building)
{
    m_vPiles.clear();
    const SBuildingInfo& r = *m_pInfo;
    const int count = std::min<int>(r.m_byPileNumber, SBuildingInfo::MAX_PILES);
    for (int i = 0; i < count; ++i)
    {
        const SPilePlace& place = r.m_aPile[size_t(i)];
        const int id = g_cPileMgr.CreatePile(building.GetX() + place.m_cX, building.GetY() + place.m_cY, place.m_byGood,
                                             0, place.m_byType, place.m_byAppearance, place.m_byPatch,
                                             place.m_iPixelX, place.m_iPixelY);
        CPile* pile = PileMgr::GetPile(id);
        // A pile that could not be made is skipped, so list positions can differ from places: if
        // place 2 fails, the pile of place 3 gets index 2.
        if (!pile)
            continue;
        pile->RegisterWithEntity(building.GetId());
        if (place.m_byPatch == 1)
            pile->ClearStateFlags(EntityFlag::VISIBLE);
        m_vPiles.push_back(uint16_t(id));
    }
    // Sized only after the loop, when the number of piles really made is known.
    m_vPileSectors.assign(m_vPiles.size(), 0);
}

// The flags are cleared before the piles register, so a new storage offers no good until
// SetGoodStored turns one on. The piles must exist before RegisterPilesInSector runs over them.
void CStorageBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_abyStored.fill(0);
    CreatePiles(building);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    RegisterPilesInSector(building.GetEcoSectorId());
    building.ScheduleUpdate(UPDATE_DELAY);
}

// The piles are not made again here, as their ids came with the stream; only the sector entries,
// which are not stored, are built up anew.
void CStorageBuildingRole::AfterLoad(CBuilding& building)
{
    BindInfo(building);
    RegisterPilesInSector(building.GetEcoSectorId());
}

void CStorageBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    // Each update asks for the next one; without this line the open dialog would no longer be
    // refreshed.
    building.ScheduleUpdate(UPDATE_DELAY);
}

// The piles are entities of their own and draw themselves; the storage
// shows no flag.
void CStorageBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byPlayer = uint8_t(building.GetPlayer());
}

// Removal is asked for all goods from 1 to 37, flagged or not, so it does not depend on the
// current flags. The remembered sector is kept, and ToggleWork uses it to offer the goods there
// again.
void CStorageBuildingRole::WithdrawGoods()
{
    for (int good = FIRST_GOOD; good <= LAST_GOOD; ++good)
        Sectors().RemoveStorageGood(m_iGoodsSector, m_wBuildingId, good);
}

void CStorageBuildingRole::OfferGoods(int sector)
{
    // Remembered even when no flag is set, so that a good accepted later goes to the same sector.
    m_iGoodsSector = sector;
    for (int good = FIRST_GOOD; good <= LAST_GOOD; ++good)
        if (m_abyStored[size_t(good)] != 0)
            Sectors().AddStorageGood(sector, m_wBuildingId, good);
}

// Stopping withdraws only the accepted goods; the pile entries and the player's flags stay as they
// are.
void CStorageBuildingRole::ToggleWork(CBuilding& building)
{
    IBuildingRole::ToggleWork(building);
    Sectors().CleanUpBuildingNeed(building.GetEcoSectorId(), building.GetId());
    // The flag is read after the base call, so the branch follows the state that call leaves
    // behind.
    if (building.HasStateFlags(BuildingFlag::WORK))
        OfferGoods(m_iGoodsSector != 0 ? m_iGoodsSector : building.GetEcoSectorId());
    else
        WithdrawGoods();
}

// Withdrawing comes before the sector is cleared, because WithdrawGoods needs it. The pile entries
// are not touched here.
void CStorageBuildingRole::OnRemove(CBuilding& building)
{
    if (m_wBuildingId != building.GetId())
        return;
    WithdrawGoods();
    m_iGoodsSector = 0;
}

// Switching a good off frees its empty piles at once, while piles that still hold the good keep
// it. Switching it on reserves no pile; it only offers the good, and only if the storage works.
bool CStorageBuildingRole::SetGoodStored(CBuilding& building, int good, bool on)
{
    if (!IsStorableGood(good))
        return false;
    if (on)
    {
        if (building.HasStateFlags(BuildingFlag::WORK))
        {
            if (m_iGoodsSector == 0)
                m_iGoodsSector = building.GetEcoSectorId();
            Sectors().AddStorageGood(m_iGoodsSector, building.GetId(), good);
        }
    }
    else
    {
        Sectors().RemoveStorageGood(m_iGoodsSector, building.GetId(), good);
        // Reservations are cancelled on every pile of the good, also on those with goods lying,
        // whereas the loop further down frees only piles with amount 0.
        for (uint16_t id : m_vPiles)
        {
            CPile* pile = PileMgr::GetPile(id);
            if (pile && pile->GetGood() == good)
                pile->CancelAllReservations();
        }
        // Each release turns the pile found into a free place, which the
        // search passes over: the loop ends after at most one round of piles.
        for (int pile = FindEmptyPileOfGood(good); pile != 0; pile = FindEmptyPileOfGood(good))
            ReleaseEmptyPile(pile);
    }
    // Set for a stopped storage too, so the choice takes effect when OfferGoods runs at the next
    // start.
    m_abyStored[size_t(good)] = on ? 1 : 0;
    if (building.GetPlayer() == LocalPlayer && building.HasStateFlags(BuildingFlag::SELECTED))
    {
        CStorageSideBarInfo record;
        FillSideBarInfo(record, true);
    }
    return true;
}

// A free place is left out even if its good matches, since there is nothing to release. The answer
// 0 means none is left and ends the loop in SetGoodStored.
int CStorageBuildingRole::FindEmptyPileOfGood(int good) const
{
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        if (pile && pile->GetGood() == good && pile->GetAmount() == 0 && !IsPlace(CTradePileRole::StateOf(*pile)))
            return id;
    }
    return 0;
}

// Refuses a pile that is not in the list, has no trade role or still holds goods, and changes
// nothing then.
bool CStorageBuildingRole::ReleaseEmptyPile(int pileId)
{
    const int index = IndexOf(pileId);
    CPile* pile = index >= 0 ? PileMgr::GetPile(pileId) : nullptr;
    CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
    if (!role || pile->GetAmount() != 0)
        return false;
    // Read before Unregister sets the record to 0. A pile that had no entry falls back on the
    // sector of its cell.
    const int sector = m_vPileSectors[size_t(index)] != 0 ? m_vPileSectors[size_t(index)] : pile->GetCellSector();
    // Must come before the release: afterwards the pile would count as a free place, and its entry
    // under the good would stay in the sector.
    Unregister(size_t(index), *pile);
    role->Release(*pile);
    Register(size_t(index), *pile, sector);
    return true;
}

// Answers with the first pile in list order that has room left, counting announced goods as if
// they lay there. With 5 lying and 2 announced the pile is taken; with 3 announced it is full at 8
// and passed over.
int CStorageBuildingRole::GetPileForGood(int good)
{
    if (good < 0 || good >= FLAGS)
        return 0;
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        if (!pile || pile->GetGood() != good || IsPlace(CTradePileRole::StateOf(*pile)))
            continue;
        const int lying = pile->GetAmount();
        if (lying < PILE_ROOM && pile->GetAnnounced() < PILE_ROOM - lying)
            return id;
    }
    return 0;
}

int CStorageBuildingRole::GetFreePileId() const
{
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        if (pile && IsPlace(CTradePileRole::StateOf(*pile)))
            return id;
    }
    return 0;
}

// The good must be within 1 to 37 and the pile one of this storage's; otherwise the answer is
// false and the pile stays unchanged.
bool CStorageBuildingRole::ReservePileForGood(int good, int pileId)
{
    CPile* pile = IndexOf(pileId) >= 0 ? PileMgr::GetPile(pileId) : nullptr;
    CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
    if (!role || !IsStorableGood(good))
        return false;
    if (pile->GetGood() != good)
        role->SetGood(*pile, good);
    role->SetState(*pile, CTradePileRole::STORAGE_RESERVED);
    return true;
}

// A free place counts in full for whichever good is asked. One free place and one pile of the good
// with 3 lying and 2 announced give 8 + 3 = 11. The answers for two goods can include the same
// free places, so they must not be added up.
int CStorageBuildingRole::GetFreeSpaceForGood(int good) const
{
    int space = 0;
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        if (!pile)
            continue;
        const int state = CTradePileRole::StateOf(*pile);
        if (IsPlace(state))
            space += PILE_ROOM;
        else if (HoldsOrReserved(state) && pile->GetGood() == good)
            space += PILE_ROOM - pile->GetAnnounced() - pile->GetAmount();
    }
    return space;
}

// Each pile is entered in the sector of its own cell, while the accepted goods go to the sector
// passed in, so the two can differ.
void CStorageBuildingRole::RegisterPilesInSector(int sector)
{
    m_vPileSectors.resize(m_vPiles.size(), 0);
    for (size_t i = 0; i < m_vPiles.size(); ++i)
    {
        const CPile* pile = PileMgr::GetPile(m_vPiles[i]);
        // Piles that already have a sector are passed over, so a second call does not enter them
        // twice.
        if (pile && m_vPileSectors[i] == 0)
            Register(i, *pile, pile->GetCellSector());
    }
    // A stopped storage accepts nothing, after loading as before saving.
    if (Works())
        OfferGoods(sector);
    else
        m_iGoodsSector = sector;
}

// The accepted goods have one sector for the whole storage and move with the first pile that
// leaves it.
void CStorageBuildingRole::OnPileSectorChanged(int pileId, int fromSector, int toSector)
{
    const int index = IndexOf(pileId);
    const CPile* pile = index >= 0 ? PileMgr::GetPile(pileId) : nullptr;
    if (!pile || fromSector == toSector)
        return;
    Unregister(size_t(index), *pile);
    Register(size_t(index), *pile, toSector);
    // If three piles go from sector 4 to 7 and the goods are in 4, the first call moves the goods
    // to 7; the other two stop here, as 4 is no longer the goods' sector.
    if (fromSector != m_iGoodsSector)
        return;
    // Has to precede OfferGoods, which overwrites the sector the goods must be taken out of.
    WithdrawGoods();
    if (Works())
        OfferGoods(toSector);
    else
        m_iGoodsSector = toSector;
}

// The old good is passed in because the entry to remove was made under it. A pile without an
// entry, or a change from good 0, is left alone.
void CStorageBuildingRole::OnPileGoodChanged(int pileId, int oldGood, int newGood)
{
    const int index = IndexOf(pileId);
    const int sector = index >= 0 ? m_vPileSectors[size_t(index)] : 0;
    if (sector == 0 || oldGood == 0)
        return;
    Sectors().RemoveStoragePile(sector, m_wBuildingId, pileId, oldGood);
    if (IsGoodStored(newGood))
        Sectors().AddStoragePile(sector, m_wBuildingId, pileId, newGood);
    else
        m_vPileSectors[size_t(index)] = 0;
}

// Only the sector entry goes; the pile keeps its place in the list, so the indexes of the others
// do not shift.
void CStorageBuildingRole::UnregisterPile(int pileId)
{
    const int index = IndexOf(pileId);
    if (const CPile* pile = index >= 0 ? PileMgr::GetPile(pileId) : nullptr)
        Unregister(size_t(index), *pile);
}

// Here refresh means the bar is already shown, the opposite of the open flag it is turned into. A
// record of another kind is refused.
bool CStorageBuildingRole::FillSideBarInfo(CBuilding&, CInfoExchange& record, bool refresh)
{
    auto* storage = dynamic_cast<CStorageSideBarInfo*>(&record);
    if (!storage)
        return false;
    FillSideBarInfo(*storage, !refresh);
    return true;
}

void CStorageBuildingRole::FillSideBarInfo(CStorageSideBarInfo& record, bool open) const
{
    record.Clear();
    record.m_iKind = CStorageSideBarInfo::KIND;
    // The slot number equals the good, so slot 0 is filled too although no storable good has that
    // number.
    for (int good = 0; good < FLAGS; ++good)
        record.m_aGoods[good] = SInfoPair{uint8_t(good), m_abyStored[size_t(good)]};
    Service<IBuildingDialogs>().ShowStorageSideBar(record, open);
}

void CStorageBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    const CBuildingMgr& mgr = GetBuildingMgr();
    CStorageInfo record;
    record.m_iKind = CStorageInfo::KIND;
    record.m_byBuildingType = uint8_t(building.GetBuildingType());
    record.m_byPeople = uint8_t(building.GetRace());
    record.m_byOccupied = 0;
    record.m_byStopButton = 1;
    record.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    record.m_byWorkAreaButton = 0;
    record.m_bySlider = CBuildingInfo::NO_SLIDER;
    record.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    record.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
    record.m_byWorkerType = 0;
    // Limited by both the piles present and the slots of the record, whichever is fewer.
    const size_t shown = std::min<size_t>(m_vPiles.size(), CStorageInfo::PILES);
    for (size_t i = 0; i < shown; ++i)
    {
        const CPile* pile = PileMgr::GetPile(m_vPiles[i]);
        // An empty pile leaves its slot as the new record has it, so slot i still belongs to pile
        // i.
        if (pile && pile->GetAmount() > 0)
            record.m_aPiles[i] = SInfoPair{uint8_t(pile->GetGood()), uint8_t(pile->GetAmount())};
    }
    Service<IBuildingDialogs>().ShowStorageInfo(record, refresh);
}
