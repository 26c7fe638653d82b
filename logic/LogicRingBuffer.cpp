/*
 * Holds the logic events that wait for the tick and carries them through a saved game. Save writes
 * a count and then each event as a header followed by its ids; Load reads the same layout into a
 * temporary list and pushes it only when complete. Id buffers are freed by hand, so each one needs
 * exactly one owner at any time.
 */
#include "logic/LogicRingBuffer.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/TraceF.h"

#include <vector>

CLogicRingBuffer* g_pLogicRingBuffer = nullptr;

CLogicRingBuffer::~CLogicRingBuffer()
{
    while (NotEmpty())
    {
        CSgn_Logic event = Pop();
        event.FreeIds();
    }
}

bool CLogicRingBuffer::IsLogicEvent(uint32_t type)
{
    return (type >= 401 && type <= 485) || (type >= 5001 && type <= 5050);
}

void CLogicRingBuffer::Save(IKZChunk& chunk)
{
    // The first walk only counts, because Load needs the number before the events.
    uint32_t count = 0;
    BeginIterate();
    while (HasNext())
    {
        Next();
        ++count;
    }
    chunk.WriteInt(count);
    TraceF("LogicRingBuffer: Saving %d events!", int(count));
    BeginIterate();
    while (HasNext())
    {
        const CSgn_Logic& event = Next();
        uint8_t header[CSgn_Logic::HEADER_BYTES];
        event.SaveHeader(header);
        chunk.Write(header, sizeof(header));
        uint8_t ids[CSgn_Logic::MAX_ID_BYTES];
        for (uint16_t i = 0; i < event.GetIdCount(); ++i)
            LittleEndian::Store16(ids + 2 * i, event.m_pIds[i]);
        // Load reads two bytes per id, so m_uIdBytes has to equal twice the id count.
        chunk.Write(ids, event.m_uIdBytes);
    }
}

void CLogicRingBuffer::Load(IKZChunk& chunk)
{
    const uint32_t count = chunk.ReadInt();
    TraceF("LogicRingBuffer: Loading %d events!", int(count));
    // One slot of the ring stays unused: with capacity 1024 and 23 events waiting, 1000 more fit.
    // The test also limits the reserve below.
    if (count > uint32_t(GetCapacity() - 1 - GetCount()))
        throw CKZInvalidMapException();
    // Every event is read before the first is pushed, so a damaged chunk
    // leaves the ring as it was and frees what it had read.
    struct SReadEvents
    {
        std::vector<CSgn_Logic> m_Events;
        ~SReadEvents()
        {
            for (CSgn_Logic& event : m_Events)
                event.FreeIds();
        }
    } read;
    read.m_Events.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t header[CSgn_Logic::HEADER_BYTES];
        chunk.Read(header, sizeof(header));
        CSgn_Logic event;
        uint16_t idCount = 0;
        if (!event.LoadHeader(header, idCount))
            throw CKZInvalidMapException();
        uint8_t bytes[CSgn_Logic::MAX_ID_BYTES];
        chunk.Read(bytes, size_t(idCount) * 2);
        uint16_t ids[CSgn_Logic::MAX_ID_BYTES / 2];
        for (uint16_t n = 0; n < idCount; ++n)
            ids[n] = LittleEndian::Load16(bytes + 2 * n);
        event.SetIds(ids, idCount);
        // A differing count shows that SetIds did not take all the ids.
        if (event.GetIdCount() != idCount)
            throw CKZInvalidMapException();
        read.m_Events.push_back(event);
    }
    // The destructor of read also runs on success, so each pushed event must drop its pointer or
    // the ring's ids would be freed under it.
    for (CSgn_Logic& event : read.m_Events)
    {
        Push(event);
        event.m_pIds = nullptr;  // the ring owns it now
    }
}
