#include "WorldCore/MapObjectMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "BaseLib/Adler32.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MovingEntity.h"
#include "libs/support/Tallowkit.h"

CMapObjectMgr* g_pMapObjectMgr = nullptr;

namespace
{
// The game statistics count the settler types that have a symbol.
constexpr int LAST_SETTLER_TYPE_COUNTED = SETTLER_DONKEY;
// Ids are folded into the sync value in batches of this many.
constexpr size_t FOLD_BATCH = 1024;
// How far ahead of the wake-up in progress the table slots and the objects
// are fetched: a slot needs to arrive before its object can be asked for.
constexpr size_t SLOT_AHEAD = 32;
constexpr size_t OBJECT_AHEAD = 16;
}  // namespace

bool CEntityIdError::GetErrorMessage(char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return false;
    std::snprintf(buffer, size, "Invalid entity id %d", m_iId);
    return true;
}

CMapObjectMgr& RequireMapObjectMgr()
{
    if (!g_pMapObjectMgr)
    {
        TALLOWKIT_FATAL("no map-object manager");
        throw CEntityIdError(0);
    }
    return *g_pMapObjectMgr;
}

SGfxObjectInfo* GetEntityDrawInfoById(int id, int)
{
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity ? entity->GetDrawInfo() : nullptr;
}

CMapObjectMgr::CMapObjectMgr() { m_asActivity.fill(-1); }

CMapObjectMgr::~CMapObjectMgr()
{
    for (int id = FIRST_ENTITY_ID; id <= LAST_ENTITY_ID; ++id)
    {
        IEntity* entity = m_apEntities[size_t(id)];
        if (entity)
        {
            delete entity;
            SetSlot(id, nullptr);
        }
    }
    m_apEntities[0] = nullptr;
    m_apEntities[ENTITY_TABLE_SIZE - 1] = nullptr;
    for (TBucket& bucket : m_aUpdateRing)
        bucket.Release();
    for (TBucket& bucket : m_aDeleteRing)
        bucket.Release();
    m_HeldIds.reset();
    m_iFreeIdHint = FIRST_ENTITY_ID;
    m_iUpperMark = 0;
    m_iHighestMark = 0;
    m_iSerialCounter = 1;
}

int CMapObjectMgr::GetFreeEntityId()
{
    if (m_iFreeIdHint < ENTITY_TABLE_SIZE - 1)
    {
        for (int id = m_iFreeIdHint; id <= LAST_ENTITY_ID; ++id)
        {
            if (!m_apEntities[size_t(id)] && !m_HeldIds.test(size_t(id)))
            {
                m_iFreeIdHint = id;
                return id;
            }
        }
    }
    m_iFreeIdHint = ENTITY_TABLE_SIZE - 1;
    return -1;
}

void CMapObjectMgr::RegisterEntity(int id, IEntity* entity, bool newSerial)
{
    if (!IsValidEntityId(id) || !entity)
        throw CEntityIdError(id);
    IEntity* occupant = m_apEntities[size_t(id)];
    if (occupant && occupant != entity)
        throw CEntityIdError(id);
    if (newSerial)
        entity->SetSerial(m_iSerialCounter++);
    m_iUpperMark = std::max(m_iUpperMark, id);
    m_iHighestMark = std::max(m_iHighestMark, id);
    SetSlot(id, entity);
}

void CMapObjectMgr::SetSlot(int id, IEntity* entity)
{
    m_apEntities[size_t(id)] = entity;
    // An entity registering from its base constructor is no moving entity
    // yet; a moving one publishes its activity once its own part is built.
    const IMovingEntity* moving = entity ? entity->AsMovingEntity() : nullptr;
    m_asActivity[size_t(id)] = moving ? int16_t(moving->GetActivity()) : int16_t(-1);
}

void CMapObjectMgr::PublishActivity(int id, const IEntity* entity, uint8_t activity)
{
    if (id >= 0 && id < ENTITY_TABLE_SIZE && m_apEntities[size_t(id)] == entity)
        m_asActivity[size_t(id)] = int16_t(activity);
}

