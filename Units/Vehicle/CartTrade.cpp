// The trading cart: the donkey that pulls it, the goods in its cargo slots
// and its route between two trading buildings.

#include "Units/Vehicle/Cart.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Building/Building.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
// The highest good AddGood accepts. Good 0 marks an empty slot, so valid goods run from 1 to this
// value.
constexpr int MAX_GOOD = GOOD_COUNT - 1;
}  // namespace

// Looks at each id from 1 up to and including the manager's upper mark, so the cost grows with the
// map's objects. The link is kept on the donkey's side only: its role names the cart, and the cart
// holds no donkey id.
bool CCart::IsDonkeyComing() const
{
    if (!g_pMapObjectMgr)
        return false;
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const CDonkeyRole* donkey = CDonkeyRole::Of(id); donkey && donkey->GetCart() == GetId())
            return true;
    return false;
}

void CCart::TakeDonkeyAboard(int donkeyId)
{
    IEntity* donkey = EntityOf(donkeyId);
    // A cart that is already complete ignores a further donkey and leaves it untouched on the map.
    if (!donkey || !IsUnderConstruction())
        return;
    RemoveEntityFromGridIfLinked(donkey);
    const int cell = CellOf(donkey->GetX(), donkey->GetY());
    // The cell is cleared only if it still names this donkey; another entity may have been entered
    // there, and its record must stay.
    if (cell >= 0 && g_WorldManager.GetMovingEntityId(cell) == donkeyId)
        g_WorldManager.SetMovingEntityId(cell, 0);
    donkey->SetStateFlags(EntityFlag::OFF_MAP);
    if (donkey->HasStateFlags(EntityFlag::SELECTED_A))
        Service<IGameSelection>().RemoveFromSelection(donkeyId);
    donkey->ClearStateFlags(EntityFlag::VISIBLE);
    if (auto* animated = dynamic_cast<IAnimatedEntity*>(donkey))
        animated->Unschedule();
    if (g_pSettlerMgr)
        g_pSettlerMgr->KillSettler(donkeyId);
    ClearStateFlags(FLAG_LOADED);
    // The qualified call runs the wheeler's completion directly and bypasses the cart's own
    // override.
    CWheeler::OnConstructionComplete();
}

// Sums over the slots because one good can fill several: 20 of a good lie as 8, 8 and 4.
int CCart::GetGoodAmount(int good) const
{
    int amount = 0;
    for (const SCartSlot& slot : m_aSlots)
        if (slot.m_iGood == good)
            amount += slot.m_iAmount;
    return amount;
}

void CCart::RefreshLoadedFlags()
{
    bool loaded = false;
    for (const SCartSlot& slot : m_aSlots)
        loaded |= slot.m_iGood != 0 && slot.m_iAmount > 0;
    // In a non-zero trade mode the flags stay off even with goods aboard, so a change of mode
    // shows only at the next refresh.
    if (loaded && m_byTradeMode == 0)
        SetStateFlags(FLAG_LOADED);
    else
        ClearStateFlags(FLAG_LOADED);
}

int CCart::AddGood(int good, int amount)
{
    // An invalid good is refused whole: the full amount comes back as not stored, and a negative
    // amount comes back as 0.
    if (good <= 0 || good > MAX_GOOD)
        return std::max(0, amount);
    // Slots that hold the good are topped up first, then empty ones filled.
    for (bool empty : {false, true})
        for (SCartSlot& slot : m_aSlots)
        {
            if (amount <= 0)
                break;
            if (empty ? slot.m_iGood != 0 : slot.m_iGood != good)
                continue;
            // With 5 of the good in one slot and the others empty, adding 10 puts 3 into that slot
            // in the first pass and 7 into an empty one in the second; 0 is returned.
            const int put = std::min(amount, SLOT_CAPACITY - slot.m_iAmount);
            if (put <= 0)
                continue;
            slot.m_iGood = good;
            slot.m_iAmount += put;
            amount -= put;
        }
    if (HasStateFlags(EntityFlag::SELECTED))
        PublishInfo(true);
    RefreshLoadedFlags();
    return std::max(0, amount);
}

