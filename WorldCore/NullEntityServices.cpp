// The program's nulls of the services a dying entity notifies.

#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IEntitySelection.h"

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
