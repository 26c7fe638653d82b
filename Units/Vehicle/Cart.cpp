/*
 * Runs a cart that hauls goods for trade buildings and can turn into a foundation cart, which
 * gathers settlers and goods to found a village. MorphToFoundationCart fills the order list and
 * the call counters; while the cart then waits or stands, each update calls settlers and requests
 * goods, and ReserveGoods, CancelGoods, DeliverGoods and EntityArrived book what comes of it. Once
 * pioneers and goods are aboard, the cart may drive, and BuildVillage claims the land and removes
 * the cart. Building, unloading, damage and dropping the cargo all end the foundation through
 * ReleaseFoundation. One field list serves both loading and saving.
 */
#include "Units/Vehicle/Cart.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/StaticConfigVarInt.h"
#include "BaseLib/TraceOnce.h"
#include "Pathing/Tiling.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Building/Building.h"
#include "WorldObjects/Search/SearchRoutines.h"
#include "Units/Vehicle/IEcoSupplies.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr int PILE_ROLE_ANYWHERE = 3;
constexpr int BUILD_ENTRY = 46;
constexpr int CELLS_WITHIN_3 = 37;
// Out of the 37 cells examined, up to 9 may be blocked, foreign or otherwise unusable before
// founding is refused.
constexpr int FREE_CELLS_TO_FOUND = 28;
constexpr int MAX_GOOD = GOOD_COUNT - 1;
// Limits the amount stored in a trade slot as well as the pile of boards left behind by a founded
// village.
constexpr int MAX_PILE = 8;
constexpr int STORED_RECORD_COUNT = 12;
}  // namespace

// Yields -1 outside the world, so callers test for >= 0 before they use the result as an index.
int CCart::CellOf(int x, int y)
{
    return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
}

