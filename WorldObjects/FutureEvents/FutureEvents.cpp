/*
 * Queues delayed actions in one fixed array whose records are linked by index into a free list and
 * 32 tick buckets. PostEvent moves a free record into the bucket of its due tick. ProcessTick
 * walks the bucket of the current tick, frees stale and due records and hands the due ones to Run,
 * which picks the action by handler number. It has to be called on each tick, because a skipped
 * bucket is not visited again until 32 ticks later. Save writes the links as they stand, so Load
 * checks them before it takes them over.
 */
#include "WorldObjects/FutureEvents/FutureEvents.h"

#include <bitset>
#include <memory>
#include <vector>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/ISettlerMgrService.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldGraphics.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldCore/GameInfoRecord.h"

CFutureEvents* g_pFutureEvents = nullptr;

namespace
{
constexpr uint32_t CURRENT_LAYOUT = 0xFFFFFFFFu;  // -1: the whole record array
constexpr uint32_t THAW_BITS = 0x3001000;
constexpr uint32_t DAMAGEABLE_BITS = EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE;
constexpr int LAND_MARGIN = 3;

int32_t Now()
{
    return g_pGameInfoRecord ? int32_t(g_pGameInfoRecord->m_uTick) : 0;
}

IEntity* EntityOf(int id)
{
    return id != 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

// An id without an entity gives serial 0. PostEvent stores this value and ProcessTick compares it
// again, which is how a reused id is told from the entity the event was meant for.
int32_t CurrentSerial(int id)
{
    const IEntity* entity = EntityOf(id);
    return entity ? entity->GetSerial() : 0;
}

// Ground level of the land conversion: 128, 129, 35 and 32 are levels 0 to
// 3; any other type is beyond conversion.
int LevelOfGround(uint8_t type)
{
    switch (type)
    {
    case 128: return 0;
    case 129: return 1;
    case 35: return 2;
    case 32: return 3;
    default: return 4;
    }
}

// The inverse of LevelOfGround for levels 0 to 3; the two must change together.
constexpr uint8_t GROUND_OF_LEVEL[4] = {128, 129, 35, 32};

// Writes each field at a fixed offset, so the saved form does not depend on the byte order of the
// machine. DecodeRecord must mirror these offsets.
void EncodeRecord(const CFutureEvents::SRecord& r, uint8_t* p)
{
    p[0] = r.m_byHandler;
    p[1] = r.m_byUnused;
    LittleEndian::Store16(p + 2, r.m_wEntityId);
    LittleEndian::Store32(p + 4, uint32_t(r.m_iSerial));
    LittleEndian::Store32(p + 8, uint32_t(r.m_iDueTick));
    LittleEndian::Store32(p + 12, uint32_t(r.m_iArg1));
    LittleEndian::Store32(p + 16, uint32_t(r.m_iArg2));
    LittleEndian::Store16(p + 20, r.m_wPrev);
    LittleEndian::Store16(p + 22, r.m_wNext);
}

CFutureEvents::SRecord DecodeRecord(const uint8_t* p)
{
    CFutureEvents::SRecord r;
    r.m_byHandler = p[0];
    r.m_byUnused = p[1];
    r.m_wEntityId = LittleEndian::Load16(p + 2);
    r.m_iSerial = int32_t(LittleEndian::Load32(p + 4));
    r.m_iDueTick = int32_t(LittleEndian::Load32(p + 8));
    r.m_iArg1 = int32_t(LittleEndian::Load32(p + 12));
    r.m_iArg2 = int32_t(LittleEndian::Load32(p + 16));
    r.m_wPrev = LittleEndian::Load16(p + 20);
    r.m_wNext = LittleEndian::Load16(p + 22);
    return r;
}
}  // namespace

void CreateFutureEvents()
{
    // Frees an earlier instance first, so a second call does not leak it; its waiting events are
    // lost.
    DestroyFutureEvents();
    g_pFutureEvents = new CFutureEvents();
}

void DestroyFutureEvents()
{
    delete g_pFutureEvents;
    // The null pointer makes a repeated destroy harmless and lets others see that no game runs.
    g_pFutureEvents = nullptr;
}

CFutureEvents::CFutureEvents()
{
    Reset();
}

void CFutureEvents::Reset()
{
    // Clearing also sets the link of each bucket head to 0, which empties the buckets. Record 0 is
    // never handed out, because index 0 marks the end of a list.
    m_aRecords.fill(SRecord{});
    ChainFree(m_aRecords, FIRST_EVENT);
}

// Chains the records from first to the end of the array behind the free head. With first = 34,
// record 34 gets the previous link 1 and the next link 35, and record 16383 ends the list with 0.
// If first is past the array, nothing is chained and the free head keeps the link it had.
void CFutureEvents::ChainFree(TRecords& records, int first)
{
    if (first >= RECORD_COUNT)
        return;
    records[FREE_HEAD].m_wNext = uint16_t(first);
    for (int i = first; i < RECORD_COUNT; ++i)
    {
        records[size_t(i)].m_wPrev = uint16_t(i == first ? FREE_HEAD : i - 1);
        records[size_t(i)].m_wNext = uint16_t(i + 1 < RECORD_COUNT ? i + 1 : 0);
    }
}

// A listed record has at least its head before it, so no case for the first element is needed. It
// must not be called for a head or an unlisted record: their previous link is 0, and the write
// would land in record 0.
void CFutureEvents::Unlink(TRecords& records, int index)
{
    SRecord& record = records[size_t(index)];
    records[record.m_wPrev].m_wNext = record.m_wNext;
    if (record.m_wNext != 0)
        records[record.m_wNext].m_wPrev = record.m_wPrev;
    record.m_wPrev = 0;
    record.m_wNext = 0;
}

// Overwrites both links of the record, so the record must have been unlinked from its old list
// before.
void CFutureEvents::PushFront(TRecords& records, int head, int index)
{
    SRecord& record = records[size_t(index)];
    const uint16_t first = records[size_t(head)].m_wNext;
    record.m_wPrev = uint16_t(head);
    record.m_wNext = first;
    if (first != 0)
        records[first].m_wPrev = uint16_t(index);
    records[size_t(head)].m_wNext = uint16_t(index);
}

bool CFutureEvents::PostEvent(int handler, int delay, int entityId, int32_t arg1, int32_t arg2)
{
    // The first free record, or 0 when the pool is used up.
    const int index = m_aRecords[FREE_HEAD].m_wNext;
    // Entity id 0 is accepted and stands for an event bound to no entity; ProcessTick then skips
    // the serial check.
    if (handler < 1 || handler > LAST_HANDLER || index == 0 || entityId < 0 || entityId >= ENTITY_TABLE_SIZE)
        return false;
    // Added as unsigned numbers so that a sum past the 32-bit range wraps instead of overflowing.
    // A due tick of 100 leaves 4 modulo 32 and so goes behind head 6.
    const int32_t due = int32_t(uint32_t(Now()) + uint32_t(delay));
    Unlink(m_aRecords, index);
    PushFront(m_aRecords, BucketHeadOf(due), index);
    SRecord& record = m_aRecords[size_t(index)];
    record.m_byHandler = uint8_t(handler);
    record.m_wEntityId = uint16_t(entityId);
    record.m_iSerial = CurrentSerial(entityId);
    record.m_iDueTick = due;
    record.m_iArg1 = arg1;
    record.m_iArg2 = arg2;
    return true;
}

// Handler 0 marks the record as free, which IsConsistent demands of the free list. The record goes
// to the front, so the next PostEvent takes it first.
void CFutureEvents::Drop(int index)
{
    m_aRecords[size_t(index)].m_byHandler = 0;
    Unlink(m_aRecords, index);
    PushFront(m_aRecords, FREE_HEAD, index);
}

void CFutureEvents::ProcessTick()
{
    const int32_t now = Now();
    // A bucket holds all events whose due ticks leave the same remainder modulo 32. An event
    // posted at tick 100 with delay 40 is due at 140: it is passed over at tick 108 and runs at
    // tick 140, both of which leave 12.
    int index = m_aRecords[size_t(BucketHeadOf(now))].m_wNext;
    while (index != 0)
    {
        // A handler may post new events at the head of this very bucket and
        // the drop relinks the record, so the next link is taken first.
        const int next = m_aRecords[size_t(index)].m_wNext;
        // Copied because the slot is freed before the handler runs, and an event posted by that
        // handler would overwrite it.
        const SRecord record = m_aRecords[size_t(index)];
        // Tested before the due tick, so a stale event leaves at the next visit of its bucket even
        // if it is due much later. The serial is looked up afresh for each record, so changes made
        // by earlier handlers in the same walk count.
        if (record.m_wEntityId != 0 && record.m_iSerial != CurrentSerial(record.m_wEntityId))
        {
            Drop(index);
        }
        else if (now >= record.m_iDueTick)
        {
            // Freed before the run, so a handler can post a follow-up even when the pool was full.
            Drop(index);
            Run(record);
        }
        index = next;
    }
}

void CFutureEvents::Run(const SRecord& record)
{
    // Null for an event bound to no entity, so the cases that use the pointer test it first.
    IEntity* entity = EntityOf(record.m_wEntityId);
    switch (record.m_byHandler)
    {
    case 1:
        if (entity && entity->HasStateFlags(THAW_BITS))
        {
            entity->SetStateFlags(uint32_t(record.m_iArg1));
            entity->ClearStateFlags(uint32_t(record.m_iArg2));
        }
        break;
    case 2:
        if (entity && record.m_iArg1 > 0 && entity->HasStateFlags(DAMAGEABLE_BITS))
            entity->DamageBy(record.m_iArg1, record.m_iArg2);
        break;
    case 3:
        // Passes the id on without looking at the entity, so a spell effect may carry id 0.
        Service<IMagicService>().ExecuteSpellEffect(record.m_wEntityId, record.m_iArg1, record.m_iArg2);
        break;
    case 4:
        ConvertLand(record.m_iArg1, record.m_iArg2);
        break;
    case 5:
        if (entity && entity->GetKind() == EntityKind::BUILDING)
            Service<IBuildingService>().Crush(record.m_wEntityId);
        break;
    case 6:
        if (entity && (entity->GetKind() == EntityKind::VEHICLE || entity->GetKind() == EntityKind::SHIP) &&
            entity->HasStateFlags(EntityFlag::COMMANDABLE))
            Service<IVehicleService>().Fire(record.m_wEntityId, record.m_iArg1, record.m_iArg2);
        break;
    case 7:
        // Each argument packs two 16-bit values, the low half first: 0x00140005 gives 5 and 20.
        // The mask after the shift removes the copies of the sign bit that a negative argument
        // brings in.
        g_cAnimalMgr.AmbientStep(record.m_iArg1 & 0xFFFF, (record.m_iArg1 >> 16) & 0xFFFF, record.m_iArg2 & 0xFFFF,
                                 (record.m_iArg2 >> 16) & 0xFFFF);
        break;
    case 8:
        EnslaveSettler(record);
        break;
    case 9:
        MakeCarrier(record);
        break;
    default:
        break;
    }
}

// Both arguments pack two 16-bit values: centre holds x low and y high, rings the inner ring low
// and the outer ring high. Rings 0x00030001 thus covers rings 1 to 3. An inner ring beyond the
// spiral table converts nothing, while an outer one is cut to the last ring.
void CFutureEvents::ConvertLand(int32_t centre, int32_t rings)
{
    if (!g_WorldManager.HasLayers())
        return;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int inner = rings & 0xFFFF;
    const int outer = (rings >> 16) & 0xFFFF;
    if (inner >= CSpiralTable::RING_COUNT)
        return;
    const int first = spiral.GetRingFirst(inner);
    const int last = spiral.GetRingLast(outer < CSpiralTable::RING_COUNT ? outer : CSpiralTable::RING_COUNT - 1);
    const int cx = centre & 0xFFFF;
    const int cy = (centre >> 16) & 0xFFFF;
    for (int i = first; i <= last; ++i)
    {
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        // Level 3 spreads two cells outward, so a centre at x = 3 changes cells down to x = 1 and
        // the outermost cells of the map stay untouched.
        if (x >= LAND_MARGIN && y >= LAND_MARGIN && x < g_WorldManager.GetWidth() - LAND_MARGIN &&
            y < g_WorldManager.GetHeight() - LAND_MARGIN)
            RaiseLand(x, y, 3);
    }
}

// Raises a cell to at least the given level and the cells around it to one level less, so the
// ground falls off in steps. From level 3 the cell becomes 32, its lower neighbours 35 and the
// lower cells beyond them 129. A cell already at or above its level stops the spread there; ground
// types outside the conversion count as level 4 and are therefore left alone.
void CFutureEvents::RaiseLand(int x, int y, int level)
{
    if (level < 1 || !g_WorldManager.IsInside(x, y))
        return;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    // The conversion's own ground types (128 and 129 block walking) are
    // outside the ground-change rule of worn paths and levelling, so only
    // the 3-cell margin of ConvertLand keeps the map's edge.
    if (LevelOfGround(g_WorldManager.GetGroundType(cell)) >= level)
        return;
    // Set before the recursion, so that calls coming back from the neighbours find this cell high
    // enough and stop.
    g_WorldManager.SetGroundTypeAndRetile(cell, GROUND_OF_LEVEL[level]);
    WorldGraphics::UpdateWorldPosition(cell);
    // The two tables are read in pairs. Of the diagonals only (1, 1) and (-1, -1) are neighbours,
    // which gives each cell six.
    static constexpr int NEIGHBOUR_DX[6] = {1, 1, 0, -1, -1, 0};
    static constexpr int NEIGHBOUR_DY[6] = {0, 1, 1, 0, -1, -1};
    for (int d = 0; d < 6; ++d)
        RaiseLand(x + NEIGHBOUR_DX[d], y + NEIGHBOUR_DY[d], level - 1);
}

void CFutureEvents::EnslaveSettler(const SRecord& record)
{
    // The settler comes from the arguments, with its serial in the second one, and not from the
    // entity field of the record. The check in ProcessTick does not cover it, so the serial is
    // compared here.
    const int id = record.m_iArg1 & 0xFFFF;
    const int player = (record.m_iArg1 >> 16) & 0xFFFF;
    IEntity* settler = EntityOf(id);
    if (!settler || settler->GetKind() != EntityKind::SETTLER || settler->GetSerial() != record.m_iArg2)
        return;
    if (!settler->HasStateFlags(EntityFlag::VISIBLE) || settler->HasStateFlags(EntityFlag::OFF_MAP))
        return;
    // Read before the kill, after which the settler must no longer be used; the new one is created
    // on the same cell.
    const int x = settler->GetX();
    const int y = settler->GetY();
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) ||
        g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)) != id)
        return;
    settler->ClearStateFlags(EntityFlag::VISIBLE);
    ISettlerMgrService& settlers = Service<ISettlerMgrService>();
    settlers.KillSettler(id);
    settlers.CreateSettler(SETTLER_SLAVED_SETTLER, player, x, y, 2);
}

