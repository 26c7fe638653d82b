// The program's one null economy listener.

#include "Pathing/IEcoSectorListener.h"

IEcoSectorListener& IEcoSectorListener::Null()
{
    static CNullEcoSectorListener s_Null;
    return s_Null;
}