// An id of 0 or less means "no entity" here. A missing manager gives the same null result, so
// callers need only the one test.
IEntity* CCart::EntityOf(int id)
{
    return id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

uint32_t CCart::s_uClassID = CPersistence::NO_CLASS_ID;

CStaticConfigVarInt& CCart::AmountOfPioneers()
{
    // The variable is built on the first call, so its use does not depend on the order in which
    // globals of different source files are initialised. The getters below work the same way.
    static CStaticConfigVarInt s_Variable("FoundationCart", "AmountOfPioneers", 8);
    return s_Variable;
}

CStaticConfigVarInt& CCart::AmountOfCarrier()
{
    static CStaticConfigVarInt s_Variable("FoundationCart", "AmountOfCarrier", 2);
    return s_Variable;
}

CStaticConfigVarInt& CCart::AmountOfBoards()
{
    static CStaticConfigVarInt s_Variable("FoundationCart", "AmountOfBoards", 4);
    return s_Variable;
}

CStaticConfigVarInt& CCart::AmountOfStones()
{
    static CStaticConfigVarInt s_Variable("FoundationCart", "AmountOfStones", 8);
    return s_Variable;
}

CStaticConfigVarInt& CCart::AmountOfHammer()
{
    static CStaticConfigVarInt s_Variable("FoundationCart", "AmountOfHammer", 2);
    return s_Variable;
}

CStaticConfigVarInt& CCart::AmountOfRecycledBoard()
{
    static CStaticConfigVarInt s_Variable("FoundationCart", "AmountOfRecycledBoard", 5);
    return s_Variable;
}

CCart::CCart(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CWheeler(x, y, player, id, type, direction, underConstruction)
{
    // Needs the position and player that the base constructor has just set, so it cannot run
    // earlier.
    RefreshTerritory();
}

CVehicle* CCart::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CCart(x, y, player, id, type, direction, underConstruction);
}

void CCart::Register()
{
    for (int people = 0; people < 4; ++people)
        CVehicleMgr::SetCreator(VEHICLE_CART, people, &CCart::Make);
}

// The order of the calls is the stored format: the reader and the writer both run through this one
// list, so moving a line breaks existing data. A new field belongs at the end with a raised
// version and a default, as the trade mode shows.
template <class TSelf, class TVisitor>
void CCart::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION, 1u);
    v.Field(self.m_byPioneersAboard);
    v.Field(self.m_byCarriersAboard);
    v.Field(self.m_byPioneersToCall);
    v.Field(self.m_byCarriersToCall);
    v.Field(self.m_byFoundation, FIELD.InRange(0, 1));
    v.Field(self.m_byInOwnTerritory, FIELD.InRange(0, 1));
    v.Field(self.m_byGoodsDelivered);
    v.Field(self.m_byGoodsNeeded);
    v.Field(self.m_iCartReserved);
    // The vehicle's construction state once more; the vehicle's own copy
    // is the one in use.
    uint8_t counts[4] = {self.m_byBoardsNeeded, self.m_byBoardsMissing, self.m_byIronbarsNeeded,
                         self.m_byIronbarsMissing};
    // The visitor gets local copies. On loading, the bytes are consumed to keep the stream in
    // step, but the members stay as they are.
    for (uint8_t& count : counts)
        v.Field(count);
    uint16_t values[5] = {self.m_wDelivered, self.m_wNeeded, self.m_wClipStep, self.m_wConstructionStage,
                          self.m_wConstructionExtra};
    for (uint16_t& value : values)
        v.Field(value);
    // On loading, the value is read only to move past it; the member is not assigned.
    if constexpr (TVisitor::LOADING)
        ReadPreciseFloat(v.GetStream());
    else
        WritePreciseFloat(v.GetStream(), self.m_fPercentDivisor);
    v.Field(self.m_byDriving);
    v.Field(self.m_byTradeByte);
    v.Field(self.m_byArrived);
    v.Field(self.m_iReturnPosition);
    v.Field(self.m_iTradeBuilding, FIELD.InRange(0, 0xFFFF));
    v.Field(self.m_iNextTradeBuilding, FIELD.InRange(0, 0xFFFF));
    v.Field(self.m_iTradeState);
    v.Field(self.m_byLastAction);
    v.Sequence(self.m_Settlers, FIELD.InRange(0, 255), [](auto& element, auto& settler) {
        element.Field(settler.m_iCount);
        element.Field(settler.m_byArrived, FIELD.InRange(0, 1));
        element.Field(settler.m_iId, FIELD.InRange(0, 0xFFFF));
        element.Field(settler.m_iType, FIELD.InRange(0, 255));
    });
    v.Sequence(self.m_Orders, FIELD.InRange(0, 255), [](auto& element, auto& order) {
        element.Field(order.m_iNeeded, FIELD.InRange(0, 255));
        // An order must name a good, so the range starts at 1, while a trade slot further down may
        // hold 0 for "empty".
        element.Field(order.m_iGood, FIELD.InRange(1, MAX_GOOD));
        element.Field(order.m_iDelivered, FIELD.InRange(0, 255));
        element.Field(order.m_iOnTheWay, FIELD.InRange(0, 255));
    });
    int32_t recordCount = STORED_RECORD_COUNT;
    v.Field(recordCount);
    // On loading, this becomes the stored count, and the loop follows the data rather than the
    // array. With six slots, a stored 8 sends the last two into the spare, and a stored 4 leaves
    // the last two slots untouched.
    int32_t slotCount = SLOT_COUNT;
    v.Field(slotCount, FIELD.InRange(0, 255));
    for (int i = 0; i < slotCount; ++i)
    {
        // Slots beyond the six are read and dropped.
        SCartSlot spare;
        auto* slot = i < SLOT_COUNT ? &self.m_aSlots[i] : &spare;
        v.Field(slot->m_iGood, FIELD.InRange(0, MAX_GOOD));
        v.Field(slot->m_iAmount, FIELD.InRange(0, MAX_PILE));
        v.Field(slot->m_iExtra);
    }
    // Data older than version 2 has no such field and yields 0.
    v.Field(self.m_byTradeMode, FIELD.Since(2, 0));
}

// The base part is read first because Store writes it first. The selection flags are set last,
// since they are derived from the fields just read.
CCart::CCart(std::istream& stream) : CWheeler(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    SetSelectable();
}

