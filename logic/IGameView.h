#pragma once
// What the logic tick's local steps read and tell of this machine's window:
// whether it takes input, the cursor, the view's map position, the sound
// manager and the minimap. The input processor (same layer) is called
// directly for the selection and the mode. Nothing here is synchronised
// state: the steps that use it never change the world. The null has no
// view: it accepts no input and its view is off the map.

#include <cstdint>

class IGameView
{
public:
    virtual ~IGameView() = default;

    virtual bool AcceptsInput() const = 0;
    virtual int GetCursorShape() const = 0;
    virtual void SetCursorShape(int shape) = 0;
    // False when the view shows no map cell.
    virtual bool GetViewMapPosition(int& x, int& y) const = 0;
    virtual void ChangePlaylist(int playlist) = 0;
    virtual void SoundTick() = 0;
    virtual void RefreshMinimap() = 0;

    static IGameView& Null();
};
