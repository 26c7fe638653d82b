#pragma once
// What the logic tick's local steps read and tell of this machine's view:
// the input processor's state (selection, mode, modifiers), the cursor,
// the view's map position, the sound manager and the minimap. Nothing here
// is synchronised state: the steps that use it never change the world.
// The null has no view: it accepts no input and its view is off the map.

#include <cstdint>

class IGameView
{
public:
    virtual ~IGameView() = default;

    virtual bool AcceptsInput() const = 0;
    virtual void ResetInputProcessor() = 0;
    virtual bool IsSelectionEmpty() const = 0;
    virtual void DropSelection() = 0;
    // The input processor's input mode.
    virtual int GetInputMode() const = 0;
    // The first selected entity id, 0 with an empty selection.
    virtual int GetFirstSelected() const = 0;
    // 16 Alt, 4 Shift, 8 Control.
    virtual int GetModifiers() const = 0;
    virtual int GetCursorShape() const = 0;
    virtual void SetCursorShape(int shape) = 0;
    // False when the view shows no map cell.
    virtual bool GetViewMapPosition(int& x, int& y) const = 0;
    virtual void ChangePlaylist(int playlist) = 0;
    virtual void SoundTick() = 0;
    virtual void RefreshMinimap() = 0;

    static IGameView& Null();
};