void CCart::Store(std::ostream& stream) const
{
    CWheeler::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// Sector 0 stands for "no sector" and is also the answer for a position outside the world; callers
// skip their economy work on it.
int CCart::GetSector() const
{
    const int cell = CellOf(GetX(), GetY());
    return cell >= 0 ? g_Tiling.GetEcoSector(cell) : 0;
}

// Caches whether the sector belongs to the cart's player. The result ages as the cart moves or
// borders change, so UpdateAction and MorphToFoundationCart renew it before relying on it.
void CCart::RefreshTerritory()
{
    const int sector = GetSector();
    m_byInOwnTerritory = sector != 0 && Service<IEcoSectorService>().GetSectorPlayer(sector) == GetPlayer();
}

SCartOrder* CCart::FindOrder(int good)
{
    for (SCartOrder& order : m_Orders)
        if (order.m_iGood == good)
            return &order;
    return nullptr;
}

// All checks come before the first change, so a refusal leaves the cart as it was. The goods are
// only counted here, not reserved; the fetching starts with the next update.
bool CCart::MorphToFoundationCart()
{
    RefreshTerritory();
    if (m_byFoundation || !m_byInOwnTerritory)
        return false;
    const int sector = GetSector();
    IEcoSectorService& economy = Service<IEcoSectorService>();
    struct SNeed
    {
        int iGood, iAmount, iText;
    };
    const SNeed needs[] = {{GOOD_BOARD, AmountOfBoards().GetInt(), TEXT_NO_BOARDS},
                           {GOOD_STONE, AmountOfStones().GetInt(), TEXT_NO_STONES},
                           {GOOD_HAMMER, AmountOfHammer().GetInt(), TEXT_NO_HAMMERS}};
    // The first good in short supply ends the attempt, so the player gets one warning even if
    // several are lacking.
    for (const SNeed& need : needs)
        if (economy.GetGoodAmountInPiles(sector, need.iGood) < need.iAmount)
        {
            Service<IGameMessages>().ShowWarningMessageAt(need.iText, GetPlayer(), GetX(), GetY());
            return false;
        }
    // These counters are bytes, and the clamp keeps a negative or oversized configuration value
    // from wrapping around.
    m_byPioneersToCall = uint8_t(std::clamp(AmountOfPioneers().GetInt(), 0, 255));
    m_byCarriersToCall = uint8_t(std::clamp(AmountOfCarrier().GetInt(), 0, 255));
    m_byGoodsDelivered = 0;
    m_byFoundation = 1;
    m_Settlers.clear();
    m_Orders.clear();
    int needed = 0;
    for (const SNeed& need : needs)
    {
        // The cap also keeps the order within the range the field list accepts. With the default
        // settings the three orders add up to 4 + 8 + 2 = 14 goods.
        const int amount = std::clamp(need.iAmount, 0, 255);
        m_Orders.push_back({amount, need.iGood, 0, 0, 0});
        needed += amount;
    }
    // The counter is a byte: a configuration asking for more is capped.
    m_byGoodsNeeded = uint8_t(std::min(needed, 255));
    SetStateFlags(FLAG_LOADED);
    if (HasStateFlags(EntityFlag::SELECTED_A))
        Service<IGameSelection>().RemoveFromSelection(m_wId);
    ScheduleUpdate(WAKE_TICKS);
    m_byAction = VehicleAction::WAIT;
    return true;
}

// The territory is renewed first because the published info reads it. Each early return below also
// skips the bookkeeping of the last action, so a finished drive is noticed only by a call that
// gets to the end.
void CCart::UpdateAction()
{
    RefreshTerritory();
    SetSelectable();
    if (HasStateFlags(EntityFlag::SELECTED))
        PublishInfo(true);
    // A foundation cart keeps itself awake: whatever could not be called or ordered this time is
    // tried again after WAKE_TICKS.
    if (m_byFoundation && (m_byAction == VehicleAction::WAIT || m_byAction == VehicleAction::STAND))
    {
        CallSettlers();
        OrderFoundationGoods();
        ScheduleUpdate(WAKE_TICKS);
        return;
    }
    if (m_byAction == VehicleAction::STAND)
    {
        if (m_pWalker)
            ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false);
        return;
    }
    if (m_byAction == VehicleAction::WAIT)
        return;
    if (HasStateFlags(EntityFlag::COMMANDABLE))
        CVehicle::UpdateAction();
    // True only in the update in which driving has ended, which makes this the moment to tell the
    // trade buildings.
    if (m_byLastAction == VehicleAction::DRIVE && m_byAction != m_byLastAction)
    {
        ITradeBuildingService& trade = Service<ITradeBuildingService>();
        if (m_byDriving && m_iNextTradeBuilding)
            trade.OnTransportArrived(m_iNextTradeBuilding, m_wId, TransportKind::CART);
        // Clearing the mark keeps the same arrival from being reported twice.
        if (m_byArrived)
        {
            if (m_iTradeBuilding)
                trade.OnTransportArrived(m_iTradeBuilding, m_wId, TransportKind::CART);
            m_byArrived = 0;
            if (m_iNextTradeBuilding)
                trade.OnTransportLeft(m_iNextTradeBuilding, m_wId, TransportKind::CART);
        }
    }
    m_byLastAction = m_byAction;
}

