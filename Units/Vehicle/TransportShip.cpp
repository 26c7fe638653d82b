/*
 * Carries goods in slots and sails between a current and a next harbour, reporting its arrivals
 * and departures to the trade building service. UpdateAction drives the ship and then calls
 * ArrivalStep, which detects a stop by comparing the last action with the present one. The sailing
 * and arrived flags decide which harbour hears of that stop. When a harbour is lost, or a step
 * result says the ship has arrived, the next harbour takes over; without a usable one, trading
 * ends and the ship goes to its return position.
 */
#include "Units/Vehicle/TransportShip.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/Walking.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// The harbour events: the building was destroyed or taken.
constexpr int32_t EVENT_LEFT_BEHIND = 7;
constexpr int32_t EVENT_HOME_LOST = 9;
// A bit of the stored step result, tested at the end of UpdateAction to change harbours.
constexpr int STEP_ARRIVED_AT_HARBOUR = 0x40;

// Gives null for an id of 0 or less, a missing manager, or an entity that is no building.
const CBuilding* BuildingOf(int id)
{
    const IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity && entity->GetKind() == EntityKind::BUILDING ? dynamic_cast<const CBuilding*>(entity) : nullptr;
}
}  // namespace

uint32_t CTransportShip::s_uClassID = CPersistence::NO_CLASS_ID;

CTransportShip::CTransportShip(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CShip(x, y, player, id, type, direction, underConstruction)
{
}

CVehicle* CTransportShip::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CTransportShip(x, y, player, id, type, direction, underConstruction);
}

void CTransportShip::Register()
{
    // All four peoples share one creator.
    for (int people = 0; people < 4; ++people)
        CVehicleMgr::SetCreator(VEHICLE_TRANSPORTSHIP, people, &CTransportShip::Make);
}

// One list serves both loading and saving, so the two cannot differ in order; TSelf is const when
// saving. The order here is the stream's, not that of the class members. Later additions stand at
// the end with the version that brought them, so a new field goes last, with VERSION raised to
// match.
template <class TSelf, class TVisitor>
void CTransportShip::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION, 1u);
    v.Field(self.m_iHarbour, FIELD.InRange(0, 0xFFFF));
    v.Field(self.m_iNextHarbour, FIELD.InRange(0, 0xFFFF));
    v.Field(self.m_iReturnPosition);
    v.Field(self.m_bySailing, FIELD.InRange(0, 1));
    v.Field(self.m_byArrived, FIELD.InRange(0, 1));
    v.Field(self.m_iTradeState);
    v.Field(self.m_byLastAction);
    for (auto& slot : self.m_aSlots)
    {
        v.Field(slot.m_iAmount, FIELD.InRange(0, SLOT_SIZE));
        v.Field(slot.m_iExtra);
        v.Field(slot.m_iGood, FIELD.InRange(0, MAX_GOOD));
    }
    v.Field(self.m_bySingleGood, FIELD.Since(2, 0));
    v.Field(self.m_iLoadingPhase, FIELD.Since(3, 0));
    v.Field(self.m_byDropPending, FIELD.Since(4, 0));
}

