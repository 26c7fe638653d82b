// The program's nulls of the services a dying entity notifies.

#include "MapObjects/IEntityGroups.h"
#include "MapObjects/IEntitySelection.h"
#include "MapObjects/IKillStatistics.h"

IEntitySelection& IEntitySelection::Null()
{
    static CNullEntitySelection s_Null;
    return s_Null;
}

IEntityGroups& IEntityGroups::Null()
{
    static CNullEntityGroups s_Null;
    return s_Null;
}

IKillStatistics& IKillStatistics::Null()
{
    static CNullKillStatistics s_Null;
    return s_Null;
}