// Here the settler is the record's own entity, whose serial ProcessTick has already compared, so
// only its kind is tested. The first argument is the plain player number, not a packed pair.
void CFutureEvents::MakeCarrier(const SRecord& record)
{
    IEntity* settler = EntityOf(record.m_wEntityId);
    if (!settler || settler->GetKind() != EntityKind::SETTLER)
        return;
    const int x = settler->GetX();
    const int y = settler->GetY();
    const int player = record.m_iArg1;
    settler->ClearStateFlags(EntityFlag::VISIBLE);
    ISettlerMgrService& settlers = Service<ISettlerMgrService>();
    settlers.KillSettler(record.m_wEntityId);
    const int carrier = settlers.CreateSettler(SETTLER_CARRIER, player, x, y, 0);
    // No notice is sent when the creation returned 0 or when the cell already belongs to the
    // player.
    if (carrier != 0 && g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y) &&
        g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(x, y)) != player)
        settlers.NotifyForeignTerritory(carrier);
}

// Counts by walking the buckets, so events whose entity is gone are included until ProcessTick
// drops them.
int CFutureEvents::GetPendingCount() const
{
    int count = 0;
    for (int head = FIRST_BUCKET_HEAD; head < FIRST_EVENT; ++head)
        for (int i = m_aRecords[size_t(head)].m_wNext; i != 0; i = m_aRecords[size_t(i)].m_wNext)
            ++count;
    return count;
}

