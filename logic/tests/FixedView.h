#pragma once
// A view that stands where the test puts it and takes input; it draws and
// plays nothing.

#include "logic/IGameView.h"

class CFixedView final : public IGameView
{
public:
    CFixedView(int x = 0, int y = 0) : m_iX(x), m_iY(y) {}
    bool AcceptsInput() const override { return true; }
    int GetCursorShape() const override { return 0; }
    void SetCursorShape(int) override {}
    bool GetViewMapPosition(int& x, int& y) const override
    {
        x = m_iX;
        y = m_iY;
        return true;
    }
    void ChangePlaylist(int) override {}
    void SoundTick() override {}
    void RefreshMinimap() override {}

    int m_iX;
    int m_iY;
};
