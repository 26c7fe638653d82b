#pragma once
// The owner of every map object: the entity table that turns a 16-bit id
// into an object (beside it the activity of each moving one, which the cell
// search weighs without visiting the unit), free ids and creation serials,
// killing and the deletion 31 ticks later, and the 32-bucket scheduling
// ring that wakes each object in the tick it asked for. While it wakes
// objects it folds their ids into a running Adler-32, the sync value that
// the machines of a network game compare. Saved as chunk 170.
//
// One instance per running game, made and deleted by the world's life
// cycle (logic/GameWorld.h), which holds it in g_pMapObjectMgr (the entity
// constructors register there) and gives it the six placeholder settlers on
// ids 1 to 6; destroying it deletes every entity.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "WorldCore/EntityTypes.h"
#include "WorldCore/RingBucket.h"
#include "WorldCore/UnitTypes.h"
#include "libs/support/VHException.h"

class IEntity;
class IAnimatedEntity;
struct SGfxObjectInfo;
namespace KZ { class CMapFile; }

// An entity id that the table cannot take: outside 1..65534 (for example
// the -1 of a full table) or already taken by another entity.
class CEntityIdError : public CVHException
{
public:
    explicit CEntityIdError(int id) : m_iId(id) {}
    bool GetErrorMessage(char* buffer, unsigned size) override;
    int GetId() const { return m_iId; }

private:
    int m_iId;
};

class CMapObjectMgr
{
public:
    static constexpr int RING_SIZE = 32;
    static constexpr int MAX_DELAY = RING_SIZE - 1;
    static constexpr int CHUNK_ID = 170;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr int PLACEHOLDER_COUNT = 6;
    static constexpr uint8_t PLACEHOLDER_SETTLER_TYPE = SETTLER_PLACEHOLDER;

    using TBucket = CRingBucket;

    CMapObjectMgr();
    ~CMapObjectMgr();
    CMapObjectMgr(const CMapObjectMgr&) = delete;
    CMapObjectMgr& operator=(const CMapObjectMgr&) = delete;

    // The object of an id, null for a free slot or an id outside 0..65535.
    IEntity* GetEntity(int id) const
    {
        return id >= 0 && id < ENTITY_TABLE_SIZE ? m_apEntities[std::size_t(id)] : nullptr;
    }

    // The activity of the moving entity of an id, -1 when the id names none.
    int GetMovingActivity(int id) const
    {
        return id >= 0 && id < ENTITY_TABLE_SIZE ? m_asActivity[std::size_t(id)] : -1;
    }
    // Called by a moving entity whenever its activity changes; ignored
    // unless the entity holds the id's slot.
    void PublishActivity(int id, const IEntity* entity, uint8_t activity);

    // The lowest free id from the hint upward, or -1 when ids 1..65534 are
    // all taken; the creating manager must then give up creating the object.
    // An id a loaded delete ring still waits to free counts as taken.
    int GetFreeEntityId();
    // Enters the entity into the table; with newSerial it takes the next
    // serial. Throws CEntityIdError for an id outside 1..65534 or one that
    // names another entity.
    void RegisterEntity(int id, IEntity* entity, bool newSerial);
    void RenewEntitySerial(int id);
    void KillEntity(int id, int attackerPlayer);
    // Destroys the entity and frees its id. Any entry of the id in either
    // ring goes with it, so that nothing wakes or deletes a later owner of
    // the id.
    void DeleteEntity(int id);
    // Puts the id at the front of the bucket delay ticks ahead (delay
    // clamped to 1..31) and returns the bucket; the entity keeps it in its
    // ring-bucket field. An entity already waiting in a bucket leaves it
    // first. Returns -1 for an id without an animated entity.
    int ScheduleEntity(int delay, int id);
    void UnscheduleEntity(int bucket, int id);
    // One tick of the ring.
    void LogicUpdate();

    // Chunk 170.
    void Store(KZ::CMapFile& file) const;
    // Reads chunk 170 when present. Every value is checked before anything
    // changes; a damaged chunk throws CKZInvalidMapException and leaves the
    // manager as it was.
    void Load(KZ::CMapFile& file);
    // The same from the chunk's bytes.
    void LoadChunkText(const char* text, std::size_t size);

    uint32_t GetSyncValue() const { return m_uSyncValue; }
    void DebugHook(int) {}

    int GetFreeIdHint() const { return m_iFreeIdHint; }
    int GetUpperMark() const { return m_iUpperMark; }
    int GetHighestMark() const { return m_iHighestMark; }
    int GetSerialCounter() const { return m_iSerialCounter; }
    int GetCurrentBucket() const { return m_iCurrentBucket; }
    const TBucket& GetUpdateBucket(int bucket) const { return m_aUpdateRing[std::size_t(bucket)]; }
    const TBucket& GetDeleteBucket(int bucket) const { return m_aDeleteRing[std::size_t(bucket)]; }

    // Called by the IEntity destructor: clears the slot when it still names
    // the entity.
    void ForgetEntity(int id, const IEntity* entity);

private:
    IAnimatedEntity* GetAnimatedEntity(int id) const;
    void DestroyEntity(int id);
    void FoldBucketIntoSyncValue(const TBucket& bucket);
    void PrefetchAhead(const TBucket& bucket) const;

    // Sets an id's slot and its activity entry.
    void SetSlot(int id, IEntity* entity);

    std::array<IEntity*, ENTITY_TABLE_SIZE> m_apEntities{};
    std::array<int16_t, ENTITY_TABLE_SIZE> m_asActivity;
    int32_t m_iFreeIdHint = FIRST_ENTITY_ID;
    int32_t m_iUpperMark = 0;
    int32_t m_iHighestMark = 0;
    int32_t m_iSerialCounter = 1;
    uint32_t m_uSyncValue = 1;
    int32_t m_iCurrentBucket = 0;
    std::array<TBucket, RING_SIZE> m_aUpdateRing;
    std::array<TBucket, RING_SIZE> m_aDeleteRing;
    // The ids of the delete ring of a loaded game: their killed entities
    // were not saved, but the game that went on without a save kept each id
    // taken until the ring freed it, and so does the loaded one.
    std::bitset<ENTITY_TABLE_SIZE> m_HeldIds;
};

// The running game's manager; null when no game runs.
extern CMapObjectMgr* g_pMapObjectMgr;

// The manager of the running game; a fatal report and CEntityIdError(0)
// when none exists.
CMapObjectMgr& RequireMapObjectMgr();

// The graphics library's object callback: the draw record of an id.
SGfxObjectInfo* GetEntityDrawInfoById(int id, int unused);
