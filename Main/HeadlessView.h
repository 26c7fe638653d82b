#pragma once
// The view of a headless game: the graphics stand-in's screen over the
// map, placed by the map cell at its top left corner, the mouse on a map
// cell, and the draw pass a window would run after a tick (every drawn
// object's draw record, the effects of the visible rows, the frame marked
// drawn for the box selection). It answers the logic's questions of the
// window: it takes input, its cursor is the stand-in's, its map position
// the cell under the screen's middle; it plays no sound. Only this
// machine's business: moving or drawing it must change nothing of the
// world.

#include <cstdint>

#include "logic/IGameView.h"

class CHeadlessLumenforge;

class CHeadlessView final : public IGameView
{
public:
    explicit CHeadlessView(CHeadlessLumenforge& lumenforge) : m_Lumenforge(lumenforge) {}

    bool AcceptsInput() const override { return true; }
    int GetCursorShape() const override;
    void SetCursorShape(int shape) override;
    bool GetViewMapPosition(int& x, int& y) const override;
    void ChangePlaylist(int playlist) override { m_iPlaylist = playlist; }
    void SoundTick() override {}
    // The minimap's dots follow the teams.
    void RefreshMinimap() override;
    int GetPlaylist() const { return m_iPlaylist; }

    // The view's top left corner on the cell.
    void MoveTo(int x, int y);
    // The mouse over the cell: its screen point, told to the input
    // processor as the window tells it; off the screen it is clamped to
    // the screen's edge, as a real pointer stays inside its window.
    void MoveMouseTo(int x, int y) const;
    // A cell's screen point clamped to the screen, packed as the interface
    // events carry one: x in the low 16 bits, y in the high 15.
    int32_t GetScreenPoint(int x, int y) const;
    // One frame of the visible cells.
    void Draw() const;

private:
    struct SPoint
    {
        int m_iX = 0;
        int m_iY = 0;
    };
    SPoint ScreenPointOf(int x, int y) const;
    // Asks the object for its draw record and hands the stand-in what it
    // draws of it.
    void DrawObject(int id) const;

    CHeadlessLumenforge& m_Lumenforge;
    int m_iCellX = 0;
    int m_iCellY = 0;
    int m_iPlaylist = 0;
};