void CMapObjectMgr::RenewEntitySerial(int id)
{
    IEntity* entity = IsValidEntityId(id) ? m_apEntities[size_t(id)] : nullptr;
    if (entity && !entity->IsKilled())
        entity->SetSerial(m_iSerialCounter++);
}

void CMapObjectMgr::KillEntity(int id, int attackerPlayer)
{
    IEntity* entity = IsValidEntityId(id) ? m_apEntities[size_t(id)] : nullptr;
    if (!entity || entity->IsKilled())
        return;
    entity->SetSerial(entity->GetSerial() | EntitySerial::KILLED);
    entity->ClearStateFlags(EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE);
    entity->SetStateFlags(EntityFlag::KILLED);
    if (entity->IsGridLinked())
        RemoveEntityFromGrid(entity);
    if (entity->HasStateFlags(EntityFlag::SELECTED))
        Service<IGameSelection>().RemoveFromSelection(id);
    if (entity->GetGroupMask() != 0)
        Service<IEntityGroups>().RemoveFromAllGroups(id);
    if (attackerPlayer > 0)
    {
        const int type = entity->GetType();
        const int owner = entity->GetPlayer();
        const uint8_t kind = entity->GetKind();
        if (kind == EntityKind::SETTLER && type <= LAST_SETTLER_TYPE_COUNTED)
            Service<IStatistic>().CountSettlerKill(attackerPlayer, owner, type);
        else if (kind == EntityKind::VEHICLE || kind == EntityKind::SHIP)
            Service<IStatistic>().CountVehicleKill(attackerPlayer, owner, type);
    }
    entity->ReleaseAIData();
    entity->OnKilled();
    m_aDeleteRing[size_t((m_iCurrentBucket + RING_SIZE - 1) % RING_SIZE)].PushFront(uint16_t(id));
}

void CMapObjectMgr::DeleteEntity(int id)
{
    IEntity* entity = IsValidEntityId(id) ? m_apEntities[size_t(id)] : nullptr;
    if (!entity)
        return;
    // A killed entity deleted before the ring reaches it must not leave its
    // id waiting in the delete ring.
    if (entity->IsKilled())
        for (TBucket& bucket : m_aDeleteRing)
            if (bucket.RemoveFirst(uint16_t(id)))
                break;
    DestroyEntity(id);
}

void CMapObjectMgr::DestroyEntity(int id)
{
    IEntity* entity = m_apEntities[size_t(id)];
    if (!entity && !m_HeldIds.test(size_t(id)))
        return;
    if (IAnimatedEntity* animated = entity ? entity->AsAnimatedEntity() : nullptr)
    {
        const int bucket = animated->GetRingBucket();
        if (animated->HasStateFlags(EntityFlag::SCHEDULED) && bucket >= 0 && bucket < RING_SIZE)
            m_aUpdateRing[size_t(bucket)].RemoveFirst(uint16_t(id));
    }
    delete entity;
    SetSlot(id, nullptr);
    m_HeldIds.reset(size_t(id));
    m_iFreeIdHint = std::min(m_iFreeIdHint, id);
    while (m_iUpperMark > 0 && !m_apEntities[size_t(m_iUpperMark)] && !m_HeldIds.test(size_t(m_iUpperMark)))
        --m_iUpperMark;
}

void CMapObjectMgr::ForgetEntity(int id, const IEntity* entity)
{
    if (id >= 0 && id < ENTITY_TABLE_SIZE && m_apEntities[size_t(id)] == entity)
        SetSlot(id, nullptr);
}

IAnimatedEntity* CMapObjectMgr::GetAnimatedEntity(int id) const
{
    IEntity* entity = GetEntity(id);
    return entity ? entity->AsAnimatedEntity() : nullptr;
}

