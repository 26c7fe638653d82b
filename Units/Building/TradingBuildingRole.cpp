/*
 * Runs a trading building from creation to removal. A repeated update waits for the worker and a
 * delay, then calls TradeStep, while per-good counters and flags decide what is collected and
 * sent. Player input changes these; CollectGood and CollectForeignGood turn open counts into
 * pending amounts on piles, and OnGoodDelivered counts arrivals off. The trade state on each pile
 * is shared by collecting, upkeep and partner trade, so a change to one must fit the others. A
 * loaded role needs AfterLoad before its first update, because the building info is not part of
 * the stored fields.
 */
#include "Units/Building/TradingBuildingRole.h"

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
#include "Units/Building/TradeRouteLines.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/InfoRecords/PortGoodsOutBarInfo.h"
#include "WorldCore/InfoRecords/PortGoodsTradeBarInfo.h"
#include "WorldCore/InfoRecords/PortInfo.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"

uint32_t CTradingBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// The stored arrays say their element width; the role's are bytes.
constexpr uint32_t ELEMENT_WIDTH = 1;

IEcoSectorService& Sectors() { return Service<IEcoSectorService>(); }

// A per-good array as the stream keeps it: width, count, values. A longer
// array keeps its first 38 values, a shorter one leaves the rest 0.
template <class TVisitor, class TArray>
void GoodArray(TVisitor& v, TArray& values)
{
    using TValue = typename TArray::value_type;
    if constexpr (TVisitor::LOADING)
    {
        // An array stored with another element width fails here, before its bytes could be taken
        // for single-byte values.
        v.CheckRead(v.template Read<uint32_t>() == ELEMENT_WIDTH);
        const uint32_t count = v.template Read<uint32_t>();
        values.fill(0);
        for (uint32_t i = 0; i < count; ++i)
        {
            const TValue value = v.template Read<TValue>();
            // The value has been read even when it is dropped here; skipping the read would leave
            // the stream in the middle of the array and shift the fields that follow.
            if (i < values.size())
                values[i] = value;
        }
    }
    else
    {
        v.template FieldAs<uint32_t>(ELEMENT_WIDTH);
        v.template FieldAs<uint32_t>(values.size());
        for (TValue value : values)
            v.Field(value);
    }
}
}  // namespace

bool CTradingBuildingRole::IsCollectingState(int state)
{
    return state == CTradePileRole::COLLECTING || state == CTradePileRole::COLLECTING_SECOND;
}

// One list serves both reading and writing, so the two cannot drift apart. The order is the stored
// format: a field added in the middle without a version condition makes existing saved games
// unreadable. Fields that came later carry the version they start at and the value to use for
// older data.
template <class TSelf, class TVisitor>
void CTradingBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION, uint32_t(1));
    v.Field(self.m_wDestination);
    GoodArray(v, self.m_acCollect);
    GoodArray(v, self.m_acSend);
    for (auto& reserved : self.m_abReserved)
        v.Field(reserved);
    GoodArray(v, self.m_abyTradeFlags);
    // The allowed range matches the limit in CreatePiles, so a list written by this role can be
    // read back.
    v.template Sequence<uint32_t>(self.m_vPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES),
                                  [](auto& r, auto& id) { r.Field(id); });
    v.Field(self.m_iReserved);
    v.Field(self.m_iShipLoading);
    v.Field(self.m_bShipLoading);
    v.Field(self.m_bShipUnloading);
    v.Field(self.m_iShipUnloading);
    v.Field(self.m_iDonkeyLoading);
    v.Field(self.m_bDonkeyLoading);
    v.Field(self.m_bDonkeyUnloading);
    v.Field(self.m_iDonkeyUnloading);
    v.Field(self.m_iCartLoading);
    v.Field(self.m_bCartLoading);
    v.Field(self.m_bCartUnloading);
    v.Field(self.m_iCartUnloading);
    v.template Sequence<uint32_t>(self.m_vTransports, FIELD, [](auto& r, auto& t) {
        r.Field(t.m_iId);
        r.Field(t.m_iKind);
        r.Field(t.m_bInternational, FIELD.Since(3, false));
    });
    v.Field(self.m_wPartner, FIELD.Since(2, 0));
    // GoodArray takes no default for older data, so the version is tested by hand. Data of version
    // 2 brings a partner but neither of these arrays.
    if (v.GetVersion() >= 3)
    {
        GoodArray(v, self.m_acForeignCollect);
        GoodArray(v, self.m_acForeignSend);
    }
    v.Field(self.m_iShipCount, FIELD.Since(4, 0));
}

