/*
 * Keeps events in a vector with a read position that moves over them instead of erasing, so taking
 * an event shifts nothing and the order holds. Both the vector and the position are saved, which
 * lets a game resume in the middle of a queue.
 */
#include "AI/AIEventQueue.h"

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"

bool CAIEventQueue::Get(SAIEvent& out, bool take)
{
    if (m_uRead >= m_Events.size())
        return false;
    out = m_Events[m_uRead];
    // Events already taken stay in the vector, and are saved with it, until the last one is taken.
    if (take && ++m_uRead == m_Events.size())
        DiscardAll();
    return true;
}

void CAIEventQueue::DiscardAll()
{
    m_Events.clear();
    m_uRead = 0;
}

void CAIEventQueue::Save(IKZChunk& chunk)
{
    chunk.WriteTag(BEGIN_TAG);
    chunk.WriteInt(RECORD_BYTES);
    chunk.WriteInt(uint32_t(m_uRead));
    chunk.WriteInt(uint32_t(m_Events.size()));
    for (const SAIEvent& e : m_Events)
    {
        chunk.WriteInt(uint32_t(e.m_iType));
        chunk.WriteInt(uint32_t(e.m_iA));
        chunk.WriteInt(uint32_t(e.m_iB));
        chunk.WriteInt(uint32_t(e.m_iC));
    }
    chunk.WriteTag(END_TAG);
}

void CAIEventQueue::Load(IKZChunk& chunk)
{
    DiscardAll();
    chunk.ReadTag(BEGIN_TAG);
    chunk.ReadIntInRange(RECORD_BYTES, RECORD_BYTES);
    const uint32_t read = chunk.ReadInt();
    const uint32_t count = chunk.ReadInt();
    if (read > count)
        throw CKZInvalidMapException();
    // Grown record by record: a count beyond the bytes ends at the chunk's
    // end, having taken no more memory than the bytes read.
    std::vector<SAIEvent> events;
    for (uint32_t i = 0; i < count; ++i)
    {
        SAIEvent e;
        e.m_iType = int32_t(chunk.ReadInt());
        e.m_iA = int32_t(chunk.ReadInt());
        e.m_iB = int32_t(chunk.ReadInt());
        e.m_iC = int32_t(chunk.ReadInt());
        events.push_back(e);
    }
    chunk.ReadTag(END_TAG);
    // Set after the end tag has been read, so a throw above leaves the queue empty, as DiscardAll
    // made it.
    m_Events = std::move(events);
    m_uRead = read;
}