CTransportShip::CTransportShip(std::istream& stream) : CShip(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CTransportShip::Store(std::ostream& stream) const
{
    CShip::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

SGfxObjectInfo* CTransportShip::GetDrawInfo()
{
    SGfxObjectInfo& record = FillDrawRecord();
    if (HasStateFlags(EntityFlag::SELECTED_B))
        record.m_byHealthBar = uint8_t(GetHealthBar());
    return &record;
}

void CTransportShip::HandleEvent(const CEntityEvent& event)
{
    // The second argument is the id of the lost building. Zero is ruled out because it would match
    // a harbour field that is not set.
    if ((event.m_iType == EVENT_HOME_LOST || event.m_iType == EVENT_LEFT_BEHIND) && event.m_aiArgs[1] != 0)
    {
        if (event.m_aiArgs[1] == m_iHarbour)
            SwitchToNextHarbour();
        else if (event.m_aiArgs[1] == m_iNextHarbour)
            CancelNextHarbour();
    }
    // The base class gets every event, including those handled above.
    CShip::HandleEvent(event);
}

void CTransportShip::UpdateAction()
{
    Service(g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0);
    PublishIfHighlighted();
    if (m_pWalker)
    {
        switch (m_byAction)
        {
        case VehicleAction::DRIVE:
            // Noted before the step is applied, since the step can end the drive; ArrivalStep then
            // sees the change in this same update.
            m_byLastAction = VehicleAction::DRIVE;
            ApplyStepResult(m_pWalker->Walk(m_iPosition), true);
            break;
        case VehicleAction::STAND:
            if (m_iTradeState != TRADE_LOADING && m_iTradeState != TRADE_UNLOADING)
                ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false);
            break;
        case VehicleAction::WAIT: NextTask(); break;
        default: break;
        }
    }
    ArrivalStep();
    if (m_byStepResult & STEP_ARRIVED_AT_HARBOUR)
        SwitchToNextHarbour();
    // Must follow ArrivalStep, which needs the action from before; afterwards the two agree and
    // the stop is not reported again.
    m_byLastAction = m_byAction;
}

void CTransportShip::ArrivalStep()
{
    // Goes on only at the moment a drive has ended, not on every update at rest.
    if (m_byLastAction != VehicleAction::DRIVE || m_byAction == VehicleAction::DRIVE)
        return;
    // The leading colons are needed because the inherited member Service hides the global template
    // of that name.
    ITradeBuildingService& trade = ::Service<ITradeBuildingService>();
    if (m_bySailing)
        trade.OnTransportArrived(m_iNextHarbour, m_wId, TransportKind::SHIP);
    // Tested separately from the sailing flag and after its call, so one stop can report to both
    // harbours.
    if (m_byArrived)
    {
        trade.OnTransportArrived(m_iHarbour, m_wId, TransportKind::SHIP);
        if (m_iNextHarbour != 0)
            trade.OnTransportLeft(m_iNextHarbour, m_wId, TransportKind::SHIP);
    }
    if (m_byDropPending)
    {
        // Cleared before the cargo goes, so each request discards once.
        m_byDropPending = 0;
        DiscardCargo();
    }
}

void CTransportShip::StartNextTask()
{
    // The base version ends in the virtual UpdateAction, so ArrivalStep may already have reported
    // a stop within this call. Levelling the two actions afterwards keeps an outer update from
    // reporting it again.
    CShip::StartNextTask();
    m_byLastAction = m_byAction;
}

void CTransportShip::PublishIfHighlighted()
{
    if (HasStateFlags(EntityFlag::SELECTED_B))
        PublishInfo(true);
}

void CTransportShip::PublishInfo(bool refresh)
{
    CVehicleLoadInfo& record = g_cInfoRecords.m_VehicleLoadInfo;
    record.m_iKind = CVehicleLoadInfo::KIND_TRANSPORT_SHIP;
    for (int i = 0; i < CVehicleLoadInfo::SLOTS; ++i)
    {
        // Stands in for record slots beyond those of the ship, which are then shown as empty.
        const STransportSlot empty;
        const STransportSlot& slot = i < SLOT_COUNT ? m_aSlots[i] : empty;
        record.m_aSlots[i] = {slot.m_iGood, slot.m_iAmount, 0};
    }
    // The record is global, so fields that do not apply to a ship are reset, or values published
    // earlier would remain.
    record.m_byCanFound = 0;
    record.m_byFoundationCart = 0;
    record.m_byCanBecomeFoundationCart = 0;
    record.m_iFoundationLoad = 0;
    record.m_iFoundationCapacity = 0;
    ::Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

int CTransportShip::GetGoodAmount(int good) const
{
    int amount = 0;
    for (const STransportSlot& slot : m_aSlots)
        if (slot.m_iGood == good)
            amount += slot.m_iAmount;
    return amount;
}

int CTransportShip::AddGood(int good, int amount)
{
    // A good outside 1 to MAX_GOOD is refused whole: the full amount comes back as not stowed, and
    // a negative amount as 0.
    if (good < 1 || good > MAX_GOOD || amount <= 0)
        return std::max(0, amount);
    // Started slots are topped up before empty ones are opened, to use as few slots as possible.
    // With one slot at 6 and the rest empty, adding 12 of that good puts 2 there, 8 in a second
    // slot and 2 in a third, and returns 0.
    for (STransportSlot& slot : m_aSlots)
        if (amount > 0 && slot.m_iGood == good)
        {
            const int n = std::min(amount, SLOT_SIZE - slot.m_iAmount);
            slot.m_iAmount += n;
            amount -= n;
        }
    for (STransportSlot& slot : m_aSlots)
        if (amount > 0 && slot.m_iGood == 0)
        {
            const int n = std::min(amount, SLOT_SIZE);
            slot = {good, n, 0};
            amount -= n;
        }
    PublishIfHighlighted();
    return amount;
}

int CTransportShip::TakeGood(int good, int amount)
{
    // Good 0 must be stopped here, because it marks empty slots and would match them.
    if (good < 1 || amount <= 0)
        return std::max(0, amount);
    for (STransportSlot& slot : m_aSlots)
        if (amount > 0 && slot.m_iGood == good)
        {
            const int n = std::min(amount, slot.m_iAmount);
            slot.m_iAmount -= n;
            amount -= n;
            // An emptied slot is given up for any good. Taking 10 from slots of 8 and 3 frees the
            // first, leaves 1 in the second and returns 0.
            if (slot.m_iAmount == 0)
                slot.m_iGood = 0;
        }
    PublishIfHighlighted();
    return amount;
}

bool CTransportShip::CanTakeGood(int good) const
{
    return std::any_of(std::begin(m_aSlots), std::end(m_aSlots), [good](const STransportSlot& slot) {
        return slot.m_iGood == 0 || (slot.m_iGood == good && slot.m_iAmount < SLOT_SIZE);
    });
}

// Counts only slots that already hold the good: slots of 6 and 8 give 2. Room in empty slots is
// GetEmptySlotSpace's part.
int CTransportShip::GetFreeSpaceFor(int good) const
{
    int space = 0;
    for (const STransportSlot& slot : m_aSlots)
        if (slot.m_iGood == good)
            space += SLOT_SIZE - slot.m_iAmount;
    return space;
}

int CTransportShip::GetEmptySlotSpace() const
{
    return SLOT_SIZE * int(std::count_if(std::begin(m_aSlots), std::end(m_aSlots),
                                         [](const STransportSlot& slot) { return slot.m_iGood == 0; }));
}

bool CTransportShip::IsCargoFull() const
{
    // In this mode a second loaded slot makes the ship full: 8 and 1 count as full, a single slot
    // of 8 does not. Otherwise all eight slots must hold 8, which is 64 goods.
    if (m_bySingleGood)
    {
        int loaded = 0, total = 0;
        for (const STransportSlot& slot : m_aSlots)
            if (slot.m_iGood != 0 && slot.m_iAmount > 0)
                ++loaded, total += slot.m_iAmount;
        return total > 15 || loaded > 1;
    }
    return std::all_of(std::begin(m_aSlots), std::end(m_aSlots), [](const STransportSlot& slot) {
        return slot.m_iGood != 0 && slot.m_iAmount == SLOT_SIZE;
    });
}

bool CTransportShip::HasGood(int good) const
{
    return std::any_of(std::begin(m_aSlots), std::end(m_aSlots),
                       [good](const STransportSlot& slot) { return slot.m_iGood == good && slot.m_iAmount > 0; });
}

bool CTransportShip::HasAnyGood() const
{
    return std::any_of(std::begin(m_aSlots), std::end(m_aSlots),
                       [](const STransportSlot& slot) { return slot.m_iAmount != 0; });
}

void CTransportShip::DiscardCargo()
{
    // An empty ship returns before the loaded flags are cleared, so they stay as they are.
    if (!HasAnyGood())
        return;
    for (int good = 0; good <= MAX_GOOD; ++good)
        for (STransportSlot& slot : m_aSlots)
            if (slot.m_iGood == good)
                slot = STransportSlot{0, 0, slot.m_iExtra};
    ClearStateFlags(FLAG_LOADED);
}

void CTransportShip::SetReturnPosition(int buildingId)
{
    // An id that names no building leaves the earlier return position in place.
    if (const CBuilding* building = BuildingOf(buildingId))
        m_iReturnPosition = building->GetFlagPos();
}

void CTransportShip::SailToHarbour()
{
    if (m_iHarbour == 0)
        return;
    // Marks the voyage as one to m_iHarbour, so ArrivalStep reports the coming stop there. The
    // flags change even if the building cannot be found and no command is sent.
    m_bySailing = 0;
    m_byArrived = 1;
    if (const CBuilding* harbour = BuildingOf(m_iHarbour))
    {
        const uint32_t water = uint32_t(harbour->GetWorkAreaPos());
        SendCommandEvent(MapPosX(water), MapPosY(water));
    }
}

void CTransportShip::StopTrading()
{
    DiscardCargo();
    SendCommandEvent(MapPosX(uint32_t(m_iReturnPosition)), MapPosY(uint32_t(m_iReturnPosition)));
    m_bySailing = 0;
    m_byArrived = 0;
    m_iHarbour = 0;
    m_iNextHarbour = 0;
    // Asks ArrivalStep to discard once more when the ship next stops, which covers goods put
    // aboard after the discard above.
    m_byDropPending = 1;
}

void CTransportShip::SwitchToNextHarbour()
{
    ITradeBuildingService& trade = ::Service<ITradeBuildingService>();
    // The old harbour is signed off while its id is still known; the field is cleared only
    // afterwards.
    trade.UnregisterTransport(m_iHarbour, m_wId, TransportKind::SHIP);
    m_iHarbour = 0;
    if (m_iNextHarbour != 0)
    {
        if (trade.IsTradeBuilding(m_iNextHarbour))
        {
            // The next harbour moves up before SailToHarbour, which steers by m_iHarbour and
            // returns at once if that is 0.
            m_iHarbour = m_iNextHarbour;
            m_iNextHarbour = 0;
            trade.RegisterTransport(m_iHarbour, m_wId, TransportKind::SHIP, m_bySingleGood);
            SailToHarbour();
            return;
        }
        DiscardCargo();
    }
    m_iTradeState = 0;
    StopTrading();
}

void CTransportShip::CancelNextHarbour()
{
    // Kept because the field is cleared before the sign-off that needs the id. If the ship is not
    // sailing there yet, forgetting the id is enough and the current trade goes on.
    const int old = m_iNextHarbour;
    m_iNextHarbour = 0;
    if (!m_bySailing)
        return;
    ::Service<ITradeBuildingService>().UnregisterTransport(old, m_wId, TransportKind::SHIP);
    m_iTradeState = 0;
    StopTrading();
}

void CTransportShip::SetSingleGoodMode(bool on)
{
    m_bySingleGood = on ? 1 : 0;
    if (!on)
    {
        m_iLoadingPhase = 0;
        return;
    }
    ClearStateFlags(FLAG_LOADED);
    // Switching on again while on alternates the phase: 0 becomes 1, then 2, then 1. Only
    // switching off returns it to 0.
    m_iLoadingPhase = m_iLoadingPhase == 1 ? 2 : 1;
}
