/*
 * Turns a player's orders into settlers, paid for in mana, and carries out the temple's other
 * regular work. Each update makes at most one ordered settler, lets out at most one waiting
 * gardener, throws a volley of flames whose strength depends on the player's mushroom farms, and
 * hands idle slaves to the tribe. New and released settlers share one spawn cell search beside the
 * door. OnWorkerArrived is the way in: gardeners are kept in the waiting list, while farmers and
 * slaves end there.
 */
#include "Units/Building/DarkTempleRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/BlockScan.h"
#include "Pathing/PathServices.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

uint32_t CDarkTempleRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// A row's index is its order slot. Orders are saved by slot, so moving rows would change what a
// saved order means.
struct SSlotRecord
{
    int m_iType;
    int m_iManaCost;
};
// Slot 0 makes no one. The costs are this game's own: a farmer and a
// gardener cost little, fighters more.
constexpr SSlotRecord SLOTS[CDarkTempleRole::SLOT_COUNT] = {
    {0, 0},
    {SETTLER_MUSHROOMFARMER, 10},
    {SETTLER_DARKGARDENER, 10},
    {SETTLER_SHAMAN, 20},
    {SETTLER_SWORDSMAN_01, 15},
    {SETTLER_BOWMAN_01, 15},
};

constexpr uint8_t SPAWN_AVOID_FLAGS = CellFlag::SINGLE_OBJECT | CellFlag::RESERVED;
constexpr int FLAME_SOUND = 48;
constexpr int FLAME_DAMAGE = 255;
constexpr int DAMAGE_EVENT = 2;
// Damage lands this many ticks after its flame starts.
constexpr int FLAME_DAMAGE_DELAY = 6;
// Used twice: as the ring where the shown flames burn, and as the distance beyond which a victim
// counts as far.
constexpr int SHOW_RING = 16;
constexpr int MOST_SHOWN = 40;
// One more than the highest draw, so a chance of this size always hits.
constexpr uint32_t CHANCE_SCALE = 65536;

int32_t Now() { return g_pGameInfoRecord ? int32_t(g_pGameInfoRecord->m_uTick) : 0; }
// Keeps the upper half of the random number, giving 0 to 65535.
uint32_t Draw() { return GameRandomNext() >> 16; }
// Puts x in the low half and y in the high half: (5, 2) becomes 131077.
int32_t Pack(int x, int y) { return int32_t(uint32_t(x) | uint32_t(y) << 16); }

// Player 1 has bit 0 and player 3 the value 4. Numbers outside 1 to 32 give no bit, which also
// keeps the shift in range.
uint32_t PlayerBit(int player) { return player >= 1 && player <= 32 ? 1u << (player - 1) : 0; }
}  // namespace

int CDarkTempleRole::SlotType(int slot) { return slot >= 0 && slot < SLOT_COUNT ? SLOTS[slot].m_iType : 0; }

// The search starts at 1, so 0 can mean that the temple does not make this type.
int CDarkTempleRole::SlotOf(int settlerType)
{
    for (int slot = 1; slot < SLOT_COUNT; ++slot)
        if (SLOTS[slot].m_iType == settlerType)
            return slot;
    return 0;
}

// A type the temple does not make falls to slot 0 and costs 0.
int CDarkTempleRole::ManaCost(int settlerType) { return SLOTS[SlotOf(settlerType)].m_iManaCost; }

// Reads in the order Store writes, with the base part first; a change to one needs the same change
// in the other.
CDarkTempleRole::CDarkTempleRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
    for (int32_t& order : m_aiOrders)
        reader.Field(order, FIELD.InRange(0, UNLIMITED));
    reader.Field(m_iNextSlot, FIELD.InRange(0, SLOT_COUNT - 1));
    reader.Field(m_iLastFarmerTick);
    reader.Field(m_iSlavesReceived);
    // The ids are stored as 32 bits but kept in 16, so the range must hold them to 1 to 0xFFFF.
    // Whether they name fitting settlers is left to CheckLoadedSettlers.
    reader.Sequence(m_Waiting, FIELD.InRange(0, MOST_WAITING),
                    [](CFieldReader& r, uint16_t& id) { r.FieldAs<uint32_t>(id, FIELD.InRange(1, 0xFFFF)); });
}

void CDarkTempleRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    for (const int32_t order : m_aiOrders)
        writer.Field(order);
    writer.Field(m_iNextSlot);
    writer.Field(m_iLastFarmerTick);
    writer.Field(m_iSlavesReceived);
    writer.Sequence(m_Waiting, FIELD, [](CFieldWriter& w, uint16_t id) { w.FieldAs<uint32_t>(id); });
}