bool CFutureEvents::IsConsistent(const TRecords& records)
{
    for (int head = 0; head < FIRST_EVENT; ++head)
    {
        // Heads carry no handler and no previous link, and record 0 has no next link either.
        const SRecord& r = records[size_t(head)];
        if (r.m_byHandler != 0 || r.m_wPrev != 0 || (head == 0 && r.m_wNext != 0))
            return false;
    }
    std::bitset<RECORD_COUNT> seen;
    for (int head = FREE_HEAD; head < FIRST_EVENT; ++head)
    {
        int prev = head;
        for (int i = records[size_t(head)].m_wNext; i != 0; i = records[size_t(i)].m_wNext)
        {
            // Links below the first event record point at a head: a cycle
            // through a head or into record 0 is refused with the rest.
            if (i < FIRST_EVENT || i >= RECORD_COUNT || seen.test(size_t(i)))
                return false;
            seen.set(size_t(i));
            const SRecord& r = records[size_t(i)];
            // Unlink writes through the previous link, so a wrong one would later damage another
            // list.
            if (r.m_wPrev != prev)
                return false;
            if (head == FREE_HEAD)
            {
                if (r.m_byHandler != 0)
                    return false;
            }
            else if (r.m_byHandler < 1 || r.m_byHandler > LAST_HANDLER || BucketHeadOf(r.m_iDueTick) != head)
            {
                return false;
            }
            prev = i;
        }
    }
    // A record that hangs in no list makes the count fall short of 16350.
    return int(seen.count()) == EVENT_COUNT;
}

