#pragma once
// Delayed actions that survive saving: small records due at a tick, kept in
// 32 tick buckets, refused when the entity they concern died or was
// replaced meanwhile, and run through a fixed table of ten handlers. One
// instance per game; saved as chunk 142.

#include <array>
#include <cstddef>
#include <cstdint>

#include "BaseLib/IKZChunkObject.h"
#include "WorldObjects/FutureEvents/IFutureEvents.h"

class CFutureEvents final : public IFutureEvents, public IKZChunkObject
{
public:
    static constexpr int CHUNK_ID = 142;
    static constexpr int RECORD_COUNT = 16384;
    static constexpr int RECORD_SIZE = 24;
    static constexpr int FREE_HEAD = 1;
    static constexpr int FIRST_BUCKET_HEAD = 2;
    static constexpr int BUCKET_COUNT = 32;
    static constexpr int FIRST_EVENT = FIRST_BUCKET_HEAD + BUCKET_COUNT;  // 34
    static constexpr int EVENT_COUNT = RECORD_COUNT - FIRST_EVENT;         // 16350
    static constexpr int LAST_HANDLER = 9;
    static constexpr uint32_t START_TAG = 0x67127912;
    static constexpr uint32_t END_TAG = 0x75903184;
    static constexpr uint32_t ARRAY_BYTES = uint32_t(RECORD_COUNT) * RECORD_SIZE;  // 393216

    struct SRecord
    {
        uint8_t m_byHandler = 0;  // 0 = free
        uint8_t m_byUnused = 0;
        uint16_t m_wEntityId = 0;
        int32_t m_iSerial = 0;
        int32_t m_iDueTick = 0;
        int32_t m_iArg1 = 0;
        int32_t m_iArg2 = 0;
        uint16_t m_wPrev = 0;
        uint16_t m_wNext = 0;  // 0 ends a list
    };

    CFutureEvents();

    // All records free, chained in order.
    void Reset();

    bool PostEvent(int handler, int delay, int entityId, int32_t arg1, int32_t arg2) override;
    void ProcessTick() override;

    // Chunk 142. Load checks the whole record array before it replaces the
    // current one; a damaged chunk throws CKZInvalidMapException.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

    const SRecord& GetRecord(int index) const { return m_aRecords[size_t(index)]; }
    // Events waiting in the buckets.
    int GetPendingCount() const;

    static int BucketHeadOf(int32_t tick) { return FIRST_BUCKET_HEAD + ((tick % BUCKET_COUNT) + BUCKET_COUNT) % BUCKET_COUNT; }

private:
    using TRecords = std::array<SRecord, RECORD_COUNT>;

    static void ChainFree(TRecords& records, int first);
    static void Unlink(TRecords& records, int index);
    static void PushFront(TRecords& records, int head, int index);
    // True when every list is sound: each event record in exactly one list,
    // links within the array and consistent, buckets holding only events of
    // their own tick residue and a handler 1..9, the free list only free records.
    static bool IsConsistent(const TRecords& records);
    void Drop(int index);
    void Run(const SRecord& record);
    void ConvertLand(int32_t centre, int32_t rings);
    void RaiseLand(int x, int y, int level);
    void EnslaveSettler(const SRecord& record);
    void MakeCarrier(const SRecord& record);

    TRecords m_aRecords;
};

// The future events of the running game; null when no game runs.
extern CFutureEvents* g_pFutureEvents;

// Created with the logic object, destroyed with it.
void CreateFutureEvents();
void DestroyFutureEvents();
