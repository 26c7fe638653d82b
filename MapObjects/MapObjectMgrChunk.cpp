// Chunk 170: the manager's counters, its sync value and both rings as a
// text of blank-framed decimal numbers.

#include <bitset>
#include <string>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/TraceF.h"
#include "MapObjects/ChunkHold.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/StreamFields.h"

namespace
{
using TRing = std::array<CMapObjectMgr::TBucket, CMapObjectMgr::RING_SIZE>;

// Writes the ring size, then for each bucket its id count and its ids in order. A bucket holding
// 300 and 412 becomes 2, 300, 412; an empty one is a single 0. LoadRing depends on exactly this
// sequence.
void StoreRing(std::ostream& stream, const TRing& ring)
{
    WriteField(stream, CMapObjectMgr::RING_SIZE);
    for (const CMapObjectMgr::TBucket& bucket : ring)
    {
        WriteField(stream, bucket.size());
        for (uint16_t id : bucket)
            WriteField(stream, id);
    }
}

// Both limits are inclusive. Checking the full 32-bit value here is what makes the later casts to
// uint16_t lossless.
int32_t ReadInRange(std::istream& stream, int32_t min, int32_t max)
{
    const int32_t value = ReadInt32(stream);
    if (value < min || value > max)
        throw CKZInvalidMapException();
    return value;
}

// Reads one ring; every id must be one the ring can hold (not 0 or 65535,
// not a placeholder's) and appear at most once in the ring.
void LoadRing(std::istream& stream, TRing& ring)
{
    // A bucket is known by its place in the text alone, so a ring of another size could not be
    // assigned to buckets.
    if (ReadInt32(stream) != CMapObjectMgr::RING_SIZE)
        throw CKZInvalidMapException();
    // Belongs to one ring, so an id may stand in the update ring and in the delete ring, but not
    // twice in either.
    std::bitset<ENTITY_TABLE_SIZE> seen;
    for (CMapObjectMgr::TBucket& bucket : ring)
    {
        const int32_t count = ReadInRange(stream, 0, LAST_ENTITY_ID);
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t id = ReadInRange(stream, CMapObjectMgr::PLACEHOLDER_COUNT + 1, LAST_ENTITY_ID);
            if (seen.test(size_t(id)))
                throw CKZInvalidMapException();
            seen.set(size_t(id));
            // Appending keeps the stored order of the ids within the bucket.
            bucket.push_back(uint16_t(id));
        }
    }
}
}  // namespace

// The order of the writes is the format: LoadChunkText reads the same fields in the same sequence,
// so both must change together, along with CHUNK_VERSION.
void CMapObjectMgr::Store(KZ::CMapFile& file) const
{
    TraceF("MapObjMgr store");
    CPersistOutStream stream;
    WriteField(stream, CHUNK_VERSION);
    WriteField(stream, m_iFreeIdHint);
    WriteField(stream, m_iUpperMark);
    WriteField(stream, m_iHighestMark);
    WriteField(stream, m_iSerialCounter);
    WriteField(stream, m_uSyncValue);
    WriteField(stream, m_iCurrentBucket);
    StoreRing(stream, m_aUpdateRing);
    StoreRing(stream, m_aDeleteRing);
    // Tested before the chunk is written, so a failed conversion does not leave a truncated text
    // in the map file.
    if (stream.fail())
        throw CKZInvalidMapException();
    file.WriteStringChunk(uint16_t(CHUNK_ID), 0, stream.str());
}

void CMapObjectMgr::Load(KZ::CMapFile& file)
{
    TraceF("CMapObjectMgr load");
    CChunkHold chunk(file, CHUNK_ID);
    // Without chunk data the manager keeps the values it already has.
    if (chunk.GetData())
        LoadChunkText(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
}

// Parses everything into locals and assigns the members at the end, so a text rejected halfway
// leaves the manager as it was.
void CMapObjectMgr::LoadChunkText(const char* text, size_t size)
{
    // The text ends at its zero byte or at the end of the chunk.
    size_t length = 0;
    while (length < size && text[length] != '\0')
        ++length;
    CPersistInStream stream(std::string(text, length));

    int32_t hint = 0, upper = 0, highest = 0, serial = 0, current = 0;
    uint32_t sync = 0;
    TRing updates;
    TRing deletions;
    try
    {
        if (ReadUInt32(stream) != CHUNK_VERSION)
            throw CKZInvalidMapException();
        // The hint must be a usable table index, whereas the two marks below may also be 0.
        hint = ReadInRange(stream, FIRST_ENTITY_ID, ENTITY_TABLE_SIZE - 1);
        upper = ReadInRange(stream, 0, LAST_ENTITY_ID);
        highest = ReadInRange(stream, 0, LAST_ENTITY_ID);
        serial = ReadInt32(stream);
        sync = ReadUInt32(stream);
        current = ReadInRange(stream, 0, RING_SIZE - 1);
        LoadRing(stream, updates);
        LoadRing(stream, deletions);
    }
    catch (const CPersistence::SerialError&)
    {
        // A field that cannot be read is reported as the same exception as one out of range, so
        // callers see one kind of failure.
        TraceF("output defect");
        throw CKZInvalidMapException();
    }

    m_iFreeIdHint = hint;
    m_iUpperMark = upper;
    m_iHighestMark = highest;
    m_iSerialCounter = serial;
    m_uSyncValue = sync;
    m_iCurrentBucket = current;
    // Swapping avoids copying the buckets; the previous contents are destroyed with the locals.
    m_aUpdateRing.swap(updates);
    m_aDeleteRing.swap(deletions);
}
