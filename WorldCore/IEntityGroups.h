#pragma once
// The unit groups as the map objects reach them: an entity that dies or is
// removed leaves every group. The group manager implements it.

#include "BaseLib/TraceOnce.h"

class IEntityGroups
{
public:
    virtual ~IEntityGroups() = default;
    virtual void RemoveFromAllGroups(int entityId) = 0;

    // No group manager: there is no group to leave.
    static IEntityGroups& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no unit groups: nothing to leave".
class CNullEntityGroups final : public IEntityGroups
{
public:
    void RemoveFromAllGroups(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no unit groups: nothing to leave"};
};
