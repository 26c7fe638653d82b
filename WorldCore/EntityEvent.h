#pragma once
// The record by which one part of the game tells an entity that something
// happened: an event type (1..27, defined by the receiving class) and four
// arguments. A value: the sender builds one, posts it (the receiver queues
// a copy) and lets it go.

#include <cstdint>
#include <iosfwd>

#include "BaseLib/Persistence.h"

class CEntityEvent : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CEntityEvent";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;

    CEntityEvent() = default;
    CEntityEvent(int32_t type, int32_t arg0 = 0, int32_t arg1 = 0, int32_t arg2 = 0, int32_t arg3 = 0)
        : m_iType(type), m_aiArgs{arg0, arg1, arg2, arg3}
    {
    }
    explicit CEntityEvent(std::istream& stream);
    CEntityEvent(const CEntityEvent&) = default;
    CEntityEvent& operator=(const CEntityEvent&) = default;

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    bool operator==(const CEntityEvent& other) const
    {
        return m_iType == other.m_iType && m_aiArgs[0] == other.m_aiArgs[0] && m_aiArgs[1] == other.m_aiArgs[1] &&
               m_aiArgs[2] == other.m_aiArgs[2] && m_aiArgs[3] == other.m_aiArgs[3];
    }

    int32_t m_iType = 0;
    int32_t m_aiArgs[4] = {};

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};
