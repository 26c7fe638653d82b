#pragma once
// The local player's selection as the map objects and the economy reach
// it: a killed entity leaves it, a sector selects the specialists it makes.
// The input processor implements it.

#include "BaseLib/TraceOnce.h"

class IEntitySelection
{
public:
    virtual ~IEntitySelection() = default;
    // Takes the id out of the selection and clears its mark.
    virtual void RemoveFromSelection(int entityId) = 0;
    virtual bool IsSelectionEmpty() = 0;
    // Whether every selected unit is a carrier converting into the type.
    virtual bool IsSelectionConvertingInto(int settlerType) = 0;
    virtual void AddToSelection(int entityId) = 0;

    // No input processor: there is no selection to leave or to join.
    static IEntitySelection& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no selection: nothing to leave".
class CNullEntitySelection final : public IEntitySelection
{
public:
    void RemoveFromSelection(int) override { m_Trace(); }
    bool IsSelectionEmpty() override { return m_Trace(), true; }
    bool IsSelectionConvertingInto(int) override { return m_Trace(), false; }
    void AddToSelection(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no selection: nothing to leave"};
};
