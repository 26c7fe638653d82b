// The program's null selection box and screen positions.

#include "WorldCore/IScreenPositions.h"
#include "WorldCore/ISelectionBox.h"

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