// The base class reads its part first, in the same order in which Store writes it. The building
// info is bound later, in AfterLoad.
CTradingBuildingRole::CTradingBuildingRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

// Reads no trade data beyond a version number; the flag makes AfterLoad run Init in place of
// restoring a state.
CTradingBuildingRole::CTradingBuildingRole(std::istream& stream, SStandInForm) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(uint32_t(1));
    m_bSetUpAfterLoad = true;
}

void CTradingBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// Gives nullptr both for an unknown id and for a building with another role, so an id such as
// m_wPartner may be 0 or out of date as long as the caller tests the result.
CTradingBuildingRole* CTradingBuildingRole::Of(int buildingId)
{
    CBuilding* building = GetBuilding(buildingId);
    return building ? dynamic_cast<CTradingBuildingRole*>(building->GetRole()) : nullptr;
}



// Goods lying, announced and pending all use up room: 3 lying, 2 announced and 1 pending leave
// PILE_ROOM - 6. The result can fall below 0, so callers test or clamp it.
int CTradingBuildingRole::RoomOf(const CPile& pile)
{
    const CTradePileRole* role = CTradePileRole::Of(pile);
    const int pending = role ? role->GetPendingAmount() : 0;
    return PILE_ROOM - pile.GetAnnounced() - pile.GetAmount() - pending;
}

bool CTradingBuildingRole::Works() const
{
    const CBuilding* building = GetBuilding(m_wBuildingId);
    return building && building->HasStateFlags(BuildingFlag::WORK);
}

int CTradingBuildingRole::People() const
{
    const CBuilding* building = GetBuilding(m_wBuildingId);
    return building ? building->GetRace() : 0;
}

// Leaves the pile list and m_abReserved as they are; just the counters and flags of both kinds of
// trade go to 0.
void CTradingBuildingRole::ClearGoods()
{
    m_acCollect.fill(0);
    m_acSend.fill(0);
    m_abyTradeFlags.fill(0);
    m_acForeignCollect.fill(0);
    m_acForeignSend.fill(0);
}

// Every pile starts empty; the player's settings give it a good.
void CTradingBuildingRole::CreatePiles(CBuilding& building)
{
    m_vPiles.clear();
    const SBuildingInfo& r = *m_pInfo;
    // The building record may name more places than the role can store, so the count is cut to the
    // limit that Fields enforces on loading.
    const int count = std::min<int>(r.m_byPileNumber, SBuildingInfo::MAX_PILES);
    for (int i = 0; i < count; ++i)
    {
        const SPilePlace& place = r.m_aPile[size_t(i)];
        const int id = g_cPileMgr.CreatePile(building.GetX() + place.m_cX, building.GetY() + place.m_cY, 0, 0,
                                             place.m_byType, place.m_byAppearance, place.m_byPatch, place.m_iPixelX,
                                             place.m_iPixelY);
        CPile* pile = PileMgr::GetPile(id);
        // A pile that could not be made is not listed: no trade counts on it.
        if (!pile)
            continue;
        pile->RegisterWithEntity(building.GetId());
        if (place.m_byPatch == 1)
            pile->ClearStateFlags(EntityFlag::VISIBLE);
        m_vPiles.push_back(uint16_t(id));
    }
}

void CTradingBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    // The entries are true for buildings of player 1 and false for those of other players.
    m_abReserved.fill(building.GetPlayer() == 1);
    ClearGoods();
    m_wDestination = 0;
    m_wPartner = 0;
    CreatePiles(building);
    const SBuildingInfo& r = *m_pInfo;
    building.SetWorkAreaPos(
        int32_t(PackMapPos(building.GetX() + r.m_WorkingPos.m_cX, building.GetY() + r.m_WorkingPos.m_cY)));
    m_byState = 1;
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    building.ScheduleUpdate(UPDATE_DELAY);
    m_Trader.AddTradingBuilding(building);
}

