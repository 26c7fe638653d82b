// The program's one null sight of the fog.

#include "Pathing/IFogSightSource.h"

IFogSightSource& IFogSightSource::Null()
{
    static CNullFogSightSource s_Null;
    return s_Null;
}
