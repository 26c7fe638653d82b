// The program's one null of the buildings.

#include "WorldCore/IBuildingService.h"

IBuildingService& IBuildingService::Null()
{
    static CNullBuildingService s_Null;
    return s_Null;
}
