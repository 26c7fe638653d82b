#pragma once
// The local player's selection box as a drawn unit sees it while it tests
// itself against the box (IAnimatedEntity::SelectIfInBox), and the local
// selection as the records of the selected units read it. The input
// processor implements it.

#include <cstdint>
#include <vector>

#include "BaseLib/TraceOnce.h"

struct SBoxSelectionState;

class ISelectionBox
{
public:
    virtual ~ISelectionBox() = default;
    // The box being dragged with its filter and the selection it gathers;
    // null when there is none.
    virtual SBoxSelectionState* GetBox() = 0;
    // The ids of the local selection, in selection order; null when there
    // is none.
    virtual const std::vector<uint16_t>* GetSelectedIds() const = 0;

    // No input processor: no box, nothing is ever selected.
    static ISelectionBox& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no input processor: no selection box".
class CNullSelectionBox final : public ISelectionBox
{
public:
    SBoxSelectionState* GetBox() override { return m_Trace(), nullptr; }
    const std::vector<uint16_t>* GetSelectedIds() const override { return m_Trace(), nullptr; }

private:
    mutable CTraceOnce m_Trace{"no input processor: no selection box"};
};