void CCart::CallSettlers()
{
    const int sector = GetSector();
    if (sector == 0)
        return;
    // The counter falls only when a settler was found. If none is free, the remainder stays for
    // the next update.
    while (m_byPioneersToCall > 0)
    {
        const int id = g_pSettlerMgr ? g_pSettlerMgr->CallNearestFreeSettler(m_wId, SETTLER_PIONEER) : 0;
        if (id == 0)
            break;
        --m_byPioneersToCall;
        m_Settlers.push_back({1, 0, id, SETTLER_PIONEER});
    }
    IEcoSectorService& economy = Service<IEcoSectorService>();
    // Carriers come from the sector's own list of free settlers, unlike the pioneers, who are
    // picked by the settler manager.
    while (m_byCarriersToCall > 0)
    {
        const int id = economy.FindNearestFreeSettler(sector, SETTLER_CARRIER, GetX(), GetY());
        IEntity* carrier = EntityOf(id);
        if (!carrier)
            break;
        // Without this the next pass could find the same carrier again. ReleaseSettlers puts him
        // back if he is called off on the way.
        economy.RemoveFreeSettler(sector, id);
        carrier->PostEvent(CEntityEvent(SettlerEvent::BOARD_VEHICLE, 0, m_wId));
        carrier->ClearStateFlags(EntityFlag::SELECTED_A | EntityFlag::BOX_SELECTABLE);
        --m_byCarriersToCall;
        m_Settlers.push_back({1, 0, id, SETTLER_CARRIER});
    }
}

// A refused request ends the asking for that good only; the other goods still get their turn, and
// the rest is asked for in a later update.
void CCart::OrderFoundationGoods()
{
    const int sector = GetSector();
    const uint32_t now = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    IEcoSupplies& supply = Service<IEcoSupplies>();
    // The on-the-way count moves only by the carriers' reservations and
    // cancellations; a delivery beyond the need is dropped on arrival.
    for (SCartOrder& order : m_Orders)
        for (int requests = 0; requests < order.m_iNeeded - order.m_iOnTheWay; ++requests)
        {
            if (!supply.OrderGoodDelivery(sector, m_wId, order.m_iGood))
                break;
            order.m_uLastOrderTick = now;
        }
}

// The ticks are not part of the field list, so this and SetLastOrderTicks let a caller carry them
// separately, in the order of the order list.
std::vector<uint32_t> CCart::GetLastOrderTicks() const
{
    std::vector<uint32_t> ticks;
    for (const SCartOrder& order : m_Orders)
        ticks.push_back(order.m_uLastOrderTick);
    return ticks;
}

// Ticks are matched to orders by index alone. A different count is refused before anything is
// written.
bool CCart::SetLastOrderTicks(const std::vector<uint32_t>& ticks)
{
    if (ticks.size() != m_Orders.size())
        return false;
    for (size_t i = 0; i < ticks.size(); ++i)
        m_Orders[i].m_uLastOrderTick = ticks[i];
    return true;
}

void CCart::ReserveGoods(int good, int amount)
{
    if (SCartOrder* order = FindOrder(good))
        order->m_iOnTheWay += amount;
}

// With 8 needed and 6 delivered, an arrival of 4 books only 2. An arrival for a good without an
// order, or of no amount, changes nothing.
void CCart::DeliverGoods(int good, int amount)
{
    SCartOrder* order = FindOrder(good);
    if (!order || amount <= 0)
        return;
    // What is beyond the need is not taken.
    const int taken = std::min(amount, std::max(0, order->m_iNeeded - order->m_iDelivered));
    order->m_iDelivered += taken;
    // Capped at 255 like the needed total, so the comparison in IsFoundationComplete can still be
    // met.
    m_byGoodsDelivered = uint8_t(std::min(255, m_byGoodsDelivered + taken));
    PublishInfo(true);
}

// Makes the good orderable again, because OrderFoundationGoods asks for the needed amount less
// what is on the way. The count stops at 0 if more is cancelled than was reserved.
void CCart::CancelGoods(int good, int amount)
{
    if (SCartOrder* order = FindOrder(good))
        order->m_iOnTheWay = std::max(0, order->m_iOnTheWay - amount);
    PublishInfo(true);
}

