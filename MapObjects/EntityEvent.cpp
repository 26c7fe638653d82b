/*
 * Stores and restores an event as version, type and arguments. Store puts the class id in front,
 * which the stream constructor expects to be consumed already.
 */
#include "MapObjects/EntityEvent.h"

#include "BaseLib/PersistStream.h"
#include "MapObjects/StreamFields.h"

uint32_t CEntityEvent::s_uClassID = CPersistence::NO_CLASS_ID;

CEntityEvent::CEntityEvent(std::istream& stream)
{
    ReadExpectedVersion(stream, VERSION);
    m_iType = ReadInt32(stream);
    for (int32_t& arg : m_aiArgs)
        arg = ReadInt32(stream);
}

void CEntityEvent::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    WriteField(stream, VERSION);
    WriteField(stream, m_iType);
    for (int32_t arg : m_aiArgs)
        WriteField(stream, arg);
}