void CFutureEvents::Save(IKZChunk& chunk)
{
    chunk.WriteTag(START_TAG);
    // This value is larger than any valid event count, so Load can tell the two layouts apart by
    // one number.
    chunk.WriteInt(CURRENT_LAYOUT);
    chunk.WriteInt(ARRAY_BYTES);
    std::vector<uint8_t> bytes(ARRAY_BYTES);
    for (int i = 0; i < RECORD_COUNT; ++i)
        EncodeRecord(m_aRecords[size_t(i)], bytes.data() + size_t(i) * RECORD_SIZE);
    chunk.Write(bytes.data(), bytes.size());
    chunk.WriteTag(END_TAG);
}

void CFutureEvents::Load(IKZChunk& chunk)
{
    // Filled apart from the live array, so an exception on the way leaves the current events as
    // they were. It is on the heap because it takes 384 KB.
    auto records = std::make_unique<TRecords>();
    records->fill(SRecord{});
    chunk.ReadTag(START_TAG);
    const uint32_t layout = chunk.ReadInt();
    std::vector<uint8_t> bytes;
    if (layout == CURRENT_LAYOUT)
    {
        if (chunk.ReadInt() != ARRAY_BYTES)
            throw CKZInvalidMapException();
        bytes.resize(ARRAY_BYTES);
        chunk.Read(bytes.data(), bytes.size());
        for (int i = 0; i < RECORD_COUNT; ++i)
            (*records)[size_t(i)] = DecodeRecord(bytes.data() + size_t(i) * RECORD_SIZE);
    }
    else if (layout <= uint32_t(EVENT_COUNT))
    {
        // The older compacted layout: the bucket heads and the events only;
        // the records behind them are free.
        const int events = int(layout);
        // Here the layout number is the event count: 10 events take (10 + 32) * 24 = 1008 bytes
        // and fill records 2 to 43.
        bytes.resize(size_t(events + BUCKET_COUNT) * RECORD_SIZE);
        chunk.Read(bytes.data(), bytes.size());
        for (int i = 0; i < events + BUCKET_COUNT; ++i)
            (*records)[size_t(FIRST_BUCKET_HEAD + i)] = DecodeRecord(bytes.data() + size_t(i) * RECORD_SIZE);
        // With 10 events the free list starts at record 44. With 16350 nothing is left to chain,
        // and the free head keeps its 0 for a full pool.
        ChainFree(*records, FIRST_EVENT + events);
    }
    else
    {
        throw CKZInvalidMapException();
    }
    chunk.ReadTag(END_TAG);
    if (!IsConsistent(*records))
        throw CKZInvalidMapException();
    m_aRecords = *records;
}
