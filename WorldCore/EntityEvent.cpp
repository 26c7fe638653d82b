/*
 * Stores an entity event as class id, version, type and arguments, and reads it back from the
 * version on through the same field walk, so both orders agree.
 */
#include "WorldCore/EntityEvent.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"

uint32_t CEntityEvent::s_uClassID = CPersistence::NO_CLASS_ID;

template <class TSelf, class TVisitor>
void CEntityEvent::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_iType);
    for (auto& arg : self.m_aiArgs)
        v.Field(arg);
}

CEntityEvent::CEntityEvent(std::istream& stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CEntityEvent::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}