void CCart::EntityArrived(int id)
{
    if (!m_byFoundation)
        return;
    // Only a settler who was called and has not yet boarded counts, so a repeated report for the
    // same id is ignored.
    auto record = std::find_if(m_Settlers.begin(), m_Settlers.end(),
                               [id](const SCartSettler& s) { return s.m_iId == id && !s.m_byArrived; });
    IEntity* settler = EntityOf(id);
    if (record == m_Settlers.end() || !settler)
        return;
    // Must be set before UnlinkEntity below: ForgetEntity drops records without this mark, and
    // would otherwise erase the passenger and call a replacement.
    record->m_byArrived = 1;
    if (record->m_iType == SETTLER_PIONEER)
        ++m_byPioneersAboard;
    else
    {
        ++m_byCarriersAboard;
        Service<IEcoSectorService>().ChangeSettlerAmount(GetSector(), SETTLER_CARRIER, -1);
    }
    RemoveEntityFromGridIfLinked(settler);
    // The cell is cleared only if it still carries this settler's id; another entity may have
    // taken it meanwhile.
    const int cell = CellOf(settler->GetX(), settler->GetY());
    if (cell >= 0 && g_WorldManager.GetMovingEntityId(cell) == id)
        g_WorldManager.SetMovingEntityId(cell, 0);
    settler->SetStateFlags(EntityFlag::OFF_MAP);
    if (settler->HasStateFlags(EntityFlag::SELECTED_A))
        Service<IGameSelection>().RemoveFromSelection(id);
    UnlinkEntity(id);
    PublishInfo(true);
}

// A settler lost on the way is added to the call counter again, so the next update looks for a
// substitute. Those already aboard keep their record.
void CCart::ForgetEntity(int id)
{
    auto record = std::find_if(m_Settlers.begin(), m_Settlers.end(),
                               [id](const SCartSettler& s) { return s.m_iId == id && !s.m_byArrived; });
    if (record == m_Settlers.end())
        return;
    if (record->m_iType == SETTLER_PIONEER)
        ++m_byPioneersToCall;
    else
        ++m_byCarriersToCall;
    m_Settlers.erase(record);
}

void CCart::UnlinkEntity(int id)
{
    ForgetEntity(id);
    CWheeler::UnlinkEntity(id);
}

// Carriers are not required, only pioneers and goods. An ordinary cart counts as complete, which
// lets StartNextTask use this as its test for driving.
bool CCart::IsFoundationComplete() const
{
    return !m_byFoundation ||
           (m_byPioneersAboard >= AmountOfPioneers().GetInt() && m_byGoodsDelivered >= m_byGoodsNeeded);
}

bool CCart::CanFoundVillage() const
{
    const int cell = CellOf(GetX(), GetY());
    if (cell < 0)
        return false;
    // Cells in another walk sector are not counted, even if they lie close by.
    const int walkSector = g_Tiling.GetCellWalkSector(cell);
    int usable = 0;
    for (int i = 0; i < CELLS_WITHIN_3; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int c = CellOf(GetX() + e.m_cDx, GetY() + e.m_cDy);
        if (c < 0 || g_Tiling.GetCellWalkSector(c) != walkSector)
            continue;
        // Owner 0 means unclaimed, which is as good as the player's own land.
        const int owner = g_WorldManager.GetCellOwner(c);
        if (owner != 0 && owner != GetPlayer())
            continue;
        if (g_WorldManager.HasFlag(c, CellFlag::BLOCKED))
            continue;
        // The cart's own marks do not count against the land.
        const uint16_t mark = g_WorldManager.GetMovingEntityId(c);
        // Besides the cart's id, small marks from 1 to DIRECTION_COUNT are accepted as its own,
        // but only on the spiral entries 1 to DIRECTION_COUNT around the centre. The same mark
        // further out makes the cell unusable.
        const bool own = mark == m_wId || (i >= 1 && i <= DIRECTION_COUNT && mark >= 1 && mark <= DIRECTION_COUNT);
        if (mark != 0 && !own)
            continue;
        ++usable;
    }
    return usable >= FREE_CELLS_TO_FOUND;
}

// Takes unclaimed and own cells of the same walk sector. Blocked or occupied cells are claimed
// too, although CanFoundVillage does not count them as usable.
void CCart::ClaimTerritory()
{
    const int cell = CellOf(GetX(), GetY());
    const int walkSector = cell >= 0 ? g_Tiling.GetCellWalkSector(cell) : 0;
    for (int i = 0; i < CELLS_WITHIN_3; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int x = GetX() + e.m_cDx, y = GetY() + e.m_cDy;
        const int c = CellOf(x, y);
        if (c < 0 || g_Tiling.GetCellWalkSector(c) != walkSector)
            continue;
        const int owner = g_WorldManager.GetCellOwner(c);
        if (owner == 0 || owner == GetPlayer())
            g_Tiling.SetCellOwner(x, y, GetPlayer());
    }
}