// The spawn cell lies one to the right of and one below the door: door (10, 20) gives (11, 21). It
// is not stored, so both Init and AfterLoad work it out.
void CDarkTempleRole::ComputeSpawnPos(const CBuilding& building)
{
    const int32_t door = building.GetDoorPos();
    m_iSpawnPos = Pack(MapPosX(uint32_t(door)) + 1, MapPosY(uint32_t(door)) + 1);
}

void CDarkTempleRole::Init(CBuilding& building)
{
    InitBase(building);
    m_bWorkerPresent = true;
    ComputeSpawnPos(building);
    m_aiOrders.fill(0);
    m_iNextSlot = 0;
    m_iSlavesReceived = 0;
    m_iLastFarmerTick = NO_FARMER_YET;
    m_Waiting.clear();
    m_uHitNow = m_uHitBefore = 0;
    building.ScheduleUpdate(UPDATE_TICKS);
}

void CDarkTempleRole::AfterLoad(CBuilding& building)
{
    BindInfo(building);
    ComputeSpawnPos(building);
}

void CDarkTempleRole::CheckLoadedSettlers(const CBuilding& building)
{
    // A damaged or stale save may name anything: only the player's own
    // dark gardeners that still live may wait here.
    const int player = building.GetPlayer();
    std::erase_if(m_Waiting, [player](uint16_t id) {
        const CSettler* settler = SettlerWorld::LookUpSettler(id);
        return !settler || settler->IsKilled() || settler->GetType() != SETTLER_DARKGARDENER ||
               settler->GetPlayer() != player;
    });
}

// The amount also carries commands. CLEAR_FIRST + 5 turns an order of 3 into 5, where a plain 5
// makes it 8. Types without a slot are ignored.
void CDarkTempleRole::ChangeSettlerOrder(int settlerType, int amount)
{
    const int slot = SlotOf(settlerType);
    if (slot == 0)
        return;
    int32_t& order = m_aiOrders[size_t(slot)];
    if (amount >= CLEAR_FIRST)
    {
        order = 0;
        amount -= CLEAR_FIRST;
    }
    // Below -99 clears the order. An unlimited order ignores smaller changes and ends only by a
    // clear. Ordinary counts stop at UNLIMITED - 1, so adding up can't make an order unlimited by
    // accident; 3 with -10 gives 0.
    if (amount < -99)
        order = 0;
    else if (amount >= UNLIMITED || order == UNLIMITED)
        order = UNLIMITED;
    else
        order = std::clamp(order + amount, 0, UNLIMITED - 1);
}

// Prefers the fixed spawn cell and otherwise searches for a free one from there.
bool CDarkTempleRole::FindSpawnCell(int& x, int& y) const
{
    x = MapPosX(uint32_t(m_iSpawnPos));
    y = MapPosY(uint32_t(m_iSpawnPos));
    // Since this fails without a settler manager, callers may use g_pSettlerMgr unchecked once
    // they have a cell.
    if (!g_pSettlerMgr)
        return false;
    if (g_pSettlerMgr->IsTileFreeForSettler(x, y, 0))
        return true;
    return SettlerWorld::IsOnMap(x, y) && g_pSettlerMgr->FindFreeTileInZone(x, y, -1, SPAWN_AVOID_FLAGS);
}

// Unlike ProduceOrders this takes no mana, lowers no order and counts nothing in the statistic. It
// returns 0 when no cell is free.
int CDarkTempleRole::CreateSettlerAtTemple(CBuilding& building, int settlerType) const
{
    int x = 0;
    int y = 0;
    if (!FindSpawnCell(x, y))
        return 0;
    return g_pSettlerMgr->CreateSettler(x, y, building.GetPlayer(), settlerType, building.GetId());
}

// Covers the current and the previous volley, so a hit stays visible through one further update
// and is gone after the second.
bool CDarkTempleRole::WasPlayerHit(int player) const { return ((m_uHitNow | m_uHitBefore) & PlayerBit(player)) != 0; }

void CDarkTempleRole::LogicUpdate(CBuilding& building)
{
    // The masks must shift before SendDarkFlames marks new hits.
    m_uHitBefore = m_uHitNow;
    m_uHitNow = 0;
    // Production goes ahead of the waiting gardeners, and both look for a cell at the same spot.
    ProduceOrders(building);
    ReleaseWaiting(building);
    SendDarkFlames(building);
    SendIdleSlaves(building);
    building.ScheduleUpdate(UPDATE_TICKS);
}

