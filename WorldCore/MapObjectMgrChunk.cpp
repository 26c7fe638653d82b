// Chunk 170: the manager's counters, its sync value and both rings as a
// text of blank-framed decimal numbers.

#include <bitset>
#include <string>
#include <vector>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// A ring as read, each bucket front to back.
using TReadRing = std::array<std::vector<uint16_t>, CMapObjectMgr::RING_SIZE>;

// One ring: its size, then per bucket the count and the ids. Every id must
// be one the ring can hold (not 0 or 65535, not a placeholder's) and
// appear at most once in the ring.
template <class TRingRef, class TVisitor>
void RingFields(TRingRef& ring, TVisitor& v)
{
    int32_t size = CMapObjectMgr::RING_SIZE;
    v.Field(size, FIELD.InRange(CMapObjectMgr::RING_SIZE, CMapObjectMgr::RING_SIZE));
    std::bitset<ENTITY_TABLE_SIZE> seen;
    constexpr SFieldRule ID = FIELD.InRange(CMapObjectMgr::PLACEHOLDER_COUNT + 1, LAST_ENTITY_ID);
    for (auto& bucket : ring)
    {
        v.template Sequence<int32_t>(bucket, FIELD.InRange(0, LAST_ENTITY_ID), [&seen, &ID](auto& element, auto& id) {
            element.template FieldAs<int32_t>(id, ID);
            element.CheckRead(!seen.test(size_t(id)));
            seen.set(size_t(id));
        });
    }
}

// The chunk's fields; the manager stores its members, loading fills
// locals that replace the members only once everything has been read.
template <class TInt, class TUInt, class TRingRef, class TVisitor>
void ChunkFields(TVisitor& v, TInt& hint, TInt& upper, TInt& highest, TInt& serial, TUInt& sync, TInt& current,
                 TRingRef& updates, TRingRef& deletions)
{
    v.Version(CMapObjectMgr::CHUNK_VERSION);
    v.Field(hint, FIELD.InRange(FIRST_ENTITY_ID, ENTITY_TABLE_SIZE - 1));
    v.Field(upper, FIELD.InRange(0, LAST_ENTITY_ID));
    v.Field(highest, FIELD.InRange(0, LAST_ENTITY_ID));
    v.Field(serial);
    v.Field(sync);
    v.Field(current, FIELD.InRange(0, CMapObjectMgr::RING_SIZE - 1));
    RingFields(updates, v);
    RingFields(deletions, v);
}
}  // namespace

void CMapObjectMgr::Store(KZ::CMapFile& file) const
{
    TraceF("MapObjMgr store");
    CPersistOutStream stream;
    CFieldWriter writer(stream);
    ChunkFields(writer, m_iFreeIdHint, m_iUpperMark, m_iHighestMark, m_iSerialCounter, m_uSyncValue,
                m_iCurrentBucket, m_aUpdateRing, m_aDeleteRing);
    if (stream.fail())
        throw CKZInvalidMapException();
    file.WriteStringChunk(uint16_t(CHUNK_ID), 0, stream.str());
}

void CMapObjectMgr::Load(KZ::CMapFile& file)
{
    TraceF("CMapObjectMgr load");
    CChunkHold chunk(file, CHUNK_ID);
    if (chunk.GetData())
        LoadChunkText(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
}

void CMapObjectMgr::LoadChunkText(const char* text, size_t size)
{
    // The text ends at its zero byte or at the end of the chunk.
    size_t length = 0;
    while (length < size && text[length] != '\0')
        ++length;
    CPersistInStream stream(std::string(text, length));

    int32_t hint = 0, upper = 0, highest = 0, serial = 0, current = 0;
    uint32_t sync = 0;
    TReadRing updates;
    TReadRing deletions;
    try
    {
        CFieldReader reader(stream);
        ChunkFields(reader, hint, upper, highest, serial, sync, current, updates, deletions);
    }
    catch (const CPersistence::SerialError&)
    {
        TraceF("output defect");
        throw CKZInvalidMapException();
    }

    m_iFreeIdHint = hint;
    m_iUpperMark = upper;
    m_iHighestMark = highest;
    m_iSerialCounter = serial;
    m_uSyncValue = sync;
    m_iCurrentBucket = current;
    m_HeldIds.reset();
    for (int b = 0; b < RING_SIZE; ++b)
    {
        m_aUpdateRing[size_t(b)].Assign(updates[size_t(b)]);
        m_aDeleteRing[size_t(b)].Assign(deletions[size_t(b)]);
        for (const uint16_t id : deletions[size_t(b)])
            m_HeldIds.set(id);
    }
}