void CTradingBuildingRole::AfterLoad(CBuilding& building)
{
    // Has to come first: Init and the later updates read the building info through m_pInfo.
    BindInfo(building);
    if (m_bSetUpAfterLoad)
    {
        // A stand-in kept the building standing: it comes up as a trading
        // building just finished, trading nothing.
        m_bSetUpAfterLoad = false;
        m_wBuildingId = building.GetId();
        Init(building);
        return;
    }
    // A building whose record the saved game did not bring gets one from
    // its own offer states, so that table and role agree.
    if (!m_Trader.AddTradingBuilding(building))
        return;
    // Goods with offer state 0 are not written.
    for (int good = 0; good < GOODS; ++good)
        if (const int state = GetOfferState(good); state != 0)
            CInternationalTrader::SetTradeGoodState(building.GetPlayer(), building, good, state);
}

// Called on each update but changes the lines only when something differs from what was last
// shown. The last destination and partner are remembered for that; deselecting clears
// m_bRouteShown, so the next selection draws them again.
void CTradingBuildingRole::UpdateRouteLines(const CBuilding& building)
{
    CTradeRouteLines& lines = CTradeRouteLines::Get();
    if (!building.HasStateFlags(BuildingFlag::SELECTED))
    {
        if (m_bRouteShown)
            lines.Hide(building.GetId());
        m_bRouteShown = false;
        return;
    }
    if (m_bRouteShown && m_wShownDestination == m_wDestination && m_wShownPartner == m_wPartner)
        return;
    const CBuilding* destination = GetBuilding(m_wDestination);
    const CBuilding* partner = GetBuilding(m_wPartner);
    // An end that is not set or no longer exists is passed as position 0.
    lines.Show(building.GetId(), building.GetPosition(), destination ? destination->GetPosition() : 0,
               partner ? partner->GetPosition() : 0);
    m_bRouteShown = true;
    m_wShownDestination = m_wDestination;
    m_wShownPartner = m_wPartner;
}

// State 1 waits until a worker is granted or none is needed, state 2 passes straight on, and state
// 3 counts out the production delay and then trades. The steps up to the end of the delay schedule
// the next update themselves; without that the building would stand still until an event wakes it.
void CTradingBuildingRole::LogicUpdate(CBuilding& building)
{
    UpdateRouteLines(building);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    const SBuildingInfo& r = *m_pInfo;
    switch (m_byState)
    {
    case 1:
        if (r.m_byInhabitant == 0 || RequestWorker(building))
        {
            m_byState = 3;
            m_byCounter = 0;
        }
        building.ScheduleUpdate(UPDATE_DELAY);
        return;
    case 2:
        m_byState = 3;
        m_byCounter = 0;
        building.ScheduleUpdate(UPDATE_DELAY);
        return;
    case 3:
        building.ScheduleUpdate(UPDATE_DELAY);
        // The comparison includes the delay itself: with a delay of 3 the counter runs through 0,
        // 1, 2 and 3 on four updates, and the fifth resets it and trades.
        if (m_byCounter <= r.m_byProductionDelay)
        {
            ++m_byCounter;
            return;
        }
        m_byCounter = 0;
        break;
    default:
        break;
    }
    // A stopped building makes no new connections, but TradeStep below runs for it all the same.
    if (building.HasStateFlags(BuildingFlag::WORK))
        m_Trader.ConnectTradingBuilding(building);
    TradeStep(building);
}

// The piles are entities of their own and draw themselves; a trading
// building shows no flag.
void CTradingBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byPlayer = uint8_t(building.GetPlayer());
}

void CTradingBuildingRole::ToggleWork(CBuilding& building)
{
    IBuildingRole::ToggleWork(building);
    // The flag is read after the base call, so the branch acts on the setting that call leaves
    // behind. Transports are let go when work stops; the building's need is cleared on either
    // change.
    if (!building.HasStateFlags(BuildingFlag::WORK))
    {
        ReleaseTransports();
        RedirectArrivingTransports();
    }
    Sectors().CleanUpBuildingNeed(building.GetEcoSectorId(), building.GetId());
}

