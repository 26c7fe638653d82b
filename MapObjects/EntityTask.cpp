/*
 * Reads, writes and compares one entity task. The stream constructor and Store must handle the
 * same fields in the same order, and operator== covers those fields too, so a new one belongs in
 * all three. Store writes the class id first; the constructor starts at the version, so the id
 * must have been consumed before.
 */
#include "MapObjects/EntityTask.h"

#include "BaseLib/PersistStream.h"
#include "MapObjects/StreamFields.h"

uint32_t CEntityTask::s_uClassID = CPersistence::NO_CLASS_ID;

CEntityTask::CEntityTask(std::istream& stream)
{
    ReadExpectedVersion(stream, VERSION);
    // The six byte fields are stored as 16-bit numbers; their low bytes count.
    m_byTask = ReadUInt8(stream);
    m_byEntity = ReadUInt8(stream);
    m_byDirection = ReadUInt8(stream);
    m_byDuration = ReadUInt8(stream);
    m_byFrameCount = ReadUInt8(stream);
    m_byTrigger = ReadUInt8(stream);
    m_sX = ReadInt16(stream);
    m_sY = ReadInt16(stream);
    // The signed job passes through the stream as an unsigned number with the same bits: -1 is
    // stored as 65535 and becomes -1 again here.
    m_sJob = static_cast<int16_t>(ReadUInt16(stream));
    m_awWords[0] = ReadUInt16(stream);
    m_awWords[1] = ReadUInt16(stream);
    m_bVisible = ReadBool(stream);
    m_bForward = ReadBool(stream);
}

void CEntityTask::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    WriteField(stream, VERSION);
    WriteField(stream, m_byTask);
    WriteField(stream, m_byEntity);
    WriteField(stream, m_byDirection);
    WriteField(stream, m_byDuration);
    WriteField(stream, m_byFrameCount);
    WriteField(stream, m_byTrigger);
    WriteField(stream, m_sX);
    WriteField(stream, m_sY);
    WriteField(stream, static_cast<uint16_t>(m_sJob));
    WriteField(stream, m_awWords[0]);
    WriteField(stream, m_awWords[1]);
    WriteField(stream, m_bVisible);
    WriteField(stream, m_bForward);
}

// Compares the task's whole stored content; the class id and version are not part of it.
bool CEntityTask::operator==(const CEntityTask& o) const
{
    return m_byTask == o.m_byTask && m_byEntity == o.m_byEntity && m_byDirection == o.m_byDirection &&
           m_byDuration == o.m_byDuration && m_byFrameCount == o.m_byFrameCount && m_byTrigger == o.m_byTrigger &&
           m_sX == o.m_sX && m_sY == o.m_sY && m_sJob == o.m_sJob && m_awWords[0] == o.m_awWords[0] &&
           m_awWords[1] == o.m_awWords[1] && m_bVisible == o.m_bVisible && m_bForward == o.m_bForward;
}
