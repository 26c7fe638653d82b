#pragma once
// The local player's selection as the map objects reach it: a killed entity
// leaves it. The input processor implements it.

#include "BaseLib/TraceOnce.h"

class IEntitySelection
{
public:
    virtual ~IEntitySelection() = default;
    // Takes the id out of the selection and clears its mark.
    virtual void RemoveFromSelection(int entityId) = 0;

    // No input processor: there is no selection to leave.
    static IEntitySelection& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no selection: nothing to leave".
class CNullEntitySelection final : public IEntitySelection
{
public:
    void RemoveFromSelection(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no selection: nothing to leave"};
};