void CTradingBuildingRole::OnRemove(CBuilding& building)
{
    // The partner ends its side too: its booked piles are freed.
    const int partnerId = m_wPartner;
    // This sets m_wPartner to 0, which is why the id was copied beforehand; the partner could not
    // be found afterwards.
    EndForeignTrade(building);
    ReleaseTransports();
    m_Trader.RemoveTradingBuilding(building);
    RedirectArrivingTransports();
    DismissDockedTransports(building);
    CBuilding* partnerBuilding = GetBuilding(partnerId);
    CTradingBuildingRole* partner = Of(partnerId);
    // The partner may have turned to another building in the meantime; its trade is ended only if
    // it still points back here.
    if (partner && partnerBuilding && partner->m_wPartner == building.GetId())
        partner->EndForeignTrade(*partnerBuilding);
    m_wDestination = 0;
    Sectors().CleanUpBuildingNeed(building.GetEcoSectorId(), building.GetId());
}

bool CTradingBuildingRole::OnWorkerArrived(CBuilding&, int settlerId)
{
    m_wWorkerId = uint16_t(settlerId);
    m_bWorkerPresent = true;
    return true;
}

void CTradingBuildingRole::HandleEvent(CBuilding& building, const CEntityEvent& event)
{
    // The destination tells its inhabitants that it is gone: its id in argument 1.
    if (event.m_iType == EVENT_DESTINATION_GONE && m_wDestination != 0 && event.m_aiArgs[1] == m_wDestination)
    {
        m_wDestination = 0;
        // Called here too because EndForeignTrade returns at once when there is no partner, and
        // then releases nothing.
        ReleaseTransports();
        EndForeignTrade(building);
    }
    // Any event, whether handled above or not, brings the next update.
    building.ScheduleUpdate(UPDATE_DELAY);
}

// Finds the first pile that still waits for this good, judged by its pending amount and not by the
// goods lying on it. The pile's good is translated for the building's people before comparing. 0
// means no pile.
int CTradingBuildingRole::GetPileForGood(int good)
{
    if (!IsGood(good))
        return 0;
    const int people = People();
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        const CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role && TranslateGoodForRace(pile->GetGood(), people) == good && role->GetPendingAmount() > 0)
            return id;
    }
    return 0;
}

// One good arrived by carrier: it counts off the own trade when the good
// is traded to the destination, else the partner load; a counter never
// falls below 0 and one without limit never falls.
void CTradingBuildingRole::OnGoodDelivered(int good)
{
    if (!IsGood(good))
        return;
    const auto g = size_t(good);
    // Own trade takes precedence even when its counter is already 0: a good with both flags, a
    // collect counter of 0 and a foreign counter of 5 leaves both as they are.
    if ((m_abyTradeFlags[g] & OWN_TRADE) != 0)
    {
        if (m_acCollect[g] > 0 && m_acCollect[g] != UNLIMITED)
            --m_acCollect[g];
    }
    else if ((m_abyTradeFlags[g] & OFFERED) != 0 && m_acForeignCollect[g] > 0)
        --m_acForeignCollect[g];
}

// Both buildings must be in operation. Two ports reach each other without a land check; otherwise
// the target has to be a port or a marketplace whose flag lies in the same walk sector as the flag
// of the source.
bool CTradingBuildingRole::CanReachForTrade(const CBuilding& from, const CBuilding& target)
{
    if (!from.HasStateFlags(BuildingFlag::IN_OPERATION) || !target.HasStateFlags(BuildingFlag::IN_OPERATION))
        return false;
    const bool fromPort = from.GetType() == BuildingType::PORT;
    const bool targetPort = target.GetType() == BuildingType::PORT;
    if (fromPort && targetPort)
        return true;
    if (!targetPort && target.GetType() != CTradePileRole::BUILDING_MARKETPLACE)
        return false;
    const int sector = SettlerWorld::GetWalkSector(from.GetFlagPos());
    // Sector 0 is no match, not even with another 0, so two flags without a sector do not count as
    // connected.
    return sector != 0 && sector == SettlerWorld::GetWalkSector(target.GetFlagPos());
}