// The load and the settlers are released while the cart still exists, since that work needs its
// position, direction and id. After the deletion no member is read.
bool CCart::BuildVillage()
{
    if (!m_byFoundation || !CanFoundVillage())
        return false;
    ClaimTerritory();
    ReleaseFoundation();
    g_cPileMgr.CreatePile(GetX(), GetY(), GOOD_BOARD, std::clamp(AmountOfRecycledBoard().GetInt(), 0, MAX_PILE),
                          PILE_ROLE_ANYWHERE, 0, 0, 0, 0);
    ClearStateFlags(EntityFlag::VISIBLE);
    CVehicleMgr::GetInstance().DeleteVehicle(m_wId);
    return true;
}

void CCart::UnloadPassengers()
{
    if (!m_byFoundation)
        return;
    ReleaseFoundation();
}

void CCart::ReleaseSettlers()
{
    const int sector = GetSector();
    // The exit cell depends on the cart's direction: direction 0 uses spiral entry 11, and turning
    // the cart moves the exit with it.
    const SSpiralEntry& out = CSpiralTable::Get()[8 + (m_byDirection + 3) % DIRECTION_COUNT];
    const int32_t outCell = int32_t(PackMapPos(GetX() + out.m_cDx, GetY() + out.m_cDy));
    // The list is emptied before any settler is told to go. Should an event lead back into
    // ForgetEntity, it finds no record and cannot disturb this loop.
    std::vector<SCartSettler> settlers;
    settlers.swap(m_Settlers);
    for (const SCartSettler& record : settlers)
    {
        IEntity* settler = EntityOf(record.m_iId);
        if (!settler)
            continue;
        // Passengers first leave the vehicle and then walk to the exit cell, so the two events
        // must keep this order.
        if (record.m_byArrived)
        {
            settler->PostEvent(CEntityEvent(SettlerEvent::LEAVE_VEHICLE, 0, m_wId, outCell));
            settler->PostEvent(CEntityEvent::GoTo(0, outCell));
            continue;
        }
        // Those still on their way are told that their goal is gone. Carriers were taken off the
        // sector's free list when called, so they also need a place to return to.
        settler->PostEvent(CEntityEvent(VehicleEvent::HOME_LOST, 0, m_wId));
        if (record.m_iType != SETTLER_CARRIER)
            continue;
        // Outside any sector there is no free list to join, and the carrier is removed instead.
        if (sector != 0)
            Service<IEcoSectorService>().AddFreeSettler(sector, SETTLER_CARRIER, record.m_iId);
        else if (g_pSettlerMgr)
            g_pSettlerMgr->KillSettler(record.m_iId);
    }
    // Cleared last, so that anything counted up during the loop is wiped as well and no settler is
    // called for an ended foundation.
    m_byPioneersAboard = m_byCarriersAboard = 0;
    m_byPioneersToCall = m_byCarriersToCall = 0;
}

void CCart::ReleaseFoundation()
{
    // What arrived goes back to the ground; what was only needed never came.
    for (SCartOrder& order : m_Orders)
        if (order.m_iDelivered > 0)
            g_cPileMgr.DropGoods(GetX(), GetY(), order.m_iGood, order.m_iDelivered);
    m_Orders.clear();
    ReleaseSettlers();
    m_byFoundation = 0;
    m_byGoodsDelivered = 0;
    m_byGoodsNeeded = 0;
    ClearStateFlags(FLAG_LOADED);
}

// Counts only what is really aboard: goods on order and settlers on their way leave the cart
// empty.
bool CCart::HasCargo() const
{
    for (const SCartSlot& slot : m_aSlots)
        if (slot.m_iGood != 0)
            return true;
    for (const SCartOrder& order : m_Orders)
        if (order.m_iDelivered > 0)
            return true;
    for (const SCartSettler& settler : m_Settlers)
        if (settler.m_byArrived)
            return true;
    return false;
}