void CDarkTempleRole::ProduceOrders(CBuilding& building)
{
    const int player = building.GetPlayer();
    IMagicService& magic = Service<IMagicService>();
    // Mana exactly at the threshold is not enough.
    if (magic.GetCurrentManaAmount(player) <= MANA_THRESHOLD)
        return;
    const int32_t now = Now();
    const bool farmerDue = now - m_iLastFarmerTick > FARMER_SPACING && m_aiOrders[FARMER_SLOT] > 0;
    int slot = -1;
    // Takes the slots in turn from m_iNextSlot. With 4 next and orders in 2 and 5, slot 4 is empty
    // and 5 is chosen. Farmers are passed over here and get their turn only when no other slot has
    // an order.
    for (int k = 0; k < SLOT_COUNT && slot < 0; ++k)
    {
        const int s = (m_iNextSlot + k) % SLOT_COUNT;
        if (s != 0 && s != FARMER_SLOT && m_aiOrders[size_t(s)] > 0)
            slot = s;
    }
    if (slot < 0 && farmerDue)
        slot = FARMER_SLOT;
    if (slot < 0)
        return;
    // The cell comes first: without one the order waits, and no mana goes.
    int x = 0;
    int y = 0;
    if (!FindSpawnCell(x, y))
        return;
    const int type = SLOTS[slot].m_iType;
    // When the mana doesn't suffice, the order stays and its slot is looked at first next time.
    if (!magic.TrySpendMana(player, SLOTS[slot].m_iManaCost))
    {
        m_iNextSlot = slot;
        return;
    }
    int32_t& order = m_aiOrders[size_t(slot)];
    if (order != UNLIMITED)
        --order;
    // The statistic counts only a settler that was really made.
    if (g_pSettlerMgr->CreateSettler(x, y, player, type, building.GetId()) > 0)
        Service<IStatistic>().CountSettlerMade(player, type);
    if (slot == FARMER_SLOT)
        m_iLastFarmerTick = now;
    // Moves past the slot just served so that one large order can't hold back the others; after
    // slot 5 comes 0.
    m_iNextSlot = (slot + 1) % SLOT_COUNT;
}

// Lets out the gardener that came last, one per update. A dead or missing one is dropped and uses
// up that update.
void CDarkTempleRole::ReleaseWaiting(CBuilding&)
{
    if (m_Waiting.empty())
        return;
    CSettler* settler = SettlerWorld::LookUpSettler(m_Waiting.back());
    if (!settler || settler->IsKilled())
    {
        m_Waiting.pop_back();
        return;
    }
    int x = 0;
    int y = 0;
    // Without a free cell the gardener stays in the list for the next update.
    if (!FindSpawnCell(x, y))
        return;
    m_Waiting.pop_back();
    // Brings back what OnWorkerArrived took away, the place on the map and the visibility, before
    // the settler starts its jobs.
    settler->PlaceOnMap(Pack(x, y));
    settler->SetStateFlags(EntityFlag::VISIBLE);
    settler->StartDefaultJobList();
}