// Passing the building's own id clears the destination. The entry with the old destination is
// removed first, so that building no longer reports to this one.
void CTradingBuildingRole::SetDestination(CBuilding& building, int targetId)
{
    if (CBuilding* old = GetBuilding(m_wDestination))
        old->RemoveInhabitant(building.GetId());
    if (targetId == building.GetId())
    {
        m_wDestination = 0;
        ReleaseTransports();
        RetargetTransports(0);
        return;
    }
    CBuilding* target = GetBuilding(targetId);
    if (!target)
        return;
    m_wDestination = uint16_t(targetId);
    RetargetTransports(targetId);
    // Being listed as an inhabitant is what brings EVENT_DESTINATION_GONE to HandleEvent; without
    // it a removed target would stay set as the destination.
    target->AddInhabitant(building.GetId());
}

// change is a step and not a new total, with two special values: 0 cancels the good and UNLIMITED
// removes the limit. The collect and send counters move together here, though they drift apart as
// goods arrive and leave.
void CTradingBuildingRole::SetTradeAmount(CBuilding& building, int good, int change)
{
    if (!IsGood(good))
        return;
    const auto g = size_t(good);
    // A forged change cannot wrap the sum.
    change = std::clamp(change, -UNLIMITED, UNLIMITED);
    const auto setBoth = [&](int value) {
        m_acCollect[g] = int8_t(value);
        m_acSend[g] = int8_t(value);
    };
    if (change == 0)
    {
        m_abyTradeFlags[g] = uint8_t(m_abyTradeFlags[g] & ~OWN_TRADE);
        setBoth(0);
    }
    else if (change == UNLIMITED)
    {
        m_abyTradeFlags[g] |= OWN_TRADE;
        setBoth(UNLIMITED);
    }
    else if (change > 0)
    {
        m_abyTradeFlags[g] |= OWN_TRADE;
        // Steps that add up to UNLIMITED or more end exactly on it, and from then on the good
        // counts as unlimited.
        m_acCollect[g] = int8_t(std::min(m_acCollect[g] + change, UNLIMITED));
        m_acSend[g] = int8_t(std::min(m_acSend[g] + change, UNLIMITED));
    }
    else if (m_acCollect[g] + change < 0 || m_acSend[g] + change < 0)
    {
        m_abyTradeFlags[g] = uint8_t(m_abyTradeFlags[g] & ~OWN_TRADE);
        setBoth(0);
    }
    else
    {
        // Landing exactly on 0 takes this path, so the OWN_TRADE flag stays set.
        m_acCollect[g] = int8_t(m_acCollect[g] + change);
        m_acSend[g] = int8_t(m_acSend[g] + change);
    }
    if (change <= 0 && m_acSend[g] == 0 && !building.HasStateFlags(BuildingFlag::WORK))
        for (uint16_t id : m_vPiles)
            if (CPile* pile = PileMgr::GetPile(id))
                if (CTradePileRole* role = CTradePileRole::Of(*pile))
                    role->SetPendingAmount(0);
}

// Steps through none, ACCEPTED, OFFERED and back to none. The old state is kept in a local because
// the flags are overwritten before the clean-up, which is needed only on leaving OFFERED.
void CTradingBuildingRole::CycleOfferState(int good)
{
    if (!IsGood(good))
        return;
    const auto g = size_t(good);
    const int old = m_abyTradeFlags[g] & (ACCEPTED | OFFERED);
    if (old < OFFERED)
        m_abyTradeFlags[g] = uint8_t((m_abyTradeFlags[g] & ~(ACCEPTED | OFFERED)) | (old == ACCEPTED ? OFFERED : ACCEPTED));
    else
        m_abyTradeFlags[g] = 0;
    // The shared table has to follow the role's flags, since FillGoodsTradeBarInfo shows the table
    // and not the flags.
    if (const CBuilding* building = GetBuilding(m_wBuildingId))
        CInternationalTrader::SetTradeGoodState(building->GetPlayer(), *building, good, GetOfferState(good));
    if (old != OFFERED)
        return;
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role || role->GetState() != CTradePileRole::COLLECTING_SECOND || pile->GetGood() != good)
            continue;
        pile->CancelAllReservations();
        // As STORED the goods are free for other use: CollectGood looks at such piles first.
        role->SetState(*pile, CTradePileRole::STORED);
        role->SetPendingAmount(0);
    }
    m_acForeignCollect[g] = 0;
    m_acForeignSend[g] = 0;
}

