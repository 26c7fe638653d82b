#pragma once
// The local player's view and selection as the simulation may ask them
// (only for the local player's box selection, dialogs and selection marks,
// never for a decision that changes the world): the selection box a drawn
// unit tests itself against (IAnimatedEntity::SelectIfInBox), the selected
// ids the records read, a killed entity leaving the selection, a sector
// selecting the specialists it makes, where a map cell appears on the
// screen and which cell the view shows. The game object's input processor
// answers it, with the graphics library's screen positions.

#include <cstdint>
#include <vector>

#include "BaseLib/TraceOnce.h"

struct SBoxSelectionState;

class IGameSelection
{
public:
    virtual ~IGameSelection() = default;

    // The box being dragged with its filter and the selection it gathers;
    // null when there is none.
    virtual SBoxSelectionState* GetBox() = 0;
    // The ids of the local selection; null without an input processor.
    virtual const std::vector<uint16_t>* GetSelectedIds() const = 0;

    // Takes the id out of the selection and clears its mark.
    virtual void RemoveFromSelection(int entityId) = 0;
    virtual bool IsSelectionEmpty() = 0;
    // Whether every selected unit is a carrier converting into the type.
    virtual bool IsSelectionConvertingInto(int settlerType) = 0;
    virtual void AddToSelection(int entityId) = 0;

    // The screen offsets of cell (x, y); false when the cell is not shown.
    virtual bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) = 0;
    // The map cell at the game view's scroll position; false when the view
    // shows none.
    virtual bool GetViewMapPosition(int& x, int& y) = 0;

    static IGameSelection& Null();
};

// No input processor and no graphics: no box, nothing is ever selected or
// left, no cell is on the screen. Each says so once in the trace.
class CNullGameSelection : public IGameSelection
{
public:
    SBoxSelectionState* GetBox() override { return m_BoxTrace(), nullptr; }
    const std::vector<uint16_t>* GetSelectedIds() const override { return m_BoxTrace(), nullptr; }

    void RemoveFromSelection(int) override { m_Trace(); }
    bool IsSelectionEmpty() override { return m_Trace(), true; }
    bool IsSelectionConvertingInto(int) override { return m_Trace(), false; }
    void AddToSelection(int) override { m_Trace(); }

    bool GetScreenOffsets(int, int, int&, int&) override { return m_ScreenTrace(), false; }
    bool GetViewMapPosition(int&, int&) override { return m_ScreenTrace(), false; }

private:
    CTraceOnce m_BoxTrace{"no input processor: no selection box"};
    CTraceOnce m_Trace{"no selection: nothing to leave"};
    CTraceOnce m_ScreenTrace{"no graphics: no cell is on the screen"};
};
