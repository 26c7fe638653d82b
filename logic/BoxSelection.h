#pragma once
// The input processor's box selection, handed to the drawn units as their
// selection box.

#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/ISelectionBox.h"

extern SBoxSelectionState g_BoxSelection;

class CInputSelectionBox final : public ISelectionBox
{
public:
    SBoxSelectionState* GetBox() override { return &g_BoxSelection; }
};

extern CInputSelectionBox g_InputSelectionBox;