// Brings the partner load of a good back up to PARTNER_LOAD, counting what is ready plus what is
// still booked to send. With 2 ready and 1 to send, PARTNER_LOAD - 3 more are collected. The
// collect counter is replaced while the send counter is added to. Ready goods count as 0 until the
// OFFERED flag is set.
void CTradingBuildingRole::RefillForeignLoad(int good)
{
    if (!IsGood(good))
        return;
    const auto g = size_t(good);
    const int a = GetForeignReadyAmount(good) + m_acForeignSend[g];
    if (a >= PARTNER_LOAD)
        return;
    m_acForeignCollect[g] = int8_t(PARTNER_LOAD - a);
    m_abyTradeFlags[g] |= OFFERED;
    // The counters are signed bytes, so the sum is capped before the cast could turn it negative.
    m_acForeignSend[g] = int8_t(std::min(m_acForeignSend[g] + PARTNER_LOAD - a, int(INT8_MAX)));
}

// Covers the open amount in three passes: goods already stored here, then room on piles that
// collect this good, then new FREE piles. The later passes only book pending amounts; the goods
// themselves come off the counter in OnGoodDelivered. Own trade stops at MAX_COLLECTING_PILES for
// one good.
void CTradingBuildingRole::CollectGood(CBuilding&, int good)
{
    if (!IsGood(good) || m_acCollect[size_t(good)] == 0)
        return;
    const auto g = size_t(good);
    const bool own = (m_abyTradeFlags[g] & OWN_TRADE) != 0;
    const int collectState = own ? CTradePileRole::COLLECTING : CTradePileRole::COLLECTING_SECOND;
    // What is announced or pending has been ordered already and must not be ordered again: a
    // counter of 10 with 3 announced and 2 pending leaves 5.
    int needed = m_acCollect[g] - GetAnnouncedAmount(good, false) - GetPendingAmount(good, false);
    if (needed <= 0)
        return;
    const auto enough = [&] { return own && CountCollectingPilesOf(good) >= MAX_COLLECTING_PILES; };
    // Goods that came in and still lie here are used first.
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role || role->GetState() != CTradePileRole::STORED || pile->GetGood() != good || pile->GetAmount() == 0)
            continue;
        role->SetState(*pile, collectState);
        const int n = std::min(pile->GetAmount(), needed);
        // Goods found here need no delivery, so they come off the counter at once: with 5 needed
        // and 3 on the pile, 2 remain. An unlimited counter stays as it is.
        if (m_acCollect[g] != UNLIMITED)
        {
            m_acCollect[g] = int8_t(m_acCollect[g] - n);
            needed -= n;
        }
        pile->ScheduleUpdate(1);
        if (own && (enough() || m_acCollect[g] == 0))
            break;
    }
    if (needed <= 0 || enough())
        return;
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role || !IsCollectingState(role->GetState()) || pile->GetGood() != good)
            continue;
        const int n = std::min(needed, RoomOf(*pile));
        if (n <= 0)
            continue;
        // Added to the old pending amount, since RoomOf has already taken that amount off the
        // room.
        role->SetPendingAmount(role->GetPendingAmount() + n);
        pile->ScheduleUpdate(1);
        needed -= n;
        if (needed <= 0)
            return;
    }
    if (enough())
        return;
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role || role->GetState() != CTradePileRole::FREE || pile->GetAmount() != 0)
            continue;
        const int sector = pile->GetCellSector();
        // A pile is tied to a good only if its sector has a source for it; otherwise it would be
        // blocked waiting for goods that nobody there has.
        if (sector <= 0 || Sectors().GetFirstPileOfGood(sector, good) == 0)
            continue;
        const int n = std::min(needed, PILE_ROOM - pile->GetAnnounced() - role->GetPendingAmount());
        // SetGood stands last, so a pile without room keeps its good. A refusal moves on to the
        // next pile.
        if (n <= 0 || !role->SetGood(*pile, good))
            continue;
        role->SetState(*pile, collectState);
        role->SetPendingAmount(role->GetPendingAmount() + n);
        pile->ScheduleUpdate(1);
        // Without a limit the need is not used up, so further piles are opened until the limit on
        // collecting piles or the end of the list is reached.
        if (m_acCollect[g] != UNLIMITED)
            needed -= n;
        if (enough() || m_acCollect[g] == 0 || needed <= 0)
            return;
    }
}

