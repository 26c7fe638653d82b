#pragma once
// The local player's selection box as a drawn unit sees it while it tests
// itself against the box (IAnimatedEntity::SelectIfInBox). The input
// processor implements it.

struct SBoxSelectionState;

class ISelectionBox
{
public:
    virtual ~ISelectionBox() = default;
    // The box being dragged with its filter and the selection it gathers;
    // null when there is none.
    virtual SBoxSelectionState* GetBox() = 0;

    // No input processor: no box, nothing is ever selected.
    static ISelectionBox& Null();
};
