// The program's one null view and selection.

#include "WorldCore/IGameSelection.h"

IGameSelection& IGameSelection::Null()
{
    static CNullGameSelection s_Null;
    return s_Null;
}