// Simpler than CollectGood: stored goods are not reused and piles that already collect are not
// topped up. Each round opens empty FREE piles with no good set until the need, less what is
// announced and pending, is covered.
void CTradingBuildingRole::CollectForeignGood(CBuilding&, int good)
{
    if (!IsGood(good) || m_acForeignCollect[size_t(good)] == 0)
        return;
    int needed = m_acForeignCollect[size_t(good)] - GetAnnouncedAmount(good, true) - GetPendingAmount(good, true);
    for (uint16_t id : m_vPiles)
    {
        if (needed <= 0)
            return;
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role || role->GetState() != CTradePileRole::FREE || pile->GetGood() != 0 || pile->GetAmount() != 0)
            continue;
        const int sector = pile->GetCellSector();
        if (sector <= 0 || Sectors().GetFirstPileOfGood(sector, good) == 0)
            continue;
        const int n = std::min(needed, PILE_ROOM - pile->GetAnnounced() - role->GetPendingAmount());
        if (n <= 0 || !role->SetGood(*pile, good))
            continue;
        role->SetState(*pile, CTradePileRole::COLLECTING_SECOND);
        role->SetPendingAmount(role->GetPendingAmount() + n);
        pile->ScheduleUpdate(1);
        needed -= n;
    }
}

void CTradingBuildingRole::UpkeepPiles(CBuilding& building)
{
    // The id must still lead to this very object; a building no longer registered leaves its piles
    // alone.
    if (GetBuilding(building.GetId()) != &building)
        return;
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role)
            continue;
        const int state = role->GetState();
        const int lying = pile->GetAmount();
        // An emptied store pile becomes FREE and loses its good, because CollectForeignGood
        // accepts only FREE piles whose good is 0.
        if (state == CTradePileRole::STORED && lying == 0)
        {
            role->SetState(*pile, CTradePileRole::FREE);
            pile->ScheduleUpdate(1);
            pile->SetGoodField(0);
        }
        else if (state == CTradePileRole::FREE && lying > 0 && m_wPartner == 0)
            role->SetState(*pile, CTradePileRole::STORED);
        else if (state == CTradePileRole::COLLECTING && lying > 0 && GetSend(pile->GetGood()) == 0)
        {
            role->SetState(*pile, CTradePileRole::STORED);
            pile->ScheduleUpdate(1);
        }
    }
}

// Does nothing without a partner, so callers need not check first and a second call is harmless to
// the piles. It changes this building only; OnRemove calls it on the partner separately.
void CTradingBuildingRole::EndForeignTrade(CBuilding& building)
{
    if (m_wPartner == 0)
        return;
    ReleaseTransports();
    m_wPartner = 0;
    Sectors().CleanUpBuildingNeed(building.GetEcoSectorId(), building.GetId());
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (!role)
            continue;
        const int state = role->GetState();
        // Relies on the numeric order of the states: those from COLLECTING_SECOND upwards belong
        // to the partner trade. A new state has to be placed on the right side of it.
        if (state < CTradePileRole::COLLECTING_SECOND)
            continue;
        if (state == CTradePileRole::COLLECTING_SECOND)
            pile->CancelAllReservations();
        // Goods left over pass to own trade; if none of that good is to be sent, UpkeepPiles moves
        // the pile on to STORED.
        role->SetState(*pile, pile->GetAmount() > 0 ? CTradePileRole::COLLECTING : CTradePileRole::FREE);
        const int good = pile->GetGood();
        if (IsGood(good))
        {
            const auto g = size_t(good);
            m_abyTradeFlags[g] = uint8_t(m_abyTradeFlags[g] & ~(ACCEPTED | OFFERED));
            m_acForeignCollect[g] = 0;
            m_acForeignSend[g] = 0;
        }
    }
    m_iShipCount = 0;
}

void CTradingBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    const CBuildingMgr& mgr = GetBuildingMgr();
    const bool port = building.GetType() == BuildingType::PORT;
    CPortInfo record;
    record.m_iKind = CPortInfo::KIND;
    record.m_byBuildingType = uint8_t(building.GetBuildingType());
    record.m_byPeople = uint8_t(building.GetRace());
    record.m_byOccupied = port && m_bWorkerPresent ? 1 : 0;
    record.m_byWorkerType = port && m_bWorkerPresent && m_pInfo ? m_pInfo->m_byInhabitant : 0;
    record.m_byStopButton = 1;
    record.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    record.m_bySlider = CBuildingInfo::NO_SLIDER;
    record.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    record.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
    const size_t shown = std::min<size_t>(m_vPiles.size(), CPortInfo::PILES);
    for (size_t i = 0; i < shown; ++i)
    {
        // The slot number is the pile's place in the list. A missing or empty pile leaves its slot
        // as constructed, and the piles after it do not move up.
        const CPile* pile = PileMgr::GetPile(m_vPiles[i]);
        if (pile && pile->GetAmount() > 0)
            record.m_aPiles[i] = SInfoPair{uint8_t(pile->GetGood()), uint8_t(pile->GetAmount())};
    }
    Service<IBuildingDialogs>().ShowPortInfo(record, refresh);
}

void CTradingBuildingRole::FillGoodsOutBarInfo(CPortGoodsOutBarInfo& record, bool open) const
{
    record.m_iKind = CPortGoodsOutBarInfo::KIND;
    // The send counter appears only for goods with the OWN_TRADE flag; the others show 0 whatever
    // their counter holds.
    for (int good = 0; good < GOODS; ++good)
        record.m_abyGoods[good] =
            (m_abyTradeFlags[size_t(good)] & OWN_TRADE) != 0 ? uint8_t(m_acSend[size_t(good)]) : uint8_t(0);
    Service<IBuildingDialogs>().ShowPortGoodsOutBar(record, open);
}

void CTradingBuildingRole::FillGoodsTradeBarInfo(const CBuilding& building, CPortGoodsTradeBarInfo& record,
                                                 bool open) const
{
    record.m_iKind = CPortGoodsTradeBarInfo::KIND;
    const int owner = building.GetPlayer();
    // Slot 0 stays 0 because players are counted from 1 here.
    for (int other = 0; other < CPortGoodsTradeBarInfo::SLOTS; ++other)
        record.m_abyRelations[other] = other > 0 && CInternationalTrader::GetTradeFlag(owner, other) ? 1 : 0;
    for (int good = 0; good < GOODS; ++good)
        record.m_abyGoods[good] = uint8_t(CInternationalTrader::GetTradeGoodState(owner, building, good));
    Service<IBuildingDialogs>().ShowPortGoodsTradeBar(record, open);
}

// The type of the record passed in decides which bar is filled; any other type is left untouched
// and gives false. The first fill opens the bar, a refresh only updates it, hence the negated
// flag.
bool CTradingBuildingRole::FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh)
{
    if (auto* trade = dynamic_cast<CPortGoodsTradeBarInfo*>(&record))
        FillGoodsTradeBarInfo(building, *trade, !refresh);
    else if (auto* out = dynamic_cast<CPortGoodsOutBarInfo*>(&record))
        FillGoodsOutBarInfo(*out, !refresh);
    else
        return false;
    return true;
}

// Called after a relation has changed, so the check sees the new setting. The short delay lets the
// building react soon, whether or not its trade was ended.
void CTradingBuildingRole::EndTradeWhenInactive(CBuilding& building)
{
    if (!CInternationalTrader::IsTradingActive(building.GetPlayer()))
        EndForeignTrade(building);
    building.ScheduleUpdate(1);
}

void CTradingBuildingRole::ToggleTradeRelation(CBuilding& building, int other)
{
    CInternationalTrader::ToggleTradeFlag(building.GetPlayer(), other);
    EndTradeWhenInactive(building);
}

void CTradingBuildingRole::SetTradeRelation(CBuilding& building, int other, bool on)
{
    CInternationalTrader::SetTradeFlag(building.GetPlayer(), other, on);
    EndTradeWhenInactive(building);
}