int CMapObjectMgr::ScheduleEntity(int delay, int id)
{
    IAnimatedEntity* entity = IsValidEntityId(id) ? GetAnimatedEntity(id) : nullptr;
    if (!entity)
        return -1;
    delay = std::clamp(delay, 1, MAX_DELAY);
    const int old = entity->GetRingBucket();
    // An entity of the current bucket that has already been woken has left
    // the bucket (its scheduled mark is clear); one still waiting there is
    // taken out, so that it is never queued twice.
    if (old != -1 && (old != m_iCurrentBucket || entity->HasStateFlags(EntityFlag::SCHEDULED)))
        UnscheduleEntity(old, id);
    const int bucket = (m_iCurrentBucket + delay) % RING_SIZE;
    m_aUpdateRing[size_t(bucket)].PushFront(uint16_t(id));
    entity->SetStateFlags(EntityFlag::SCHEDULED);
    entity->SetRingBucket(bucket);
    return bucket;
}

void CMapObjectMgr::UnscheduleEntity(int bucket, int id)
{
    if (bucket < 0 || bucket >= RING_SIZE || id < 0 || id >= ENTITY_TABLE_SIZE)
        return;
    if (!m_aUpdateRing[size_t(bucket)].RemoveFirst(uint16_t(id)))
        return;
    if (IEntity* entity = m_apEntities[size_t(id)])
        entity->ClearStateFlags(EntityFlag::SCHEDULED);
}

void CMapObjectMgr::FoldBucketIntoSyncValue(const TBucket& bucket)
{
    uint8_t bytes[FOLD_BATCH * 2];
    size_t n = 0;
    for (uint16_t id : bucket)
    {
        bytes[n++] = uint8_t(id);
        bytes[n++] = uint8_t(id >> 8);
        if (n == sizeof(bytes))
        {
            m_uSyncValue = Adler32(bytes, n, m_uSyncValue);
            n = 0;
        }
    }
    if (n)
        m_uSyncValue = Adler32(bytes, n, m_uSyncValue);
}

void CMapObjectMgr::PrefetchAhead(const TBucket& bucket) const
{
    // The ids of a bucket are known before their wake-ups, and each
    // wake-up reads its object: the table slots and then the objects of the
    // ids a little ahead are fetched while the ones before them run. A slot
    // read this early may change before its id's turn; the fetch is only a
    // hint, and the wake-up reads the slot again.
    const size_t left = bucket.size();
    if (left > SLOT_AHEAD)
        __builtin_prefetch(&m_apEntities[bucket[SLOT_AHEAD]]);
    if (left > OBJECT_AHEAD)
    {
        const uintptr_t object = reinterpret_cast<uintptr_t>(m_apEntities[bucket[OBJECT_AHEAD]]);
        __builtin_prefetch(reinterpret_cast<const void*>(object));
        __builtin_prefetch(reinterpret_cast<const void*>(object + 64));
        __builtin_prefetch(reinterpret_cast<const void*>(object + 127));
    }
}

void CMapObjectMgr::LogicUpdate()
{
    const size_t b = size_t(m_iCurrentBucket);
    TBucket& updates = m_aUpdateRing[b];
    FoldBucketIntoSyncValue(updates);

    uint8_t sizes[RING_SIZE * 4];
    for (size_t i = 0; i < size_t(RING_SIZE); ++i)
    {
        const uint32_t count = uint32_t(m_aUpdateRing[i].size());
        for (size_t k = 0; k < 4; ++k)
            sizes[i * 4 + k] = uint8_t(count >> (8 * k));
    }
    m_uSyncValue = Adler32(sizes, sizeof(sizes), m_uSyncValue);

    while (!updates.empty())
    {
        PrefetchAhead(updates);
        const uint16_t id = updates.GetFront();
        updates.PopFront();
        IEntity* entity = m_apEntities[id];
        if (!entity)
            continue;
        entity->ClearStateFlags(EntityFlag::SCHEDULED);
        if (IAnimatedEntity* animated = entity->AsAnimatedEntity())
            animated->LogicUpdate();
    }

    TBucket& deletions = m_aDeleteRing[b];
    while (!deletions.empty())
    {
        const uint16_t id = deletions.GetFront();
        deletions.PopFront();
        DestroyEntity(id);
    }

    m_iCurrentBucket = (m_iCurrentBucket + 1) % RING_SIZE;
}