// Handles both kinds of load. An empty slot or a cart without a foundation simply adds nothing.
void CCart::DropCargo()
{
    for (SCartSlot& slot : m_aSlots)
    {
        if (slot.m_iGood > 0 && slot.m_iGood <= MAX_GOOD && slot.m_iAmount > 0)
            g_cPileMgr.DropGoods(GetX(), GetY(), slot.m_iGood, slot.m_iAmount);
        slot = SCartSlot{};
    }
    ReleaseFoundation();
}

void CCart::Damage(int)
{
    // A cart loses its load, never its health.
    if (m_byFoundation)
        ReleaseFoundation();
    // After the release above only trade goods can still count as cargo. Losing them ends the
    // current trip, so the cart turns to its next trade building.
    if (HasCargo())
    {
        DropCargo();
        SwitchToNextTradeBuilding();
    }
}

// The trade building is told first, while the cart still knows it. What follows depends on whether
// the cart is on the map: there the load falls to the ground, while off the map the passengers die
// with it.
void CCart::OnKilled()
{
    if (m_iNextTradeBuilding)
        Service<ITradeBuildingService>().OnTransportKilled(m_iNextTradeBuilding, m_wId, TransportKind::CART);
    if (HasStateFlags(EntityFlag::OFF_MAP))
    {
        for (const SCartSettler& settler : m_Settlers)
            if (settler.m_byArrived && g_pSettlerMgr)
                g_pSettlerMgr->KillSettler(settler.m_iId);
        // The killed passengers must leave the list before ReleaseSettlers runs, or it would send
        // them leave and walk events.
        m_Settlers.erase(std::remove_if(m_Settlers.begin(), m_Settlers.end(),
                                        [](const SCartSettler& s) { return s.m_byArrived != 0; }),
                         m_Settlers.end());
        // Those still on their way are called off like every release.
        ReleaseSettlers();
    }
    else
        DropCargo();
    CWheeler::OnKilled();
}

void CCart::HandleEvent(const CEntityEvent& event)
{
    if (event.m_iType == TRADE_BUILDING_GONE || event.m_iType == TRADE_BUILDING_LOST)
    {
        // The test against 0 is needed because 0 also marks an unset trade building, and such an
        // event would match a cart without one.
        const int building = event.m_aiArgs[1];
        if (building != 0 && building == m_iTradeBuilding)
            SwitchToNextTradeBuilding();
        else if (building != 0 && building == m_iNextTradeBuilding)
            CancelNextTradeBuilding();
    }
    // Noted before the base class handles the command, so it is the place from which the cart was
    // sent away.
    if (event.m_iType == VehicleEvent::COMMAND && event.m_aiArgs[0] == VehicleEvent::COMMAND_GO_TO)
        m_iReturnPosition = m_iPosition;
    CWheeler::HandleEvent(event);
}

bool CCart::IsIdle() const
{
    return CWheeler::IsIdle() && !m_byFoundation;
}

// Both arguments are ignored; 0 means that the cart cannot be approached.
int32_t CCart::GetApproachPosition(int, int) const
{
    if (!HasStateFlags(EntityFlag::COMMANDABLE))
        return 0;
    return FindFreeCellAround(8);
}

int32_t CCart::GetHarnessPosition(int, int) const
{
    return FindFreeCellAround(17);
}

void CCart::SetSelectable()
{
    if (IsUnderConstruction())
        return;
    // Both flags are dropped first, so exactly one of the two is set afterwards.
    ClearSelectable();
    if (m_byFoundation && IsFoundationComplete() && !m_byDriving && !m_byTradeByte && !m_byArrived && m_iLink == 0)
        SetStateFlags(EntityFlag::BOX_SELECTABLE);
    else
        SetStateFlags(FLAG_READY);
}

void CCart::ClearSelectable()
{
    ClearStateFlags(EntityFlag::BOX_SELECTABLE | FLAG_READY);
}

// Decides between driving and standing before UpdateAction runs, which acts on the chosen action
// at once.
void CCart::StartNextTask()
{
    const CEntityTask* task = GetTask();
    StartTaskAction(task);
    if (task && task->m_byTask == VehicleTask::MOVE)
    {
        // An unfinished foundation cart does not drive off. It stands, and in that state
        // UpdateAction goes on calling settlers and goods.
        if (IsFoundationComplete())
        {
            m_byAction = VehicleAction::DRIVE;
            SetWalkTarget(int32_t(PackMapPos(task->m_sX, task->m_sY)), 0);
        }
        else
            m_byAction = VehicleAction::STAND;
    }
    else if (task && m_byAction != VehicleAction::STAND)
        StartTaskAction(nullptr);
    UpdateAction();
}

