// The program's one null building work service.

#include "Units/Settler/IBuildingWorkService.h"

IBuildingWorkService& IBuildingWorkService::Null()
{
    static CNullBuildingWorkService s_Null;
    return s_Null;
}
