/*
 * Passes selection calls on to the input processor and position calls to
 * g_LumenforgeScreenPositions. The functions keep no copy of either, so answers follow the present
 * state.
 */
#include "logic/GameSelection.h"

#include "logic/InputProcessor.h"
#include "logic/LumenforgeScreenPositions.h"

CGameSelection& GetGameSelection()
{
    static CGameSelection s_Selection;
    return s_Selection;
}

SBoxSelectionState* CGameSelection::GetBox() { return GetInputProcessor().GetBox(); }

// Gives the address of the list GetSelection refers to, so it is never null. The list is not
// copied: later selection changes can show through a pointer that was kept.
const std::vector<uint16_t>* CGameSelection::GetSelectedIds() const { return &GetInputProcessor().GetSelection(); }

void CGameSelection::RemoveFromSelection(int entityId) { GetInputProcessor().RemoveFromSelection(entityId); }

bool CGameSelection::IsSelectionEmpty() { return GetInputProcessor().IsSelectionEmpty(); }

bool CGameSelection::IsSelectionConvertingInto(int settlerType)
{
    return GetInputProcessor().IsSelectionConvertingInto(settlerType);
}

void CGameSelection::AddToSelection(int entityId) { GetInputProcessor().AddToSelection(entityId); }

bool CGameSelection::GetScreenOffsets(int x, int y, int& screenX, int& screenY)
{
    return g_LumenforgeScreenPositions.GetScreenOffsets(x, y, screenX, screenY);
}

bool CGameSelection::GetViewMapPosition(int& x, int& y) { return g_LumenforgeScreenPositions.GetViewMapPosition(x, y); }
