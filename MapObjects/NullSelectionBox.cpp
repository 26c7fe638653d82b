// The named nulls of the selection box and of the screen positions.

#include "MapObjects/IScreenPositions.h"
#include "MapObjects/ISelectionBox.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullSelectionBox final : public ISelectionBox
{
public:
    SBoxSelectionState* GetBox() override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no input processor: no selection box\n");
        }
        return nullptr;
    }

private:
    bool m_bTraced = false;
};

class CNullScreenPositions final : public IScreenPositions
{
public:
    bool GetScreenOffsets(int, int, int&, int&) override
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no graphics: no cell is on the screen\n");
        }
        return false;
    }

private:
    bool m_bTraced = false;
};
}  // namespace

ISelectionBox& ISelectionBox::Null()
{
    static CNullSelectionBox s_Null;
    return s_Null;
}

IScreenPositions& IScreenPositions::Null()
{
    static CNullScreenPositions s_Null;
    return s_Null;
}