// The random draws of one volley, in this order: the far allowance; one
// ring cell per shown flame; then per hunted candidate its hit draw, for a
// far hit one draw more, and for a hit its delay.
void CDarkTempleRole::SendDarkFlames(CBuilding& building)
{
    const int player = building.GetPlayer();
    const int farms = int(GetBuildingMgr().GetBuildingAmount(player, BuildingType::MUSHROOMFARM, 1));
    if (farms <= 0)
        return;
    const bool full = farms >= 4;
    // Strength grows with the farms: 2 give up to 64 candidates, a chance of 32768 in 65536, or
    // one half, and a radius of 20. From 4 on each candidate is hit and the radius is 24.
    const int most = full ? 16384 : 16 * farms * farms;
    const uint32_t chance = full ? CHANCE_SCALE : uint32_t(farms) * 16384;
    const int radius = full ? 24 : 16 + 2 * farms;
    const int farAllowed = 8 + int(Draw() & 7);
    const int cx = building.GetX() + 1;
    const int cy = building.GetY() + 2;
    const CSpiralTable& spiral = CSpiralTable::Get();
    CEffects* effects = CEffects::GetEffects();

    const int ringFirst = spiral.GetRingFirst(SHOW_RING);
    const int ringSize = spiral.GetRingLast(SHOW_RING) - ringFirst + 1;
    // Two farms show 6 flames, started 2 ticks apart, with a sound on each second one.
    const int shown = std::min(3 * farms, MOST_SHOWN);
    for (int i = 0; i < shown; ++i)
    {
        // The draw is made even without effects, so that the random sequence, and with it the hits
        // below, does not depend on them.
        const SSpiralEntry& e = spiral[ringFirst + int(Draw() % uint32_t(ringSize))];
        if (effects)
            effects->CreateSimpleEffect(DARK_FLAME_EFFECT, i % farms == 0 ? FLAME_SOUND : 0, cx + e.m_cDx, cy + e.m_cDy,
                                        2 * i, 0, false);
    }

    const int32_t flag = building.GetFlagPos();
    const int area = SettlerWorld::GetWalkSector(flag);
    const uint32_t hostile = GetPlayerHostileMask(player);
    const int last = spiral.GetRingLast(radius);
    int candidates = 0;
    int far = 0;
    // Goes outwards from the centre, so near victims use up the candidate limit first.
    for (int i = 0; i <= last && candidates < most; ++i)
    {
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        const uint8_t flags = g_WorldManager.GetFlags(cell);
        // Flames burn on dark land only.
        if ((flags & CellFlag::BLOCKED) || !(flags & CellFlag::DARK_LAND))
            continue;
        const int id = g_WorldManager.GetMovingEntityId(cell);
        const IEntity* victim = id && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        // A victim must stand in the walk sector of the temple's flag, belong to a hostile player
        // and be a settler or vehicle.
        if (!victim || SettlerWorld::GetWalkSector(Pack(x, y)) != area || !HasPlayerBit(hostile, victim->GetPlayer()) ||
            (victim->GetKind() != EntityKind::SETTLER && victim->GetKind() != EntityKind::VEHICLE) ||
            (victim->GetStateFlags() & EntityFlag::CATEGORY_MASK) == 0)
            continue;
        const bool isFar = spiral[i].m_byDistance > SHOW_RING;
        // Ends the volley instead of skipping the cell, as those after it lie no nearer. With an
        // allowance of 8 the ninth far candidate stops it.
        if (isFar && ++far > farAllowed)
            break;
        const bool hit = Draw() < chance;
        if (hit && isFar)
            Draw();  // the far hit's second draw, which always passes
        if (hit)
        {
            const int delay = int(Draw() & 15);
            if (effects)
                effects->CreateSimpleEffect(DARK_FLAME_EFFECT, FLAME_SOUND, x, y, delay, 0, false);
            // Damage is posted for later by id, not dealt during the scan; a delay of 9 brings it
            // after 15 ticks.
            if (g_pFutureEvents)
                g_pFutureEvents->PostEvent(DAMAGE_EVENT, delay + FLAME_DAMAGE_DELAY, id, FLAME_DAMAGE, player);
            // The player counts as hit at once, before the damage lands.
            m_uHitNow |= PlayerBit(victim->GetPlayer());
        }
        // Misses count towards the limit too.
        ++candidates;
    }
}

// Goes through the entity ids from the lowest and stops after a fixed number of slaves, which
// spreads a large group over several updates.
void CDarkTempleRole::SendIdleSlaves(CBuilding& building)
{
    if (!g_pMapObjectMgr)
        return;
    const int player = building.GetPlayer();
    int sent = 0;
    const int last = std::min(LAST_ENTITY_ID, int(g_pMapObjectMgr->GetHighestMark()));
    for (int id = FIRST_ENTITY_ID; id <= last && sent < IDLE_SLAVES_PER_UPDATE; ++id)
    {
        const CSettler* slave = SettlerWorld::LookUpSettler(id);
        if (!slave || slave->IsKilled() || slave->GetPlayer() != player || slave->GetType() != SETTLER_SLAVED_SETTLER ||
            !slave->IsAwaitingWork())
            continue;
        Service<IDarkTribe>().AssignSlavedSettler(id);
        ++sent;
    }
}

bool CDarkTempleRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (!settler)
        return false;
    switch (settler->GetType())
    {
    case SETTLER_DARKGARDENER:
        settler->ClearStateFlags(EntityFlag::VISIBLE);
        settler->RemoveFromMapIfPlaced();
        settler->SetPosition(building.GetPosition());
        // The limit matches the one the loading constructor accepts, and the search keeps a
        // gardener from being listed twice.
        if (int(m_Waiting.size()) < MOST_WAITING &&
            std::find(m_Waiting.begin(), m_Waiting.end(), uint16_t(settlerId)) == m_Waiting.end())
            m_Waiting.push_back(uint16_t(settlerId));
        return true;
    case SETTLER_SLAVED_SETTLER:
        // Slaves are counted and then removed in the same way as farmers.
        ++m_iSlavesReceived;
        [[fallthrough]];
    case SETTLER_MUSHROOMFARMER:
        // The building gives up the settler before it is killed, so its inhabitants do not keep
        // the id of a dead one.
        building.RemoveInhabitant(settlerId);
        settler->ClearStateFlags(EntityFlag::VISIBLE);
        g_pMapObjectMgr->KillEntity(settlerId, 0);
        return true;
    default:
        return false;
    }
}

void CDarkTempleRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    UpdateAnimationSlots(building);
    GetFlagDrawInfo(building, record);
}