int CCart::TakeGood(int good, int amount)
{
    for (SCartSlot& slot : m_aSlots)
    {
        if (amount <= 0 || slot.m_iGood != good)
            continue;
        const int taken = std::min(amount, slot.m_iAmount);
        slot.m_iAmount -= taken;
        amount -= taken;
        // A slot that runs out is reset completely, good included. An amount of 0 with the good
        // still set would keep the slot closed to other goods and the cart flagged as loaded.
        if (slot.m_iAmount == 0)
            slot = SCartSlot{};
    }
    if (HasStateFlags(EntityFlag::SELECTED_A))
        PublishInfo(true);
    bool left = false;
    for (const SCartSlot& slot : m_aSlots)
        left |= slot.m_iGood != 0;
    if (!left)
        ClearStateFlags(FLAG_LOADED);
    return std::max(0, amount);
}

// Tells whether at least one more unit can be loaded: an empty slot takes whatever good comes, a
// slot in use only its own good, and only below eight.
bool CCart::CanTakeGood(int good) const
{
    for (const SCartSlot& slot : m_aSlots)
        if (slot.m_iGood == 0 || (slot.m_iGood == good && slot.m_iAmount < SLOT_CAPACITY))
            return true;
    return false;
}

// Counts only slots that already hold the good; empty ones are counted by GetEmptySlotSpace. Slots
// with 8 and 5 of it give 3.
int CCart::GetFreeSpaceFor(int good) const
{
    int space = 0;
    for (const SCartSlot& slot : m_aSlots)
        if (slot.m_iGood == good)
            space += SLOT_CAPACITY - slot.m_iAmount;
    return space;
}

int CCart::GetEmptySlotSpace() const
{
    int space = 0;
    for (const SCartSlot& slot : m_aSlots)
        if (slot.m_iGood == 0)
            space += SLOT_CAPACITY;
    return space;
}

// Goods may be mixed, but each slot must hold eight; a single part-filled slot is enough for
// false.
bool CCart::IsCargoFull() const
{
    for (const SCartSlot& slot : m_aSlots)
        if (slot.m_iGood == 0 || slot.m_iAmount < SLOT_CAPACITY)
            return false;
    return true;
}

void CCart::SetTradeState(int state)
{
    m_iTradeState = state;
    // The next trade building is left as it is; CancelNextTradeBuilding and StopTrading deal with
    // that one.
    if (state == 0)
        m_iTradeBuilding = 0;
}

void CCart::DriveToTradeBuilding()
{
    const IEntity* entity = EntityOf(m_iTradeBuilding);
    const auto* building = entity && entity->GetKind() == EntityKind::BUILDING ? dynamic_cast<const CBuilding*>(entity)
                                                                               : nullptr;
    if (!building)
        return;
    // The two flags tell the legs apart: CallToTradeBuilding sets m_byDriving for the way to the
    // source, while this leg to m_iTradeBuilding runs with m_byArrived set instead.
    m_byDriving = 0;
    m_byArrived = 1;
    const uint32_t stop = uint32_t(GetTradeStop(building->GetFlagPos()));
    SendCommandEvent(MapPosX(stop), MapPosY(stop));
}

int32_t CCart::GetTradeStop(int32_t flag) const
{
    // A cart needs room around it; the flag cell by a building is often
    // too tight, and the cart then stops on the nearest cell it can take.
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int x = MapPosX(uint32_t(flag)), y = MapPosY(uint32_t(flag));
    for (int i = 0; i <= spiral.GetRingLast(TRADE_STOP_RANGE); ++i)
    {
        const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
        const int cell = CellOf(cx, cy);
        // The cart's own cell counts as free whatever the passability test says. A cart already
        // waiting there thus gets its own position back, which CallToTradeBuilding relies on to
        // take it in at once.
        if (cell >= 0 && (cell == CellOf(GetX(), GetY()) || IsCellPassable(cell)))
            return int32_t(PackMapPos(cx, cy));
    }
    // With no usable cell in range the flag itself is the answer, so callers get a position in
    // every case.
    return flag;
}

