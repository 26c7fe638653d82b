// The program's one null fog of war.

#include "Pathing/IFogging.h"

IFogging& IFogging::Null()
{
    static CNullFogging s_Null;
    return s_Null;
}
