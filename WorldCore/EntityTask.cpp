/*
 * Stores, reads and compares the steps of a job list. One field walk serves both directions, so
 * the stream order is fixed in a single place; a new member belongs there and in the comparison.
 */
#include "WorldCore/EntityTask.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"

uint32_t CEntityTask::s_uClassID = CPersistence::NO_CLASS_ID;

template <class TSelf, class TVisitor>
void CEntityTask::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byTask);
    v.Field(self.m_byEntity);
    v.Field(self.m_byDirection);
    v.Field(self.m_byDuration);
    v.Field(self.m_byFrameCount);
    v.Field(self.m_byTrigger);
    v.Field(self.m_sX);
    v.Field(self.m_sY);
    // The signed job passes as an unsigned 16-bit value, so -1 becomes 65535.
    v.template FieldAs<uint16_t>(self.m_sJob);
    v.Field(self.m_awWords[0]);
    v.Field(self.m_awWords[1]);
    v.Field(self.m_bVisible);
    v.Field(self.m_bForward);
}

// Starts at the version, so the class id that Store writes first must already have been consumed.
CEntityTask::CEntityTask(std::istream& stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CEntityTask::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

bool CEntityTask::operator==(const CEntityTask& o) const
{
    return m_byTask == o.m_byTask && m_byEntity == o.m_byEntity && m_byDirection == o.m_byDirection &&
           m_byDuration == o.m_byDuration && m_byFrameCount == o.m_byFrameCount && m_byTrigger == o.m_byTrigger &&
           m_sX == o.m_sX && m_sY == o.m_sY && m_sJob == o.m_sJob && m_awWords[0] == o.m_awWords[0] &&
           m_awWords[1] == o.m_awWords[1] && m_bVisible == o.m_bVisible && m_bForward == o.m_bForward;
}