void CCart::CallToTradeBuilding(int sourceId, int targetId, bool international)
{
    const IEntity* entity = EntityOf(sourceId);
    const auto* source = entity && entity->GetKind() == EntityKind::BUILDING ? dynamic_cast<const CBuilding*>(entity)
                                                                             : nullptr;
    if (!source)
        return;
    // The source is stored as the next building and the target as the current one, although the
    // source is visited first.
    m_iNextTradeBuilding = sourceId;
    m_iTradeBuilding = targetId;
    m_iTradeState = 2;
    m_byTradeMode = international ? 1 : 0;
    const int32_t stop = GetTradeStop(source->GetFlagPos());
    if (m_iPosition == stop)
    {
        m_byDriving = 0;
        Service<ITradeBuildingService>().OnTransportArrived(sourceId, m_wId, TransportKind::CART);
        return;
    }
    // Remembered before the cart leaves, so that StopTrading can send it back to where it was
    // called from.
    m_iReturnPosition = m_iPosition;
    m_byDriving = 1;
    m_byArrived = 0;
    SendCommandEvent(MapPosX(uint32_t(stop)), MapPosY(uint32_t(stop)));
}

void CCart::SwitchToNextTradeBuilding()
{
    ITradeBuildingService& trade = Service<ITradeBuildingService>();
    m_byArrived = 0;
    // The cart signs off from the old building before its id is overwritten; afterwards there
    // would be no id left to unregister.
    if (m_iTradeBuilding != 0)
        trade.UnregisterTransport(m_iTradeBuilding, m_wId, TransportKind::CART);
    m_iTradeBuilding = 0;
    if (m_iNextTradeBuilding != 0)
    {
        // The next building may have stopped being a trading building since it was chosen. The
        // cargo then has no destination and is dropped before trading ends.
        if (trade.IsTradeBuilding(m_iNextTradeBuilding))
        {
            m_iTradeBuilding = m_iNextTradeBuilding;
            m_iNextTradeBuilding = 0;
            trade.RegisterTransport(m_iTradeBuilding, m_wId, TransportKind::CART, m_byTradeMode);
            DriveToTradeBuilding();
            return;
        }
        if (HasCargo())
            DropCargo();
    }
    m_iTradeState = 0;
    StopTrading();
}

void CCart::CancelNextTradeBuilding()
{
    const int next = m_iNextTradeBuilding;
    m_iNextTradeBuilding = 0;
    // A cart that is not on its way to the source only forgets the id. One that is driving there
    // is also unregistered and sent back.
    if (!m_byDriving)
        return;
    Service<ITradeBuildingService>().UnregisterTransport(next, m_wId, TransportKind::CART);
    SetTradeState(0);
    StopTrading();
}

void CCart::StopTrading()
{
    // A return position of -1 means none was kept, and the cart's present position serves as the
    // target.
    const int32_t target = m_iReturnPosition >= 0 ? m_iReturnPosition : m_iPosition;
    const int x = MapPosX(uint32_t(target)), y = MapPosY(uint32_t(target));
    SendCommandEvent(x, y);
    const int cell = CellOf(x, y);
    // Cargo and trade links are given up only if the target lies in the cart's own sector.
    // Otherwise they are kept and just the return position is forgotten, so a later call works
    // from where the cart then stands.
    if (cell >= 0 && g_Tiling.GetEcoSector(cell) == GetSector())
    {
        if (HasCargo())
            DropCargo();
        m_byDriving = m_byArrived = 0;
        m_iTradeBuilding = m_iNextTradeBuilding = 0;
    }
    else
        m_iReturnPosition = -1;
}
