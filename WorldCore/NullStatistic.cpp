// The program's one null statistics.

#include "WorldCore/IStatistic.h"

IStatistic& IStatistic::Null()
{
    static CNullStatistic s_Null;
    return s_Null;
}
