// The program's null selection box and screen positions.

#include "MapObjects/IScreenPositions.h"
#include "MapObjects/ISelectionBox.h"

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