void CCart::PlaceAt(int32_t position)
{
    m_iPosition = position;
    OccupyCells(position);
    UpdateEntityGridPos(this);
    SetStateFlags(EntityFlag::BOX_SELECTABLE | EntityFlag::VISIBLE);
    ClearStateFlags(EntityFlag::OFF_MAP);
}

// Empty carts have their own pictures: one entry after the loaded one for the standing sprite,
// eight entries after it for the others.
SVehicleTurnSprite CCart::SetTurnSprite(uint8_t orientation) const
{
    SVehicleTurnSprite sprite = GetTurnSpriteAt(orientation);
    if (!HasCargo())
        sprite.m_iEntry += sprite.m_iEntry == m_pInfo->StandSprite ? 1 : 8;
    return sprite;
}

// The empty picture directly follows the loaded one.
int CCart::GetDrawEntry() const
{
    return HasCargo() ? m_wAnimation : m_wAnimation + 1;
}

SGfxObjectInfo* CCart::GetDrawInfo()
{
    if (!IsUnderConstruction())
        return CWheeler::GetDrawInfo();
    SelectIfInBox();
    FillDrawRecord(s_DrawInfo, BUILD_ENTRY, 2, 0);
    return &s_DrawInfo;
}

// Sends for a donkey if the cell lies in a sector, a free donkey is found there, none is already
// coming and a harness cell is free. If one of these fails, the next check tries again.
void CCart::OnConstructionComplete()
{
    const int cell = CellOf(GetX(), GetY());
    IEntity* donkey = cell >= 0 && g_Tiling.GetEcoSector(cell) != 0
                          ? FindNearestFreeEntityInSector(1, SETTLER_DONKEY, GetPlayer(), GetX(), GetY())
                          : nullptr;
    CDonkeyRole* role = donkey ? CDonkeyRole::Of(donkey->GetId()) : nullptr;
    if (role && !IsDonkeyComing())
        if (const int32_t harness = GetHarnessPosition(EntityKind::SETTLER, donkey->GetId()); harness != 0)
            role->GoToCart(harness, GetId());
    // The completion is checked again until a donkey reaches the cart.
    ScheduleUpdate(WAKE_TICKS);
}

// Applies the same amounts as MorphToFoundationCart but shows no warning, so it can be asked on
// every refresh of the info.
bool CCart::SectorHoldsFoundationGoods() const
{
    const int sector = GetSector();
    IEcoSectorService& economy = Service<IEcoSectorService>();
    return sector != 0 && economy.GetGoodAmountInPiles(sector, GOOD_BOARD) >= AmountOfBoards().GetInt() &&
           economy.GetGoodAmountInPiles(sector, GOOD_STONE) >= AmountOfStones().GetInt() &&
           economy.GetGoodAmountInPiles(sector, GOOD_HAMMER) >= AmountOfHammer().GetInt();
}

// Fills the one shared record anew, so it describes the cart that published last. Clearing it
// first keeps slots of an earlier vehicle from showing through.
void CCart::PublishInfo(bool refresh)
{
    CVehicleLoadInfo& record = g_cInfoRecords.m_VehicleLoadInfo;
    record.Clear();
    record.m_iKind = CVehicleLoadInfo::KIND_CART;
    record.m_byFoundationCart = m_byFoundation;
    record.m_byCanBecomeFoundationCart = m_byInOwnTerritory && !m_byFoundation && SectorHoldsFoundationGoods();
    if (m_byFoundation)
    {
        // The record has a fixed number of slots, and orders beyond it are not shown.
        for (size_t i = 0; i < m_Orders.size() && i < size_t(CVehicleLoadInfo::SLOTS); ++i)
            record.m_aSlots[i] = {m_Orders[i].m_iGood, m_Orders[i].m_iDelivered, m_Orders[i].m_iOnTheWay};
        record.m_iFoundationLoad = m_byPioneersAboard + m_byCarriersAboard;
        record.m_iFoundationCapacity = AmountOfPioneers().GetInt() + AmountOfCarrier().GetInt();
        record.m_byCanFound = CanFoundVillage() ? 1 : 0;
    }
    else
        for (int i = 0; i < SLOT_COUNT; ++i)
            record.m_aSlots[i] = {m_aSlots[i].m_iGood, m_aSlots[i].m_iAmount, 0};
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}
