#pragma once
// The game object's answer to the view and selection the world below asks
// for: the input processor's selection and box, the graphics library's
// screen positions and the game view's cell.

#include "WorldCore/IGameSelection.h"

class CGameSelection final : public IGameSelection
{
public:
    SBoxSelectionState* GetBox() override;
    const std::vector<uint16_t>* GetSelectedIds() const override;

    void RemoveFromSelection(int entityId) override;
    bool IsSelectionEmpty() override;
    bool IsSelectionConvertingInto(int settlerType) override;
    void AddToSelection(int entityId) override;

    bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) override;
    bool GetViewMapPosition(int& x, int& y) override;
};

CGameSelection& GetGameSelection();
