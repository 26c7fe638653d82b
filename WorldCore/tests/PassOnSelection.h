#pragma once
// A test's stand-in for the view and selection that answers what it
// overrides and hands everything else on to what the slot held when it was
// made: the game's own answer, a fixture's stand-in or the named null. At
// the end of such a chain the screen is the game's own (the graphics
// library's offsets, the game view's cell), as a world shows it to the
// stand-ins a test installs before the world is made.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSelection.h"
#include "logic/LumenforgeScreenPositions.h"

class CPassOnSelection : public IGameSelection
{
public:
    CPassOnSelection() = default;
    CPassOnSelection(const CPassOnSelection&) = default;
    // A fixture that resets its stand-in by assignment keeps handing on to
    // what the slot held when the fixture made it.
    CPassOnSelection& operator=(const CPassOnSelection&) { return *this; }

    SBoxSelectionState* GetBox() override { return m_pBefore->GetBox(); }
    const std::vector<uint16_t>* GetSelectedIds() const override { return m_pBefore->GetSelectedIds(); }
    void RemoveFromSelection(int entityId) override { m_pBefore->RemoveFromSelection(entityId); }
    bool IsSelectionEmpty() override { return m_pBefore->IsSelectionEmpty(); }
    bool IsSelectionConvertingInto(int settlerType) override { return m_pBefore->IsSelectionConvertingInto(settlerType); }
    void AddToSelection(int entityId) override { m_pBefore->AddToSelection(entityId); }
    bool GetScreenOffsets(int x, int y, int& screenX, int& screenY) override
    {
        return AtEnd() ? g_LumenforgeScreenPositions.GetScreenOffsets(x, y, screenX, screenY)
                       : m_pBefore->GetScreenOffsets(x, y, screenX, screenY);
    }
    bool GetViewMapPosition(int& x, int& y) override
    {
        return AtEnd() ? g_LumenforgeScreenPositions.GetViewMapPosition(x, y) : m_pBefore->GetViewMapPosition(x, y);
    }

private:
    bool AtEnd() const { return m_pBefore == &IGameSelection::Null(); }
    IGameSelection* m_pBefore = &Service<IGameSelection>();
};
