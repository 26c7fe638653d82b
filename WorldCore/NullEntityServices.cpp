// The program's null of the unit groups a dying entity leaves.

#include "WorldCore/IEntityGroups.h"

IEntityGroups& IEntityGroups::Null()
{
    static CNullEntityGroups s_Null;
    return s_Null;
}
